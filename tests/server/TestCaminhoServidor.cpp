// How a data file's path is read: on a Firebird server or a local file.
#include "db/BancoServidor.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace vela;

TEST(CaminhoServidor, ServerPathsAreSplitAndKeptAsGiven)
{
    // The expected porta is 0 when the path names no port, as in the third case, which also shows
    // that a space in the file part is kept.
    struct Case {
        QString path;
        QString host;
        int porta;
        QString arquivo;
    };
    const Case cases[] = {
        {QStringLiteral("localhost/3051:/dados/x.sipd"), QStringLiteral("localhost"), 3051,
         QStringLiteral("/dados/x.sipd")},
        {QStringLiteral("127.0.0.1/3050:/srv/sip/op.sipd"), QStringLiteral("127.0.0.1"), 3050,
         QStringLiteral("/srv/sip/op.sipd")},
        {QStringLiteral("servidor.local:/var/lib/vela/a b.sipd"), QStringLiteral("servidor.local"), 0,
         QStringLiteral("/var/lib/vela/a b.sipd")},
    };
    for (const Case &c : cases) {
        const auto parts = CaminhoServidor(c.path);
        // Fatal, because the lines below dereference parts.
        ASSERT_TRUE(parts.has_value()) << c.path.toStdString();
        EXPECT_EQ(parts->host, c.host);
        EXPECT_EQ(parts->porta, c.porta);
        EXPECT_EQ(parts->arquivo, c.arquivo);
        // Never made absolute against the working folder.
        EXPECT_EQ(CaminhoCompleto(c.path), c.path);
    }
}

TEST(CaminhoServidor, LocalPathsAreMadeAbsolute)
{
    const QString here = QDir::currentPath();
    // The last three come close to the server form yet stay local: a single drive letter before
    // the colon, a host part with spaces, and a file part that does not begin with a slash.
    // Compare servidor:dados/x.sipd here with servidor.local:/var/lib/vela/a b.sipd above, which
    // is a server path.
    const QString cases[] = {QStringLiteral("x.sipd"),
                             QStringLiteral("dados/x.sipd"),
                             QStringLiteral("/tmp/x.sipd"),
                             QStringLiteral("C:/x.sipd"),
                             QStringLiteral("nome com espaço:/x.sipd"),
                             QStringLiteral("servidor:dados/x.sipd")};
    for (const QString &path : cases) {
        EXPECT_FALSE(EhCaminhoServidor(path)) << path.toStdString();
        EXPECT_TRUE(QDir::isAbsolutePath(CaminhoCompleto(path))) << path.toStdString();
    }
    EXPECT_EQ(CaminhoCompleto(QStringLiteral("x.sipd")), here + QStringLiteral("/x.sipd"));
    // A relative and an absolute spelling name the same local file, while two server paths that
    // differ only in the port are different databases.
    EXPECT_TRUE(MesmoBanco(QStringLiteral("x.sipd"), here + QStringLiteral("/x.sipd")));
    EXPECT_FALSE(MesmoBanco(QStringLiteral("localhost/3051:/x.sipd"), QStringLiteral("localhost/3052:/x.sipd")));
}

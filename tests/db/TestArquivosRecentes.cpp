// The recent data files kept in the settings file.
#include "common/TestSupport.h"

#include "db/ArquivosRecentes.h"

#include <QFile>
#include <QSettings>

using namespace vela;
using namespace vela::test;

namespace {

// Writes one byte so that the path names a real file: the list drops a local entry whose file is
// missing. The QFile closes on return, before the caller uses the path.
QString Criar(const TempHome &home, const QString &name)
{
    const QString path = home.Path(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write("x");
    return path;
}

TEST(ArquivosRecentes, NewestFirstEachFileOnceAtMostEight)
{
    TempHome home;
    const TArquivosRecentes recentes(home.Path(QStringLiteral("vela.ini")));
    EXPECT_TRUE(recentes.Lista().isEmpty());

    QStringList paths;
    // Ten files compete for eight places. After d10 the list runs from d10 down to d3, with d1 and
    // d2 pushed out; d5 then moves to the top and nothing else falls off, giving d5, d10, d9, d8,
    // d7, d6, d4, d3. Index 4 of paths is d5.
    for (int i = 1; i <= 10; ++i)
        paths << Criar(home, QStringLiteral("d%1.sipd").arg(i));
    for (const QString &path : paths)
        recentes.Adicionar(path);
    // Opened again, under a spelling of its own: it moves to the top, once.
    recentes.Adicionar(home.Path(QStringLiteral("x/../d5.sipd")));

    const QStringList lista = recentes.Lista();
    ASSERT_EQ(lista.size(), TArquivosRecentes::kMaximo);
    EXPECT_EQ(lista.first(), paths.at(4));
    EXPECT_EQ(lista.mid(1),
              (QStringList{paths.at(9), paths.at(8), paths.at(7), paths.at(6), paths.at(5), paths.at(3), paths.at(2)}));
    // Kept in the settings file, beside the last data file.
    QSettings ini(home.Path(QStringLiteral("vela.ini")), QSettings::IniFormat);
    EXPECT_EQ(ini.value(QStringLiteral("Recentes/Arquivo1")).toString(), paths.at(4));
    EXPECT_EQ(ini.value(QStringLiteral("Recentes/Arquivo8")).toString(), paths.at(2));
    EXPECT_FALSE(ini.contains(QStringLiteral("Recentes/Arquivo9")));
}

TEST(ArquivosRecentes, MissingFilesAreDroppedServerFilesKept)
{
    TempHome home;
    const QString iniPath = home.Path(QStringLiteral("vela.ini"));
    {
        // The inner block destroys this QSettings, which writes its value to disk before the list
        // opens the same file.
        QSettings ini(iniPath, QSettings::IniFormat);
        ini.setValue(QStringLiteral("Database/Database"), home.Path(QStringLiteral("a.sipd")));
    }
    const TArquivosRecentes recentes(iniPath);
    const QString a = Criar(home, QStringLiteral("a.sipd"));
    const QString b = Criar(home, QStringLiteral("b.sipd"));
    // Host and port come before the path, so no local file of this name exists, yet the entry must
    // stay.
    const QString servidor = QStringLiteral("servidor/3050:/srv/sip/operadora.sipd");
    recentes.Adicionar(a);
    recentes.Adicionar(servidor);
    recentes.Adicionar(b);
    // Removed after it was added, so the drop has to happen when the list is read.
    ASSERT_TRUE(QFile::remove(b));

    EXPECT_EQ(recentes.Lista(), (QStringList{servidor, a}));
    QSettings ini(iniPath, QSettings::IniFormat);
    // Reading the list also rewrote the settings: b had been on top, and now the server file holds
    // the first key.
    EXPECT_EQ(ini.value(QStringLiteral("Recentes/Arquivo1")).toString(), servidor);
    EXPECT_FALSE(ini.contains(QStringLiteral("Recentes/Arquivo3")));
    EXPECT_EQ(ini.value(QStringLiteral("Database/Database")).toString(), a) << "the rest of the file is kept";

    recentes.Remover(servidor);
    EXPECT_EQ(recentes.Lista(), QStringList{a});
}

}  // namespace

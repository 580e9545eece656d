// Protection of the passwords kept in the options row.
#include "common/TestSupport.h"

#include "framework/Errors.h"
#include "framework/PasswordProtector.h"

#include <QFile>
#include <QFileInfo>

using namespace vela;

namespace {

// Appends whole copies of the piece while the UTF-8 size stays within the limit, so a character is
// never split. "ç€" takes 2 + 3 bytes: a limit of 42 gives eight copies, 40 bytes. The piece must
// not be empty, or the loop would not end.
QString Repeat(const QString &piece, int bytes)
{
    QString text;
    while (text.toUtf8().size() + piece.toUtf8().size() <= bytes)
        text += piece;
    return text;
}

}  // namespace

TEST(PasswordProtector, RoundTripsUpToTheColumnsCapacity)
{
    test::TempHome home;
    const TPasswordProtector protector(home.Path(QStringLiteral("vela.key")));
    for (int column : {50, 60}) {
        const int capacity = TPasswordProtector::MaxPasswordBytes(column);
        ASSERT_GE(capacity, 40) << column;
        const QStringList passwords = {QStringLiteral("x"), QStringLiteral("senha secreta"),
                                       Repeat(QStringLiteral("a"), capacity), Repeat(QStringLiteral("ç€"), capacity)};
        for (const QString &password : passwords) {
            const QString stored = protector.Protect(password, column);
            // The stored value fills the column exactly, whatever the password's length, so "x"
            // takes as much room as a password at full capacity.
            EXPECT_EQ(stored.size(), column);
            EXPECT_TRUE(TPasswordProtector::IsProtected(stored));
            EXPECT_FALSE(stored.contains(password));
            EXPECT_EQ(protector.Reveal(stored), password);
        }
    }
    // The same password twice gives two different stored values.
    EXPECT_NE(protector.Protect(QStringLiteral("igual"), 50), protector.Protect(QStringLiteral("igual"), 50));
}

TEST(PasswordProtector, RefusesAPasswordThatDoesNotFit)
{
    test::TempHome home;
    const TPasswordProtector protector(home.Path(QStringLiteral("vela.key")));
    const int capacity = TPasswordProtector::MaxPasswordBytes(50);
    // One byte per letter makes this exactly one byte too long, the smallest excess that must be
    // refused.
    const QString tooLong = Repeat(QStringLiteral("b"), capacity + 1);
    ASSERT_EQ(tooLong.toUtf8().size(), capacity + 1);
    try {
        protector.Protect(tooLong, 50);
        FAIL() << "a password longer than the column was accepted";
    } catch (const Error &error) {
        EXPECT_EQ(error.message(),
                  QStringLiteral("A senha informada é longa demais para ser armazenada (máximo de %1 caracteres).")
                      .arg(capacity));
        // The message may reach a screen or a log, so it must not carry the password itself.
        EXPECT_FALSE(error.message().contains(tooLong));
    }
    // A multibyte character that crosses the limit is refused as well.
    EXPECT_THROW(protector.Protect(Repeat(QStringLiteral("a"), capacity - 1) + QStringLiteral("é"), 50), Error);
}

TEST(PasswordProtector, ClearTextAndForeignValues)
{
    test::TempHome home;
    const TPasswordProtector protector(home.Path(QStringLiteral("vela.key")));
    const QString stored = protector.Protect(QStringLiteral("minha senha"), 60);

    // Older files hold passwords in clear text, including texts that start like the marker.
    const QStringList legacyValues = {QStringLiteral("antiga"), QString(QChar(0x2042)) + QStringLiteral("abc"),
                                      stored.left(1), QString()};
    for (const QString &legacy : legacyValues) {
        EXPECT_FALSE(TPasswordProtector::IsProtected(legacy));
        // Text without the protection marker comes back unchanged, which keeps the older files
        // readable.
        EXPECT_EQ(protector.Reveal(legacy), legacy);
    }
    // An empty password stays empty and is not padded out to the column's 60 characters.
    EXPECT_EQ(protector.Protect(QString(), 60), QString());

    // Another installation's key cannot open the value, and a damaged value opens to nothing.
    const TPasswordProtector other(home.Path(QStringLiteral("outra.key")));
    // The key file is created by the first Protect. Without this call the next check would meet a
    // missing key, which is the last case of this test, and not a different one.
    other.Protect(QStringLiteral("x"), 60);
    EXPECT_EQ(other.Reveal(stored), QString());
    QString damaged = stored;
    // Flipping the lowest bit changes one character and keeps the length, so the damage shows in
    // the content alone.
    damaged[10] = QChar(damaged.at(10).unicode() ^ 1);
    EXPECT_EQ(protector.Reveal(damaged), QString());
    EXPECT_EQ(TPasswordProtector(home.Path(QStringLiteral("sem.key"))).Reveal(stored), QString());
}

TEST(PasswordProtector, KeyFileIsPrivateAndBesideTheSettings)
{
    test::TempHome home;
    // The default constructor picks the key's path itself, so the temporary home has to exist
    // before it.
    const TPasswordProtector protector;
    EXPECT_EQ(QFileInfo(protector.KeyFile()).absolutePath(), QFileInfo(home.Dir().path()).absoluteFilePath());
    // Building a protector writes nothing; the key appears with the first protected password.
    EXPECT_FALSE(QFile::exists(protector.KeyFile()));
    const QString stored = protector.Protect(QStringLiteral("abc"), 50);
    ASSERT_TRUE(QFile::exists(protector.KeyFile()));
    // Qt reports the current user's rights in the 0x0700 bits beside the owner's in 0x7000. The
    // mask drops them, leaving owner, group and others to compare.
    const auto modeBits = QFileDevice::Permissions(0x7777) & ~QFileDevice::Permissions(0x0700);
    EXPECT_EQ(QFile::permissions(protector.KeyFile()) & modeBits, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QByteArray key = test::FileBytes(protector.KeyFile());
    EXPECT_EQ(key.size(), 32);
    // A later protection reuses the same key.
    protector.Protect(QStringLiteral("def"), 50);
    EXPECT_EQ(test::FileBytes(protector.KeyFile()), key);
    // A new protector reads the key from the file, so values survive a restart of the program.
    EXPECT_EQ(TPasswordProtector().Reveal(stored), QStringLiteral("abc"));
}

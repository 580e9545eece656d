/*
 * Drives the `vela` program one command at a time, each in a run of its own, so that what one step
 * leaves for the next lives in the data file. Registro comes first: it creates the file and the
 * registration and returns the opening arguments, which Importar and Gerar put before their own
 * command. All paths are resolved inside the fixture's home folder.
 */
#pragma once
// Registrations made through `vela` in data files of a private home folder: create, import
// movement and write the SIP file as a user of the command line does.
#include "common/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QStringList>

namespace vela::test {

// The last digit is the check digit of 00001, so the number passes the registration check.
inline const QString kOperadoraCli = QStringLiteral("000019");
inline const QString kTrimestreCli = QStringLiteral("2014/04");

class RegistroCliTest : public ::testing::Test {
protected:
    // A new data file holding the registration, and the arguments that open it.
    QStringList Registro(const QString &nome, const char *apontamento)
    {
        // `nome` tells the data files apart, so a test can keep several registrations side by side
        // in one home.
        const QString banco = home.Path(nome + QStringLiteral(".sipd"));
        EXPECT_EQ(RunVela(home, {QStringLiteral("banco"), QStringLiteral("criar"), banco}).status, 0);
        const QStringList abrir{QStringLiteral("--banco"),     banco,
                                QStringLiteral("--operadora"), kOperadoraCli,
                                QStringLiteral("--trimestre"), kTrimestreCli};
        const CliRun incluido =
            RunVela(home, abrir + QStringList{QStringLiteral("operadora"), QStringLiteral("incluir"),
                                              QStringLiteral("--registro"), kOperadoraCli, QStringLiteral("--cnpj"),
                                              QStringLiteral("11222333000181"), QStringLiteral("--nome"),
                                              QStringLiteral("Operadora de Teste"), QStringLiteral("--trimestre"),
                                              kTrimestreCli, QStringLiteral("--beneficiarios"), QStringLiteral("100"),
                                              QStringLiteral("--apontamento"), QString::fromUtf8(apontamento),
                                              QStringLiteral("--contratacao"), QStringLiteral("1=SNNN"),
                                              QStringLiteral("--contratacao"), QStringLiteral("2=SNNS")});
        // EXPECT rather than ASSERT, because googletest allows the fatal form only in functions
        // returning void. A failure is reported with the program's output, and the arguments are
        // still returned.
        EXPECT_EQ(incluido.status, 0) << incluido.out.toStdString() << incluido.err.toStdString();
        return abrir;
    }

    // The exit status is not checked here; the caller gets the whole run and decides whether the
    // import should have worked.
    CliRun Importar(const QStringList &abrir, const QString &arquivo, const QStringList &opcoes = {})
    {
        return RunVela(home, abrir + QStringList{QStringLiteral("importar"), arquivo} + opcoes);
    }

    // Writes the SIP file of the registration into its own folder and returns its bytes.
    QByteArray Gerar(const QStringList &abrir, const QString &pasta)
    {
        QDir().mkpath(home.Path(pasta));
        const CliRun gerado = RunVela(home, abrir + QStringList{QStringLiteral("gerar-xml"), QStringLiteral("--pasta"),
                                                                home.Path(pasta), QStringLiteral("--sem-validar")});
        EXPECT_EQ(gerado.status, 0) << gerado.out.toStdString() << gerado.err.toStdString();
        // The program picks the file name, so the file is found by its extension. Exactly one is
        // expected, which means each call needs a folder of its own: a second file in the same
        // folder would fail the check.
        const QStringList arquivos = QDir(home.Path(pasta)).entryList({QStringLiteral("*.xsip")}, QDir::Files);
        EXPECT_EQ(arquivos.size(), 1);
        return arquivos.isEmpty() ? QByteArray() : FileBytes(QDir(home.Path(pasta)).filePath(arquivos.first()));
    }

    // Replaces a file of the same name. The bytes are flushed when `file` is destroyed on return,
    // so the path is ready for another process to read.
    QString Escrever(const QString &nome, const QByteArray &bytes) const
    {
        QFile file(home.Path(nome));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        return file.fileName();
    }

    TempHome home;
};

}  // namespace vela::test

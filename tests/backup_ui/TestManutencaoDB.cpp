// "Manutenção de Banco de Dados..." from the main window: compacting and repairing a copy,
// the open data file only after the user agreed to close it, and the path checks.
#include "BackupUiFixture.h"

#include "backup/ui/KRFrmManutencaoDB.h"
#include "db/DBConnection.h"
#include "db/KRAppInfo.h"
#include "db/KRMain.h"
#include "framework/ZNApplication.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace vela;
using namespace vela::test;

namespace {

// Both helpers leave the main window usable: one reopens the data file after copying it, the other
// makes sure the dialog is closed.
class ManutencaoTest : public BackupUiTest {
protected:
    // A copy of the data file, taken while it is closed.
    QString Copia(const QString &nome)
    {
        // The failure checks are not fatal, so the window is reopened even if the copy fails.
        // QFile::copy does not overwrite, so a name can be used once per test.
        const QString copia = home.Path(nome);
        TKRMain().FecharArquivo();
        EXPECT_TRUE(QFile::copy(TSessao::Instance().NomeBancoDados(), copia));
        window->ReabrirBancoDados();
        EXPECT_TRUE(window->TrimestreAberto());
        return copia;
    }
    // Runs the command with the path and operation; returns the dialog's result and its memo.
    int Manutencao(const QString &path, bool reparar, QString *memo = nullptr, const char *picture = nullptr)
    {
        // Before the path is replaced, the field must propose the open data file.
        return Assistente<TKRFrmManutencaoDB>("acManutencaoBanco", [&](TKRFrmManutencaoDB &dialog) {
            QWidget &f = dialog;
            EXPECT_EQ(dialog.windowTitle(),
                      QStringLiteral("Manutenção de Banco de Dados do ") + TZNApplication::GetInstance().ProductName());
            EXPECT_EQ(Controle<QLineEdit>(f, "edtNomeArquivo")->text(), TSessao::Instance().NomeBancoDados());
            Controle<QLineEdit>(f, "edtNomeArquivo")->setText(path);
            Controle<QRadioButton>(f, reparar ? "rdbReparar" : "rdbCompactar")->setChecked(true);
            dialog.ButtonOK()->click();
            // Read while the dialog object still exists, after the click has returned with the
            // work done or refused.
            if (memo)
                *memo = Controle<QPlainTextEdit>(f, "Memo")->toPlainText();
            if (picture)
                SaveScreen(&dialog, QString::fromLatin1(picture));
            // A successful run has closed the dialog by now. After a refusal or an error it is
            // still open, and rejecting it gives the Rejected result the tests expect.
            if (dialog.isVisible())
                dialog.reject();
        });
    }
};

TEST_F(ManutencaoTest, CompactsAndRepairsACopyWhileTheOpenFileStaysOpen)
{
    Lancar(4);
    struct Case {
        bool reparar;
        const char *primeira;
    };
    // The first memo line tells which operation ran, so a radio button wired to the wrong one is
    // noticed.
    const Case cases[] = {{false, "Compactando banco de dados..."}, {true, "Reparando banco de dados..."}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.primeira);
        const QString copia = Copia(c.reparar ? QStringLiteral("reparar.sipd") : QStringLiteral("compactar.sipd"));
        // Cleared after the copy, so the single title expected below comes from the maintenance
        // run. It also shows that no question about closing the database was asked for a file that
        // is not open.
        TZNDialogSeam::ClearRecords();
        QString memo;
        EXPECT_EQ(
            Manutencao(copia, c.reparar, &memo, c.reparar ? "TKRFrmManutencaoDB" : "TKRFrmManutencaoDB_Compactar"),
            QDialog::Accepted)
            << Mensagens().join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(memo.startsWith(QString::fromLatin1(c.primeira))) << memo.toStdString();
        // The start and the end are compared, while the messages in between are left open.
        EXPECT_TRUE(memo.endsWith(QStringLiteral("\n\nProcesso concluído..."))) << memo.toStdString();
        EXPECT_EQ(Titulos(), QStringList{QStringLiteral("Processo concluído")});
        EXPECT_TRUE(window->TrimestreAberto());
        EXPECT_EQ(Eventos(), 4);
    }
}

TEST_F(ManutencaoTest, TheOpenDataFileIsCompactedOnlyAfterTheUserAgrees)
{
    Lancar(6);
    const QString banco = TSessao::Instance().NomeBancoDados();
    // First round: the user declines, so the dialog stays open and the empty memo shows that the
    // work never began.
    TZNDialogSeam::SetNextAnswer(QMessageBox::No);
    QString memo;
    EXPECT_EQ(Manutencao(banco, false, &memo), QDialog::Rejected);
    EXPECT_EQ(Titulos(), QStringList{QStringLiteral("Compactar Banco")});
    EXPECT_EQ(Mensagens().value(0), QStringLiteral("Para compactar o banco atual é necessário fechar o banco de "
                                                   "dados\r\n\r\nConfirma?"));
    EXPECT_TRUE(memo.isEmpty());

    TZNDialogSeam::ClearRecords();
    TZNDialogSeam::SetNextAnswer(QMessageBox::Yes);
    // Second round, same path: the question comes first and the success message after it. The
    // window must then be back on the compacted file with its six events.
    EXPECT_EQ(Manutencao(banco, false, &memo), QDialog::Accepted) << Mensagens().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(Titulos(), (Textos({"Compactar Banco", "Processo concluído"})));
    EXPECT_TRUE(window->TrimestreAberto());
    EXPECT_EQ(Eventos(), 6);
}

TEST_F(ManutencaoTest, AFileInUseIsRefusedAndLeftInPlace)
{
    const QString copia = Copia(QStringLiteral("em-uso.sipd"));
    // Another attachment holds the copy while the tools are asked to work on it.
    TZNDBConnection &registry = TZNDBConnection::GetInstance();
    // Registering the connection does not yet hold the file; Connect on the next line does.
    TKRAppDBInfo().AddConnection(registry, copia, QStringLiteral("em-uso"));
    registry.GetConnection(QStringLiteral("em-uso"))->Connect();
    // Taken after connecting, so that changes made by opening the file are not blamed on the
    // maintenance.
    const Identidade antes = IdentidadeDe(copia);
    QString memo;
    const int result = Manutencao(copia, false, &memo);
    // Removed as soon as the dialog is done, because the registry is shared by the whole process
    // and would keep the copy attached.
    registry.DeleteConnection(QStringLiteral("em-uso"));
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_EQ(Titulos(), QStringList{QStringLiteral("Erro ao tentar compactar o banco de dados")});
    EXPECT_TRUE(
        Mensagens().value(0).startsWith(QStringLiteral("Ocorreu um erro ao tentar compactar o banco de dados")));
    // The memo has its first line, so the refusal came from the operation itself and not from the
    // path checks before it.
    EXPECT_TRUE(memo.startsWith(QStringLiteral("Compactando banco de dados..."))) << memo.toStdString();
    EXPECT_EQ(IdentidadeDe(copia), antes);
    // Neither a .bk file nor a .vela-* one may remain. The second kind starts with a dot, so
    // QDir::Hidden is needed to see it.
    EXPECT_EQ(QDir(home.Path(QString()))
                  .entryList({QStringLiteral("*.bk"), QStringLiteral(".vela-*")}, QDir::Files | QDir::Hidden),
              QStringList());
    EXPECT_TRUE(window->TrimestreAberto());
}

TEST_F(ManutencaoTest, RefusesAnEmptyPathAndAMissingFile)
{
    const QString falta = home.Path(QStringLiteral("falta.sipd"));
    // The records are not cleared between the two rounds, so both lists below hold two entries:
    // the empty path first, then the missing file with its path quoted.
    for (const QString &path : QStringList{QString(), falta})
        EXPECT_EQ(Manutencao(path, false), QDialog::Rejected);
    EXPECT_EQ(Mensagens(),
              (QStringList{QStringLiteral("Deve ser informado o nome do banco de dados"),
                           QStringLiteral("O banco de dados informado é inválido. Informado:\r\n") + falta}));
    EXPECT_EQ(Titulos(), (Textos({"Atenção", "Atenção"})));
}

}  // namespace

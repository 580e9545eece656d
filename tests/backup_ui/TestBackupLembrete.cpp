// "Configurar Backup..." and the reminder that leaving the program shows when the scheduled
// backup is due.
#include "BackupUiFixture.h"

#include "backup/KRBackupLib.h"
#include "backup/ui/KRFrmBackupConfig.h"
#include "backup/ui/KRFrmBackupConfirma.h"
#include "backup/ui/KRFrmBackupFazer.h"
#include "db/KRMain.h"

#include <QCheckBox>
#include <QLabel>
#include <QFileInfo>
#include <QDateEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

using namespace vela;
using namespace vela::test;

namespace {

// Ties three steps together: Agendar stores a schedule, Fechar closes the main window and answers
// the reminder, and Config reads back what was saved. Once the window has closed, the database
// must be opened again before Config is used.
class BackupLembreteTest : public BackupUiTest {
protected:
    // Goes through a new TKRBackupLib, so the result is the stored configuration and not an object
    // a test has changed.
    static TBackupConfig Config() { return TKRBackupLib(kRegistro).LerConfiguracao(); }
    // A reminder every `dias` days, due `atraso` days ago.
    static void Agendar(int dias, int atraso)
    {
        TKRBackupLib lib(kRegistro);
        // Starts from the stored configuration so that fields not set here, such as the folder,
        // keep their values.
        TBackupConfig config = lib.LerConfiguracao();
        config.FBackupAutomatico = QStringLiteral("S");
        config.FDiasBackup = dias;
        // The start lies `dias` days before the due date. Agendar(5, 2) gives a start 7 days ago
        // and a due date 2 days ago; a negative `atraso` puts the due date in the future, so
        // Agendar(7, -2) is due in 2 days.
        config.FDataStart = QDate::currentDate().addDays(-atraso - dias);
        config.FDataPrevista = QDate::currentDate().addDays(-atraso);
        lib.GravarConfiguracao(config);
    }
    // Closes the main window; `script` answers the reminder. Returns whether the window closed.
    // Other windows go to `outros`.
    bool Fechar(const std::function<int(TKRFrmBackupConfirma &)> &script,
                const std::function<int(QDialog &)> &outros = {})
    {
        // Holds references to this method's parameters. That works because close() runs the
        // dialogs before it returns, and the script is cleared before the method ends.
        roteiro = [&](QDialog &dialog) {
            if (auto *lembrete = dynamic_cast<TKRFrmBackupConfirma *>(&dialog)) {
                // Shown without a modal loop of its own, so the script can click buttons and use
                // isVisible() to see whether the dialog accepted them.
                lembrete->show();
                const int result = script(*lembrete);
                lembrete->hide();
                return result;
            }
            // A window nobody planned for is answered as cancelled, so the test doesn't hang on
            // it.
            return outros ? outros(dialog) : int(QDialog::Rejected);
        };
        window->show();
        // close() returns false when the window refuses to close, which is how a cancelled
        // reminder shows up.
        const bool fechou = window->close();
        roteiro = {};
        return fechou;
    }
};

TEST_F(BackupLembreteTest, SettingsDialogKeepsTheScheduleAndChecksIt)
{
    // The first three clicks on OK are refused, each for a different reason, and the dialog stays
    // open; the fourth is accepted.
    const int result = Assistente<TKRFrmBackupConfig>("acBackupConfigurar", [&](TKRFrmBackupConfig &dialog) {
        QWidget &f = dialog;
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Configurações do Backup"));
        EXPECT_FALSE(Controle<QSpinBox>(f, "spnDias")->isEnabled());
        Controle<QCheckBox>(f, "chkAutomatico")->setChecked(true);
        EXPECT_EQ(Controle<QDateEdit>(f, "dtpDataStart")->date(), QDate::currentDate());
        Controle<QLineEdit>(f, "edtPasta")->setText(home.Path(QStringLiteral("falta")));
        // The folder is missing as well, but only the number of days is reported, which shows that
        // the days are checked first.
        dialog.ButtonOK()->click();  // 0 days
        // Changing the interval recalculates the due date from the start date: today plus 7.
        Controle<QSpinBox>(f, "spnDias")->setValue(7);
        EXPECT_EQ(Controle<QDateEdit>(f, "dtpDataPrevista")->date(), QDate::currentDate().addDays(7));
        dialog.ButtonOK()->click();  // folder missing
        // Start 30 days ago plus 7 days gives a due date 23 days in the past.
        Controle<QDateEdit>(f, "dtpDataStart")->setDate(QDate::currentDate().addDays(-30));
        Controle<QLineEdit>(f, "edtPasta")->setText(home.Path(QString()));
        dialog.ButtonOK()->click();  // due date already past
        Controle<QDateEdit>(f, "dtpDataStart")->setDate(QDate::currentDate());
        SaveScreen(&dialog, QStringLiteral("TKRFrmBackupConfig"));
        dialog.ButtonOK()->click();
    });
    EXPECT_EQ(result, QDialog::Accepted);
    // One title per refused click, in the order of the checks; the accepted click adds none.
    EXPECT_EQ(Titulos(),
              (Textos({"Quantidade de Dias Inválido", "Pasta Inválida", "A Data Prevista inferior a data atual"})));
    const TBackupConfig config = Config();
    EXPECT_TRUE(config.Automatico());
    EXPECT_EQ(config.FDiasBackup, 7);
    EXPECT_EQ(config.FDataPrevista, QDate::currentDate().addDays(7));
    EXPECT_EQ(config.FPasta, home.Path(QString()));
}

TEST_F(BackupLembreteTest, LeavingAsksOnlyWhenTheBackupIsDue)
{
    struct Case {
        const char *what;
        int dias;
        int atraso;
        bool automatico;
        bool pergunta;
    };
    // The first case is 3 days overdue, so only the switch can keep the reminder away. The last is
    // the boundary: a backup due today already asks.
    const Case cases[] = {
        {"not switched on", 7, 3, false, false},
        {"not due yet", 7, -2, true, false},
        {"due today", 7, 0, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Agendar(c.dias, c.atraso);
        // Must follow Agendar, which always switches the reminder on.
        if (!c.automatico)
            TKRBackupLib(kRegistro).SetBackupAutomatico(false);
        int perguntas = 0;
        // Cancelling the reminder keeps the program running.
        const bool fechou = Fechar([&](TKRFrmBackupConfirma &) {
            ++perguntas;
            return int(QDialog::Rejected);
        });
        EXPECT_EQ(perguntas, c.pergunta ? 1 : 0);
        EXPECT_EQ(fechou, !c.pergunta);
        // The next case stores its schedule in the database, so it has to be open again after a
        // close that went through.
        if (fechou) {
            window->ReabrirBancoDados();
            ASSERT_TRUE(window->TrimestreAberto());
        }
    }
}

TEST_F(BackupLembreteTest, LaterRemindsAgainAfterTheDaysGivenAndRefusesZero)
{
    Agendar(5, 2);
    // Copied out of the dialog while it exists; the comparison happens after it is gone.
    QString texto;
    const bool fechou = Fechar([&](TKRFrmBackupConfirma &lembrete) {
        QWidget &f = lembrete;
        texto = Controle<QLabel>(f, "lblUltimoBackup")->text();
        EXPECT_EQ(lembrete.windowTitle(), QStringLiteral("Backup Automático"));
        EXPECT_FALSE(Controle<QLineEdit>(f, "edtDias")->isEnabled());
        Controle<QRadioButton>(f, "rbtFazerDepois")->setChecked(true);
        EXPECT_TRUE(Controle<QLineEdit>(f, "edtDias")->isEnabled());
        // The field is prefilled with the interval already stored.
        EXPECT_EQ(Controle<QLineEdit>(f, "edtDias")->text(), QStringLiteral("5"));
        SaveScreen(&lembrete, QStringLiteral("TKRFrmBackupConfirma"));
        Controle<QLineEdit>(f, "edtDias")->setText(QStringLiteral("0"));
        lembrete.ButtonOK()->click();
        // Zero days is refused with a message and the reminder stays open, so the value can be
        // corrected.
        EXPECT_TRUE(lembrete.isVisible());
        Controle<QLineEdit>(f, "edtDias")->setText(QStringLiteral("7"));
        lembrete.ButtonOK()->click();
        return lembrete.result();
    });
    EXPECT_TRUE(fechou);
    // The date shown is the schedule's start, 5 + 2 = 7 days ago.
    EXPECT_EQ(texto, QStringLiteral("O último Backup foi feito em ") +
                         QDate::currentDate().addDays(-7).toString(QStringLiteral("dd/MM/yyyy")) +
                         QStringLiteral(" (7 dias atrás)."));
    EXPECT_EQ(Titulos(), QStringList{QStringLiteral("Quantidade de Dias Inválido")});
    TKRMain().AbrirBancoDados();
    const TBackupConfig config = Config();
    // The days typed replace the old interval of 5, and the count starts again from today rather
    // than from the missed due date.
    EXPECT_EQ(config.FDiasBackup, 7);
    EXPECT_EQ(config.FDataStart, QDate::currentDate());
    EXPECT_EQ(config.FDataPrevista, QDate::currentDate().addDays(7));
}

TEST_F(BackupLembreteTest, NowRunsTheBackupWizardAndMovesTheScheduleOn)
{
    Agendar(10, 1);
    // The due date that Agendar(10, 1) has just stored: yesterday.
    const QDate prevista = QDate::currentDate().addDays(-1);
    const QString backup = home.Path(QStringLiteral("lembrete.sipk"));
    int assistentes = 0;
    const bool fechou = Fechar(
        [&](TKRFrmBackupConfirma &lembrete) {
            Controle<QRadioButton>(lembrete, "rbtFazerAgora")->setChecked(true);
            // This click opens the wizard, which is cancelled the first time, so the reminder has
            // to remain for the second click.
            lembrete.ButtonOK()->click();
            EXPECT_TRUE(lembrete.isVisible());
            lembrete.ButtonOK()->click();
            return lembrete.result();
        },
        // The wizard is cancelled first (the reminder stays), then done.
        [&](QDialog &dialog) {
            auto *wizard = dynamic_cast<TKRFrmBackupFazer *>(&dialog);
            // Other dialogs are rejected without being counted, because the increment runs only
            // when the cast succeeded.
            if (!wizard || ++assistentes == 1)
                return int(QDialog::Rejected);
            wizard->show();
            EXPECT_EQ(Avancar(*wizard, backup), TKRFrmBackupAssistente::kConcluir);
            Concluir(*wizard);
            return wizard->result();
        });
    EXPECT_TRUE(fechou);
    EXPECT_EQ(assistentes, 2);
    EXPECT_GT(QFileInfo(backup).size(), 0);
    // No result window when the reminder runs the wizard.
    EXPECT_FALSE(dialogos.contains(QStringLiteral("TKRFrmBackupMensagem")));
    TKRMain().AbrirBancoDados();
    const TBackupConfig config = Config();
    // The new start is the old due date, not the day the backup was made, so the rhythm is kept:
    // yesterday plus 10 days is 9 days from now.
    EXPECT_EQ(config.FDataStart, prevista);
    EXPECT_EQ(config.FDataPrevista, prevista.addDays(10));
}

TEST_F(BackupLembreteTest, SwitchingTheReminderOffAsksFirst)
{
    Agendar(5, 0);
    // "No" has to come first: it leaves the schedule as it was, while "Yes" switches the reminder
    // off and lets the window close.
    for (const auto resposta : {QMessageBox::No, QMessageBox::Yes}) {
        TZNDialogSeam::ClearRecords();
        // Set before closing, because the confirmation appears while the click on OK is still
        // being handled.
        TZNDialogSeam::SetNextAnswer(resposta);
        const bool fechou = Fechar([&](TKRFrmBackupConfirma &lembrete) {
            Controle<QRadioButton>(lembrete, "rbtNaoSolicitar")->setChecked(true);
            lembrete.ButtonOK()->click();
            // After "No" the reminder is still open and has no final result, so it is reported as
            // cancelled and the window stays.
            const int result = lembrete.isVisible() ? int(QDialog::Rejected) : lembrete.result();
            return result;
        });
        EXPECT_EQ(fechou, resposta == QMessageBox::Yes);
        EXPECT_EQ(Titulos(), QStringList{QStringLiteral("Cancelar Backup Automático")});
    }
    TKRMain().AbrirBancoDados();
    const TBackupConfig config = Config();
    EXPECT_FALSE(config.Automatico());
    // Switching off also clears the schedule: the interval becomes 0 and the due date invalid.
    EXPECT_EQ(config.FDiasBackup, 0);
    EXPECT_FALSE(config.FDataPrevista.isValid());
}

}  // namespace

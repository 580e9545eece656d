/*
 * Tests the backup reminder from its stored row up to the answers the user gives. TKRBackupLib
 * keeps one BackupConfig row per operator; the reminder (TKRBackupConfirma) and the settings
 * dialog (TKRBackupConfig) both work on the library they are given, so the tests read the row back
 * through it. The scheduled date is the base date plus the number of days, and the reminder is due
 * once it is switched on and that date is reached. The library takes its clock as a function,
 * which lets a test move time by assigning agora.
 */
#include "backup/KRBackupConfig.h"
#include "backup/KRBackupConfirma.h"
#include "backup/KRBackupLib.h"
#include "common/TestSupport.h"
#include "db/DBConnection.h"
#include "db/ZNData.h"
#include "framework/Errors.h"
#include "framework/ZNApplication.h"

#include <QDir>

using namespace Qt::StringLiterals;

using namespace vela;

namespace {

// The 45 seconds show up in the stored time (090745) but not in the proposed file name (0907).
const QDateTime kAgora(QDate(2026, 3, 5), QTime(9, 7, 45));

// The backup settings of operator 123456 on a fresh data file, with a clock the test moves.
class ScheduleTest : public vela::test::DataFileTest {
protected:
    void SetUp() override { OpenFreshDataFile(); }

    // Counts the rows of all operators, so a duplicate or another operator's row changes the
    // result too.
    qint64 Rows() { return ZNData::Scalar(QStringLiteral("select count(*) from BackupConfig")).toLongLong(); }

    // Writes a schedule directly, as an earlier session would have left it.
    void Schedule(const QString &automatico, int dias, const QDate &start, const QDate &prevista)
    {
        // Starts from the stored settings so that fields not set here, such as the last backup's
        // date, keep their values when the record is written back. The scheduled date is stored as
        // given and not worked out from start and days, so a case can choose it freely.
        TBackupConfig config = lib.LerConfiguracao();
        config.FBackupAutomatico = automatico;
        config.FDiasBackup = dias;
        config.FDataStart = start;
        config.FDataPrevista = prevista;
        config.FPasta = home.Dir().path();
        lib.GravarConfiguracao(config);
    }

    QDateTime agora = kAgora;
    // The lambda reads agora at each call, so a later assignment moves the library's clock without
    // building a new library.
    TKRBackupLib lib{QStringLiteral("123456"), [this] { return agora; }};
};

}  // namespace

TEST_F(ScheduleTest, FirstBackupCreatesTheRowWithFolderDateAndTimeAndNoReminder)
{
    // Three questions are put to a file with no row, and the count of 0 after them shows that
    // asking does not create one.
    EXPECT_FALSE(lib.ExisteConfiguracao());
    EXPECT_FALSE(lib.GetDataPrevista(7).isValid());
    EXPECT_FALSE(lib.VerificarDTBackupAutomatico());
    EXPECT_EQ(Rows(), 0);

    lib.SalvarDadosBackup(QStringLiteral("/dados/backups"));
    const TBackupConfig config = lib.LerConfiguracao();
    EXPECT_EQ(Rows(), 1);
    EXPECT_EQ(config.FOperadoraID, u"123456"_s);
    EXPECT_EQ(config.FPasta, u"/dados/backups"_s);
    EXPECT_EQ(config.FDataUltimoBackup, QDate(2026, 3, 5));
    EXPECT_EQ(config.FHoraUltimoBackup, u"090745"_s);
    // A backup records folder, date and time only. The switch stays empty, not N, and there is no
    // base date, so no reminder follows.
    EXPECT_TRUE(config.FBackupAutomatico.isEmpty());
    EXPECT_FALSE(config.FDataStart.isValid());
    EXPECT_FALSE(lib.VerificarDTBackupAutomatico());

    // A second backup updates the same row.
    agora = agora.addDays(1).addSecs(3600);
    lib.SalvarDadosBackup(QStringLiteral("/outra"));
    EXPECT_EQ(Rows(), 1);
    EXPECT_EQ(lib.GetPasta(), u"/outra"_s);
    // The clock went from 09:07:45 on by a day and 3600 seconds, hence 100745.
    EXPECT_EQ(lib.LerConfiguracao().FHoraUltimoBackup, u"100745"_s);
}

TEST_F(ScheduleTest, RowsAreKeptPerOperator)
{
    lib.SalvarDadosBackup(QStringLiteral("/a"));
    TKRBackupLib outra{QStringLiteral("654321"), [this] { return agora; }};
    EXPECT_FALSE(outra.ExisteConfiguracao());
    EXPECT_TRUE(outra.GetPasta().isEmpty());
    // The second call finds the row of the first and adds none: one row for 123456 and one for
    // 654321 make 2.
    outra.CriarConfiguracao();
    outra.CriarConfiguracao();
    EXPECT_EQ(Rows(), 2);
}

TEST_F(ScheduleTest, ProposedNameAndFilters)
{
    // The name is the operator, the date as day, month, year, and hour with minute. Seconds are
    // cut off, not rounded: 23:59:59 gives 2359 on the same day.
    EXPECT_EQ(lib.GetNomeArquivoBackup(), u"123456_05032026_0907.sipk"_s);
    agora = QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59));
    EXPECT_EQ(lib.GetNomeArquivoBackup(), u"123456_31122026_2359.sipk"_s);
    EXPECT_EQ(lib.GetFilterBKDialog(), u"SIP sipk|*.sipk"_s);
    EXPECT_EQ(lib.GetFilterBKDefault(), u"SIP (*.sipk)|*.sipk"_s);
}

// Due means the flag is S in either letter case and the scheduled date is valid and not after
// today. Today itself counts, and a reminder 400 days late is still due. An off or empty flag wins
// over any past date.
TEST_F(ScheduleTest, ReminderIsDueFromTheScheduledDateOnlyWhenSwitchedOn)
{
    const QDate hoje = kAgora.date();
    const struct {
        QString automatico;
        QDate prevista;
        bool due;
    } cases[] = {
        {u"S"_s, hoje.addDays(-1), true},   {u"S"_s, hoje, true},
        {u"S"_s, hoje.addDays(1), false},   {u"s"_s, hoje, true},
        {u"S"_s, hoje.addDays(-400), true}, {u"N"_s, hoje.addDays(-30), false},
        {u""_s, hoje.addDays(-30), false},  {u"S"_s, QDate(), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QString(c.automatico + u" "_s + c.prevista.toString()).toStdString());
        // Every case overwrites the same row. For the case without a date, addDays on an invalid
        // QDate is invalid again, so the base date is unset as well.
        Schedule(c.automatico, 7, c.prevista.addDays(-7), c.prevista);
        EXPECT_EQ(lib.VerificarDTBackupAutomatico(), c.due);
    }
}

TEST_F(ScheduleTest, DatabaseErrorOfTheReminderCheckIsReported)
{
    // With the connection closed the query cannot run, which stands for any database error during
    // the check.
    TZNDBConnection::GetInstance().GetConnection()->Disconnect();
    try {
        lib.VerificarDTBackupAutomatico();
        // FAIL records the failure and returns. It is reached only if the call did not throw.
        FAIL() << "no error raised";
    } catch (const Error &error) {
        EXPECT_TRUE(error.message().startsWith(
            QStringLiteral("Ocorreu um erro ao tentar acessar a tabela BackupConfig.\r\n\r\n")))
            << error.message().toStdString();
    }
}

TEST_F(ScheduleTest, ScheduledDateAndBaseDateMoveOn)
{
    Schedule(QStringLiteral("S"), 10, QDate(2026, 2, 1), QDate(2026, 2, 11));
    // GetDataPrevista adds its argument to the base date and ignores the stored schedule: 0 days
    // gives 1 February, 10 days gives 11 February. GetDataUltimoBackup also answers with the base
    // date, as no last backup was stored here.
    EXPECT_EQ(lib.GetDataPrevista(0), QDate(2026, 2, 1));
    EXPECT_EQ(lib.GetDataPrevista(10), QDate(2026, 2, 11));
    EXPECT_EQ(lib.GetDataUltimoBackup(), QDate(2026, 2, 1));
    EXPECT_EQ(lib.GetQtdDiasBackup(), 10);

    // The base moves to the old scheduled date, not to today (5 March), and the next date follows
    // by one interval: 11 February + 10 days = 21 February. One call advances one interval, even
    // if the result still lies in the past.
    lib.AtualizarDataBase();
    TBackupConfig config = lib.LerConfiguracao();
    EXPECT_EQ(config.FDataStart, QDate(2026, 2, 11));
    EXPECT_EQ(config.FDataPrevista, QDate(2026, 2, 21));

    // Both setters write to the row at once, so no separate save is needed before reading back.
    lib.SetQtdDiasBackup(3);
    lib.SetBackupAutomatico(false);
    config = lib.LerConfiguracao();
    EXPECT_EQ(config.FDiasBackup, 3);
    EXPECT_EQ(config.FBackupAutomatico, u"N"_s);
}

// Zero and one take the singular "dia", from two on it is "dias". From 5 December to 5 March there
// are 26 + 31 + 28 + 5 = 90 days.
TEST(BackupConfirma, ReminderText)
{
    const QDate hoje(2026, 3, 5);
    const struct {
        QDate ultimo;
        QString text;
    } cases[] = {
        {hoje, u"O último Backup foi feito em 05/03/2026 (0 dia atrás)."_s},
        {hoje.addDays(-1), u"O último Backup foi feito em 04/03/2026 (1 dia atrás)."_s},
        {hoje.addDays(-2), u"O último Backup foi feito em 03/03/2026 (2 dias atrás)."_s},
        {QDate(2025, 12, 5), u"O último Backup foi feito em 05/12/2025 (90 dias atrás)."_s},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TKRBackupConfirma::Texto(c.ultimo, hoje), c.text);
}

TEST_F(ScheduleTest, ReminderChoices)
{
    Schedule(QStringLiteral("S"), 5, QDate(2026, 2, 20), QDate(2026, 2, 25));
    TKRBackupConfirma lembrete(lib);
    // The text counts from the base date, the only past date stored here: 8 days to the end of
    // February plus 5 in March make 13.
    EXPECT_EQ(lembrete.Texto(), u"O último Backup foi feito em 20/02/2026 (13 dias atrás)."_s);
    // Only the postponing choice has a number of days to offer, and it proposes the stored
    // interval.
    EXPECT_EQ(lembrete.DiasDaEscolha(TBackupEscolha::FazerDepois), u"5"_s);
    EXPECT_TRUE(lembrete.DiasDaEscolha(TBackupEscolha::FazerAgora).isEmpty());
    EXPECT_TRUE(lembrete.DiasDaEscolha(TBackupEscolha::NaoSolicitar).isEmpty());

    // "Fazer depois" refuses no days and leaves the schedule as it was.
    for (const QString &dias : {u"0"_s, u""_s, u"-3"_s, u"abc"_s}) {
        SCOPED_TRACE(dias.toStdString());
        const auto aviso = lembrete.FazerDepois(dias);
        ASSERT_TRUE(aviso.has_value());
        EXPECT_EQ(aviso->FTexto, u"A quantidade de Dias deve ser maior que zero"_s);
        EXPECT_EQ(aviso->FTitulo, u"Quantidade de Dias Inválido"_s);
        EXPECT_EQ(lib.LerConfiguracao().FDataPrevista, QDate(2026, 2, 25));
    }
    // Postponing restarts the schedule from today, whatever the old base was: 5 March + 7 days =
    // 12 March.
    EXPECT_FALSE(lembrete.FazerDepois(QStringLiteral("7")).has_value());
    TBackupConfig config = lib.LerConfiguracao();
    EXPECT_EQ(config.FDiasBackup, 7);
    EXPECT_EQ(config.FDataStart, kAgora.date());
    EXPECT_EQ(config.FDataPrevista, QDate(2026, 3, 12));
    EXPECT_FALSE(lib.VerificarDTBackupAutomatico());
    // On 11 March nothing is due yet; one more day reaches 12 March and the reminder returns.
    agora = agora.addDays(6);
    EXPECT_FALSE(lib.VerificarDTBackupAutomatico());
    agora = agora.addDays(1);
    EXPECT_TRUE(lib.VerificarDTBackupAutomatico());

    // "Fazer agora": the schedule moves only when the backup was made.
    EXPECT_FALSE(lembrete.FazerAgora(false));
    EXPECT_EQ(lib.LerConfiguracao().FDataStart, kAgora.date());
    // The clock and the scheduled date are both 12 March now, so the base becomes 12 March and the
    // next reminder 19 March. The returned flag tells whether the schedule moved.
    EXPECT_TRUE(lembrete.FazerAgora(true));
    config = lib.LerConfiguracao();
    EXPECT_EQ(config.FDataStart, QDate(2026, 3, 12));
    EXPECT_EQ(config.FDataPrevista, QDate(2026, 3, 19));

    // The third choice: declining keeps everything, confirming switches the reminder off.
    EXPECT_FALSE(lembrete.NaoSolicitar(false));
    EXPECT_TRUE(lib.LerConfiguracao().Automatico());
    // Switching off also clears the days and both dates, so no old schedule is left to come back
    // when the reminder is switched on again.
    EXPECT_TRUE(lembrete.NaoSolicitar(true));
    config = lib.LerConfiguracao();
    EXPECT_EQ(config.FBackupAutomatico, u"N"_s);
    EXPECT_EQ(config.FDiasBackup, 0);
    EXPECT_FALSE(config.FDataStart.isValid());
    EXPECT_FALSE(config.FDataPrevista.isValid());
    EXPECT_FALSE(lib.VerificarDTBackupAutomatico());
}

TEST_F(ScheduleTest, SettingsDialogRules)
{
    TKRBackupConfig dialog(lib);
    // Opening the dialog creates the row when the operator has none, so saving later has one to
    // update.
    dialog.Abrir();
    EXPECT_EQ(Rows(), 1);
    // Switching on sets the base date to today. After that a change of days or base recalculates
    // the scheduled date: 5 + 10 = 15 March, then 1 + 10 = 11 March.
    dialog.SetAutomatico(true);
    EXPECT_EQ(dialog.Config().FDataStart, kAgora.date());
    dialog.SetDias(QStringLiteral("10"));
    EXPECT_EQ(dialog.Config().FDataPrevista, QDate(2026, 3, 15));
    dialog.SetDataStart(QDate(2026, 3, 1));
    EXPECT_EQ(dialog.Config().FDataPrevista, QDate(2026, 3, 11));
    // Empty text counts as 0 days, which puts the scheduled date on the base date itself. The
    // setter accepts this; Confirmar is what refuses zero days.
    dialog.SetDias(QString());
    EXPECT_EQ(dialog.Config().FDiasBackup, 0);
    EXPECT_EQ(dialog.Config().FDataPrevista, QDate(2026, 3, 1));

    // Switching off empties days and both dates in the dialog's own settings.
    dialog.SetAutomatico(false);
    EXPECT_EQ(dialog.Config().FDiasBackup, 0);
    EXPECT_FALSE(dialog.Config().FDataStart.isValid());
    EXPECT_FALSE(dialog.Config().FDataPrevista.isValid());
}

TEST_F(ScheduleTest, SettingsDialogChecksBeforeSaving)
{
    const QString folder = home.Dir().path();
    const QString missing = home.Path(u"nao-existe"_s);
    // The folder is checked even with the reminder off, as the empty folder case shows. The past
    // date case gives 1 February + 3 = 4 February, before 5 March, and is refused. 1 March + 4 = 5
    // March is today and still accepted.
    const struct {
        QString name;
        bool automatico;
        QString dias;
        QDate start;
        QString pasta;
        QString texto;  // empty: accepted
        QString titulo;
    } cases[] = {
        {u"no days"_s, true, u"0"_s, kAgora.date(), folder, u"A quantidade de Dias deve ser maior que zero"_s,
         u"Quantidade de Dias Inválido"_s},
        {u"missing folder"_s, true, u"5"_s, kAgora.date(), missing,
         u"O Local da pasta indicada não existe.\r\n\r\nPasta: "_s + missing, u"Pasta Inválida"_s},
        {u"empty folder"_s, false, u""_s, QDate(), QString(), u"O Local da pasta indicada não existe.\r\n\r\nPasta: "_s,
         u"Pasta Inválida"_s},
        {u"past date"_s, true, u"3"_s, QDate(2026, 2, 1), folder,
         u"A Data Prevista (04/02/2026) é menor que a data atual (05/03/2026).\r\nAltere a Data Base ou a quantidade "
         u"de "
         u"dias."_s,
         u"A Data Prevista inferior a data atual"_s},
        {u"due today"_s, true, u"4"_s, QDate(2026, 3, 1), folder, QString(), QString()},
        {u"off"_s, false, u""_s, QDate(), folder, QString(), QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        TKRBackupConfig dialog(lib);
        dialog.Abrir();
        // Taken before any edit, so a refused case can prove that the stored base date did not
        // change. The cases share one row, and an accepted case leaves its values for the next one
        // to open.
        const QDate savedStart = dialog.Config().FDataStart;
        // Must come before the date and days, because switching on puts today in the base date and
        // would overwrite a date set earlier.
        dialog.SetAutomatico(c.automatico);
        if (c.automatico) {
            dialog.SetDataStart(c.start);
            dialog.SetDias(c.dias);
        }
        dialog.SetPasta(c.pasta);
        const auto aviso = dialog.Confirmar();
        if (c.texto.isEmpty()) {
            EXPECT_FALSE(aviso.has_value()) << aviso->FTexto.toStdString();
            const TBackupConfig saved = lib.LerConfiguracao();
            EXPECT_EQ(saved.Automatico(), c.automatico);
            EXPECT_EQ(saved.FDataStart, dialog.Config().FDataStart);
            EXPECT_EQ(saved.FDataPrevista, dialog.Config().FDataPrevista);
            EXPECT_EQ(saved.FPasta, c.pasta);
        } else {
            ASSERT_TRUE(aviso.has_value());
            EXPECT_EQ(aviso->FTexto, c.texto);
            EXPECT_EQ(aviso->FTitulo, c.titulo);
            // The edits live in the dialog until Confirmar accepts them, so a refusal leaves the
            // row as it was opened.
            EXPECT_EQ(lib.LerConfiguracao().FDataStart, savedStart);
        }
    }
}

/*
 * Keeps one operator's row of BackupConfig and works out from it when the backup reminder is due.
 * Changes to single settings go through Modificar, which reads the whole row, lets a callback
 * alter it and writes the columns back in one transaction; the getters query one column and do not
 * create the row. AtualizarDataBase and AdiarBackup set DataPrevista to DataStart plus DiasBackup,
 * and the reminder is due once today reaches DataPrevista. Today comes from Agora, so a clock
 * given to the constructor moves the whole schedule.
 */
#include "backup/KRBackupLib.h"

#include "db/DBConnection.h"
#include "db/ZNData.h"
#include "framework/Errors.h"
#include "db/KRAppInfo.h"
#include "framework/RegionalFormats.h"
#include "framework/ZNString.h"

namespace vela {
namespace {

const QString kOperadora = QStringLiteral(":pOperadoraID");

// An invalid QDate stands for "no date" and is stored as NULL, so that reading the column back
// gives an invalid date again and the isValid() checks of the schedule still hold.
void BindDate(TZNQuery &query, const QString &name, const QDate &date)
{
    if (date.isValid())
        query.Bind(name, date);
    else
        query.BindNull(name);
}

}  // namespace

bool TBackupConfig::Automatico() const { return ZNString::ToBoolean(FBackupAutomatico); }

// The identifier is trimmed once here because it is the key of the queries below and the first
// part of the backup file name. The connection is borrowed and must outlive this object; null
// stands for the default one.
TKRBackupLib::TKRBackupLib(QString operadora, TRelogio relogio, TZNConnection *connection)
    : FOperadoraID(std::move(operadora).trimmed()), FRelogio(std::move(relogio)), FConnection(connection)
{
}

// An empty std::function throws when called, so the system clock takes its place when no clock was
// given.
QDateTime TKRBackupLib::Agora() const { return FRelogio ? FRelogio() : QDateTime::currentDateTime(); }

bool TKRBackupLib::ExisteConfiguracao()
{
    return ZNData::Scalar(QStringLiteral("select count(*) from BackupConfig where OperadoraID = :pOperadoraID"),
                          {{kOperadora, OperadoraID()}}, FConnection)
               .toLongLong() > 0;
}

void TKRBackupLib::CriarConfiguracao()
{
    // A second call inserts nothing, which lets LerConfiguracao and GravarConfiguracao call this
    // each time.
    if (!ExisteConfiguracao())
        ZNData::Execute(QStringLiteral("insert into BackupConfig (OperadoraID) values (:pOperadoraID)"),
                        {{kOperadora, OperadoraID()}}, FConnection);
}

TBackupConfig TKRBackupLib::LerConfiguracao()
{
    // The row must exist before Atualizar runs in Modificar: an update that matches no row changes
    // nothing and raises no error, so the new settings would be lost silently.
    CriarConfiguracao();
    auto query = ZNData::CreateQuery(QStringLiteral("select * from BackupConfig where OperadoraID = :pOperadoraID"),
                                     FConnection);
    query->Bind(kOperadora, OperadoraID());
    query->Open();
    TBackupConfig config;
    config.FOperadoraID = OperadoraID();
    if (!query->Next())
        return config;
    config.FBackupAutomatico = query->AsString(QStringLiteral("BACKUPAUTOMATICO")).trimmed();
    config.FDiasBackup = static_cast<int>(query->AsInteger(QStringLiteral("DIASBACKUP")));
    config.FDataStart = query->Value(QStringLiteral("DATASTART")).toDate();
    config.FDataPrevista = query->Value(QStringLiteral("DATAPREVISTA")).toDate();
    config.FPasta = query->AsString(QStringLiteral("PASTA"));
    config.FDataUltimoBackup = query->Value(QStringLiteral("DATAULTIMOBACKUP")).toDate();
    config.FHoraUltimoBackup = query->AsString(QStringLiteral("HORAULTIMOBACKUP")).trimmed();
    return config;
}

TZNConnection &TKRBackupLib::Connection() const
{
    return FConnection ? *FConnection : *TZNDBConnection::GetInstance().GetConnection();
}

void TKRBackupLib::GravarConfiguracao(const TBackupConfig &config)
{
    // Commit comes last, so a failure in the update also leaves uncommitted the row that
    // CriarConfiguracao may just have inserted.
    TZNTransaction transaction(Connection());
    CriarConfiguracao();
    Atualizar(config);
    transaction.Commit();
}

void TKRBackupLib::Modificar(const std::function<void(TBackupConfig &)> &change)
{
    // The read belongs to the same transaction as the write because Atualizar writes back the
    // fields that the callback left alone, too. If the callback throws, nothing is committed.
    TZNTransaction transaction(Connection());
    TBackupConfig config = LerConfiguracao();
    change(config);
    Atualizar(config);
    transaction.Commit();
}

void TKRBackupLib::Atualizar(const TBackupConfig &config)
{
    auto query = ZNData::CreateQuery(&Connection());
    query->SetSQL(QStringLiteral(
        "update BackupConfig set BackupAutomatico = :pAutomatico, DiasBackup = :pDias, DataStart = :pStart, "
        "DataPrevista = :pPrevista, Pasta = :pPasta, DataUltimoBackup = :pUltimo, HoraUltimoBackup = :pHora "
        "where OperadoraID = :pOperadoraID"));
    // An empty flag goes out as NULL instead of an empty string, so a row without a choice stays
    // that way when another setting is saved.
    if (config.FBackupAutomatico.isEmpty())
        query->BindNull(QStringLiteral(":pAutomatico"));
    else
        query->Bind(QStringLiteral(":pAutomatico"), config.FBackupAutomatico);
    query->Bind(QStringLiteral(":pDias"), config.FDiasBackup);
    BindDate(*query, QStringLiteral(":pStart"), config.FDataStart);
    BindDate(*query, QStringLiteral(":pPrevista"), config.FDataPrevista);
    query->Bind(QStringLiteral(":pPasta"), config.FPasta);
    BindDate(*query, QStringLiteral(":pUltimo"), config.FDataUltimoBackup);
    query->Bind(QStringLiteral(":pHora"), config.FHoraUltimoBackup);
    query->Bind(kOperadora, OperadoraID());
    query->ExecSQL();
}

// Reads the two columns directly, so asking does not create a row. No row, a flag that is off or a
// missing date all answer false. With DataPrevista on 10 March the answer is false on the 9th and
// true from the 10th on, until the date moves or the reminder is switched off.
bool TKRBackupLib::VerificarDTBackupAutomatico()
{
    try {
        auto query = ZNData::CreateQuery(
            QStringLiteral("select BackupAutomatico, DataPrevista from BackupConfig where OperadoraID = :pOperadoraID"),
            FConnection);
        query->Bind(kOperadora, OperadoraID());
        query->Open();
        if (!query->Next() || !ZNString::ToBoolean(query->AsString(QStringLiteral("BACKUPAUTOMATICO"))))
            return false;
        const QDate prevista = query->Value(QStringLiteral("DATAPREVISTA")).toDate();
        return prevista.isValid() && Hoje() >= prevista;
    } catch (const DatabaseError &error) {
        // Only a DatabaseError gets this prefix; other exceptions pass through unchanged.
        throw Error(QStringLiteral("Ocorreu um erro ao tentar acessar a tabela BackupConfig.") + kLineBreak +
                    kLineBreak + error.message());
    }
}

void TKRBackupLib::SalvarDadosBackup(const QString &folder)
{
    // One reading of the clock serves both fields: two readings around midnight could pair one
    // day's date with the next day's time.
    const QDateTime agora = Agora();
    Modificar([&](TBackupConfig &config) {
        config.FPasta = folder;
        config.FDataUltimoBackup = agora.date();
        config.FHoraUltimoBackup = RegionalFormats::FormatTime(agora.time()).remove(QLatin1Char(':'));
    });
}

// The interval is the caller's, not the stored DiasBackup, and nothing is written: DataStart on 1
// March with 7 days gives 8 March.
QDate TKRBackupLib::GetDataPrevista(int days)
{
    const QVariant start =
        ZNData::Scalar(QStringLiteral("select DataStart from BackupConfig where OperadoraID = :pOperadoraID"),
                       {{kOperadora, OperadoraID()}}, FConnection);
    const QDate date = start.toDate();
    return date.isValid() ? date.addDays(days) : QDate();
}

QDate TKRBackupLib::GetDataUltimoBackup()
{
    return ZNData::Scalar(QStringLiteral("select DataStart from BackupConfig where OperadoraID = :pOperadoraID"),
                          {{kOperadora, OperadoraID()}}, FConnection)
        .toDate();
}

int TKRBackupLib::GetQtdDiasBackup()
{
    return ZNData::Scalar(QStringLiteral("select DiasBackup from BackupConfig where OperadoraID = :pOperadoraID"),
                          {{kOperadora, OperadoraID()}}, FConnection)
        .toInt();
}

void TKRBackupLib::SetQtdDiasBackup(int days)
{
    // Changes the interval alone. DataPrevista keeps its date until AtualizarDataBase or
    // AdiarBackup works it out again.
    Modificar([days](TBackupConfig &config) { config.FDiasBackup = days; });
}

void TKRBackupLib::SetBackupAutomatico(bool flag)
{
    Modificar([flag](TBackupConfig &config) { config.FBackupAutomatico = ZNString::FromBoolean(flag); });
}

QString TKRBackupLib::GetPasta()
{
    return ZNData::Scalar(QStringLiteral("select Pasta from BackupConfig where OperadoraID = :pOperadoraID"),
                          {{kOperadora, OperadoraID()}}, FConnection)
        .toString();
}

QString TKRBackupLib::GetNomeArquivoBackup() const
{
    const QDateTime agora = Agora();
    const QString data = RegionalFormats::FormatDate(agora.date()).remove(QLatin1Char('/'));
    // Keeping four digits drops the seconds: 14:05:09 becomes 140509 and then 1405. Names proposed
    // within the same minute are therefore equal.
    const QString hora = RegionalFormats::FormatTime(agora.time()).remove(QLatin1Char(':')).left(4);
    return OperadoraID() + QLatin1Char('_') + data + QLatin1Char('_') + hora + QLatin1Char('.') +
           TKRAppDBInfo().FBKDefaultExtension;
}

void TKRBackupLib::AtualizarDataBase()
{
    Modificar([](TBackupConfig &config) {
        // The order matters: DataStart takes the old DataPrevista before that is overwritten. With
        // DataPrevista on 10 March and 7 days, the row becomes 10 March and 17 March, even when
        // the backup is made on the 12th. Without a DataPrevista both dates end up invalid and no
        // reminder comes due.
        config.FDataStart = config.FDataPrevista;
        config.FDataPrevista = config.FDataStart.isValid() ? config.FDataStart.addDays(config.FDiasBackup) : QDate();
    });
}

void TKRBackupLib::AdiarBackup(int days)
{
    const QDate hoje = Hoje();
    Modificar([&](TBackupConfig &config) {
        // Counts from today, not from the scheduled date: 3 days chosen on 12 March give DataStart
        // 12 March and DataPrevista 15 March. The days also become the interval that
        // AtualizarDataBase uses next time. Zero is not refused here and would make the reminder
        // due at once.
        config.FDiasBackup = days;
        config.FDataStart = hoje;
        config.FDataPrevista = hoje.addDays(days);
    });
}

void TKRBackupLib::DesligarBackupAutomatico()
{
    Modificar([](TBackupConfig &config) {
        // Clearing the dates means that switching the flag on again is not enough to bring the
        // reminder back: VerificarDTBackupAutomatico also needs a valid DataPrevista. The folder
        // and the data of the last backup are kept.
        config.FBackupAutomatico = ZNString::FromBoolean(false);
        config.FDiasBackup = 0;
        config.FDataStart = QDate();
        config.FDataPrevista = QDate();
    });
}

QString TKRBackupLib::GetFilterBKDialog() const { return TKRAppInfo().GetFilterBKDialog(); }

QString TKRBackupLib::GetFilterBKDefault() const { return TKRAppInfo().GetFilterBKDefault(); }

}  // namespace vela

#pragma once
// The backup settings of the open operator (table BACKUPCONFIG, one row per operator,
// keyed by its registro ANS), the schedule of the automatic reminder and the proposed
// backup name. The row is created with only OPERADORAID the first time it is needed.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <functional>

namespace vela {

class TZNConnection;

struct TBackupConfig {
    QString FOperadoraID;
    QString FBackupAutomatico;  // "S" / "N" / empty; read with ZNString::ToBoolean
    int FDiasBackup = 0;
    QDate FDataStart;
    QDate FDataPrevista;
    QString FPasta;
    QDate FDataUltimoBackup;
    QString FHoraUltimoBackup;  // hhmmss

    bool Automatico() const;
};

// The clock of the schedule; tests fix it.
using TRelogio = std::function<QDateTime()>;

class TKRBackupLib {
public:
    // The settings of the operator `operadora` (its registro ANS).
    explicit TKRBackupLib(QString operadora, TRelogio relogio = {}, TZNConnection *connection = nullptr);

    QDateTime Agora() const;
    QDate Hoje() const { return Agora().date(); }
    const QString &OperadoraID() const { return FOperadoraID; }

    bool ExisteConfiguracao();
    void CriarConfiguracao();
    // Reads the operator's row, creating it when missing.
    TBackupConfig LerConfiguracao();
    // Writes every column of the row (one transaction with its creation when missing).
    void GravarConfiguracao(const TBackupConfig &config);

    // True when the reminder is on and its date has come.
    bool VerificarDTBackupAutomatico();
    // After a backup: the folder, today and the time (hhmmss) of the backup.
    void SalvarDadosBackup(const QString &folder);
    // DataStart plus `days`; an invalid date when there is no row or no DataStart.
    QDate GetDataPrevista(int days);
    // The base date of the schedule (DataStart), shown as the last backup's date.
    QDate GetDataUltimoBackup();
    int GetQtdDiasBackup();
    void SetQtdDiasBackup(int days);
    void SetBackupAutomatico(bool flag);
    QString GetPasta();
    // Registro ANS, "_", ddMMyyyy, "_", hhmm, ".sipk".
    QString GetNomeArquivoBackup() const;
    // After a reminded backup: DataStart becomes the old DataPrevista and DataPrevista
    // moves DiasBackup days on.
    void AtualizarDataBase();
    // "Fazer depois": remind again `days` days from today.
    void AdiarBackup(int days);
    // "Não desejo mais solicitação automática de Backup".
    void DesligarBackupAutomatico();

    QString GetFilterBKDialog() const;
    QString GetFilterBKDefault() const;

private:
    TZNConnection &Connection() const;
    // Reads the row (creating it), applies `change` and writes it, in one transaction.
    void Modificar(const std::function<void(TBackupConfig &)> &change);
    void Atualizar(const TBackupConfig &config);

    QString FOperadoraID;
    TRelogio FRelogio;
    TZNConnection *FConnection;
};

}  // namespace vela

#pragma once
// The reminder shown on exit when the scheduled backup date has come: its text, its three
// choices and what each does to the schedule. The screen asks the questions; this class
// applies the answers.
#include "backup/BackupAviso.h"
#include "backup/KRBackupLib.h"

#include <QDate>
#include <QString>
#include <optional>

namespace vela {

enum class TBackupEscolha { Nenhuma, FazerAgora, FazerDepois, NaoSolicitar };

class TKRBackupConfirma {
public:
    explicit TKRBackupConfirma(TKRBackupLib &lib) : FLib(lib) {}

    // "O último Backup foi feito em dd/MM/yyyy (N dias atrás)."
    static QString Texto(const QDate &ultimoBackup, const QDate &hoje);
    QString Texto() { return Texto(FLib.GetDataUltimoBackup(), FLib.Hoje()); }
    static inline const QString kConselho = QStringLiteral(" É extremamente aconselhável fazer um bakup atualizado  ");
    static inline const QString kPerguntaDesligar =
        QStringLiteral("Você solicitou o cancelamento do Backup Automático.") + QStringLiteral("\r\n\r\nConfirma?");
    static inline const QString kTituloDesligar = QStringLiteral("Cancelar Backup Automático");

    // The days field of a choice: filled with DiasBackup only for "Fazer depois".
    QString DiasDaEscolha(TBackupEscolha escolha);

    // "Fazer agora", after the backup wizard: moves the schedule on when the backup was made.
    // Returns whether the reminder closes.
    bool FazerAgora(bool backupFeito);
    // "Fazer depois": refuses 0 days (the warning comes back); otherwise reminds again in
    // `dias` days from today.
    std::optional<TBackupAviso> FazerDepois(const QString &dias);
    // The third choice, after the question: true switches the reminder off.
    bool NaoSolicitar(bool confirmado);

private:
    TKRBackupLib &FLib;
};

// "A quantidade de Dias deve ser maior que zero"
TBackupAviso AvisoDiasInvalidos();

}  // namespace vela

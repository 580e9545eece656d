#pragma once
// The maintenance dialog's operation without its window: the path checks, the question
// asked before working on the open data file, the run with its progress lines and the
// closing message.
#include "backup/BackupAviso.h"
#include "framework/Subject.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace vela {

class TZNConnection;
class TZNFBEFix;

enum class TManutencaoOperacao { Compactar, Reparar };

// Observers see the step under way (VarText) as the run goes; the external tools it runs
// cannot be stopped half-way, so a cancel answer is not asked for.
class TKRManutencaoDB : public TSubject {
public:
    // `connection` may have the data file open: it is closed while a tool works on the file
    // and opened again afterwards.
    TKRManutencaoDB(TZNFBEFix &fbeFix, TZNConnection &connection) : FZNFBE(fbeFix), FConnection(connection) {}

    // OK: the path must be given and name an existing file.
    static std::optional<TBackupAviso> VerificarCaminho(const QString &path);
    // The question asked (Yes/No) when `path` is `aberto`, the data file open now (empty for
    // none); nothing otherwise.
    static std::optional<TBackupAviso> Pergunta(const QString &path, TManutencaoOperacao operacao,
                                                const QString &aberto);
    static QString Palavra(TManutencaoOperacao operacao);

    // Runs the operation. FMemo collects the progress lines and FMensagem the closing
    // message; returns success.
    bool Executar(const QString &path, TManutencaoOperacao operacao);

    QStringList FMemo;
    TBackupAviso FMensagem;

private:
    void Registrar(const QString &linha);
    void MostrarCopiaMantida();

    TZNFBEFix &FZNFBE;
    TZNConnection &FConnection;
};

}  // namespace vela

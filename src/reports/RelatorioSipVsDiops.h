#pragma once
// The rules of the SIP-versus-DIOPS dialog, without the window: which reports the open
// quarter offers, the file proposed, the checks of OK, the connection "diops" (registered
// for the run and always removed afterwards) and the report it produces.
#include "reports/RptSipVsDiops.h"

#include <functional>
#include <memory>

namespace vela {

// What OK ends with: a report to preview, or a message box that stops it.
struct TResultadoSipVsDiops {
    enum class TTipo { Relatorio, Aviso, Erro, Cancelado };
    TTipo tipo = TTipo::Cancelado;
    std::shared_ptr<TReport> relatorio;
    QString nomeArquivo;
    QString texto;   // the message box text (Aviso, Erro)
    QString titulo;  // its caption
};

class TRelatorioSipvsDiops {
public:
    // The summary is offered only for quarters before 2013/01 (codes with or without "/").
    static bool ResumoDisponivel(const QString &trimestre);
    // The choice selected when the dialog opens: the summary when offered, else the justification.
    static TTipoRelatorioSipVsDiops TipoInicial(const QString &trimestre);
    // The DIOPS file kept in the options row (Pasta_DIOPS_Confronto_Dados); empty without one.
    static QString CaminhoPadrao();
    // The open-file filter of the browse button.
    static QString FiltroArquivo();

    // Registers the file under "diops" with the embedded settings of the data files and
    // connects; raises vela::Error with "Este banco de dados não pertence ao CorvelDesk "
    // and the path in double quotes when it cannot be opened or lacks the DIOPS tables.
    static void Conectar(const QString &caminho);
    static void Desconectar();

    // OK: the path checks, the connection, the report of the chosen kind for the
    // registration `chave` (its pages headed by `nomeOperadora`), then the connection removed
    // (also on error). `confirmar` answers the question about a missing previous quarter.
    static TResultadoSipVsDiops Executar(const TChaveRegistro &chave, const QString &nomeOperadora,
                                         const QString &caminho, TTipoRelatorioSipVsDiops tipo,
                                         const std::function<bool(const QString &)> &confirmar);

    static inline const QString kConexao = QStringLiteral("diops");
    static inline const QString kExtensao = QStringLiteral("diopsd");
};

}  // namespace vela

#pragma once
// SIP versus DIOPS: the DIOPS figures of the open operator and quarter (read from the DIOPS
// data file on the connection "diops") beside the net expense of the quarter's movement.
// Two reports: the summary of the notified-event, disallowance and net-event accounts with
// the SIP groups (quarters before 2013/01), and the justification of the difference per
// contract type and group letter, with an empty column for the operator's justification.
#include "db/ChaveRegistro.h"
#include "reports/Report.h"

#include <functional>
#include <memory>

namespace vela {

enum class TTipoRelatorioSipVsDiops { ResumoConferencia, JustificativaDiferenca };

class TDiopsDados;

class TRptSipVsDiops {
public:
    // The report of the registration `chave`; `nomeOperadora` heads its pages.
    TRptSipVsDiops(const TChaveRegistro &chave, QString nomeOperadora)
        : FTrimestre(chave.trimestre), FOperadora(chave.operadora), FNomeOperadora(std::move(nomeOperadora))
    {
    }

    TTipoRelatorioSipVsDiops FTipoRelatorio = TTipoRelatorioSipVsDiops::ResumoConferencia;
    QString FDBDiops;
    // Quarter code AAAATT and ANS registration of the registration reported on.
    QString FTrimestre;
    QString FOperadora;
    QString FNomeOperadora;
    // Asked when the previous quarter is missing from the DIOPS file; true goes on. Without
    // an answer the report is not made.
    std::function<bool(const QString &pergunta)> FConfirmar;
    // Why Imprimir made no report: the missing-quarter notice (caption "Atenção"); empty
    // when the question was answered No.
    QString FMensagem;

    // Runs the presence check of the justification and
    // returns the report with its data; null when the check stops it. Needs the connection
    // "diops"; query errors propagate.
    std::shared_ptr<TReport> Imprimir();

    // The rows of each report for the fields set above (all groups, in print order).
    TReportTable PreencherResumo(const TDiopsDados &dados) const;
    TReportTable PreencherJustificativa(const TDiopsDados &dados) const;

    // The texts of the presence check.
    QString MensagemNaoCadastrada() const;
    QString PerguntaAnteriorNaoCadastrada() const;

    // "Resumo_Conferência" or "Justificativa_Diferença" followed by the report suffix.
    QString NomeArquivo() const;

    static inline const QString kTitulo = QStringLiteral("RELATÓRIO DE JUSTIFICATIVA DE DIFERENÇA ENTRE SIP X DIOPS");
};

}  // namespace vela

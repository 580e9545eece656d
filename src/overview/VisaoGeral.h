#pragma once
// The quarter at a glance: every figure of the overview page, of `vela resumo` and of the
// overview report, computed by one function from one reading of the data file, so that the
// three cannot disagree.
#include "db/ChaveRegistro.h"
#include "db/MarcaMovimento.h"
#include "db/Money.h"

#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

namespace vela {

class TZNConnection;

// A top-level item (group letter A to I) of one contract type and segmentation, with its
// totals over every UF and quarter of occurrence.
struct TItemVisaoGeral {
    QString idItem;
    QString grupo;  // the letter
    QString descricao;
    qint64 eventos = 0;
    qint64 beneficiarios = 0;
    Cents despesa = 0;
};

// One contract type and segmentation the registration reports.
struct TQuadroVisaoGeral {
    int tipoContratacao = 0;
    QString nomeContratacao;
    int segmentacao = 0;
    QString nomeSegmentacao;
    qint64 linhas = 0;                   // movement rows
    std::vector<TItemVisaoGeral> itens;  // in sequence order
};

// The change of a figure against the previous quarter.
struct TVariacao {
    qint64 anterior = 0;
    // The change in percent; none when the previous figure is zero.
    std::optional<double> percentual;
    // Beyond the threshold: a change above it in either direction, or a figure out of nothing.
    bool destacada = false;
};

// One item group (A to I) over every contract type and segmentation.
struct TGrupoVisaoGeral {
    QString letra;
    QString descricao;
    qint64 eventos = 0;
    Cents despesa = 0;
    // Filled when the data file holds the previous quarter of the same operator.
    std::optional<TVariacao> variacaoEventos;
    std::optional<TVariacao> variacaoDespesa;

    bool Destacado() const
    {
        return (variacaoEventos && variacaoEventos->destacada) || (variacaoDespesa && variacaoDespesa->destacada);
    }
    // "A*" for a marked group, "A" otherwise: how the charts label the groups.
    QString Rotulo() const { return Destacado() ? letra + QLatin1Char('*') : letra; }
};

struct TPontoHistorico {
    QString trimestre;  // AAAATT
    Cents despesa = 0;
};

struct TArquivoGerado {
    int sequencial = 0;
    QDateTime geradoEm;
    QString nomeArquivo;  // full path as recorded
    QString hash;         // from the file's epilogue; empty when it cannot be read
};

enum class TProximoPasso { Importar, Validar, Corrigir, Gerar, Backup, Nenhum };

struct TVisaoGeral {
    TChaveRegistro chave;
    QString nome;
    QString cnpj;
    QString tipoPlano;
    QString tipoApontamento;
    qint64 beneficiarios = 0;
    bool naoComercializa = false;

    std::vector<TQuadroVisaoGeral> quadros;
    qint64 linhas = 0;  // every movement row of the registration

    std::vector<TGrupoVisaoGeral> grupos;  // A to I
    QString trimestreAnterior;             // AAAATT when the data file holds it, else empty
    int limiteVariacao = 0;                // percent

    std::vector<TPontoHistorico> historico;  // up to eight quarters held, oldest first

    TSituacaoMovimento situacao;
    std::optional<TArquivoGerado> ultimoArquivo;
    QDateTime ultimoBackup;  // invalid when none is recorded
    TProximoPasso proximoPasso = TProximoPasso::Importar;

    // "não validado desde a última alteração" and the other states of the validation.
    QString TextoValidacao() const;
    QString TextoProximoPasso() const;
    // The main window's command that takes the next step; empty when nothing is left.
    QString AcaoProximoPasso() const;
    // "importar", "validar", ...: the step's name in the command line's JSON.
    QString NomeProximoPasso() const;
};

namespace VisaoGeral {

// Every figure of the overview of the registration `chave`. Raises vela::Error when the
// registration does not exist.
TVisaoGeral Calcular(const TChaveRegistro &chave, TZNConnection *connection = nullptr);

// The quarter before `trimestre` (AAAATT).
QString TrimestreAnterior(const QString &trimestre);
// The change from `anterior` to `atual` against a threshold in percent.
TVariacao Variacao(qint64 anterior, qint64 atual, int limite);
// The step that comes next, from the state of the registration.
TProximoPasso ProximoPasso(const TVisaoGeral &visao);

// Texts as the page and the command line show them.
inline const QString kNaoValidadoDesdeAlteracao = QStringLiteral("não validado desde a última alteração");
QString TextoVariacao(const TVariacao &variacao);
QString TextoDataHora(const QDateTime &momento);

}  // namespace VisaoGeral
}  // namespace vela

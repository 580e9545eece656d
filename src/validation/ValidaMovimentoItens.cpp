// Rules A01, A02, E01 and G01 on particular items: consultations carry no own figures and
// agree on beneficiaries, causes of hospitalisation within hospitalisations, live births
// against deliveries.
#include "validation/ValidaMovimento.h"

#include "framework/Errors.h"
#include "framework/ZNString.h"

#include <map>
#include <set>
#include <tuple>

namespace vela {
namespace {

const QString kRecalculo = QStringLiteral("Utilize a rotina de Recálculo de Totais para corrigir o problema.");

// Splits after the fourth character, so "20241" is shown as "2024/1". A code of four characters or
// fewer would end in a bare slash.
QString Trimestre(const QString &codigo) { return codigo.left(4) + QLatin1Char('/') + codigo.mid(4); }

QString Quantidade(qint64 value)
{
    return TValidaMovimento::FormatN(static_cast<double>(value), QStringLiteral("###,###,##0"));
}

// Reference beneficiaries of group A in one contract type, segmentation and quarter.
struct TReferencia {
    // Stays 0 in the default value that RegraA02 falls back on when a key has no row of group A.
    qint64 quantidade = 0;
    // Empty means no row of group A was found, and the message then leaves that label blank.
    QString item;
};

}  // namespace

// Integer division with halves going to the even neighbour, done without floating point so that
// the limits in RegraG01 are exact. The denominator must be positive. 25/10 leaves quotient 2 and
// remainder 5, a tie on an even quotient, and gives 2; 35/10 ties on 3 and gives 4.
qint64 TValidaMovimento::ArredondaMetadePar(qint64 numerador, qint64 denominador)
{
    qint64 quociente = numerador / denominador;
    qint64 resto = numerador % denominador;
    // C++ division truncates towards zero, so a negative numerator leaves a negative remainder.
    // This step turns the quotient into the floor and brings the remainder into 0..denominador-1,
    // which the tie test relies on: -25/10 goes from -2 and -5 to -3 and 5, then rounds to -2.
    if (resto < 0) {
        --quociente;
        resto += denominador;
    }
    // The parity test compares with 0 rather than 1 because an odd negative quotient gives -1.
    if (2 * resto > denominador || (2 * resto == denominador && quociente % 2 != 0))
        ++quociente;
    return quociente;
}

void TValidaMovimento::RegraA01()
{
    for (const TApontamento &row : FDados.Apontamentos()) {
        // Either positive figure is enough to report the row: no events but an expense of 5 is an
        // error, while zero or negative values in both fields pass.
        if (row.item != QStringLiteral("consultasMedicas") || (row.eventos <= 0 && row.despesa <= 0))
            continue;
        AdicionaErro2(
            QStringLiteral("Erro"), row.celula.tipo, row.celula.segmentacao, row.celula.ocorrencia, row.celula.uf,
            row.item,
            QStringLiteral("O ítem  ") + RotuloItem(row.item) +
                QStringLiteral(" possui lançamentos diretamente no ítem, porém ele deve ser o somatório de A1 "
                               "e A2, devendo portanto ter valores somente nos campos de totais de Subítens"),
            kRecalculo);
    }
}

// Works in two passes: first one reference count of group A per contract type, segmentation and
// quarter, then the distinct counts of A.01 and of A.02 against it. UF is not part of the key, so
// counts from different states meet in the same comparison.
void TValidaMovimento::RegraA02()
{
    using TChave = std::tuple<int, int, QString>;  // contract type, segmentation, occurrence
    std::map<TChave, TReferencia> referencias;
    for (const TApontamento &row : FDados.Apontamentos()) {
        if (row.sequencia != QStringLiteral("A"))
            continue;
        const TChave key{row.celula.tipo, row.celula.segmentacao, row.celula.ocorrencia};
        const auto found = referencias.find(key);
        // Keeps the smallest count among the rows of a key: 120 in one UF and 100 in another give
        // a reference of 100. The strict comparison leaves the first row's item in place on a tie.
        if (found == referencias.end() || row.beneficiarios < found->second.quantidade)
            referencias[key] = TReferencia{row.beneficiarios, row.item};
    }
    for (const QString &sub : {QStringLiteral("A.01"), QStringLiteral("A.02")}) {
        // The distinct (contract type, segmentation, occurrence, count, item), and the first UF
        // of the sub-item in each contract type, segmentation, occurrence and item.
        std::set<std::tuple<int, int, QString, qint64, QString>> combinacoes;
        // The key leaves out the count, so the UF reported with an error is the alphabetically
        // first one of the item and may belong to a row with a different count.
        std::map<std::tuple<int, int, QString, QString>, QString> ufs;
        for (const TApontamento &row : FDados.Apontamentos()) {
            if (row.sequencia != sub)
                continue;
            // The set merges equal counts from several UFs, so they raise one error together; each
            // different count is judged on its own.
            combinacoes.insert(
                {row.celula.tipo, row.celula.segmentacao, row.celula.ocorrencia, row.beneficiarios, row.item});
            const auto key = std::make_tuple(row.celula.tipo, row.celula.segmentacao, row.celula.ocorrencia, row.item);
            const auto found = ufs.find(key);
            if (found == ufs.end() || row.celula.uf < found->second)
                ufs[key] = row.celula.uf;
        }
        const bool iguais = sub == QStringLiteral("A.01");
        for (const auto &[tipo, segmentacao, ocorrencia, quantidade, item] : combinacoes) {
            // The lookup cannot fail, since both containers were filled from the same rows.
            const QString uf = ufs.at({tipo, segmentacao, ocorrencia, item});
            const TReferencia referencia = referencias.count({tipo, segmentacao, ocorrencia})
                                               ? referencias.at({tipo, segmentacao, ocorrencia})
                                               : TReferencia{};
            // A.01 must equal the reference and A.02 must reach it. With a reference of 100, A.01
            // at 90 or 110 is reported, while A.02 passes at 100 and is reported at 99.
            if (iguais ? quantidade == referencia.quantidade : quantidade >= referencia.quantidade)
                continue;
            const QString rotuloSub = RotuloItem(item);
            const QString rotuloA = referencia.item.isEmpty() ? QString() : RotuloItem(referencia.item);
            const QString totais = kLineBreak + QStringLiteral("Total de Beneficiários no ítem ") + rotuloSub +
                                   QStringLiteral(" = ") + Quantidade(quantidade) + kLineBreak +
                                   QStringLiteral("Total de Beneficiários no ítem ") + rotuloA + QStringLiteral(" = ") +
                                   Quantidade(referencia.quantidade);
            // Both branches are wrapped in QString to give the conditional a single type even
            // where Qt's string builder makes concatenation return expression types.
            const QString mensagem =
                iguais ? QString(QStringLiteral("O ítem  ") + rotuloSub + QStringLiteral(" e  o ítem ") + rotuloA +
                                 QStringLiteral(" deveriam ter a mesma quantidade de beneficiário fora do período "
                                                "para o trimestre ") +
                                 Trimestre(ocorrencia) + QStringLiteral(", porém estão divergentes."))
                       : QString(QStringLiteral("O ítem  ") + rotuloSub +
                                 QStringLiteral(" deve ter a quantidade de beneficiários maior ou igual ao ítem ") +
                                 rotuloA + QStringLiteral("."));
            AdicionaErro2(QStringLiteral("Erro"), tipo, segmentacao, ocorrencia, uf, item, mensagem + totais,
                          iguais ? kRecalculo : QStringLiteral("Corrija o lançamento no ítem A.2"));
        }
    }
}

// Starts from the rows of E and looks up F in the same cell, so a cell that has F without E is not
// examined here; Regra10GrupoF compares the two groups starting from F.
void TValidaMovimento::RegraE01()
{
    for (const TApontamento &row : FDados.Apontamentos()) {
        if (row.sequencia != QStringLiteral("E"))
            continue;
        const TApontamento *causas = FDados.Apontamento(row.celula, QStringLiteral("F"));
        // The null test must come first, as a cell without F has nothing to compare. Equal totals
        // pass: E 10 with F 10 is accepted, F 11 is reported.
        if (!causas || row.ttEventos >= causas->ttEventos)
            continue;
        const QString rotuloE = RotuloItem(row.item);
        const QString rotuloF = RotuloItem(causas->item);
        // The UF argument is left empty and the state is written into the message after the
        // quarter instead.
        AdicionaErro2(
            QStringLiteral("Erro"), row.celula.tipo, row.celula.segmentacao, row.celula.ocorrencia, QString(), row.item,
            QStringLiteral("O Total de Eventos Ocorridos do ítem  ") + rotuloE +
                QStringLiteral(" deveria ser maior ou igual ao total de Eventos ocorridos do ítem ") + rotuloF +
                QStringLiteral(", para o trimestre ") + Trimestre(row.celula.ocorrencia) + QStringLiteral("-") +
                row.celula.uf + QStringLiteral(", porém estão divergentes.") + kLineBreak +
                QStringLiteral("Total de Eventos Ocorridos no ítem ") + rotuloE + QStringLiteral(" = ") +
                Quantidade(row.ttEventos) + kLineBreak + QStringLiteral("Total de Eventos Ocorridos no ítem ") +
                rotuloF + QStringLiteral(" = ") + Quantidade(causas->ttEventos) + kLineBreak + kLineBreak +
                QStringLiteral("Você não pode ter mais Causas de Internações (F) que a quantidade de Internações (E) "
                               "para o mesmo trimestre e UF de Ocorrência."),
            QStringLiteral("Corrija a quantidade de Eventos Ocorridos no Ítem (F) ou (E) para este trimestre e UF."));
    }
}

// Compares deliveries (p) with live births (n) in each cell through three independent tests, so
// one cell can get several messages. With p = 0 and n = 3 both the error and the first warning
// appear. For p = 5 the upper limit is 55/10 = 5.5, rounded to 6, so 6 births pass and 7 warn.
void TValidaMovimento::RegraG01()
{
    // Sequences are looked up by item name because the cells are keyed by sequence.
    const QString normal = FDados.Itens().value(QStringLiteral("partoNormal")).sequencia;
    const QString cesareo = FDados.Itens().value(QStringLiteral("partoCesareo")).sequencia;
    const QString nascido = FDados.Itens().value(QStringLiteral("nascidoVivo")).sequencia;
    const QString item = QStringLiteral("nascidoVivo");
    const QString conferir = QStringLiteral("Verifique se as quantidades informadas para Partos e Nascidos Vivos estão "
                                            "corretas.");
    const auto numero = [](qint64 value) { return ZNNumber::FormatInteger(QStringLiteral("###,##0"), value); };
    for (const auto &[c, entradas] : FDados.Celulas()) {
        if (!entradas.contains(normal) && !entradas.contains(cesareo) && !entradas.contains(nascido))
            continue;
        const qint64 p = FDados.Totais(c, {normal, cesareo}).nTotal_Evento_Ocorrido;
        const qint64 n = FDados.Totais(c, {nascido}).nTotal_Evento_Ocorrido;
        // Files each message under the live-birth item, including those caused by the deliveries
        // figure.
        const auto adiciona = [&](const QString &tipo, const QString &mensagem, const QString &solucao) {
            AdicionaErro2(tipo, c.tipo, c.segmentacao, c.ocorrencia, c.uf, item, mensagem, solucao);
        };
        if (n > 0 && p == 0)
            adiciona(QStringLiteral("Erro"),
                     QStringLiteral("Você informou a quantidade de ") + numero(n) +
                         QStringLiteral(" Nascidos Vivos, porém não informou as quantidades de Partos (Normais e/ou "
                                        "Cesáreos)."),
                     QStringLiteral("Faça o apontamento da quantidade para Partos Normais e/ou Cesáreos correspondente "
                                    "a de Nascidos Vivos Informados."));
        // P × 1.1 and N × 1.01, rounded to whole numbers with halves to the even neighbour.
        if (n > ArredondaMetadePar(p * 11, 10))
            adiciona(QStringLiteral("Aviso"),
                     QStringLiteral("A quantidade de Nascidos Vivos (") + numero(n) +
                         QStringLiteral(") ultrapassou em mais de 10% a quantidade de partos (") + numero(p) +
                         QStringLiteral(")"),
                     conferir);
        // For n = 50 the limit is 5050/100 = 50.5, a tie that stays at the even 50, so 51
        // deliveries warn. With no live births the limit is 0 and a single delivery warns.
        if (p > ArredondaMetadePar(n * 101, 100))
            adiciona(QStringLiteral("Aviso"),
                     QStringLiteral("A quantidade de Nascidos Vivos (") + numero(n) +
                         QStringLiteral(") ficou abaixo de 1% da quantidade de partos (") + numero(p) +
                         QStringLiteral(")"),
                     conferir);
    }
}

}  // namespace vela

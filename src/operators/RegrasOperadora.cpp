/*
 * Applies the rules on contract types, segmentations and reporting kind to a model owned by the
 * caller; nothing is kept here between calls. Contract types count from 1, and ContratacaoCampo
 * and SegmentacaoCampo map each to its 1/0 field and its flag string, where character n stands for
 * segmentation n. The remaining functions read and write boxes through these two.
 * AplicarHabilitacao clears what the plan no longer allows, and AlterarSegmentacao handles a
 * single box and its exclusive counterpart.
 */
#include "operators/RegrasOperadora.h"

#include "framework/Errors.h"

namespace vela::RegrasOperadora {
namespace {

// Gives a pointer into the model so that one mapping serves reading and writing; it is valid only
// while the model lives. A type outside 1 to 3 throws.
int *ContratacaoCampo(TOperadoraModel &model, int tipo)
{
    switch (tipo) {
    case 1:
        return &model.Individual_Familiar;
    case 2:
        return &model.Coletivo_Empresarial;
    case 3:
        return &model.Coletivo_Por_Adesao;
    }
    throw Error(QStringLiteral("Forma de contratação inválida: %1").arg(tipo));
}

QString *SegmentacaoCampo(TOperadoraModel &model, int tipo)
{
    switch (tipo) {
    case 1:
        return &model.Individual_Familiar_Segmentacao;
    case 2:
        return &model.Coletivo_Empresarial_Segmentaca;
    case 3:
        return &model.Coletivo_Por_Adesao_Segmentacao;
    }
    throw Error(QStringLiteral("Forma de contratação inválida: %1").arg(tipo));
}

}  // namespace

bool ContratacaoMarcada(const TOperadoraModel &model, int tipo)
{
    // The const_cast only allows reuse of the lookup; the field is read and never written through
    // it.
    return *ContratacaoCampo(const_cast<TOperadoraModel &>(model), tipo) != 0;
}

void MarcarContratacao(TOperadoraModel &model, int tipo, bool marcado)
{
    *ContratacaoCampo(model, tipo) = marcado ? 1 : 0;
}

const QString &Segmentacoes(const TOperadoraModel &model, int tipo)
{
    return *SegmentacaoCampo(const_cast<TOperadoraModel &>(model), tipo);
}

bool SegmentacaoMarcada(const TOperadoraModel &model, int tipo, int segmentacao)
{
    const QString &flags = Segmentacoes(model, tipo);
    // The range is tested before at(), so a string that is too short, or segmentation 0, counts as
    // unmarked. A lower case "s" counts as marked.
    return segmentacao >= 1 && segmentacao <= flags.size() && flags.at(segmentacao - 1).toUpper() == QLatin1Char('S');
}

void MarcarSegmentacao(TOperadoraModel &model, int tipo, int segmentacao, bool marcado)
{
    // Normalizing first guarantees that the indexed character exists, even if the stored string
    // was empty. The segmentation must be between 1 and kSegmentacoes.
    QString *flags = SegmentacaoCampo(model, tipo);
    *flags = NormalizarFlags(*flags);
    (*flags)[segmentacao - 1] = marcado ? QLatin1Char('S') : QLatin1Char('N');
}

QString NormalizarFlags(const QString &flags)
{
    QString result;
    // The result has exactly kSegmentacoes characters: "sxS" becomes "SNSN", an empty string
    // "NNNN", and extra characters are dropped.
    for (int i = 0; i < kSegmentacoes; ++i)
        result += i < flags.size() && flags.at(i).toUpper() == QLatin1Char('S') ? QLatin1Char('S') : QLatin1Char('N');
    return result;
}

void NormalizarSegmentacoes(TOperadoraModel &model)
{
    for (int tipo = 1; tipo <= kTiposContratacao; ++tipo) {
        QString *flags = SegmentacaoCampo(model, tipo);
        *flags = NormalizarFlags(*flags);
    }
}

bool ExclusivamenteOdontologica(const QString &tipoPlano)
{
    return tipoPlano.toUpper().contains(QStringLiteral("EXCLUSIVAMENTE"));
}

bool NaoComercializa(const TOperadoraModel &model) { return model.Nao_Comercializa_Plano != 0; }

THabilitacao AplicarHabilitacao(TOperadoraModel &model)
{
    THabilitacao result;
    const bool vende = !NaoComercializa(model);
    const bool soOdonto = ExclusivamenteOdontologica(model.Tipo_Plano);
    for (int tipo = 1; tipo <= kTiposContratacao; ++tipo) {
        result.contratacao[tipo - 1] = vende;
        // Unmarking the type before it is read below makes its segmentations fall with it.
        if (!vende)
            MarcarContratacao(model, tipo, false);
        const bool tipoMarcado = ContratacaoMarcada(model, tipo);
        for (int seg = 1; seg <= kSegmentacoes; ++seg) {
            // An exclusively dental plan keeps just the dental box: a marked type with "SSNS" ends
            // as "NNNS". Disabled boxes are cleared as well, so the model holds no mark that the
            // result reports as disabled.
            const bool habilitada = vende && tipoMarcado && (seg == Odontologica || !soOdonto);
            result.segmentacao[tipo - 1][seg - 1] = habilitada;
            if (!habilitada)
                MarcarSegmentacao(model, tipo, seg, false);
        }
    }
    return result;
}

QString MensagemHospitalarObstetricia()
{
    const QString twoBreaks = kLineBreak + kLineBreak;
    return QStringLiteral("Operadoras com cobertura Hospitalar e Obstetrícia deverão enviar as informações "
                          "hospitalares no quadro Hospitalar Obstetrícia. ") +
           twoBreaks +
           QStringLiteral("Dentro de uma mesma forma de contratação não podem ser declaradas as segmentações "
                          "Hospitalar e Hospitalar Obstetrícia juntas.") +
           twoBreaks + QStringLiteral("Quando existir uma, a outra não pode existir.");
}

bool AlterarSegmentacao(TOperadoraModel &model, int tipo, int segmentacao, bool marcado)
{
    MarcarSegmentacao(model, tipo, segmentacao, marcado);
    // Unmarking a box, or marking one outside the exclusive pair, cannot create a conflict.
    if (!marcado || (segmentacao != Hospitalar && segmentacao != HospitalarObstetricia))
        return false;
    const int outra = segmentacao == Hospitalar ? HospitalarObstetricia : Hospitalar;
    // The other box must be read before it is cleared, or the conflict would never be seen.
    // Marking HospitalarObstetricia on "NSNN" leaves "NNSN" and returns true.
    const bool conflito = SegmentacaoMarcada(model, tipo, outra);
    MarcarSegmentacao(model, tipo, outra, false);
    return conflito;
}

QString TipoApontamentoObrigatorio(const QString &trimestre, qint64 beneficiarios, const QString &tipoPlano)
{
    const QString plano = tipoPlano.toUpper();
    // Quarters are compared as text, which follows time order only for the six-digit form without
    // a slash. Up to 201104 the limit depends on the plan: 20000 beneficiaries of a dental plan
    // require kPorUF. From 201201 the plan no longer counts, and the same 20000 do not, as the
    // limit is 99999.
    if (trimestre <= QLatin1String("201104")) {
        if ((beneficiarios > 49999 && plano.contains(QStringLiteral("MÉDICO"))) ||
            (beneficiarios > 19999 && plano.contains(QStringLiteral("ODONTOLÓGICA"))))
            return kPorUF;
    } else if (trimestre >= QLatin1String("201201") && beneficiarios > 99999) {
        return kPorUF;
    }
    // This result means that no detail by state is required, not that it is forbidden; the
    // editor's check accepts kPorUF here as well.
    return kAgregadaNacional;
}

QString NomeContratacaoAlerta(int tipo)
{
    static const QString nomes[] = {QStringLiteral("'Individual Familiar'"), QStringLiteral("'Coletivo Empresarial'"),
                                    QStringLiteral("'Coletivo por Adesão'")};
    // The type indexes the table directly, so it must be 1 to 3.
    return nomes[tipo - 1];
}

QString LinhaContratacaoRemovida(int tipo)
{
    static const QString linhas[] = {QStringLiteral("Desmarcou forma de Contratação Individual ou Familiar."),
                                     QStringLiteral("Desmarcou forma de Contratação Coletivo Empresarial."),
                                     QStringLiteral("Desmarcou forma de Contratação Coletivo por Adesão.")};
    return linhas[tipo - 1];
}

QString LinhaSegmentacaoRemovida(int tipo, int segmentacao)
{
    // The texts differ slightly per line; they are kept exactly as the users know them.
    static const QString linhas[kTiposContratacao][kSegmentacoes] = {
        {QStringLiteral("Desmarcou a segmentação Individual Familiar -> Ambulatorial."),
         QStringLiteral("Desmarcou segmentação Individual Familiar -> Hospitalar."),
         QStringLiteral("Desmarcou segmentação Individual Familiar -> Hospitalar com Obstetrícia."),
         QStringLiteral("Desmarcou segmentação Individual Familiar -> Odontológica.")},
        {QStringLiteral("Desmarcou a segmentação Coletivo Empresarial -> Ambulatorial."),
         QStringLiteral("Desmarcou segmentação Coletivo Empresarial -> Hospitalar."),
         QStringLiteral("Desmarcou segmentação Coletivo Empresarial -> Hospitalar com Obstetrícia."),
         QStringLiteral("Desmarcou segmentação Coletivo Empresarial -> Odontológica.")},
        {QStringLiteral("Desmarcou a segmentacao Coletivo por Adesão -> Ambulatorial."),
         QStringLiteral("Desmarcou segmentação Coletivo por Adesão -> Hospitalar."),
         QStringLiteral("Desmarcou segmentação Coletivo por Adesão -> Hospitalar com Obstetrícia."),
         QStringLiteral("Desmarcou segmentação Coletivo por Adesão -> Odontológica.")}};
    // Both numbers count from 1 and must lie within kTiposContratacao and kSegmentacoes; type 2
    // with segmentation 4 picks the last text of the second row.
    return linhas[tipo - 1][segmentacao - 1];
}

}  // namespace vela::RegrasOperadora

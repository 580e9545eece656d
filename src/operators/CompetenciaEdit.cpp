/*
 * Checks and saves an operator's registration for one quarter, as a new row or as a change to the
 * open one. Carregar fills two copies: FModel, which the callers change, and FOriginal, the row as
 * loaded, which gives the key and the comparison base of an edit. Verificar normalizes FModel and
 * collects alerts; neither save calls it, so it has to run first. A new registration then goes to
 * SalvarNovo, while an edit passes through AnalisarAlteracao, whose result drives the confirmation
 * question and is handed to SalvarAlteracao. Both saves use one transaction and refresh FOriginal
 * only after its commit.
 */
#include "operators/CompetenciaEdit.h"

#include "db/DBConnection.h"
#include "db/MarcaMovimento.h"
#include "db/OperadoraBLL.h"
#include "db/OperadoraDAL.h"
#include "db/PausaDeTeste.h"
#include "db/ZNData.h"
#include "framework/Errors.h"
#include "framework/ZNString.h"
#include "framework/ZNValid.h"
#include "sip/CompetenciaTrimestral.h"
#include "sip/CriarTrimestre.h"
#include "sip/RegistroANS.h"

namespace vela {

using namespace RegrasOperadora;

namespace {

// The pointer is dereferenced here, so the default connection must exist before anything is saved.
TZNConnection &DefaultConnection() { return *TZNDBConnection::GetInstance().GetConnection(); }

QString Masked(const QString &value, TFormatMask mask) { return ZNString::FormatMask(value, mask); }

}  // namespace

bool TAlteracaoRegistro::PrecisaConfirmar() const
{
    // Without movement there is nothing to lose, whatever changed. The kind flag is tested apart
    // from linhas because AnalisarAlteracao returns before filling linhas when the kind differs.
    return totalLancamentos > 0 && (tipoApontamentoAlterado || !linhas.isEmpty());
}

QString TAlteracaoRegistro::Titulo() const
{
    return tipoApontamentoAlterado ? QStringLiteral("Alteração do Tipo de Apontamento") : QStringLiteral("Atenção");
}

QString TAlteracaoRegistro::Pergunta() const
{
    const QString twoBreaks = kLineBreak + kLineBreak;
    // A changed kind discards the movement of the whole quarter, so this question replaces the
    // list of removed boxes instead of adding to it. The upper case of the new kind is for display
    // only; the model keeps its own spelling.
    if (tipoApontamentoAlterado)
        return QStringLiteral("Você alterou o tipo de Apontamento.") + twoBreaks + QStringLiteral("Anterior: ") +
               tipoAnterior + kLineBreak + QStringLiteral("Atual: ") + tipoAtual.toUpper() + twoBreaks +
               QStringLiteral("Todos as ocorrências apontadadas anteriormente serão excluídas. Confirma ?");
    QString text = QStringLiteral("Foram feitas alterações que podem causar a exclusão de Apontamentos.") + twoBreaks;
    for (const QString &linha : linhas)
        text += linha + kLineBreak;
    return text + kLineBreak + QStringLiteral("Confirma ?");
}

TCompetenciaEdit::TCompetenciaEdit(const QString &action) : FEditando(action.toUpper() == QLatin1String("EDITAR")) {}

void TCompetenciaEdit::Carregar(const TChaveRegistro &aberta, const QDate &hoje)
{
    // An empty optional means that the key has no row, which is also how a first registration with
    // no open one arrives here.
    const std::optional<TOperadoraModel> row = TOperadoraDAL().Get(aberta.operadora, aberta.trimestre);
    TOperadoraModel model;
    if (row)
        model = *row;
    else
        TOperadoraBLL().GetDefaultValues(model);
    // Defaults are acceptable only as the start of a new registration; an edit needs a stored row
    // to compare with and update. The throw comes before either copy is assigned, so the object
    // keeps what it held.
    if (FEditando && !row)
        throw Error(QStringLiteral("Selecione a Operadora e o trimestre. com os quais deseja Trabalhar !"));
    // For a new registration the two copies part ways just below: FOriginal keeps the open row's
    // quarter and FModel moves to the one for hoje.
    FOriginal = model;
    FModel = model;
    // A new registration starts with the open one's data, in the quarter that can be
    // submitted today.
    if (!FEditando)
        FModel.Id_Trimestre = TCompetenciaTrimestral::DataParaCompetencia(hoje);
    // Runs last because it depends on the plan type and the no-sale flag just loaded. It clears
    // disallowed boxes in FModel alone, so a stored row that has such boxes marked can show them
    // as removed in AnalisarAlteracao.
    AplicarHabilitacao();
}

QString TCompetenciaEdit::PadRegistro(const QString &registro)
{
    // Hyphens go first so that a masked number parses: "41234-5" gives "412345" and "123" gives
    // "000123". Empty or non-numeric text becomes "000000". Six is a minimum width, so a longer
    // number keeps all its digits.
    bool ok = false;
    const qint64 number = QString(registro).remove(QLatin1Char('-')).trimmed().toLongLong(&ok);
    return QStringLiteral("%1").arg(ok && number >= 0 ? number : 0, 6, 10, QLatin1Char('0'));
}

void TCompetenciaEdit::InformarRegistro(const QString &registro)
{
    // The operator is part of the row's key, and an edit deletes and rebuilds movement under
    // FOriginal's key, so the key must not move while editing.
    if (FEditando)
        return;
    FModel.Id_Operadora = PadRegistro(registro);
    const TOperadoraDAL dal;
    const std::vector<TOperadoraModel> quarters = dal.ListarPorOperadora(FModel.Id_Operadora);
    if (!quarters.empty()) {
        // The last element is taken as the latest quarter, so this relies on ListarPorOperadora
        // returning the quarters oldest first.
        const TOperadoraModel &latest = quarters.back();
        // The quarter and the reporting kind are not copied: they stay as Carregar or the user
        // left them. With no earlier quarter the whole model keeps the data it started with, apart
        // from the new number.
        FModel.Nome = latest.Nome;
        FModel.CNPJ = latest.CNPJ;
        FModel.Tipo_Plano = latest.Tipo_Plano;
        FModel.Quantidade_Beneficiarios = latest.Quantidade_Beneficiarios;
        FModel.Nao_Comercializa_Plano = latest.Nao_Comercializa_Plano;
        FModel.Individual_Familiar = latest.Individual_Familiar;
        FModel.Coletivo_Empresarial = latest.Coletivo_Empresarial;
        FModel.Coletivo_Por_Adesao = latest.Coletivo_Por_Adesao;
        FModel.Individual_Familiar_Segmentacao = latest.Individual_Familiar_Segmentacao;
        FModel.Coletivo_Empresarial_Segmentaca = latest.Coletivo_Empresarial_Segmentaca;
        FModel.Coletivo_Por_Adesao_Segmentacao = latest.Coletivo_Por_Adesao_Segmentacao;
    }
    // The first quarter of the list an operator without 2010/01 can start from.
    if (FModel.Id_Trimestre == QLatin1String("201002") &&
        !dal.OperadoraIDeTrimestreJaExistem(FModel.Id_Operadora, QStringLiteral("201001")))
        FModel.Id_Trimestre = QStringLiteral("201001");
}

void TCompetenciaEdit::AjustarTipoApontamento()
{
    // The kind is replaced in both directions: in 201201, 100000 beneficiaries set kPorUF and
    // 99999 set kAgregadaNacional, even over a kPorUF chosen by hand. For a new registration
    // nothing changes here, and VerificarContratacoes reports a kind that is not allowed.
    if (FEditando)
        FModel.Tipo_Apontamento =
            TipoApontamentoObrigatorio(FModel.Id_Trimestre, FModel.Quantidade_Beneficiarios, FModel.Tipo_Plano);
}

void TCompetenciaEdit::Alerta(const QString &mensagem, const QString &rotulo, const QString &valor)
{
    FAlertas.AddError(mensagem + kLineBreak + rotulo + QStringLiteral(": ") + valor);
}

bool TCompetenciaEdit::Verificar()
{
    // Starting empty keeps the alerts of an earlier run out of the result, since the return value
    // is just the count.
    FAlertas.Clear();
    // Normalizing comes before the checks because they compare against exact forms: "NNNN" for no
    // segmentation and a quarter without a slash, as in the editor's list. The checks also write
    // to the model, replacing a listed value by the list's spelling.
    NormalizarSegmentacoes(FModel);
    FModel.Id_Trimestre = TCompetenciaTrimestral::ExcluirBarra(FModel.Id_Trimestre);
    VerificarListas();
    VerificarIdentificacao();
    VerificarContratacoes();
    // An edited registration would find its own row and always be reported as a duplicate.
    if (!FEditando)
        VerificarDuplicidade();
    return FAlertas.Count() == 0;
}

// The quarter and plan type come from the editor's fixed lists; a value typed elsewhere (the
// command line) must be one of them. A list value in another letter case takes the list's spelling.
bool TCompetenciaEdit::ValorDaLista(QString &valor, const QStringList &lista)
{
    for (const QString &item : lista) {
        if (ZNString::Equals(valor, item)) {
            valor = item;
            return true;
        }
    }
    // The value is left untouched when nothing matches, so the alert shows what was typed.
    return false;
}

void TCompetenciaEdit::VerificarListas()
{
    // The quarter is checked only for a new registration, because an edit keeps the quarter of the
    // stored row.
    if (!FEditando && !TrimestresDoEditor().contains(FModel.Id_Trimestre))
        Alerta(QStringLiteral("O Trimestre Reconhecimento informado não é válido: deve estar entre ") +
                   Masked(TrimestresDoEditor().constFirst(), TFormatMask::fmTrimestre) + QStringLiteral(" e ") +
                   Masked(TrimestresDoEditor().constLast(), TFormatMask::fmTrimestre) + QLatin1Char('.'),
               QStringLiteral("Trimestre Reconhecimento"), FModel.Id_Trimestre);
    if (!ValorDaLista(FModel.Tipo_Plano, {kMedicoHospitalar, kExclusivamenteOdontologica}))
        Alerta(QStringLiteral("O Tipo Plano Assistência informado não é válido. Valores válidos: ") +
                   kMedicoHospitalar + QStringLiteral(", ") + kExclusivamenteOdontologica + QLatin1Char('.'),
               QStringLiteral("Tipo Plano Assistência"), FModel.Tipo_Plano);
}

const QStringList &TCompetenciaEdit::TrimestresDoEditor()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The alert in VerificarListas reads its first and last items, which requires a list
    // that is not empty.
    static const QStringList lista =
        TCompetenciaTrimestral::GetLista(QStringLiteral("201001"), QStringLiteral("203004"), false);
    return lista;
}

void TCompetenciaEdit::VerificarIdentificacao()
{
    const QString nomeRotulo = QStringLiteral("Razão Social");
    // The checks are independent of each other, so one pass can report several problems, even two
    // for the same field.
    if (ZNString::Empty(FModel.Nome))
        Alerta(QStringLiteral("O Razão Social da Operadora não foi informada."), nomeRotulo, FModel.Nome);
    if (!ZNValid::ValidRazaoSocial(FModel.Nome, false))
        Alerta(QStringLiteral("A Razão Social deve conter mais de uma palavra."), nomeRotulo, FModel.Nome);
    if (!TKRLib::RegistroANSValidar(FModel.Id_Operadora))
        Alerta(QStringLiteral("O Registro ANS informado não é válido"), QStringLiteral("Registro ANS"),
               Masked(FModel.Id_Operadora, TFormatMask::fmRegistroANS));
    if (!ZNValid::ValidCNPJ(FModel.CNPJ, false))
        Alerta(QStringLiteral("O CNPJ informado não é válido."), QStringLiteral("CNPJ"),
               Masked(FModel.CNPJ, TFormatMask::fmCNPJ));
    const QString quantidade = QString::number(FModel.Quantidade_Beneficiarios);
    if (FModel.Quantidade_Beneficiarios < 0)
        Alerta(QStringLiteral("Quantidade de Beneficiários tem que ser maior ou igual a zero."),
               QStringLiteral("Quantidade Beneficiários"), quantidade);
    // Zero is accepted only from an operator that does not sell plans. A negative number fails the
    // check above and is not reported again here.
    if (!NaoComercializa(FModel) && FModel.Quantidade_Beneficiarios == 0)
        Alerta(QStringLiteral("Quantidade de Beneficiários tem que ser maior que zero."),
               QStringLiteral("Quantidade de Beneficiários"), quantidade);
}

void TCompetenciaEdit::VerificarContratacoes()
{
    const bool vende = !NaoComercializa(FModel);
    bool algumaContratacao = false;
    for (int tipo = 1; tipo <= kTiposContratacao; ++tipo)
        algumaContratacao = algumaContratacao || ContratacaoMarcada(FModel, tipo);
    // An operator that sells no plans may leave every contract type unmarked.
    if (!algumaContratacao && vende)
        Alerta(QStringLiteral("Você deve marcar ao menos uma forma de contratação."),
               QStringLiteral("Forma de contratação"),
               QStringLiteral("Individual e Familiar, Coletivo Empresarial, Coletivo por Adesão"));
    // An empty kind gets its own message, and ValorDaLista is tried only on a filled one,
    // correcting its letter case in the model.
    if (FModel.Tipo_Apontamento.isEmpty())
        Alerta(QStringLiteral("Informe o tipo de Apontamento."), QStringLiteral("Tipo Apontamento"), QString());
    else if (!ValorDaLista(FModel.Tipo_Apontamento, {kAgregadaNacional, kPorUF}))
        Alerta(QStringLiteral("O Tipo de Apontamento informado não é válido. Valores válidos: ") + kAgregadaNacional +
                   QStringLiteral(", ") + kPorUF + QLatin1Char('.'),
               QStringLiteral("Tipo Apontamento"), FModel.Tipo_Apontamento);
    // The rule works one way: kPorUF is accepted at any size, while kAgregadaNacional is refused
    // once the limit is passed. In 201201 that means an alert at 100000 beneficiaries and none at
    // 99999.
    if (ZNString::Equals(FModel.Tipo_Apontamento, kAgregadaNacional) &&
        TipoApontamentoObrigatorio(FModel.Id_Trimestre, FModel.Quantidade_Beneficiarios, FModel.Tipo_Plano) == kPorUF)
        Alerta(QStringLiteral("Para esta quantidade de Beneficiários, o Tipo de Apontamento deve ser obrigatoriamente "
                              "Por UF"),
               QStringLiteral("Quantidade de Beneficiários"), QString::number(FModel.Quantidade_Beneficiarios));
    const QString inicio = QStringLiteral("Você marcou a forma de contratação ");
    // Comparing with "NNNN" works because Verificar has already normalized the flags; an empty
    // string would not match.
    for (int tipo = 1; vende && tipo <= kTiposContratacao; ++tipo) {
        if (ContratacaoMarcada(FModel, tipo) && Segmentacoes(FModel, tipo) == QLatin1String("NNNN"))
            Alerta(inicio + NomeContratacaoAlerta(tipo) +
                       QStringLiteral(", porém não informou a(s) Segmentaçõ(es) para ela."),
                   QStringLiteral("Segmentação"), QString());
    }
    // The remaining check concerns plan types with hospital cover, which need one of the first
    // three segmentations. "NNNS" passes the loop above and is reported below; "NNNN" is reported
    // by both.
    if (!FModel.Tipo_Plano.toUpper().contains(QStringLiteral("HOSPITALAR")))
        return;
    for (int tipo = 1; tipo <= kTiposContratacao; ++tipo) {
        if (ContratacaoMarcada(FModel, tipo) && Segmentacoes(FModel, tipo).left(3) == QLatin1String("NNN"))
            Alerta(inicio + NomeContratacaoAlerta(tipo) +
                       QStringLiteral(", porém não informou nenhuma segmentação Médico-Hospitalar."),
                   QStringLiteral("Segmentação"), QString());
    }
}

void TCompetenciaEdit::VerificarDuplicidade()
{
    const TOperadoraDAL dal;
    const QString separador = QString(6, QLatin1Char(' ')) + QStringLiteral("Trimestre: ") +
                              Masked(FModel.Id_Trimestre, TFormatMask::fmTrimestre);
    // The CNPJ is looked up only when the key is free, so a repeated registration yields one
    // alert. The second test finds the same CNPJ registered under another operator number in that
    // quarter.
    if (dal.OperadoraIDeTrimestreJaExistem(FModel.Id_Operadora, FModel.Id_Trimestre))
        FAlertas.AddError(QStringLiteral("A Operadora e o Trimestre informados já existem.") + kLineBreak +
                          QStringLiteral("Operadora: ") + Masked(FModel.Id_Operadora, TFormatMask::fmRegistroANS) +
                          separador);
    else if (dal.CNPJeTrimestreJaExistem(FModel.CNPJ, FModel.Id_Trimestre))
        FAlertas.AddError(QStringLiteral("O CNPJ e o Trimestre informado já existem.") + kLineBreak +
                          QStringLiteral("CNPJ: ") + Masked(FModel.CNPJ, TFormatMask::fmCNPJ) + separador);
}

void TCompetenciaEdit::SalvarNovo(IObserver *observer)
{
    // Repeated from Verificar so that the stored flags and quarter have the normalized form even
    // if the model was touched after the checks.
    NormalizarSegmentacoes(FModel);
    FModel.Id_Trimestre = TCompetenciaTrimestral::ExcluirBarra(FModel.Id_Trimestre);
    // Row and item structure stand or fall together: an exception from either call below leaves
    // the function before Commit.
    TZNTransaction transaction(DefaultConnection());
    TOperadoraDAL().Insert(FModel);
    TVELALib::CriarTrimestre(FModel.Id_Operadora, FModel.Id_Trimestre, observer);
    transaction.Commit();
    // From here the saved row is the comparison base. Assigning it after Commit keeps FOriginal
    // unchanged when saving fails.
    FOriginal = FModel;
}

TAlteracaoRegistro TCompetenciaEdit::AnalisarAlteracao() const
{
    TAlteracaoRegistro result;
    // Counted under FOriginal's key because the stored movement belongs to the row as loaded.
    result.totalLancamentos =
        ZNData::Scalar(QStringLiteral("select count(id_item) as total_lancamentos from assistencial_uf where "
                                      "id_operadora = :pid_operadora and id_trimestre = :pid_trimestre"),
                       FOriginal.Chave().Parametros())
            .toLongLong();
    // With no movement the result stays at its defaults, even if the kind changed: no confirmation
    // is asked and SalvarAlteracao just updates the row.
    if (result.totalLancamentos == 0)
        return result;
    result.tipoAnterior = FOriginal.Tipo_Apontamento;
    result.tipoAtual = FModel.Tipo_Apontamento;
    // Letter case is ignored, so a kind respelled by Verificar does not count as a change and does
    // not cost the user the movement.
    if (FOriginal.Tipo_Apontamento.toUpper() != FModel.Tipo_Apontamento.toUpper()) {
        result.tipoApontamentoAlterado = true;
        // The whole quarter is going to be rebuilt, so single boxes no longer matter.
        return result;
    }
    for (int tipo = 1; tipo <= kTiposContratacao; ++tipo) {
        if (ContratacaoMarcada(FOriginal, tipo) && !ContratacaoMarcada(FModel, tipo)) {
            result.tiposRemovidos.push_back(tipo);
            result.linhas << LinhaContratacaoRemovida(tipo);
        }
    }
    for (int tipo = 1; tipo <= kTiposContratacao; ++tipo) {
        // A type that is now unmarked was handled as a whole by the loop above; listing its
        // segmentations too would repeat the loss.
        if (!ContratacaoMarcada(FModel, tipo) ||
            NormalizarFlags(Segmentacoes(FOriginal, tipo)) == NormalizarFlags(Segmentacoes(FModel, tipo)))
            continue;
        for (int seg = 1; seg <= kSegmentacoes; ++seg) {
            // Only marks that disappear count, since a new mark discards nothing. For type 2,
            // going from "SSNN" to "SNSN" records the pair (2, 2) and ignores the added third
            // flag.
            if (SegmentacaoMarcada(FOriginal, tipo, seg) && !SegmentacaoMarcada(FModel, tipo, seg)) {
                result.segmentacoesRemovidas.emplace_back(tipo, seg);
                result.linhas << LinhaSegmentacaoRemovida(tipo, seg);
            }
        }
    }
    return result;
}

void TCompetenciaEdit::ExcluirMovimentoRemovido(const TAlteracaoRegistro &alteracao) const
{
    const QString inicio = QStringLiteral("delete from assistencial_uf where id_operadora = :pid_operadora and") +
                           QStringLiteral(" id_trimestre = :pid_trimestre and (");
    QVariantMap params = FOriginal.Chave().Parametros();
    QStringList condicoes;
    for (size_t i = 0; i < alteracao.tiposRemovidos.size(); ++i) {
        // Each removed type gets its own numbered parameter: types 1 and 3 become :ptipo0 = 1 and
        // :ptipo1 = 3, joined with "or" inside the parentheses opened in inicio.
        condicoes << QStringLiteral("id_tipo_contratacao = :ptipo%1").arg(i);
        params.insert(QStringLiteral("ptipo%1").arg(i), alteracao.tiposRemovidos[i]);
    }
    // With no condition the statement would end in "and ()", which is not valid SQL, so it is not
    // run.
    if (!condicoes.isEmpty())
        ZNData::Execute(inicio + condicoes.join(QStringLiteral(" or ")) + QLatin1Char(')'), params);
    condicoes.clear();
    for (size_t i = 0; i < alteracao.segmentacoesRemovidas.size(); ++i) {
        // Type and segmentation must match together, otherwise other segmentations of the type
        // would be deleted too. Both %1 marks receive the same index.
        condicoes << QStringLiteral("(id_tipo_contratacao = :pstipo%1 and  id_segmentacao = :psegmentacao%1)").arg(i);
        params.insert(QStringLiteral("pstipo%1").arg(i), alteracao.segmentacoesRemovidas[i].first);
        params.insert(QStringLiteral("psegmentacao%1").arg(i), alteracao.segmentacoesRemovidas[i].second);
    }
    if (!condicoes.isEmpty())
        ZNData::Execute(inicio + condicoes.join(QStringLiteral(" or ")) + QLatin1Char(')'), params);
}

bool TCompetenciaEdit::SalvarAlteracao(const TAlteracaoRegistro &alteracao, const TRecalcularTotais &recalcular,
                                       IObserver *observer)
{
    // The alteracao argument must come from AnalisarAlteracao on this same model: a box cleared
    // after the analysis would be saved as unmarked while its movement stayed.
    NormalizarSegmentacoes(FModel);
    TZNTransaction transaction(DefaultConnection());
    const bool removeMovimento = alteracao.totalLancamentos > 0 && !alteracao.linhas.isEmpty();
    // A changed kind takes precedence over single deletions, as the rebuild covers the whole
    // quarter.
    if (alteracao.totalLancamentos > 0 && alteracao.tipoApontamentoAlterado)
        TVELALib::CriarTrimestre(FOriginal.Id_Operadora, FOriginal.Id_Trimestre, observer);
    else if (removeMovimento)
        ExcluirMovimentoRemovido(alteracao);
    // The row is written before recalcular runs, inside the same transaction. If that returns
    // false, the function leaves without Commit, so deletions and update are not kept, while
    // FModel still holds the edits for another try. An empty recalcular is skipped.
    TOperadoraDAL().Update(FModel);
    // The totals are rebuilt from what is left, with the registration as saved.
    if (removeMovimento && !alteracao.tipoApontamentoAlterado && recalcular && !recalcular())
        return false;
    // The rules read the registration too: a change of it makes the last validation stale.
    TMarcaMovimento::Alterou({FOriginal.Id_Operadora, FOriginal.Id_Trimestre});
    transaction.Commit();
    PausaDeTeste("operadora-alterada");
    // A following edit is compared with what was just saved, not with the row first loaded.
    FOriginal = FModel;
    return true;
}

}  // namespace vela

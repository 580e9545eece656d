/*
 * Runs the validation of one registration from start to end and turns what the rules report into
 * findings. Validar resets the state and catches exceptions around Executar, which opens the
 * transaction, loads the movement into FDados and calls the rules in turn. Rules such as Regra05
 * read FDados and report through AdicionaErro2, which keeps the counters and the findings table in
 * step. A cancel arrives through FSubjectInfo when observers are notified, is kept in FCancelar
 * and ends the run with an empty table.
 */
#include "validation/ValidaMovimento.h"

#include "db/DBConnection.h"
#include "db/MarcaMovimento.h"
#include "db/ZNData.h"
#include "framework/Errors.h"
#include "framework/ZNString.h"
#include "db/OpcaoDAL.h"

#include <cmath>

namespace vela {

// Each entry captures this, so a copied object would still call the rules of the first one. The
// list must fill all kQuantidadeRegras places, since a missing entry would be an empty function
// that throws when called. The place sets the number shown as progress: RegraA01 is at index 10
// and appears as Regra 11.
TValidaMovimento::TValidaMovimento(const TChaveRegistro &chave, TTabelaErros &tabela)
    : FChave(chave), FTabela(tabela), FRegras{[this] { Regra01(); },  [this] { Regra02(); },  [this] { Regra03(); },
                                              [this] { Regra04(); },  [this] { Regra05(); },  [this] { Regra06(); },
                                              [this] { Regra07(); },  [this] { Regra08(); },  [this] { Regra09(); },
                                              [this] { Regra10(); },  [this] { RegraA01(); }, [this] { RegraA02(); },
                                              [this] { RegraE01(); }, [this] { RegraG01(); }}
{
}

void TValidaMovimento::SubstituirRegra(int indice, std::function<void()> regra) { FRegras[indice] = std::move(regra); }

void TValidaMovimento::Validar()
{
    // A cancel set before the call is dropped here, so SetCancelar only counts while the run is
    // going.
    FCancelar = false;
    FOcorreuErro = false;
    FMensagemErro.clear();
    FSubjectInfo.UserCanceled = false;
    LimparTabela();
    try {
        Executar();
    } catch (const std::exception &error) {
        // Findings already added stay for the caller to see.
        FOcorreuErro = true;
        FMensagemErro = QStringLiteral("Ocorreu um erro inesperado durante o processo de Validação.") + kLineBreak +
                        kLineBreak + QStringLiteral("Exception class name = ") + ErrorClassName(error) + kLineBreak +
                        QStringLiteral("Exception message = ") + ErrorMessage(error);
    }
}

void TValidaMovimento::Executar()
{
    FGerarExpostos = TOpcaoDAL().GetGerarExpostos();
    FSubjectInfo.Max = kQuantidadeRegras + 1;
    FSubjectInfo.Position = 0;
    FTrimestre = FChave.trimestre;
    // The clean-up below belongs to this run: a cancel or an error undoes it.
    TZNTransaction transaction(*TZNDBConnection::GetInstance().GetConnection());
    // Counted before the clean-up, so the total includes the entries of this registration that it
    // removes.
    FTotalApontamentos =
        ZNData::Scalar(QStringLiteral("select count(*) from assistencial_uf where id_operadora = :pid_operadora and "
                                      "id_trimestre = :pid_trimestre"),
                       FChave.Parametros())
            .toLongLong();
    CorrigirConsultasVazias();
    // Loaded after the clean-up, or the rules would still see the deleted entries.
    FDados.Carregar(FChave);
    for (int i = 0; i < kQuantidadeRegras && !FCancelar; ++i) {
        if (Interromper(QStringLiteral("Regra %1").arg(i + 1), i + 1))
            break;
        FRegras[i]();
    }
    // Also catches a cancel inside the last rule, after which the loop ends just as it does
    // normally. Returning before Commit gives up the clean-up, and the table is emptied so that no
    // partial result is shown.
    if (FCancelar) {
        LimparTabela();
        return;
    }
    // Only a run that got through the whole list is marked, with its final counts.
    TMarcaMovimento::Validou(FChave, FQtdErros, FQtdAvisos, QDateTime::currentDateTime());
    transaction.Commit();
}

// Entries of the two consultation items with beneficiaries but neither events nor expense
// are left-overs of older versions; they go before the rules read the movement.
void TValidaMovimento::CorrigirConsultasVazias()
{
    for (const QString &item : {QStringLiteral("consultasMedicasAmb"), QStringLiteral("consultaMedProntSoc")}) {
        try {
            TMarcaMovimento::AlterouConsultasVazias(item);
            ZNData::Execute(QStringLiteral("delete from assistencial_uf where id_item = :pid_item and "
                                           "total_evento_ocorrido = 0 and total_despesa_liquida = 0 and "
                                           "total_beneficiario_fora_perio > 0"),
                            {{QStringLiteral("pid_item"), item}});
        } catch (const std::exception &) {
            // The run goes on without the clean-up.
        }
    }
}

void TValidaMovimento::LimparTabela()
{
    FTabela.Clear();
    FQtdErros = 0;
    FQtdAvisos = 0;
}

bool TValidaMovimento::Interromper(const QString &texto, int posicao)
{
    // The step is stored before the observers are told, and UserCanceled is read after, so that a
    // cancel made by an observer stops the run at this step.
    FSubjectInfo.Position = posicao;
    FSubjectInfo.VarText = texto;
    NotifyObservers();
    if (FSubjectInfo.UserCanceled)
        FCancelar = true;
    return FCancelar;
}

bool TValidaMovimento::InterromperACada(int &contador, int intervalo)
{
    // With intervalo 50 the observers are notified on calls 50, 100 and so on; the calls between
    // return the stored flag. The counter belongs to the caller, and intervalo must not be 0.
    if (++contador % intervalo != 0)
        return FCancelar;
    NotifyObservers();
    if (FSubjectInfo.UserCanceled)
        FCancelar = true;
    return FCancelar;
}

QString TValidaMovimento::TextoTotalApontamentos() const
{
    return ZNNumber::FormatInteger(QStringLiteral("###,###,##0"), FTotalApontamentos);
}

QString TValidaMovimento::CabecalhoTrimestre(const QString &trimestre) const
{
    return trimestre.left(4) + QLatin1Char('/') + trimestre.mid(4);
}

// The key column is built from the table name without its first three characters: tb_segmentacao
// gives id_segmentacao.
QString TValidaMovimento::DescricaoCodigo(const QString &tabela, int codigo) const
{
    // `tabela` is one of our two reference tables, never outside input.
    QVariant value = ZNData::Scalar(QStringLiteral("select descricao from ") + tabela + QStringLiteral(" where id_") +
                                        tabela.mid(3) + QStringLiteral(" = :pcodigo"),
                                    {{QStringLiteral("pcodigo"), codigo}});
    return value.isValid() ? value.toString() : QStringLiteral("Não encontrada");
}

void TValidaMovimento::AdicionaErro2(const QString &Tipo, int ContratacaoID, int SegmentacaoID,
                                     const QString &TrimestreOcorrencia, const QString &UFID, const QString &CId_item,
                                     const QString &CErro, const QString &CSolucao)
{
    TErroValidacao erro;
    // ERRO and erro both become Erro, the spelling that the counters, Image and QuantidadeTipo
    // depend on. Any other type counts as a warning.
    erro.tipo = Tipo.left(1).toUpper() + Tipo.mid(1, 20).toLower();
    if (erro.tipo == QStringLiteral("Erro"))
        ++FQtdErros;
    else
        ++FQtdAvisos;
    // Looks each code up once and keeps the text in FDescricoes, so many findings with the same
    // contract type cost one query. A code without a row is kept too, as Não encontrada.
    const auto descricao = [this](const QString &tabela, int codigo) {
        const QString key = tabela + QString::number(codigo);
        if (!FDescricoes.contains(key))
            FDescricoes.insert(key, DescricaoCodigo(tabela, codigo));
        return FDescricoes.value(key);
    };
    if (ContratacaoID != 0)
        erro.DTipo_Contratacao = descricao(QStringLiteral("tb_tipo_contratacao"), ContratacaoID);
    if (SegmentacaoID != 0)
        erro.DSegmentacao = descricao(QStringLiteral("tb_segmentacao"), SegmentacaoID);
    if (!ZNString::Empty(CId_item))
        erro.DItem = RotuloItem(CId_item);
    erro.id_tipo_contratacao = ContratacaoID;
    erro.id_segmentacao = SegmentacaoID;
    erro.id_uf = UFID;
    erro.id_trimestre_ocorrencia = TrimestreOcorrencia;
    erro.id_item = CId_item;
    erro.Image = erro.tipo == QStringLiteral("Erro") ? 0 : 1;
    // Built before Append cuts the columns, so the text holds the full descriptions and item
    // label.
    erro.Erro = QStringLiteral("Forma Contratação: ") + erro.DTipo_Contratacao + QStringLiteral("  Segmentação: ") +
                erro.DSegmentacao + QStringLiteral("  UF: ") + UFID + QStringLiteral("  Trimestre: ") +
                CabecalhoTrimestre(TrimestreOcorrencia) + QStringLiteral("  Item : ") + erro.DItem + kLineBreak +
                kLineBreak + CErro;
    if (!ZNString::Empty(CSolucao))
        erro.Erro += kLineBreak + kLineBreak + QStringLiteral("Solução: ") + CSolucao;
    erro.CSolucao = CSolucao;
    FTabela.Append(std::move(erro));
}

QString TValidaMovimento::RotuloItem(const QString &CId_item) const
{
    // Lets a label be asked for before any run has loaded the catalogue.
    if (FDados.Itens().isEmpty())
        FDados.CarregarItens();
    const auto found = FDados.Itens().constFind(CId_item);
    if (found == FDados.Itens().constEnd())
        return QString();
    QString texto = found->descricao;
    // Drops the catalogue's own numbering ("1.2 ") in front of the description.
    if (texto.contains(QLatin1Char('.')) && texto.contains(QLatin1Char(' ')))
        texto = texto.mid(texto.indexOf(QLatin1Char(' ')) + 1);
    QString rotulo = found->sequencia + QStringLiteral(". ") + texto;
    // Removes the zero in front of a digit from 1 to 9: A.01.02 becomes A.1.2, while the zero of
    // 10 stays.
    for (int digito = 1; digito <= 9; ++digito)
        rotulo.replace(QStringLiteral("0") + QString::number(digito), QString::number(digito));
    return rotulo;
}

QString TValidaMovimento::FormatN(double Value, const QString &Mask)
{
    const QString mask = Mask.isEmpty() ? QStringLiteral("###,###,###,###,##0.00") : Mask;
    const double magnitude = std::fabs(Value);
    // NaN and infinity are written as 0 as well. Of the small values 0.00001 still passes, while
    // 0.000009 becomes 0.
    if (!std::isfinite(Value) || magnitude >= 1e15 || (magnitude != 0 && magnitude < 1e-5))
        return ZNNumber::FormatFloat(mask, 0);
    return ZNNumber::FormatFloat(mask, Value);
}

TTotaisSequencias TValidaMovimento::ObterTotaisSequencias(int ContratacaoID, int SegmentacaoID,
                                                          const QStringList &sequencias, const QString &UFID,
                                                          const QString &TrimestreOcorrencia) const
{
    return FDados.Totais(TCelula{ContratacaoID, SegmentacaoID, TrimestreOcorrencia, UFID}, sequencias);
}

}  // namespace vela

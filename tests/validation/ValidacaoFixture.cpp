/*
 * Prepares a data file with one operator and quarter, writes registration and movement rows
 * straight into its tables and runs the validation over them. SetUp has to come first, as the
 * other steps use the file and registration it leaves. A test then shapes its case with Cadastro
 * and Lancar, calls AjustarTotais when item totals should agree with the entries, and ends with
 * Validar, whose findings Com narrows by text. Because Lancar leaves the item totals alone, a test
 * can also keep totals and entries apart.
 */
#include "validation/ValidacaoFixture.h"

#include "db/Sessao.h"
#include "db/ZNData.h"
#include "framework/Errors.h"
#include "sip/CriarTrimestre.h"
#include "validation/ValidaMovimento.h"

namespace vela::test {

void ValidacaoTest::SetUp()
{
    OpenFreshDataFile();
    CriarTrimestre(kTrimestre);
    // Opened last, on the registration the line above has just written.
    TSessao::Instance().Abrir({kOperadora, kTrimestre});
}

void ValidacaoTest::CriarTrimestre(const QString &trimestre)
{
    const QVariantMap key{{QStringLiteral("pop"), kOperadora}, {QStringLiteral("ptri"), trimestre}};
    // Every contract form starts at 0, so a test switches on with Cadastro just the ones it needs.
    ZNData::Execute(
        QStringLiteral("insert into operadora (id_operadora, id_trimestre, nome, tipo_apontamento, "
                       "nao_comercializa_plano, individual_familiar, coletivo_empresarial, "
                       "coletivo_por_adesao) values (:pop, :ptri, \"OPERADORA DE TESTE\", \"Por UF\", 0, 0, "
                       "0, 0)"),
        key);
    // The qualified name matters: a plain CriarTrimestre here would look up this method itself.
    TVELALib::CriarTrimestre(kOperadora, trimestre);
}

// A column name can't be a bound parameter, so it is joined into the statement while the value is
// bound. Only the kTrimestre row changes; other quarters keep their zeros.
void ValidacaoTest::Cadastro(const QString &coluna, int valor)
{
    // `coluna` is one of the test's own column names.
    ZNData::Execute(
        QStringLiteral("update operadora set ") + coluna +
            QStringLiteral(" = :pvalor where id_operadora = :pop and id_trimestre = :ptri"),
        {{QStringLiteral("pvalor"), valor}, {QStringLiteral("pop"), kOperadora}, {QStringLiteral("ptri"), kTrimestre}});
}

void ValidacaoTest::Lancar(const TChave &chave, const TValores &valores, const QString &trimestre)
{
    // The select takes id_sequencia from tb_item, so an item missing there inserts no row. The tt
    // columns are own plus sub-item figures: despesa 10000 and siDespesa 2500 store the text of
    // 12500 cents, added as integers before the conversion.
    ZNData::Execute(
        QStringLiteral("insert into assistencial_uf (id_operadora, id_trimestre, id_tipo_contratacao, id_segmentacao, "
                       "id_trimestre_ocorrencia, id_uf, id_item, id_sequencia, total_evento_ocorrido, "
                       "total_beneficiario_fora_perio, total_despesa_liquida, sitotal_evento_ocorrido, "
                       "sitotal_despesa_liquida, tttotal_evento_ocorrido, tttotal_despesa_liquida) select :pop, :ptri, "
                       ":ptipo, :pseg, :pocor, :puf, id_item, id_sequencia, :pev, :pben, :pdesp, :psiev, :psidesp, "
                       ":pttev, :pttdesp from tb_item where id_item = :pitem"),
        {{QStringLiteral("pop"), kOperadora},
         {QStringLiteral("ptri"), trimestre},
         {QStringLiteral("ptipo"), chave.tipo},
         {QStringLiteral("pseg"), chave.segmentacao},
         {QStringLiteral("pocor"), chave.ocorrencia},
         {QStringLiteral("puf"), chave.uf},
         {QStringLiteral("pitem"), chave.item},
         {QStringLiteral("pev"), valores.eventos},
         {QStringLiteral("pben"), valores.beneficiarios},
         {QStringLiteral("pdesp"), CentsToDecimalText(valores.despesa)},
         {QStringLiteral("psiev"), valores.siEventos},
         {QStringLiteral("psidesp"), CentsToDecimalText(valores.siDespesa)},
         {QStringLiteral("pttev"), valores.eventos + valores.siEventos},
         {QStringLiteral("pttdesp"), CentsToDecimalText(valores.despesa + valores.siDespesa)}});
}

void ValidacaoTest::AjustarTotais()
{
    // The match leaves out UF and quarter of occurrence, so an item's entries are summed across
    // both: 100.00 in one UF and 25.00 in another give 125.00. coalesce turns the null sum of an
    // item without entries into 0. With no where clause on the update, the rows of all quarters in
    // the table are adjusted.
    ZNData::Execute(QStringLiteral(
        "update assistencial a set total_evento_ocorrido = (select coalesce(sum(u.tttotal_evento_ocorrido), 0) from "
        "assistencial_uf u where u.id_operadora = a.id_operadora and u.id_trimestre = a.id_trimestre and "
        "u.id_tipo_contratacao = a.id_tipo_contratacao and u.id_segmentacao = a.id_segmentacao and u.id_item = "
        "a.id_item), total_despesa_liquida = (select coalesce(sum(u.tttotal_despesa_liquida), 0) from assistencial_uf "
        "u where u.id_operadora = a.id_operadora and u.id_trimestre = a.id_trimestre and u.id_tipo_contratacao = "
        "a.id_tipo_contratacao and u.id_segmentacao = a.id_segmentacao and u.id_item = a.id_item)"));
}

TResultado ValidacaoTest::Validar()
{
    TTabelaErros tabela;
    TValidaMovimento run(Registro(), tabela);
    run.Validar();
    // EXPECT rather than ASSERT, which can't be used in a function that returns a value; the
    // result carries the flag as well.
    EXPECT_FALSE(run.OcorreuErro()) << run.MensagemErro().toStdString();
    return TResultado{tabela.Rows(), run.QtdErros(), run.QtdAvisos(), run.OcorreuErro()};
}

std::vector<TErroValidacao> ValidacaoTest::Com(const TResultado &resultado, const QString &trecho)
{
    std::vector<TErroValidacao> achados;
    for (const TErroValidacao &achado : resultado.achados) {
        if (achado.Erro.contains(trecho))
            achados.push_back(achado);
    }
    return achados;
}

QString Cabecalho(const QString &contratacao, const QString &segmentacao, const QString &uf, const QString &trimestre,
                  const QString &item)
{
    // The quarter comes in already formatted. With empty fields and "/" as quarter this gives the
    // "Forma Contratação:   Segmentação:   UF:   Trimestre: /  Item : " of a finding on the whole
    // quarter.
    return QStringLiteral("Forma Contratação: ") + contratacao + QStringLiteral("  Segmentação: ") + segmentacao +
           QStringLiteral("  UF: ") + uf + QStringLiteral("  Trimestre: ") + trimestre + QStringLiteral("  Item : ") +
           item + kLineBreak + kLineBreak;
}

}  // namespace vela::test

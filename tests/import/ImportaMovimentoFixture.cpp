/*
 * Prepares a new data file with one operator and one quarter for each import test, then writes
 * input files, runs imports and reads back what they stored. SetUp goes through CriarTrimestre,
 * which also makes the new quarter the open one in the session. From there on the session decides
 * the quarter: Registro, Parametros and TotalItem read it at each call, so after Abrir the same
 * TChave points to a row of another quarter. Importar leaves its line results in the work table,
 * where Trabalho finds them.
 */
#include "import/ImportaMovimentoFixture.h"

#include "common/RetratoMovimento.h"

#include "db/Sessao.h"
#include "db/ZNData.h"
#include "framework/Errors.h"
#include "framework/ZNTextFile.h"
#include "sip/CriarTrimestre.h"

#include <QFile>

namespace vela::test {
namespace {

// Binds the seven key columns for both the insert and the select, so a row written by Inserir is
// found by LinhaGravada under the same TChave. The names must match the placeholders in both
// statements.
QVariantMap Parametros(const TChave &chave)
{
    return {
        {QStringLiteral("pop"), kOperadora},         {QStringLiteral("ptri"), TSessao::Instance().Chave().trimestre},
        {QStringLiteral("ptipo"), chave.tipo},       {QStringLiteral("pseg"), chave.segmentacao},
        {QStringLiteral("pocor"), chave.ocorrencia}, {QStringLiteral("puf"), chave.uf},
        {QStringLiteral("pitem"), chave.item}};
}

// NULL stays apart from zero. The value is read as cents and divided back: a stored 3 becomes 300
// and returns as 3.
std::optional<qint64> Inteiro(const QVariant &v)
{
    return v.isNull() ? std::nullopt : std::optional<qint64>(CentsFromVariant(v) / 100);
}

}  // namespace

void ImportaMovimentoTest::SetUp()
{
    // Comes first because the statements that follow need the open data file.
    OpenFreshDataFile();
    CriarTrimestre(kTrimestre);
    ZNData::Execute(QStringLiteral("insert into opcao (opcaoid, id_operadora, id_trimestre) values (1, :pop, :ptri)"),
                    {{QStringLiteral("pop"), kOperadora}, {QStringLiteral("ptri"), kTrimestre}});
}

// Switches the session and creates nothing, so a test with two quarters can go back to the earlier
// one.
void ImportaMovimentoTest::Abrir(const QString &trimestre) { TSessao::Instance().Abrir({kOperadora, trimestre}); }

void ImportaMovimentoTest::CriarTrimestre(const QString &trimestre)
{
    ZNData::Execute(QStringLiteral("insert into operadora (id_operadora, id_trimestre, nome, tipo_apontamento, "
                                   "individual_familiar, coletivo_empresarial, coletivo_por_adesao, "
                                   "individual_familiar_segmentacao, coletivo_empresarial_segmentaca) values (:pop, "
                                   ":ptri, \"OPERADORA DE TESTE\", \"Por UF\", 1, 1, 0, \"SSSS\", \"SSSS\")"),
                    {{QStringLiteral("pop"), kOperadora}, {QStringLiteral("ptri"), trimestre}});
    // The qualifier is needed, as the method's own name hides the function. The operator row is
    // already in place when the structure of the quarter is built, and the quarter is opened last.
    TVELALib::CriarTrimestre(kOperadora, trimestre);
    Abrir(trimestre);
}

void ImportaMovimentoTest::DefinirApontamento(const QString &tipo)
{
    // There is no condition, so the operator rows of all quarters created so far change; one
    // created later starts again with "Por UF".
    ZNData::Execute(QStringLiteral("update operadora set tipo_apontamento = :ptipo"),
                    {{QStringLiteral("ptipo"), tipo}});
}

QString ImportaMovimentoTest::Arquivo(const QStringList &linhas, const QString &fim, bool ansi, const QString &nome)
{
    // A second call with the same name overwrites the first file, so two files in one test need
    // two names.
    const QString path = home.Path(nome);
    QFile file(path);
    // An EXPECT, because the ASSERT macros return without a value and cannot be used in a function
    // that returns one.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The last line gets its line end too: "a" and "b" with "\n" give "a\nb\n", and an empty list
    // gives a lone line end.
    const QString text = linhas.join(fim) + fim;
    file.write(ansi ? TZNTextFile::ToAnsi(text) : text.toUtf8());
    return path;
}

TResultadoImportacao ImportaMovimentoTest::Importar(const QString &arquivo, bool continuacao, bool subtrair,
                                                    bool cabecalho, IObserver *observer)
{
    TPedidoImportacao pedido;
    pedido.arquivo = arquivo;
    pedido.continuacao = continuacao;
    pedido.subtrair = subtrair;
    pedido.cabecalho = cabecalho;
    // The engine ends with this call, and its messages with it. The review of the lines can still
    // be read afterwards because Revisao is static.
    TImportacaoExecucao execucao(Registro(), pedido);
    return execucao.Executar(observer);
}

std::vector<TLinhaTrabalho> ImportaMovimentoTest::Trabalho() const
{
    std::vector<TLinhaTrabalho> linhas;
    // A line without errors gets an empty list; splitting an empty text would give a list with one
    // empty entry, and the line would seem to have an error.
    for (const TLinhaRevisao &l : TImportacaoExecucao::Revisao())
        linhas.push_back({l.Linha, l.Imagem, l.Erro.isEmpty() ? QStringList() : l.Erro.split(kLineBreak)});
    return linhas;
}

void ImportaMovimentoTest::Inserir(const TChave &chave, qint64 eventos, qint64 beneficiarios, Cents despesa)
{
    // Goes straight to the table, past the import and its checks. The expense comes in cents and
    // is bound as decimal text, so 300 stands for three units of currency.
    QVariantMap params = Parametros(chave);
    params.insert(QStringLiteral("pev"), eventos);
    params.insert(QStringLiteral("pben"), beneficiarios);
    params.insert(QStringLiteral("pdesp"), CentsToDecimalText(despesa));
    ZNData::Execute(QStringLiteral("insert into assistencial_uf (id_operadora, id_trimestre, id_tipo_contratacao, "
                                   "id_segmentacao, id_trimestre_ocorrencia, id_uf, id_item, total_evento_ocorrido, "
                                   "total_beneficiario_fora_perio, total_despesa_liquida) values (:pop, :ptri, :ptipo, "
                                   ":pseg, :pocor, :puf, :pitem, :pev, :pben, :pdesp)"),
                    params);
}

TLinhaEsperada<TFiguras> ImportaMovimentoTest::Linha(const TChave &chave) const
{
    // The text names the whole key, so that a failure on a missing row tells which one was looked
    // for.
    return {LinhaGravada(chave), QStringLiteral("tipo %1, segmentacao %2, ocorrencia %3, uf %4, item %5")
                                     .arg(chave.tipo)
                                     .arg(chave.segmentacao)
                                     .arg(chave.ocorrencia, chave.uf, chave.item)};
}

std::optional<TFiguras> ImportaMovimentoTest::LinhaGravada(const TChave &chave) const
{
    TZNQuery query;
    query.SetSQL(QStringLiteral("select total_evento_ocorrido, total_beneficiario_fora_perio, total_despesa_liquida "
                                "from assistencial_uf where id_operadora = :pop and id_trimestre = :ptri and "
                                "id_tipo_contratacao = :ptipo and id_segmentacao = :pseg and id_trimestre_ocorrencia = "
                                ":pocor and id_uf = :puf and id_item = :pitem"));
    const QVariantMap params = Parametros(chave);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        query.Bind(it.key(), it.value());
    query.Open();
    // No row gives nullopt, while a row whose figures are NULL gives a TFiguras with empty fields;
    // tests can tell the two apart.
    if (!query.Next())
        return std::nullopt;
    return TFiguras{Inteiro(query.Value(0)), Inteiro(query.Value(1)),
                    query.Value(2).isNull() ? std::nullopt : std::optional<Cents>(CentsFromVariant(query.Value(2)))};
}

TTotalItem ImportaMovimentoTest::TotalItem(int tipo, int segmentacao, const QString &item) const
{
    TZNQuery query;
    query.SetSQL(QStringLiteral("select total_evento_ocorrido, total_despesa_liquida from assistencial where "
                                "id_operadora = :pop and id_trimestre = :ptri and id_tipo_contratacao = :ptipo and "
                                "id_segmentacao = :pseg and id_item = :pitem"));
    query.Bind(QStringLiteral("pop"), kOperadora);
    query.Bind(QStringLiteral("ptri"), TSessao::Instance().Chave().trimestre);
    query.Bind(QStringLiteral("ptipo"), tipo);
    query.Bind(QStringLiteral("pseg"), segmentacao);
    query.Bind(QStringLiteral("pitem"), item);
    query.Open();
    // Minus one marks a missing row, since zero is a valid total.
    if (!query.Next())
        return {-1, -1};
    return {query.Value(0).toLongLong(), CentsFromVariant(query.Value(1))};
}

std::map<QString, QString> ImportaMovimentoTest::Retrato() const { return RetratoDoMovimento(); }

}  // namespace vela::test

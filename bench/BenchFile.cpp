/*
 * Builds, opens, fills and empties the data file that the timed steps run on. The path and the
 * selected operator and quarter live in the TSessao singleton, so a file has to be open before the
 * movement functions run. Creation goes from the template to the open file, then the operator's
 * row, the option row and the item structure; loading adds the import, the recalculation and a
 * second selection. A refused opening, import or recalculation is thrown as Error.
 */
#include "BenchFile.h"

#include "db/DBConnection.h"
#include "db/Template.h"
#include "db/ZNData.h"
#include "framework/Errors.h"
#include "db/KRMain.h"
#include "framework/ZNApplication.h"
#include "sip/CriarTrimestre.h"
#include "db/Sessao.h"
#include "import/ImportaMovimento.h"
#include "totals/RecalculaTotais.h"

#include <QFileInfo>

namespace vela::bench {
namespace {

TZNConnection &Db() { return *TZNDBConnection::GetInstance().GetConnection(); }

// Ignores the result of Abrir, because CreateBenchDataFile comes through here before it has
// inserted the operator's row.
void Select(const Profile &profile)
{
    // The registration row may not exist yet: the key is kept as the one tried.
    TSessao::Instance().Abrir({kOperadora, profile.trimestre});
}

}  // namespace

void OpenBenchDataFile(const QString &path, const Profile &profile)
{
    // AbrirBancoDados takes no path, so the session has to hold it first.
    TSessao::Instance().DefinirBancoDados(path);
    TKRMain main;
    if (!main.AbrirBancoDados())
        throw Error(main.RefusalText);
    Select(profile);
}

void CreateBenchDataFile(const QString &path, const Profile &profile)
{
    WriteTemplate(path);
    OpenBenchDataFile(path, profile);
    const auto flag = [&profile](int tipo) { return profile.tipos.contains(tipo) ? 1 : 0; };
    // One letter per segmentation from 1 to 4, by position: the list {1, 3, 4} gives SNSS. The
    // same text goes to all three contract kinds, even one whose flag is 0.
    QString segmentos;
    for (int segmentacao = 1; segmentacao <= 4; ++segmentacao)
        segmentos += profile.segmentacoes.contains(segmentacao) ? QLatin1Char('S') : QLatin1Char('N');
    ZNData::Execute(
        QStringLiteral(
            "INSERT INTO OPERADORA (ID_OPERADORA, ID_TRIMESTRE, NOME, CNPJ, TIPO_PLANO, "
            "QUANTIDADE_BENEFICIARIOS, NAO_COMERCIALIZA_PLANO, INDIVIDUAL_FAMILIAR, COLETIVO_EMPRESARIAL, "
            "COLETIVO_POR_ADESAO, TIPO_APONTAMENTO, INDIVIDUAL_FAMILIAR_SEGMENTACAO, "
            "COLETIVO_EMPRESARIAL_SEGMENTACA, COLETIVO_POR_ADESAO_SEGMENTACAO) VALUES (:pop, :ptri, :pnome, "
            ":pcnpj, \"Assistência médico-hospitalar\", 250000, 0, :p1, :p2, :p3, :papont, :ps1, :ps2, :ps3)"),
        {{QStringLiteral("pop"), kOperadora},
         {QStringLiteral("ptri"), profile.trimestre},
         {QStringLiteral("pnome"), QStringLiteral("OPERADORA DE REFERÊNCIA")},
         {QStringLiteral("pcnpj"), QStringLiteral("11222333000181")},
         {QStringLiteral("p1"), flag(1)},
         {QStringLiteral("p2"), flag(2)},
         {QStringLiteral("p3"), flag(3)},
         {QStringLiteral("papont"), profile.tipoApontamento},
         {QStringLiteral("ps1"), segmentos},
         {QStringLiteral("ps2"), segmentos},
         {QStringLiteral("ps3"), segmentos}});
    ZNData::Execute(QStringLiteral("INSERT INTO OPCAO (OPCAOID, ID_OPERADORA, ID_TRIMESTRE) VALUES (1, :pop, :ptri)"),
                    {{QStringLiteral("pop"), kOperadora}, {QStringLiteral("ptri"), profile.trimestre}});
    // Creates the structure that GenerateMovement reads; with no items for a contract type and
    // segmentation, LoadItems throws.
    TVELALib::CriarTrimestre(kOperadora, profile.trimestre);
}

// The TKRMain that opened the file was local to OpenBenchDataFile, so another one closes it.
void CloseDataFile() { TKRMain().FecharArquivo(); }

void CreateLoadedDataFile(const QString &path, const Profile &profile, const std::vector<MovementRow> *rows)
{
    CreateBenchDataFile(path, profile);
    // The name is fixed, so a second load in the same directory replaces the first one's movement
    // file.
    const QString movement = QFileInfo(path).absolutePath() + QStringLiteral("/movimento.txt");
    // Only a null pointer asks for generated rows; an empty vector is written as an empty file.
    // Generating has to wait until here, because it reads the structure just created.
    WriteImportFile(rows ? *rows : GenerateMovement(profile, kOperadora), movement);
    const TChaveRegistro chave{kOperadora, profile.trimestre};
    TImportaMovimento importer(chave);
    // An import that returns true but counted errors is refused too, so one bad line stops the
    // load.
    if (!importer.Importar(movement) || importer.TotalErros() > 0)
        throw Error(QStringLiteral("Importação recusada"));
    TRecalculaTotais engine(chave);
    if (!engine.Recalcular(true))
        throw Error(QStringLiteral("Recálculo cancelado"));
    // By now the operator's row exists, so a failed selection is an error here, unlike in Select.
    if (!TSessao::Instance().Abrir(chave))
        throw Error(QStringLiteral("Operadora não encontrada"));
}

void InsertMovement(const std::vector<MovementRow> &rows, const QString &trimestre)
{
    // One transaction spans the loop, so the commit is paid once and not per row.
    TZNTransaction transaction(Db());
    auto insert = ZNData::CreateQuery(
        QStringLiteral("INSERT INTO ASSISTENCIAL_UF (ID_OPERADORA, ID_TRIMESTRE, ID_TIPO_CONTRATACAO, ID_SEGMENTACAO, "
                       "ID_TRIMESTRE_OCORRENCIA, ID_UF, ID_ITEM, ID_SEQUENCIA, TOTAL_EVENTO_OCORRIDO, "
                       "TOTAL_BENEFICIARIO_FORA_PERIO, TOTAL_DESPESA_LIQUIDA) VALUES (:pop, :ptri, :ptipo, :pseg, "
                       ":pocorrencia, :puf, :pitem, :pseq, :peventos, :pbenef, :pdespesa)"));
    // These two are bound once and hold for every execution; the loop rebinds the other nine.
    insert->Bind(QStringLiteral("pop"), kOperadora);
    insert->Bind(QStringLiteral("ptri"), trimestre);
    for (const MovementRow &row : rows) {
        insert->Bind(QStringLiteral("ptipo"), row.tipo);
        insert->Bind(QStringLiteral("pseg"), row.segmentacao);
        insert->Bind(QStringLiteral("pocorrencia"), row.ocorrencia);
        insert->Bind(QStringLiteral("puf"), row.uf);
        insert->Bind(QStringLiteral("pitem"), row.item);
        insert->Bind(QStringLiteral("pseq"), row.sequencia);
        insert->Bind(QStringLiteral("peventos"), row.eventos);
        // The count goes through the money formatter, which expects hundredths: 120 beneficiaries
        // are passed as 12000 and bound as the decimal text of 120.
        insert->Bind(QStringLiteral("pbenef"), CentsToDecimalText(row.beneficiarios * 100));
        insert->BindCents(QStringLiteral("pdespesa"), row.despesa);
        insert->ExecSQL();
    }
    // The prepared statement is destroyed before the commit, so it is no longer open when its
    // transaction ends.
    insert.reset();
    transaction.Commit();
}

qint64 ReadMovement()
{
    auto select = ZNData::CreateQuery(
        QStringLiteral(
            "SELECT ID_TIPO_CONTRATACAO, ID_SEGMENTACAO, ID_TRIMESTRE_OCORRENCIA, ID_UF, ID_ITEM, "
            "TOTAL_EVENTO_OCORRIDO, TOTAL_BENEFICIARIO_FORA_PERIO, TOTAL_DESPESA_LIQUIDA FROM ASSISTENCIAL_UF"),
        nullptr, true);
    qint64 rows = 0;
    Cents sum = 0;
    while (select->Next()) {
        // Converting the expense of each row makes the loop read and decode data and not merely
        // count rows; the sum itself is not reported.
        sum += CentsFromVariant(select->Value(7));
        ++rows;
    }
    Q_UNUSED(sum);
    return rows;
}

void DeleteMovement()
{
    // The DELETE has no condition, so it empties the table for every operator and quarter in the
    // file.
    TZNTransaction transaction(Db());
    ZNData::Execute(QStringLiteral("DELETE FROM ASSISTENCIAL_UF"));
    transaction.Commit();
}

}  // namespace vela::bench

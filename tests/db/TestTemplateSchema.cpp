// The data file's structure and reference rows, table by table, as documented.
#include "common/TestSupport.h"
#include "db/SchemaCatalog.h"

#include "db/DBConnection.h"
#include "db/ZNData.h"
#include "db/Template.h"
#include "db/KRAppInfo.h"

using namespace vela;
using namespace vela::test;

namespace {

// Checks a newly created data file against literal expectations: tables, columns, keys, indexes
// and the reference rows it carries. Shapes() drives the table test and also gives the foreign key
// test its full list of tables to scan. The fixture tests open a fresh file first and then read it
// through the default connection, both directly and through ZNData queries. The last test stands
// apart: it writes the template into a temporary folder and inspects it over a connection of its
// own, so it sees the state before a first open changes anything.
const QString K5 = QStringLiteral("ID_OPERADORA,ID_TRIMESTRE,ID_TIPO_CONTRATACAO,ID_SEGMENTACAO,ID_ITEM");

// One expected table. Both lists are compared in order, so moving a column or a key part here
// changes what the test demands of the file.
struct TableShape {
    const char *table;
    // Each entry must equal the text DescribeColumns() produces: name, type and, where present,
    // the NN suffix. Each primary key column in Shapes() carries NN, but so can others, such as
    // ALTERACAO in SITUACAO_MOVIMENTO.
    QStringList columns;
    // Comma-separated without blanks, because Split() does not trim. An empty string means the
    // table has no primary key, as for VERSAO.
    const char *primaryKey;
};

// Lets the table below be written as plain literals. The text is decoded as UTF-8 and the order of
// the items is kept.
QStringList Cols(std::initializer_list<const char *> items)
{
    QStringList list;
    for (const char *item : items)
        list << QString::fromUtf8(item);
    return list;
}

const std::vector<TableShape> &Shapes()
{
    // Built once, on the first call, and then shared by reference between tests. The order of the
    // tables is free because the names are sorted before comparison, but the order of columns
    // inside a table is not. Similar columns differ on purpose of the check: ASSISTENCIAL has
    // TOTAL_BENEFICIARIO_FORA_PERIODO as INTEGER, ASSISTENCIAL_UF has
    // TOTAL_BENEFICIARIO_FORA_PERIO as DECIMAL(15,2), so do not align one entry with another.
    static const std::vector<TableShape> shapes = {
        {"OPERADORA",
         Cols({"ID_OPERADORA VARCHAR(6) NN", "ID_TRIMESTRE VARCHAR(6) NN", "NOME VARCHAR(60)", "CNPJ VARCHAR(14)",
               "TIPO_PLANO VARCHAR(30)", "QUANTIDADE_BENEFICIARIOS INTEGER", "NAO_COMERCIALIZA_PLANO INTEGER",
               "INDIVIDUAL_FAMILIAR INTEGER", "COLETIVO_EMPRESARIAL INTEGER", "COLETIVO_POR_ADESAO INTEGER",
               "TIPO_APONTAMENTO VARCHAR(20)", "INDIVIDUAL_FAMILIAR_SEGMENTACAO VARCHAR(4)",
               "COLETIVO_EMPRESARIAL_SEGMENTACA VARCHAR(4)", "COLETIVO_POR_ADESAO_SEGMENTACAO VARCHAR(4)"}),
         "ID_OPERADORA,ID_TRIMESTRE"},
        {"ASSISTENCIAL",
         Cols({"TOTAL_EVENTO_OCORRIDO INTEGER", "TOTAL_BENEFICIARIO_FORA_PERIODO INTEGER",
               "TOTAL_DESPESA_LIQUIDA DECIMAL(15,2)", "ID_GRUPO VARCHAR(25)", "PREENCHE_EVENTO_OCORRIDO INTEGER",
               "PREENCHE_BENEFICIARIO INTEGER", "PREENCHE_DESPESA_LIQUIDA INTEGER", "ACEITA_APONTAMENTO INTEGER",
               "ID_AJUDA VARCHAR(35)", "ID_OPERADORA VARCHAR(6) NN", "ID_TRIMESTRE VARCHAR(6) NN",
               "ID_TIPO_CONTRATACAO INTEGER NN", "ID_SEGMENTACAO INTEGER NN", "ID_ITEM VARCHAR(30) NN",
               "ID_SEQUENCIA VARCHAR(20)", "DESCRICAO VARCHAR(120)"}),
         "ID_OPERADORA,ID_TRIMESTRE,ID_TIPO_CONTRATACAO,ID_SEGMENTACAO,ID_ITEM"},
        {"ASSISTENCIAL_UF",
         Cols({"ID_OPERADORA VARCHAR(6) NN", "ID_TRIMESTRE VARCHAR(6) NN", "ID_TIPO_CONTRATACAO INTEGER NN",
               "ID_SEGMENTACAO INTEGER NN", "ID_TRIMESTRE_OCORRENCIA VARCHAR(6) NN", "ID_UF VARCHAR(2) NN",
               "ID_ITEM VARCHAR(30) NN", "TOTAL_EVENTO_OCORRIDO INTEGER", "TOTAL_BENEFICIARIO_FORA_PERIO DECIMAL(15,2)",
               "TOTAL_DESPESA_LIQUIDA DECIMAL(15,2)", "SITOTAL_EVENTO_OCORRIDO INTEGER",
               "SITOTAL_BENEFICIARIO_FORA_PER INTEGER", "SITOTAL_DESPESA_LIQUIDA DECIMAL(15,2)",
               "TTTOTAL_EVENTO_OCORRIDO INTEGER", "TTTOTAL_BENEFICIARIO_FORA_PER INTEGER", "ID_SEQUENCIA VARCHAR(20)",
               "TTTOTAL_DESPESA_LIQUIDA DECIMAL(15,2)"}),
         "ID_OPERADORA,ID_TRIMESTRE,ID_TIPO_CONTRATACAO,ID_SEGMENTACAO,ID_TRIMESTRE_OCORRENCIA,ID_UF,ID_ITEM"},
        {"ASSISTENCIAL_BENEFICIARIO",
         Cols({"ID_OPERADORA VARCHAR(6) NN", "ID_TRIMESTRE VARCHAR(6) NN", "ID_TIPO_CONTRATACAO INTEGER NN",
               "ID_SEGMENTACAO INTEGER NN", "ID_TRIMESTRE_OCORRENCIA VARCHAR(6) NN", "ID_ITEM VARCHAR(30) NN",
               "TOTAL_BENEFICIARIO_FORA_PERIO INTEGER"}),
         "ID_OPERADORA,ID_TRIMESTRE,ID_TIPO_CONTRATACAO,ID_SEGMENTACAO,ID_TRIMESTRE_OCORRENCIA,ID_ITEM"},
        {"TMP_ASSISTENCIAL_UF",
         Cols({"ID_TIPO_CONTRATACAO INTEGER", "ID_SEGMENTACAO INTEGER", "ID_TRIMESTRE_OCORRENCIA VARCHAR(6)",
               "ID_UF VARCHAR(2)", "ID_ITEM VARCHAR(30)", "TOTAL_EVENTO_OCORRIDO INTEGER",
               "TOTAL_BENEFICIARIO_FORA_PERIO DECIMAL(15,2)", "TOTAL_DESPESA_LIQUIDA DECIMAL(15,2)",
               "ID_IMAGEM INTEGER", "LINHA INTEGER", "ERRO BLOB SUB_TYPE 0", "CONTEUDO_ORIGINAL VARCHAR(120)",
               "TMP_ASSISTENCIAL_UFID INTEGER NN"}),
         "TMP_ASSISTENCIAL_UFID"},
        {"ENVIO",
         Cols({"ID_OPERADORA VARCHAR(6) NN", "ID_TRIMESTRE VARCHAR(6) NN", "SEQUENCIAL INTEGER NN", "DATA DATE",
               "HORA VARCHAR(6)", "NOME_ARQUIVO VARCHAR(255)", "CONTEUDO_XML BLOB SUB_TYPE 0"}),
         "ID_OPERADORA,ID_TRIMESTRE,SEQUENCIAL"},
        {"OPCAO",
         Cols({"ID_TRIMESTRE VARCHAR(6)",
               "ID_OPERADORA VARCHAR(6)",
               "SMTPSERVIDOR VARCHAR(255)",
               "SMTPPORTA INTEGER",
               "SMTPUSUARIO VARCHAR(50)",
               "SMTPSENHA VARCHAR(50)",
               "UTILIZARPROXY VARCHAR(1)",
               "PROXYSERVIDOR VARCHAR(60)",
               "PROXYPORTA INTEGER",
               "PROXYUSUARIO VARCHAR(60)",
               "PROXYSENHA VARCHAR(60)",
               "PASTA_XML VARCHAR(255)",
               "SENHA_ANS VARCHAR(60)",
               "CABECALHO_ARQUIVO_IMPORTACAO INTEGER",
               "ENVIAR_XML_SEM_VALIDAR VARCHAR(1)",
               "PASTA_DIOPS_CONFRONTO_DADOS VARCHAR(255)",
               "TEMA VARCHAR(20)",
               "HABILITARSMTP VARCHAR(1)",
               "SMTPTIPOCONEXAO VARCHAR(3)",
               "SMTPNOME VARCHAR(60)",
               "SMTPEMAIL VARCHAR(255)",
               "SUBTRAIRTOTAL VARCHAR(1)",
               "OPCAOID INTEGER NN",
               "GERAREXPOSTOS VARCHAR(1)",
               "VALIDAXMLGERACAO VARCHAR(1)",
               "LIMITE_VARIACAO_RESUMO INTEGER"}),
         "OPCAOID"},
        {"SITUACAO_MOVIMENTO",
         Cols({"ID_OPERADORA VARCHAR(6) NN", "ID_TRIMESTRE VARCHAR(6) NN", "ALTERACAO BIGINT NN",
               "ALTERADO_EM TIMESTAMP", "VALIDADO_ALTERACAO BIGINT", "VALIDADO_EM TIMESTAMP", "VALIDACAO_ERROS INTEGER",
               "VALIDACAO_AVISOS INTEGER"}),
         "ID_OPERADORA,ID_TRIMESTRE"},
        {"BACKUPCONFIG",
         Cols({"OPERADORAID VARCHAR(6) NN", "BACKUPAUTOMATICO VARCHAR(1)", "DIASBACKUP INTEGER", "DATASTART DATE",
               "DATAPREVISTA DATE", "PASTA VARCHAR(255)", "DATAULTIMOBACKUP DATE", "HORAULTIMOBACKUP VARCHAR(6)"}),
         "OPERADORAID"},
        {"DBINFO", Cols({"DBINFOID INTEGER NN", "APPKEY VARCHAR(10)", "VERSION VARCHAR(10)", "DTLASTBACKUP DATE"}),
         "DBINFOID"},
        {"VERSAO", Cols({"VERSAO VARCHAR(10)"}), ""},
        {"TABELA_CONVERSAO",
         Cols({"ID_OPERADORA VARCHAR(6) NN", "ID_TRIMESTRE VARCHAR(6) NN", "ID_TIPO_CONTRATACAO INTEGER NN",
               "ID_SEGMENTACAO INTEGER NN", "ID_ITEM VARCHAR(30) NN", "ID_SEQUENCIA VARCHAR(20)",
               "DESCRICAO VARCHAR(120)", "TOTAL_EVENTO_OCORRIDO INTEGER", "TOTAL_BENEFICIARIO_FORA_PERIO INTEGER",
               "TOTAL_DESPESA_LIQUIDA DECIMAL(15,2)", "ID_ITEM_CLIENTE VARCHAR(60)"}),
         "ID_OPERADORA,ID_TRIMESTRE,ID_TIPO_CONTRATACAO,ID_SEGMENTACAO,ID_ITEM"},
        {"TB_ITEM",
         Cols({"ID_ITEM VARCHAR(30) NN", "DESCRICAO VARCHAR(120)", "ID_SEQUENCIA VARCHAR(20)",
               "TOTALIZADOR VARCHAR(1)"}),
         "ID_ITEM"},
        {"TB_ASSISTENCIAL",
         Cols({"ID_SEGMENTACAO INTEGER NN", "ID_ITEM VARCHAR(30) NN", "ID_SEQUENCIA VARCHAR(20)",
               "DESCRICAO VARCHAR(120)", "ID_GRUPO VARCHAR(25)", "PREENCHE_EVENTO_OCORRIDO INTEGER",
               "PREENCHE_BENEFICIARIO INTEGER", "PREENCHE_DESPESA_LIQUIDA INTEGER", "ACEITA_APONTAMENTO INTEGER",
               "ID_AJUDA VARCHAR(35)"}),
         "ID_SEGMENTACAO,ID_ITEM"},
        {"TB_GRUPO", Cols({"ID_GRUPO VARCHAR(25) NN", "ID_LETRA VARCHAR(1)"}), "ID_GRUPO"},
        {"TB_SEGMENTACAO",
         Cols({"ID_SEGMENTACAO INTEGER NN", "DESCRICAO VARCHAR(30)", "IDENTIFICACAO_XML VARCHAR(30)"}),
         "ID_SEGMENTACAO"},
        {"TB_TIPO_CONTRATACAO",
         Cols({"ID_TIPO_CONTRATACAO INTEGER NN", "DESCRICAO VARCHAR(25)", "IDENTIFICADOR_XML VARCHAR(20)"}),
         "ID_TIPO_CONTRATACAO"},
        {"TB_UF", Cols({"ID_UF VARCHAR(2) NN", "DESCRICAO VARCHAR(20)"}), "ID_UF"},
    };
    return shapes;
}

class TemplateSchema : public DataFileTest {
protected:
    // Runs before each test, so no test sees rows left behind by another.
    void SetUp() override { OpenFreshDataFile(); }
    // Dereferences the default connection without a null check, so it may be called only after one
    // is registered. The ZNData calls in the fixture tests that name no connection are expected to
    // reach the same file.
    TZNConnection &Db() { return *TZNDBConnection::GetInstance().GetConnection(); }
};

// Skipping empty parts matters for VERSAO: an empty key text becomes an empty list. Without the
// flag, Qt would return a list holding one empty string, which would not equal the empty list of
// key columns.
QStringList Split(const char *list) { return QString::fromUtf8(list).split(QLatin1Char(','), Qt::SkipEmptyParts); }

}  // namespace

// Works in two directions. The loop compares every expected table with the file, and the name
// comparison at the end also fails when the file holds a table that Shapes() lacks. A new table
// therefore needs an entry there before this test passes.
TEST_F(TemplateSchema, EveryTableHasItsColumnsAndPrimaryKey)
{
    QStringList expectedTables;
    for (const TableShape &shape : Shapes()) {
        const QString table = QString::fromUtf8(shape.table);
        expectedTables << table;
        // An ordered comparison: a missing, extra, retyped or moved column fails it. The table
        // name is streamed so the failure can be traced to its entry.
        EXPECT_EQ(DescribeColumns(Db(), table), shape.columns) << table.toStdString();
        EXPECT_EQ(PrimaryKeyColumns(Db(), table), Split(shape.primaryKey)) << table.toStdString();
    }
    QStringList tables = Db().GetTableNames();
    // Both lists are sorted, so the comparison depends on the set of names and not on the order in
    // which the engine or Shapes() gives them.
    tables.sort();
    expectedTables.sort();
    EXPECT_EQ(tables, expectedTables);
}

// The first loop checks each documented key and counts the keys per table; the second uses those
// counts to reject additional ones. ASSISTENCIAL_UF has no direct key to OPERADORA: deleting an
// operator quarter reaches it in two steps, through FK_ASSISTENCIAL_1 and then
// FK_ASSISTENCIAL_UF_3. Both keys must cascade for that to work.
TEST_F(TemplateSchema, ForeignKeysCascade)
{
    const struct {
        const char *table;
        const char *name;
        const char *columns;
        const char *target;
    } cases[] = {
        {"ASSISTENCIAL", "FK_ASSISTENCIAL_1", "ID_OPERADORA,ID_TRIMESTRE", "OPERADORA"},
        {"ASSISTENCIAL", "FK_ASSISTENCIAL_2", "ID_GRUPO", "TB_GRUPO"},
        {"ASSISTENCIAL", "FK_ASSISTENCIAL_3", "ID_SEGMENTACAO", "TB_SEGMENTACAO"},
        {"ASSISTENCIAL", "FK_ASSISTENCIAL_4", "ID_TIPO_CONTRATACAO", "TB_TIPO_CONTRATACAO"},
        {"ASSISTENCIAL_UF", "FK_ASSISTENCIAL_UF_1", "ID_UF", "TB_UF"},
        {"ASSISTENCIAL_UF", "FK_ASSISTENCIAL_UF_2", "ID_TIPO_CONTRATACAO", "TB_TIPO_CONTRATACAO"},
        {"ASSISTENCIAL_UF", "FK_ASSISTENCIAL_UF_3",
         "ID_OPERADORA,ID_TRIMESTRE,ID_TIPO_CONTRATACAO,ID_SEGMENTACAO,ID_ITEM", "ASSISTENCIAL"},
        {"ENVIO", "FK_ENVIO_1", "ID_OPERADORA,ID_TRIMESTRE", "OPERADORA"},
        {"SITUACAO_MOVIMENTO", "FK_SITUACAO_MOVIMENTO_1", "ID_OPERADORA,ID_TRIMESTRE", "OPERADORA"},
        {"TB_ASSISTENCIAL", "FK_TB_ASSISTENCIAL_1", "ID_ITEM", "TB_ITEM"},
        {"TB_ASSISTENCIAL", "FK_TB_ASSISTENCIAL_2", "ID_GRUPO", "TB_GRUPO"},
    };
    // Number of documented keys per table, filled by the loop below. For the cases above it ends
    // with ASSISTENCIAL at 4, ASSISTENCIAL_UF at 3, TB_ASSISTENCIAL at 2, ENVIO and
    // SITUACAO_MOVIMENTO at 1.
    QMap<QString, int> perTable;
    for (const auto &c : cases) {
        const QString table = QString::fromUtf8(c.table);
        ++perTable[table];
        const auto keys = ForeignKeys(Db(), table);
        // Ends the test when the key is missing, because value() would then hand back a
        // default-constructed ForeignKey and the checks below would fail with misleading messages.
        ASSERT_TRUE(keys.contains(QString::fromUtf8(c.name))) << c.name;
        const ForeignKey key = keys.value(QString::fromUtf8(c.name));
        // The order of the columns counts too: they pair up by position with the key columns of
        // the referenced table.
        EXPECT_EQ(key.columns, Split(c.columns)) << c.name;
        EXPECT_EQ(key.referencedTable, QString::fromUtf8(c.target)) << c.name;
        EXPECT_EQ(key.updateRule, QStringLiteral("CASCADE")) << c.name;
        EXPECT_EQ(key.deleteRule, QStringLiteral("CASCADE")) << c.name;
    }
    // No table has a foreign key that is not documented.
    for (const TableShape &shape : Shapes()) {
        const QString table = QString::fromUtf8(shape.table);
        // value() yields 0 for a table that was never counted, so a table such as TB_UF is
        // required to have no foreign key at all. A new key must be added to the cases or its
        // table fails here.
        EXPECT_EQ(ForeignKeys(Db(), table).size(), perTable.value(table)) << shape.table;
    }
}

// Looks up each index by table and name and compares its columns in order. Order is part of an
// index's meaning, since a search can use the leading columns without the later ones.
TEST_F(TemplateSchema, NamedIndexes)
{
    // The first four columns of K5, without ID_ITEM. Several indexes below are this prefix alone
    // or the prefix with further columns.
    const QString ufKey = QStringLiteral("ID_OPERADORA,ID_TRIMESTRE,ID_TIPO_CONTRATACAO,ID_SEGMENTACAO");
    const struct {
        const char *table;
        const char *index;
        // A QString and not a plain literal like its neighbours, because some entries are put
        // together from ufKey and a suffix.
        QString columns;
    } cases[] = {
        {"ASSISTENCIAL", "ASSISTENCIAL_IDX0", K5},
        {"ASSISTENCIAL", "ASSISTENCIAL_IDX1", ufKey},
        {"ASSISTENCIAL", "ASSISTENCIAL_IDX2", QStringLiteral("ID_OPERADORA,ID_TRIMESTRE")},
        {"ASSISTENCIAL_UF", "ASSISTENCIAL_UF_IDX0",
         ufKey + QStringLiteral(",ID_TRIMESTRE_OCORRENCIA,ID_UF,ID_SEQUENCIA")},
        {"ASSISTENCIAL_UF", "ASSISTENCIAL_UF_IDX1",
         QStringLiteral("ID_OPERADORA,ID_TIPO_CONTRATACAO,ID_SEGMENTACAO,ID_TRIMESTRE_OCORRENCIA,ID_UF")},
        {"ASSISTENCIAL_UF", "ASSISTENCIAL_UF_IDX2", K5},
        {"ASSISTENCIAL_UF", "ASSISTENCIAL_UF_IDX3", QStringLiteral("ID_OPERADORA,ID_TRIMESTRE")},
        {"ASSISTENCIAL_UF", "ASSISTENCIAL_UF_IDX4", ufKey},
        {"ASSISTENCIAL_UF", "ASSISTENCIAL_UF_IDX5", QStringLiteral("ID_OPERADORA,ID_TRIMESTRE,ID_ITEM")},
        {"TMP_ASSISTENCIAL_UF", "TMP_ASSISTENCIAL_UF_IDX0",
         QStringLiteral("ID_TIPO_CONTRATACAO,ID_SEGMENTACAO,ID_TRIMESTRE_OCORRENCIA,ID_ITEM")},
        {"TB_ITEM", "TB_ITEM_IDX0", QStringLiteral("ID_ITEM")},
    };
    for (const auto &c : cases) {
        const auto indexes = NamedIndexes(Db(), QString::fromUtf8(c.table));
        // Stops at a missing index, so that the comparison below does not run against the empty
        // default of value().
        ASSERT_TRUE(indexes.contains(QString::fromUtf8(c.index))) << c.index;
        // ASSISTENCIAL_UF_IDX0, for example, splits into seven names: the four of ufKey, then
        // ID_TRIMESTRE_OCORRENCIA, ID_UF and ID_SEQUENCIA. It ends in ID_SEQUENCIA where the
        // primary key of that table ends in ID_ITEM.
        EXPECT_EQ(indexes.value(QString::fromUtf8(c.index)), c.columns.split(QLatin1Char(','))) << c.index;
    }
}

// Fixes how many rows a fresh file starts with. The catalogue tables arrive filled, while
// OPERADORA, ASSISTENCIAL, ASSISTENCIAL_UF, OPCAO and VERSAO must exist but be empty. Adding or
// removing a catalogue row means changing the total here and, for TB_ASSISTENCIAL, the count of
// its segment too.
TEST_F(TemplateSchema, ReferenceRowCounts)
{
    const struct {
        const char *table;
        qint64 rows;
    } cases[] = {{"TB_ITEM", 124},
                 {"TB_ASSISTENCIAL", 124},
                 {"TB_GRUPO", 11},
                 {"TB_SEGMENTACAO", 4},
                 {"TB_TIPO_CONTRATACAO", 3},
                 {"TB_UF", 28},
                 {"DBINFO", 1},
                 {"OPERADORA", 0},
                 {"ASSISTENCIAL", 0},
                 {"ASSISTENCIAL_UF", 0},
                 {"OPCAO", 0},
                 {"VERSAO", 0}};
    for (const auto &c : cases)
        EXPECT_EQ(RowCount(Db(), QString::fromUtf8(c.table)), c.rows) << c.table;

    // The parts add up to the table's total: 63 + 24 + 22 + 15 = 124. Together with the count
    // above, this leaves no row with a segment outside 1 to 4.
    const struct {
        int segmentacao;
        qint64 items;
    } perSegment[] = {{1, 63}, {2, 24}, {3, 22}, {4, 15}};
    for (const auto &c : perSegment) {
        // The segment is bound as :pseg, so one statement text serves all four cases.
        EXPECT_EQ(ZNData::Scalar(QStringLiteral("SELECT COUNT(*) FROM TB_ASSISTENCIAL WHERE ID_SEGMENTACAO = :pseg"),
                                 {{QStringLiteral("pseg"), c.segmentacao}})
                      .toLongLong(),
                  c.items)
            << c.segmentacao;
    }
}

// Compares stored texts character by character, accents, numbering and spelling included, so
// tidying an expected literal breaks the match. The closing count joins both catalogue tables by
// item and looks for a different description or sequence. In SQL a comparison with NULL is not
// true, so a NULL on one side alone would not add to the five.
TEST_F(TemplateSchema, ReferenceTextsAreStoredExactly)
{
    const struct {
        // Text values stand in double quotes, which keeps the C++ literals readable except for the
        // escapes. ZNData turns them into single quotes before the engine sees them; in dialect 3
        // a double-quoted word would be taken as an identifier.
        const char *sql;
        const char *expected;
    } cases[] = {
        {"SELECT DESCRICAO FROM TB_UF WHERE ID_UF = \"ES\"", "Espiríto Santo"},
        {"SELECT DESCRICAO FROM TB_UF WHERE ID_UF = \"MT\"", "Mago Grosso"},
        {"SELECT DESCRICAO FROM TB_UF WHERE ID_UF = \"NC\"", "Nacional"},
        {"SELECT IDENTIFICACAO_XML FROM TB_SEGMENTACAO WHERE ID_SEGMENTACAO = 3", "hospitalarObstetricia"},
        {"SELECT DESCRICAO FROM TB_SEGMENTACAO WHERE ID_SEGMENTACAO = 4", "Odontológico"},
        {"SELECT IDENTIFICADOR_XML FROM TB_TIPO_CONTRATACAO WHERE ID_TIPO_CONTRATACAO = 3", "coletivoAdesao"},
        {"SELECT DESCRICAO FROM TB_TIPO_CONTRATACAO WHERE ID_TIPO_CONTRATACAO = 3", "Coletivo por adesão"},
        {"SELECT ID_LETRA FROM TB_GRUPO WHERE ID_GRUPO = \"grupoParto\"", "E"},
        // The five items whose catalogue text differs from the per-segmentation text.
        {"SELECT DESCRICAO FROM TB_ITEM WHERE ID_ITEM = \"pesqSangueOculto\"",
         "14. Pesquisa de sangue oculto nas fezes"},
        {"SELECT DESCRICAO FROM TB_ITEM WHERE ID_ITEM = \"cancerColonReto\"", "1.1.3 Câncer de cólon e reto"},
        {"SELECT DESCRICAO FROM TB_ITEM WHERE ID_ITEM = \"consultasOdontoInic\"", "1 Consultas odontológicas iniciais"},
        {"SELECT DESCRICAO FROM TB_ITEM WHERE ID_ITEM = \"protesesOdontologicas\"",
         "10 Próteses odontológicas proteses"},
        {"SELECT DESCRICAO FROM TB_ITEM WHERE ID_ITEM = \"protesesOdontoUnitarias\"",
         "11 Próteses odontológicas unitárias (Coroa Total e Restauração Metálica Fundida)"},
        {"SELECT DESCRICAO FROM TB_ASSISTENCIAL WHERE ID_ITEM = \"cancerColonReto\"", "1.3 Câncer de cólon e reto"},
        {"SELECT DESCRICAO FROM TB_ASSISTENCIAL WHERE ID_ITEM = \"procedDiagnCitopat\"",
         "3. Procedimento diagnóstico em citopatologia cérvicovaginal oncótica em mulheres de 25 a 59 anos"},
    };
    // Expected text is decoded from UTF-8 before comparing, so this source must stay saved in that
    // encoding or the accented cases fail.
    for (const auto &c : cases)
        EXPECT_EQ(ZNData::Scalar(QString::fromUtf8(c.sql)).toString(), QString::fromUtf8(c.expected)) << c.sql;

    // Only those five items differ between the two catalogue tables.
    EXPECT_EQ(ZNData::Scalar(QStringLiteral("SELECT COUNT(*) FROM TB_ITEM I JOIN TB_ASSISTENCIAL A ON A.ID_ITEM = "
                                            "I.ID_ITEM WHERE I.DESCRICAO <> A.DESCRICAO OR I.ID_SEQUENCIA <> "
                                            "A.ID_SEQUENCIA"))
                  .toLongLong(),
              5);
}

// Samples single items across the four segments and then checks totals over the whole catalogue. A
// sample row shows which flags belong together, which the totals alone could not.
TEST_F(TemplateSchema, CatalogueFlagsSample)
{
    const struct {
        const char *item;
        // The nine values are joined in the order of the SELECT list. For alergiaImunologia the
        // text ends in a bar because its last value, the help key, is empty. TOT comes from
        // TB_ITEM, the other eight from TB_ASSISTENCIAL.
        const char *row;  // seg|sequence|group|E|B|D|A|TOT|ajuda
    } cases[] = {
        {"consultasMedicas", "1|A|grupoConsultasMedicas|1|1|1|0|S|consultasMedicas"},
        {"alergiaImunologia", "1|A.01.01|grupoConsultasMedicas|1|0|0|1|N|"},
        {"mamografiaConvDig", "1|C.10|grupoExames|1|0|0|1|S|"},
        {"tipoInternacao", "2|E.01|grupoInternacoes|1|0|0|0|S|tipoInternacao"},
        {"partoCesareo", "2|E.01.03.02|grupoParto|1|0|0|1|N|partoCesareo"},
        {"internacoesUtiNeo48", "2|E.01.04.02.01|grupoInternacoes|1|0|0|1|N|internacoesUtiNeo48"},
        {"demaisDespMedHosp", "3|H|grupoDemDespMedHosp|0|0|1|1|N|demaisDespMedHosp"},
        {"protesesOdontoUnitarias", "4|I.11|grupoProcOdonto|1|0|1|1|N|protesesOdontoUnitarias"},
    };
    for (const auto &c : cases) {
        // The column order must stay in step with the expected row text: swapping two flags here
        // would compare the wrong ones, and where both are equal the mistake would go unnoticed.
        auto query = ZNData::CreateQuery(
            QStringLiteral("SELECT A.ID_SEGMENTACAO, A.ID_SEQUENCIA, A.ID_GRUPO, A.PREENCHE_EVENTO_OCORRIDO, "
                           "A.PREENCHE_BENEFICIARIO, A.PREENCHE_DESPESA_LIQUIDA, A.ACEITA_APONTAMENTO, I.TOTALIZADOR, "
                           "A.ID_AJUDA FROM TB_ASSISTENCIAL A JOIN TB_ITEM I ON I.ID_ITEM = A.ID_ITEM "
                           "WHERE A.ID_ITEM = :pitem"));
        // The parameter gets its value before Open() runs the statement.
        query->Bind(QStringLiteral("pitem"), QString::fromUtf8(c.item));
        query->Open();
        // Next() has to move onto the first row before a value can be read. An item missing from
        // either table gives no joined row and ends the test here.
        ASSERT_TRUE(query->Next()) << c.item;
        QStringList row;
        // Nine is the number of selected columns and has to change with the SELECT list. Flags
        // arrive as numbers and are turned into text, so 1 compares as "1".
        for (int i = 0; i < 9; ++i)
            row << query->Value(i).toString();
        EXPECT_EQ(row.join(QLatin1Char('|')), QString::fromUtf8(c.row)) << c.item;
    }
    // 25 totalling items; help keys empty in 58 ambulatorial rows and equal to the item elsewhere.
    EXPECT_EQ(ZNData::Scalar(QStringLiteral("SELECT COUNT(*) FROM TB_ITEM WHERE TOTALIZADOR = \"S\"")).toLongLong(),
              25);
    // Counts keys stored as an empty string. A NULL would not match this condition, although both
    // would look the same in the joined text above.
    EXPECT_EQ(ZNData::Scalar(QStringLiteral("SELECT COUNT(*) FROM TB_ASSISTENCIAL WHERE ID_AJUDA = \"\"")).toLongLong(),
              58);
    // With the 58 empty keys this accounts for the whole table: 58 + 66 = 124. No row can hold a
    // help key that differs from its item.
    EXPECT_EQ(
        ZNData::Scalar(QStringLiteral("SELECT COUNT(*) FROM TB_ASSISTENCIAL WHERE ID_AJUDA = ID_ITEM")).toLongLong(),
        66);
}

// The shipped template itself, before its first open.
TEST(TemplateFile, IsAtTheTemplateVersionWithoutUpgradeAdditions)
{
    // Declared first and so destroyed last, after the connection that has a file open in this
    // folder.
    TempHome home;
    const QString path = home.Path(QStringLiteral("modelo.sipd"));
    WriteTemplate(path);
    // A connection made by hand and passed explicitly to each query below. It bypasses the
    // fixture's way of opening a file, so the checks see the template as written.
    TZNConnection connection(QStringLiteral("modelo"));
    connection.Database = path;
    connection.Username = QStringLiteral("SYSDBA");
    connection.Connect();
    auto dbinfo = ZNData::CreateQuery(QStringLiteral("SELECT DBINFOID, APPKEY, VERSION, DTLASTBACKUP FROM DBINFO"),
                                      &connection, true);
    // Exactly one row is required: this call must find it, and the second Next() below must find
    // no other.
    ASSERT_TRUE(dbinfo->Next());
    EXPECT_EQ(dbinfo->Value(0).toInt(), 1);
    // Tested for NULL and not for an empty string, since toString() would return empty text for
    // both.
    EXPECT_TRUE(dbinfo->Value(1).isNull());
    EXPECT_EQ(dbinfo->Value(2).toString(), QStringLiteral("1.1.6.0"));
    EXPECT_TRUE(dbinfo->Value(3).isNull());
    EXPECT_FALSE(dbinfo->Next());
    // Releases the query now. Otherwise it would live until the end of the test, past the
    // Disconnect() of the connection it reads from.
    dbinfo.reset();
    // Shapes() does list VERSAO, so this table has to appear between writing the template and the
    // state the fixture tests see.
    EXPECT_FALSE(ZNData::ExistTable(connection, QStringLiteral("VERSAO")));
    const QStringList opcao = DescribeColumns(connection, QStringLiteral("OPCAO"));
    // Shapes() lists 26 columns for OPCAO, three more than the template has. A column added on
    // opening belongs in that list, while this number stays as it is.
    EXPECT_EQ(opcao.size(), 23);
    // Joining the descriptions allows one substring search, which finds the column name whatever
    // type text follows it.
    EXPECT_FALSE(opcao.join(QLatin1Char(' ')).contains(QLatin1String("GERAREXPOSTOS")));
    // Dialect 3, UTF8, page size 4096.
    EXPECT_EQ(ZNData::Scalar(QStringLiteral("SELECT MON$SQL_DIALECT FROM MON$DATABASE"), {}, &connection).toInt(), 3);
    EXPECT_EQ(ZNData::Scalar(QStringLiteral("SELECT MON$PAGE_SIZE FROM MON$DATABASE"), {}, &connection).toInt(), 4096);
    // TRIM removes the blanks that pad names in the engine's system tables; without it the
    // comparison with the bare name could fail.
    EXPECT_EQ(ZNData::Scalar(QStringLiteral("SELECT TRIM(RDB$CHARACTER_SET_NAME) FROM RDB$DATABASE"), {}, &connection)
                  .toString(),
              QStringLiteral("UTF8"));
    connection.Disconnect();
}

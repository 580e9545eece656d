// Creating (and wiping) the item structure of an operator's quarter.
#include "common/TestSupport.h"

#include "db/OperadoraBLL.h"
#include "db/OperadoraDAL.h"
#include "db/ZNData.h"
#include "framework/Errors.h"
#include "framework/Subject.h"
#include "sip/CriarTrimestre.h"

using namespace vela;

namespace {

// Every test starts from a newly opened data file, so the counts below are absolute: rows left by
// one test cannot reach the next.
class CriarTrimestreTest : public test::DataFileTest {
protected:
    void SetUp() override { OpenFreshDataFile(); }

    // Inserts the operator row of one quarter. The tests do this before each CriarTrimestre call,
    // since the item rows are created for a registered operator and quarter.
    static void Registrar(const QString &operadora, const QString &trimestre)
    {
        TOperadoraModel model;
        // The defaults go in first; the key fields assigned afterwards replace whatever the
        // defaults put there.
        TOperadoraBLL().GetDefaultValues(model);
        model.Id_Operadora = operadora;
        model.Id_Trimestre = trimestre;
        model.Nome = QStringLiteral("OPERADORA TESTE");
        TOperadoraDAL().Insert(model);
    }

    // Counts the rows of one operator and quarter in `table`. The text in `extra` is appended to
    // the where clause as it stands, so it must begin with " and " and carry its own values; only
    // the two keys are bound.
    static int Contar(const QString &table, const QString &operadora, const QString &trimestre,
                      const QString &extra = {})
    {
        return ZNData::Scalar(
                   QStringLiteral("select count(*) from ") + table +
                       QStringLiteral(" where id_operadora = :pid_operadora and id_trimestre = "
                                      ":pid_trimestre") +
                       extra,
                   {{QStringLiteral("pid_operadora"), operadora}, {QStringLiteral("pid_trimestre"), trimestre}})
            .toInt();
    }

    // Enters one movement in two places: a new row in assistencial_uf and the total on the
    // matching row of assistencial. The second statement is an update, so CriarTrimestre must have
    // run before, or it would match no row. Because angiologia exists in segmentation 1 only,
    // fixing the contract type at 1 leaves a single row to change.
    static void LancarMovimento(const QString &operadora, const QString &trimestre)
    {
        ZNData::Execute(QStringLiteral("insert into assistencial_uf (id_operadora, id_trimestre, id_tipo_contratacao, "
                                       "id_segmentacao, id_trimestre_ocorrencia, id_uf, id_item, "
                                       "total_evento_ocorrido) values (:pid_operadora, :pid_trimestre, 1, 1, "
                                       ":pid_trimestre, \"SP\", \"angiologia\", 3)"),
                        {{QStringLiteral("pid_operadora"), operadora}, {QStringLiteral("pid_trimestre"), trimestre}});
        ZNData::Execute(QStringLiteral("update assistencial set total_evento_ocorrido = 3 where id_operadora = "
                                       ":pid_operadora and id_trimestre = :pid_trimestre and id_item = \"angiologia\" "
                                       "and id_tipo_contratacao = 1"),
                        {{QStringLiteral("pid_operadora"), operadora}, {QStringLiteral("pid_trimestre"), trimestre}});
    }

    const QString op = QStringLiteral("123456");
    const QString tri = QStringLiteral("201404");
};

// Records every progress notification.
class ProgressLog : public IObserver {
public:
    // Copies the values out at each call, because the subject arrives by reference and its
    // position moves on between notifications.
    void Update(const TSubject &subject) override
    {
        positions.push_back(subject.FSubjectInfo.Position);
        texts << subject.FSubjectInfo.VarText;
        maxima.push_back(subject.FSubjectInfo.Max);
    }
    // Answering false lets the creation run to its end, so the recorded sequence is complete.
    bool UserCanceled() override { return false; }
    std::vector<int> positions;
    std::vector<int> maxima;
    QStringList texts;
};

}  // namespace

TEST_F(CriarTrimestreTest, RunningTwiceLeavesTheSkeletonAndNoMovement)
{
    Registrar(op, tri);
    EXPECT_TRUE(TVELALib::CriarTrimestre(op, tri));
    // 504 is 3 contract types times the items of the four segmentations: 64 + 43 + 46 + 15 = 168,
    // and 168 * 3 = 504.
    EXPECT_EQ(Contar(QStringLiteral("assistencial"), op, tri), 504);
    LancarMovimento(op, tri);
    // Makes sure there is movement to wipe; without this row the zero expected after the second
    // run would prove nothing.
    ASSERT_EQ(Contar(QStringLiteral("assistencial_uf"), op, tri), 1);

    // The second run must replace the items rather than add to them (504 again, not 1008) and must
    // drop the row by UF.
    EXPECT_TRUE(TVELALib::CriarTrimestre(op, tri));
    EXPECT_EQ(Contar(QStringLiteral("assistencial"), op, tri), 504);
    EXPECT_EQ(Contar(QStringLiteral("assistencial_uf"), op, tri), 0);
    // The total of 3 set on angiologia has to be gone too: a rebuilt item starts with null
    // figures, not with zeros.
    EXPECT_EQ(Contar(QStringLiteral("assistencial"), op, tri,
                     QStringLiteral(" and (total_evento_ocorrido is not null or total_despesa_liquida is not null"
                                    " or total_beneficiario_fora_periodo is not null)")),
              0);
}

TEST_F(CriarTrimestreTest, EachSegmentationTakesItsGroups)
{
    Registrar(op, tri);
    TVELALib::CriarTrimestre(op, tri);
    struct Case {
        int segmentacao;
        int itens;
    };
    // Checks the 12 combinations of segmentation and contract type one by one, as the overall 504
    // could hide items placed in the wrong segmentation.
    for (const Case &c : {Case{1, 64}, Case{2, 43}, Case{3, 46}, Case{4, 15}}) {
        for (int tipo = 1; tipo <= 3; ++tipo)
            EXPECT_EQ(Contar(QStringLiteral("assistencial"), op, tri,
                             QStringLiteral(" and id_segmentacao = %1 and id_tipo_contratacao = %2")
                                 .arg(c.segmentacao)
                                 .arg(tipo)),
                      c.itens)
                << "segmentacao " << c.segmentacao << " tipo " << tipo;
    }
    struct Item {
        const char *id;
        QList<int> segmentacoes;
    };
    // The lists are written in ascending order because the query sorts by segmentation and QList
    // compares element by element. The query needs no operator filter: the data file holds a
    // single quarter here.
    for (const Item &item : {Item{"demaisDespMedHosp", {1, 2, 3}}, Item{"partoNormal", {3}},
                             Item{"internacoesUtiNeo48", {2, 3}}, Item{"angiologia", {1}}}) {
        TZNQuery query;
        query.SetSQL(QStringLiteral("select distinct id_segmentacao from assistencial where id_item = :pid_item "
                                    "order by id_segmentacao"));
        query.Bind(QStringLiteral("pid_item"), QString::fromLatin1(item.id));
        query.Open();
        QList<int> found;
        while (query.Next())
            found << static_cast<int>(query.AsInteger(QStringLiteral("id_segmentacao")));
        EXPECT_EQ(found, item.segmentacoes) << item.id;
    }
    // Flags and descriptions come from the catalogue row.
    EXPECT_EQ(ZNData::Scalar(QStringLiteral("select count(*) from assistencial a join tb_assistencial t on "
                                            "t.id_item = a.id_item where a.aceita_apontamento <> t.aceita_apontamento "
                                            "or a.id_sequencia <> t.id_sequencia or a.descricao <> t.descricao "
                                            "or a.preenche_beneficiario <> t.preenche_beneficiario"))
                  .toInt(),
              0);
}

TEST_F(CriarTrimestreTest, LeavesOtherQuartersAndOperatorsAlone)
{
    // Each neighbour shares one key with the quarter under test: the first has the same operator,
    // the second the same quarter. A wipe that filtered by only one of the two keys would empty
    // one of them.
    const QString outro = QStringLiteral("654321");
    const QString anterior = QStringLiteral("201403");
    Registrar(op, anterior);
    Registrar(op, tri);
    Registrar(outro, tri);
    TVELALib::CriarTrimestre(op, anterior);
    TVELALib::CriarTrimestre(outro, tri);
    LancarMovimento(op, anterior);
    LancarMovimento(outro, tri);

    // The first call creates the quarter; the second one goes over a quarter that already has
    // items, which is where a wipe has something to remove.
    TVELALib::CriarTrimestre(op, tri);
    TVELALib::CriarTrimestre(op, tri);
    for (const auto &[operadora, trimestre] : {std::pair(op, anterior), std::pair(outro, tri)}) {
        EXPECT_EQ(Contar(QStringLiteral("assistencial"), operadora, trimestre), 504);
        EXPECT_EQ(Contar(QStringLiteral("assistencial_uf"), operadora, trimestre), 1);
        EXPECT_EQ(Contar(QStringLiteral("assistencial"), operadora, trimestre,
                         QStringLiteral(" and total_evento_ocorrido = 3")),
                  1);
    }
    // The operator row is neither removed nor duplicated by the two runs.
    EXPECT_EQ(Contar(QStringLiteral("operadora"), op, tri), 1);
}

TEST_F(CriarTrimestreTest, FailureRollsEverythingBack)
{
    Registrar(op, tri);
    TVELALib::CriarTrimestre(op, tri);
    // This movement is the witness: it must still be there after the failed run, along with the
    // 504 items.
    LancarMovimento(op, tri);
    // A catalogue item that lands twice in segmentation 1 breaks the insert half-way.
    ZNData::Execute(QStringLiteral("insert into tb_assistencial (id_segmentacao, id_item, id_sequencia, descricao, "
                                   "id_grupo) values (4, \"angiologia\", \"A.01.02\", \"x\", \"grupoExames\")"));
    EXPECT_THROW(TVELALib::CriarTrimestre(op, tri), DatabaseError);
    EXPECT_EQ(Contar(QStringLiteral("assistencial"), op, tri), 504);
    EXPECT_EQ(Contar(QStringLiteral("assistencial_uf"), op, tri), 1);
    // The failed run must also end its transaction, otherwise later statements on this shared
    // connection would go on inside it.
    EXPECT_FALSE(TZNDBConnection::GetInstance().GetConnection()->InTransaction());
}

TEST_F(CriarTrimestreTest, JoinsTheCallersTransaction)
{
    TZNConnection &connection = *TZNDBConnection::GetInstance().GetConnection();
    {
        // The inner block sets the life of the transaction: leaving it without a commit undoes
        // everything done inside.
        TZNTransaction transaction(connection);
        Registrar(op, tri);
        TVELALib::CriarTrimestre(op, tri);
        // CriarTrimestre must leave the caller's transaction open. Had it committed on its own,
        // the counts after the block would be 1 and 504 instead of zero.
        EXPECT_TRUE(connection.InTransaction());
    }
    EXPECT_EQ(Contar(QStringLiteral("operadora"), op, tri), 0);
    EXPECT_EQ(Contar(QStringLiteral("assistencial"), op, tri), 0);
}

TEST_F(CriarTrimestreTest, WithoutContractTypesCreatesNothing)
{
    Registrar(op, tri);
    ZNData::Execute(QStringLiteral("delete from tb_tipo_contratacao"));
    // Items are created per contract type, so zero types give 0 * 168 = 0 rows. That counts as
    // success, not as an error.
    EXPECT_TRUE(TVELALib::CriarTrimestre(op, tri));
    EXPECT_EQ(Contar(QStringLiteral("assistencial"), op, tri), 0);
}

TEST_F(CriarTrimestreTest, ReportsProgressPerSegmentation)
{
    Registrar(op, tri);
    ProgressLog log;
    TVELALib::CriarTrimestre(op, tri, &log);
    // One notification at position 0 opens the run, then positions 1 to 4 follow for the
    // segmentations, once for each of the three contract types: 1 + 3 * 4 = 13 entries.
    const std::vector<int> expected = {0, 1, 2, 3, 4, 1, 2, 3, 4, 1, 2, 3, 4};
    EXPECT_EQ(log.positions, expected);
    EXPECT_EQ(log.texts.first(), QStringLiteral("Criando estrutura de dados"));
    // A count equal to the size of the list means that the text stays the same in all
    // notifications.
    EXPECT_EQ(log.texts.count(QStringLiteral("Criando estrutura de dados")), log.texts.size());
    EXPECT_EQ(log.maxima.front(), 4);
}

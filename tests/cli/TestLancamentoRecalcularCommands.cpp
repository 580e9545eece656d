// The `vela lancamento` and `vela recalcular` commands, run as a user would run them.
#include "common/TestSupport.h"

#include "db/DBConnection.h"
#include "db/OperadoraBLL.h"
#include "db/OperadoraDAL.h"
#include "db/ZNData.h"
#include "sip/CriarTrimestre.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace vela;
using test::CliRun;
using test::RunVela;

namespace {

// Events of one item as `lancamento listar --json` shows them.
struct Eventos {
    qint64 total = 0;                // item total
    std::optional<qint64> proprios;  // own figure of the SP 2014/01 row; none without the row
    // What the sub-items add to the row. In the rows these tests expect, the row total is the own
    // figure plus this one.
    qint64 subitens = 0;
    qint64 linha = 0;  // total of the row

    // An absent own figure is not equal to 0, so Eventos{} (no row) differs from Eventos{0, 0, 0,
    // 0} (a row whose figures are all 0). The tests rely on this to tell a deleted row from an
    // emptied one.
    bool operator==(const Eventos &) const = default;
};

// GoogleTest uses this to print the values of a failed comparison. A missing row prints own -1,
// which no saved entry can have, since negative events are refused.
std::ostream &operator<<(std::ostream &out, const Eventos &e)
{
    return out << "{total " << e.total << ", own " << (e.proprios ? *e.proprios : -1) << ", sub " << e.subitens
               << ", row " << e.linha << "}";
}

// Tests change figures by running the program through Vela and read them back with Listar, which
// goes through the program too. Abrir and Fechar bracket the direct SQL that damages the totals on
// purpose. SetUp leaves the connection closed, and it must be closed again before any Vela or
// Listar call.
class LancamentoRecalcularCommands : public test::DataFileTest {
protected:
    // Registers one operator for 2014/04 and creates its quarter, with no movement entered. Every
    // figure the tests expect therefore comes from their own entries.
    void SetUp() override
    {
        path = OpenFreshDataFile();
        TOperadoraModel model;
        TOperadoraBLL().GetDefaultValues(model);
        model.Id_Operadora = QStringLiteral("123456");
        model.Id_Trimestre = QStringLiteral("201404");
        // Movement is kept by state, which is why the entries below carry --uf.
        model.Tipo_Apontamento = QStringLiteral("Por UF");
        // The entry list (and `lancamento`) takes movement only where the registration reports it.
        model.Individual_Familiar = 1;
        // The S in first place reports segmentation 1, the default that Item uses.
        model.Individual_Familiar_Segmentacao = QStringLiteral("SNNN");
        TOperadoraDAL().Insert(model);
        TVELALib::CriarTrimestre(model.Id_Operadora, model.Id_Trimestre);
        ZNData::Execute(QStringLiteral("insert into opcao (opcaoid, id_operadora, id_trimestre) values "
                                       "(1, \"123456\", \"201404\")"));
        Fechar();
    }

    static void Fechar() { TZNDBConnection::GetInstance().GetConnection()->Disconnect(); }

    // For direct changes to the file. Each call needs a Fechar before the program runs again.
    void Abrir()
    {
        TZNConnection *connection = TZNDBConnection::GetInstance().GetConnection();
        connection->Database = path;
        connection->Connect();
    }

    // The engine serves a file to one process at a time: the caller closes it first.
    CliRun Vela(const QStringList &arguments)
    {
        return RunVela(home, QStringList{QStringLiteral("--banco"), path} + arguments);
    }

    // The part that all `lancamento` commands share: the contract type, the segmentation and the
    // item. Contract type 1 is fixed because it is the one SetUp registers.
    static QStringList Item(const QString &comando, const QString &item, int segmentacao = 1)
    {
        return {QStringLiteral("lancamento"),    comando,
                QStringLiteral("--contratacao"), QStringLiteral("1"),
                QStringLiteral("--segmentacao"), QString::number(segmentacao),
                QStringLiteral("--item"),        item};
    }

    // The figures are passed as text, so that a test can also send what the command must refuse,
    // such as "-3" or "dez".
    static QStringList Gravar(const QString &item, const QString &uf, const QString &ocorrencia, const QString &eventos)
    {
        return Item(QStringLiteral("gravar"), item) + QStringList{QStringLiteral("--uf"),         uf,
                                                                  QStringLiteral("--ocorrencia"), ocorrencia,
                                                                  QStringLiteral("--eventos"),    eventos};
    }

    static QStringList Excluir(const QString &item, const QString &uf, const QString &ocorrencia)
    {
        return Item(QStringLiteral("excluir"), item) +
               QStringList{QStringLiteral("--uf"), uf, QStringLiteral("--ocorrencia"), ocorrencia};
    }

    // Reduces the JSON listing of an item to the figures compared here: the item total and the row
    // of SP in 2014/01. With no such row, proprios stays empty and the other row figures stay 0.
    Eventos Listar(const QString &item)
    {
        const CliRun run = Vela(QStringList{QStringLiteral("--json")} + Item(QStringLiteral("listar"), item));
        // EXPECT and not ASSERT, because GoogleTest's ASSERT macros work only in functions that
        // return void.
        EXPECT_EQ(run.status, 0) << run.err.toStdString();
        const QJsonObject object = QJsonDocument::fromJson(run.out.toUtf8()).object();
        Eventos e;
        e.total = object[QStringLiteral("totalEventos")].toInteger();
        for (const QJsonValue &value : object[QStringLiteral("lancamentos")].toArray()) {
            const QJsonObject row = value.toObject();
            if (row[QStringLiteral("uf")].toString() != QLatin1String("SP") ||
                row[QStringLiteral("trimestreOcorrencia")].toString() != QLatin1String("201401"))
                continue;
            // A row whose own figure was never entered has null there and reads as 0. This keeps
            // it apart from a missing row, where proprios has no value.
            e.proprios = row[QStringLiteral("eventos")].isNull() ? 0 : row[QStringLiteral("eventos")].toInteger();
            e.subitens = row[QStringLiteral("eventosSubitens")].toInteger();
            e.linha = row[QStringLiteral("eventosTotal")].toInteger();
        }
        return e;
    }

    QString path;
};

// One branch of the tree, from the bottom up: angiologia is a sub-item of consultasMedicasAmb,
// which is a sub-item of consultasMedicas.
const QString kAngiologia = QStringLiteral("angiologia");
const QString kAmb = QStringLiteral("consultasMedicasAmb");
const QString kConsultas = QStringLiteral("consultasMedicas");

}  // namespace

// Entered events reach the item totals of every ancestor; an edit and a delete take them back.
TEST_F(LancamentoRecalcularCommands, EntriesRollUpThroughTheAncestors)
{
    const CliRun saved =
        Vela(Gravar(kAngiologia, QStringLiteral("SP"), QStringLiteral("2014/01"), QStringLiteral("10")));
    ASSERT_EQ(saved.status, 0) << saved.err.toStdString();
    EXPECT_TRUE(saved.out.contains(QStringLiteral("1.2 Angiologia"))) << saved.out.toStdString();
    EXPECT_TRUE(saved.out.contains(QStringLiteral("Total do ítem: eventos 10"))) << saved.out.toStdString();
    // The item itself holds 10 as its own figure. Its two ancestors below get the same 10 through
    // the sub-items, with nothing of their own.
    EXPECT_EQ(Listar(kAngiologia), (Eventos{10, 10, 0, 10}));
    EXPECT_EQ(Listar(kAmb), (Eventos{10, 0, 10, 10}));
    EXPECT_EQ(Listar(kConsultas), (Eventos{10, 0, 10, 10}));

    // The quarter is written without the slash this time and still means the same row. The new
    // figure replaces the old one, so the ancestors show 4 and not 14.
    ASSERT_EQ(Vela(Gravar(kAngiologia, QStringLiteral("SP"), QStringLiteral("201401"), QStringLiteral("4"))).status, 0);
    EXPECT_EQ(Listar(kAmb), (Eventos{4, 0, 4, 4}));
    EXPECT_EQ(Listar(kConsultas), (Eventos{4, 0, 4, 4}));

    const CliRun deleted = Vela(Excluir(kAngiologia, QStringLiteral("SP"), QStringLiteral("2014/01")));
    ASSERT_EQ(deleted.status, 0) << deleted.err.toStdString();
    // The row itself is gone here, not just emptied.
    EXPECT_EQ(Listar(kAngiologia), Eventos{});
    // The ancestors' rows stay, back at 0 (their own figures were never entered).
    EXPECT_EQ(Listar(kAmb), (Eventos{0, 0, 0, 0}));
    EXPECT_EQ(Listar(kConsultas), (Eventos{0, 0, 0, 0}));
}

// A refused save or delete prints the editor's texts, exits 1 and changes nothing; wrong
// usage exits 2.
TEST_F(LancamentoRecalcularCommands, RefusalsPrintTheEditorTextsAndChangeNothing)
{
    // The one valid entry. The checks at the end of the test compare against its 10 events.
    ASSERT_EQ(Vela(Gravar(kAngiologia, QStringLiteral("SP"), QStringLiteral("201401"), QStringLiteral("10"))).status,
              0);
    const QString erros = QStringLiteral("Atenção: Foram encontradados Erros, por favor corrija !");
    struct Case {
        QStringList arguments;
        QStringList texts;
    };
    // Each case breaks one rule. The quarter 2015/01 comes after the registered 2014/04, a lone 0
    // counts as no value at all, and RJ has no row to delete. The two totalising items differ:
    // consultasMedicas takes no entries, while the row of consultasMedicasAmb cannot go as long as
    // angiologia has one under it.
    const Case cases[] = {
        {Gravar(kAngiologia, QStringLiteral("SP"), QStringLiteral("201401"), QStringLiteral("-3")),
         {erros, QStringLiteral("O total de Evento Ocorrido não pode ser menor que 0.")}},
        {Gravar(kAngiologia, QStringLiteral("NC"), QStringLiteral("201401"), QStringLiteral("3")),
         {erros, QStringLiteral("A UF 'NC' informada, não é válida.")}},
        {Gravar(kAngiologia, QStringLiteral("RJ"), QStringLiteral("201501"), QStringLiteral("3")),
         {erros, QStringLiteral("O trimestre de ocorrência '2015/01' informado, não é válido."),
          QStringLiteral("O intervalo de trimestre válido é 2002/01 a 2014/04.")}},
        {Gravar(kAngiologia, QStringLiteral("RJ"), QStringLiteral("201401"), QStringLiteral("0")),
         {erros, QStringLiteral("Não foi informado valor para nenhum do(s) campo(s).")}},
        {Gravar(kConsultas, QStringLiteral("SP"), QStringLiteral("201401"), QStringLiteral("3")),
         {QStringLiteral("Atenção: \"A. CONSULTAS MÉDICAS\""),
          QStringLiteral("Este ítem não aceita lançamentos. Ele é calculado automaticamente pelos Subítens.")}},
        {Excluir(kAngiologia, QStringLiteral("RJ"), QStringLiteral("201401")),
         {QStringLiteral("Atenção: Não existem Ocorrências a serem excluídas !")}},
        {Excluir(kAmb, QStringLiteral("SP"), QStringLiteral("201401")),
         {QStringLiteral("Atenção: Você não pode excluir esta Ocorrência, pois existem ocorrências vinculadas em "
                         "subítens !"),
          QStringLiteral("Exclua primeiro as Ocorrências nos subítens.")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        const CliRun run = Vela(c.arguments);
        EXPECT_EQ(run.status, 1);
        for (const QString &text : c.texts)
            EXPECT_TRUE(run.err.contains(text)) << run.err.toStdString();
    }
    // Wrong usage: a save without quarter or figures, a figure that is not a number, a listing
    // without an item and an argument that `recalcular` does not know.
    for (const QStringList &arguments :
         {Item(QStringLiteral("gravar"), kAngiologia) + QStringList{QStringLiteral("--uf"), QStringLiteral("SP")},
          Gravar(kAngiologia, QStringLiteral("SP"), QStringLiteral("201401"), QStringLiteral("dez")),
          QStringList{QStringLiteral("lancamento"), QStringLiteral("listar"), QStringLiteral("--contratacao"),
                      QStringLiteral("1"), QStringLiteral("--segmentacao"), QStringLiteral("1")},
          QStringList{QStringLiteral("recalcular"), QStringLiteral("agora")}}) {
        SCOPED_TRACE(arguments.join(QLatin1Char(' ')).toStdString());
        EXPECT_EQ(Vela(arguments).status, 2);
    }
    // Checked after all the refusals together: neither the item nor its top ancestor has moved
    // from 10.
    EXPECT_EQ(Listar(kAngiologia), (Eventos{10, 10, 0, 10}));
    EXPECT_EQ(Listar(kConsultas), (Eventos{10, 0, 10, 10}));
}

// `recalcular` restores the totals of a quarter broken by hand; with --subtrair, imported
// figures of a totalising item that include its sub-items become its own figures.
TEST_F(LancamentoRecalcularCommands, RecalcularRestoresBrokenTotals)
{
    ASSERT_EQ(Vela(Gravar(kAngiologia, QStringLiteral("SP"), QStringLiteral("201401"), QStringLiteral("10"))).status,
              0);
    // A second sub-item beside angiologia, so the right total for the ancestors is 10 + 5 = 15, a
    // sum and not a copy of one figure.
    ASSERT_EQ(
        Vela(Gravar(QStringLiteral("cardiologia"), QStringLiteral("SP"), QStringLiteral("201401"), QStringLiteral("5")))
            .status,
        0);
    Abrir();
    // Damages the stored totals in three ways: a wrong sub-item sum and an empty row total in the
    // middle item, a missing row in the top item, and the same wrong 7 in every item total. The
    // own figures of the two entries stay intact, and the rest can be worked out from them.
    ZNData::Execute(QStringLiteral("update assistencial_uf set sitotal_evento_ocorrido = 99, tttotal_evento_ocorrido "
                                   "= null where id_item = \"consultasMedicasAmb\""));
    ZNData::Execute(QStringLiteral("delete from assistencial_uf where id_item = \"consultasMedicas\""));
    ZNData::Execute(QStringLiteral("update assistencial set total_evento_ocorrido = 7"));
    Fechar();
    // Makes sure the damage shows in the listing. Otherwise the checks after `recalcular` would
    // pass without proving anything.
    ASSERT_NE(Listar(kAmb), (Eventos{15, 0, 15, 15}));

    const CliRun run = Vela({QStringLiteral("recalcular")});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("Totais recalculados."))) << run.out.toStdString();
    EXPECT_EQ(Listar(kAngiologia), (Eventos{10, 10, 0, 10}));
    EXPECT_EQ(Listar(kAmb), (Eventos{15, 0, 15, 15}));
    // The row deleted above has to be created again, not just corrected.
    EXPECT_EQ(Listar(kConsultas), (Eventos{15, 0, 15, 15}));
    // An item without movement also had its total set to 7. It must go back to 0 without gaining a
    // row.
    EXPECT_EQ(Listar(QStringLiteral("alergiaImunologia")), Eventos{});

    // As an import leaves it: the totalising row carries the sum of its sub-items and more.
    Abrir();
    // Sets the own figure to 40 although the sub-items already account for 15 of it. Adding the
    // two as they stand would count those 15 twice and give 55.
    ZNData::Execute(QStringLiteral("update assistencial_uf set total_evento_ocorrido = 40 where id_item = "
                                   "\"consultasMedicasAmb\""));
    Fechar();
    const CliRun subtrair = Vela({QStringLiteral("recalcular"), QStringLiteral("--subtrair")});
    ASSERT_EQ(subtrair.status, 0) << subtrair.err.toStdString();
    // With --subtrair the own figure becomes 40 - 15 = 25, so the row total stays at the 40 that
    // was imported.
    EXPECT_EQ(Listar(kAmb), (Eventos{40, 25, 15, 40}));
    // The parent sees the corrected 40 as its sub-item figure and still has nothing of its own.
    EXPECT_EQ(Listar(kConsultas), (Eventos{40, 0, 40, 40}));
}

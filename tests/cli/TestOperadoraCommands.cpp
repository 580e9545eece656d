// `vela operadora incluir` and `vela operadora alterar`, run as a user would run them.
#include "common/TestSupport.h"

#include "db/DBConnection.h"
#include "db/ZNData.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace vela;
using test::CliRun;
using test::RunVela;

namespace {

// Each test starts from a fresh data file and drives the program through RunVela, then judges it
// by exit status, output and what the file holds afterwards. The test's own connection and the
// program take turns on that file: Abrir is used only to prepare rows or read them back, and
// Fechar comes before the next run of the program. Everything goes through `path`, so pointing it
// at another file redirects the commands and the test's own queries together.
class OperadoraCommands : public test::DataFileTest {
protected:
    void SetUp() override
    {
        // The connection is closed right after the file is made, so the first command of a test
        // does not meet a file still held by this process.
        path = OpenFreshDataFile();
        Fechar();
    }

    // Static because it acts on the one connection of the process, not on the fixture. Each Abrir
    // in a test needs its Fechar before the program runs again or the file is copied.
    static void Fechar() { TZNDBConnection::GetInstance().GetConnection()->Disconnect(); }

    // The database is set from `path` on every call, not once in SetUp. This is what lets a test
    // move `path` to a copy and query that copy with the same helpers.
    void Abrir()
    {
        TZNConnection *connection = TZNDBConnection::GetInstance().GetConnection();
        connection->Database = path;
        connection->Connect();
    }

    // The file option goes in front, so callers pass only further global options, the command and
    // its own options. `path` is read at the time of the call.
    CliRun Vela(const QStringList &arguments)
    {
        return RunVela(home, QStringList{QStringLiteral("--banco"), path} + arguments);
    }

    // Only the quarter and the contract types vary. The registration number, CNPJ, name and 1000
    // beneficiaries are fixed, so calls with two quarters give two registrations of the same
    // operator. The default 1=SNNN ticks just the first box of contract type 1.
    CliRun Incluir(const QString &trimestre, const QStringList &contratacoes = {QStringLiteral("1=SNNN")})
    {
        QStringList arguments{QStringLiteral("--trimestre"),     trimestre,
                              QStringLiteral("operadora"),       QStringLiteral("incluir"),
                              QStringLiteral("--registro"),      QStringLiteral("999997"),
                              QStringLiteral("--cnpj"),          QStringLiteral("11222333000181"),
                              QStringLiteral("--nome"),          QStringLiteral("OPERADORA DE TESTE"),
                              QStringLiteral("--beneficiarios"), QStringLiteral("1000")};
        // The option is repeated for each entry: {1=SSNN, 2=SNNN} adds four arguments, two option
        // names and two values.
        for (const QString &contratacao : contratacoes)
            arguments << QStringLiteral("--contratacao") << contratacao;
        return Vela(arguments);
    }

    // The quarter marked as the open one by `operadora listar`; empty when none is.
    QString Aberto()
    {
        // The open quarter is asked of the program itself, not read from a table, so the check
        // sees what a user would see.
        const CliRun lista = Vela({QStringLiteral("--json"), QStringLiteral("operadora"), QStringLiteral("listar"),
                                   QStringLiteral("--ultimos"), QStringLiteral("todos")});
        // A failed listing is recorded without leaving the function, since a fatal assertion
        // cannot be used in one that returns a value. Output that is not JSON then gives an empty
        // array, and the result is an empty string.
        EXPECT_EQ(lista.status, 0) << lista.err.toStdString();
        for (const QJsonValue &row :
             QJsonDocument::fromJson(lista.out.toUtf8())[QStringLiteral("registros")].toArray()) {
            // The first row flagged as current decides. Its quarter comes back as six digits,
            // 201404, while the option is typed as 2014/04, so callers compare with the form
            // without the slash.
            if (row[QStringLiteral("atual")].toBool())
                return row[QStringLiteral("trimestre")].toString();
        }
        return {};
    }

    // Set by SetUp to the fresh file. AlterarChangesOnlyWhatItNames moves it to a copy for each
    // case and puts it back at the end.
    QString path;
};

// The steps depend on each other. 2014/04 is registered while nothing is selected, 2014/03 while
// 2014/04 is open, and 2014/02 after the options have been cleared; the open quarter is asked for
// after each.
TEST_F(OperadoraCommands, IncluirSelectsTheFirstRegistrationAndTellsHowToSelectTheOthers)
{
    // The starting point must be no open quarter, otherwise the later check could not credit the
    // selection to the first registration.
    EXPECT_EQ(Aberto(), QString());
    const CliRun primeiro = Incluir(QStringLiteral("2014/04"));
    ASSERT_EQ(primeiro.status, 0) << primeiro.err.toStdString();
    // The number typed as 999997 is shown with its last digit set apart, 99999-7, and the quarter
    // keeps its slash.
    EXPECT_TRUE(primeiro.out.contains(QStringLiteral("Selecionado: 99999-7 2014/04 OPERADORA DE TESTE")))
        << primeiro.out.toStdString();
    EXPECT_EQ(Aberto(), QStringLiteral("201404"));

    const CliRun segundo = Incluir(QStringLiteral("2014/03"));
    ASSERT_EQ(segundo.status, 0) << segundo.err.toStdString();
    // The text is used twice: it must appear in the output, and further down it is split at the
    // spaces, loses its first word `vela` and is run as arguments. That also shows that the number
    // is accepted with its hyphen.
    const QString comando = QStringLiteral("vela operadora selecionar 99999-7 2014/03");
    EXPECT_TRUE(segundo.out.contains(QStringLiteral("não foram selecionados")) && segundo.out.contains(comando))
        << segundo.out.toStdString();
    // The search is case-sensitive and includes the colon, so the sentence about registrations
    // that were not selected does not match it.
    EXPECT_FALSE(segundo.out.contains(QStringLiteral("Selecionado:")));
    EXPECT_EQ(Aberto(), QStringLiteral("201404"));

    // The command the output names does select it.
    const CliRun selecionar = Vela(comando.split(QLatin1Char(' ')).mid(1));
    EXPECT_EQ(selecionar.status, 0) << selecionar.err.toStdString();
    EXPECT_EQ(Aberto(), QStringLiteral("201403"));

    // Quiet: selected all the same, nothing printed.
    Abrir();
    // With no row in opcao no quarter is open, so the next registration is again one that gets
    // selected, although two quarters are already stored in operadora.
    ZNData::Execute(QStringLiteral("delete from opcao"));
    Fechar();
    // Written out because Incluir has no place for a further global option. It also gives no
    // --contratacao at all, and the registration is still expected to succeed.
    const CliRun quieto = Vela(
        {QStringLiteral("--silencioso"), QStringLiteral("--trimestre"), QStringLiteral("2014/02"),
         QStringLiteral("operadora"), QStringLiteral("incluir"), QStringLiteral("--registro"), QStringLiteral("999997"),
         QStringLiteral("--cnpj"), QStringLiteral("11222333000181"), QStringLiteral("--nome"),
         QStringLiteral("OPERADORA DE TESTE"), QStringLiteral("--beneficiarios"), QStringLiteral("1000")});
    EXPECT_EQ(quieto.status, 0) << quieto.err.toStdString();
    EXPECT_EQ(quieto.out, QString());
    // The quiet run says nothing about the selection, so a separate listing has to show that it
    // happened.
    EXPECT_EQ(Aberto(), QStringLiteral("201402"));
}

// Both hospital boxes of one contract type cannot be stored together: the registration is
// refused, not stored with one of them left out.
TEST_F(OperadoraCommands, IncluirRefusesBothHospitalBoxesAndStoresNothing)
{
    // Each letter stands for a box, S for ticked. 1=SNSN has only one of the two hospital boxes,
    // the third, and is acceptable; 2=SSSS has both the second and the third. Pairing a good
    // contract type with a bad one shows that the good one is not stored on its own.
    const CliRun recusado = Incluir(QStringLiteral("2014/04"), {QStringLiteral("1=SNSN"), QStringLiteral("2=SSSS")});
    EXPECT_EQ(recusado.status, 1) << recusado.out.toStdString();
    // The message must quote the option as typed, so that with several --contratacao the user can
    // tell which one is at fault.
    EXPECT_TRUE(recusado.err.contains(QStringLiteral("Hospitalar x Hospitalar Obstetrícia (--contratacao 2=SSSS)")))
        << recusado.err.toStdString();
    EXPECT_FALSE(recusado.out.contains(QStringLiteral("incluídos"))) << recusado.out.toStdString();
    Abrir();
    // Counted in the table itself, because a status of 1 and a proper message would not reveal a
    // row left behind.
    EXPECT_EQ(ZNData::Scalar(QStringLiteral("select count(*) from operadora")).toInt(), 0);
    Fechar();
}

// Unticking a contract type with movement removes it and rebuilds the totals with the
// automatic variant, which keeps rows carrying only beneficiaries when the option keeps them,
// as every recalculation does.
TEST_F(OperadoraCommands, AlterarRebuildsTheTotalsWithTheAutomaticVariant)
{
    // The boxes ticked here have to cover the rows inserted below: contract type 1 with
    // segmentation 2, and contract type 2 with segmentation 1.
    ASSERT_EQ(Incluir(QStringLiteral("2014/04"), {QStringLiteral("1=SSNN"), QStringLiteral("2=SNNN")}).status, 0);
    Abrir();
    // The statement updates row 1 if it is there, leaving its other columns alone, and inserts it
    // if not. Text values in these statements are written in double quotes.
    ZNData::Execute(QStringLiteral("update or insert into opcao (opcaoid, gerarexpostos) values (1, \"S\") matching "
                                   "(opcaoid)"));
    // Writes one movement row straight into the table, with the state, both quarters and a zero
    // expense fixed. The row is selected from tb_item to pick up the item's id_sequencia, so an
    // item name not found there inserts nothing and raises no error. :pitem occurs twice in the
    // text and is bound once.
    const auto inserir = [](int tipo, int segmentacao, const QString &item, int eventos, int beneficiarios) {
        ZNData::Execute(QStringLiteral("insert into assistencial_uf (id_operadora, id_trimestre, id_tipo_contratacao, "
                                       "id_segmentacao, id_trimestre_ocorrencia, id_uf, id_item, id_sequencia, "
                                       "total_evento_ocorrido, total_beneficiario_fora_perio, total_despesa_liquida) "
                                       "select \"999997\", \"201404\", :ptipo, :pseg, \"201401\", \"NC\", :pitem, "
                                       "id_sequencia, :pev, :pbenef, 0 from tb_item where id_item = :pitem"),
                        {{QStringLiteral("ptipo"), tipo},
                         {QStringLiteral("pseg"), segmentacao},
                         {QStringLiteral("pitem"), item},
                         {QStringLiteral("pev"), eventos},
                         {QStringLiteral("pbenef"), beneficiarios}});
    };
    // No events and 40 beneficiaries: this is the row that survives the rebuild only because
    // gerarexpostos was set to S above. The next one has events as well, and the third belongs to
    // the contract type about to be removed.
    inserir(1, 2, QStringLiteral("hospitalar"), 0, 40);
    inserir(1, 2, QStringLiteral("domiciliar"), 2, 40);
    inserir(2, 1, QStringLiteral("angiologia"), 5, 0);
    Fechar();

    // No registration number or quarter is given, so the command works on the open one, which
    // Incluir selected. 2=NNNN clears all four boxes and with them the whole contract type.
    const QStringList alterar{QStringLiteral("operadora"), QStringLiteral("alterar"), QStringLiteral("--contratacao"),
                              QStringLiteral("2=NNNN")};
    const CliRun pergunta = Vela(alterar);
    EXPECT_EQ(pergunta.status, 1) << pergunta.err.toStdString();
    // The refusal must name the option that answers the question. The second run repeats the same
    // arguments and adds only that option.
    EXPECT_TRUE(pergunta.err.contains(QStringLiteral("--confirmar")));

    const CliRun alterado = Vela(alterar + QStringList{QStringLiteral("--confirmar")});
    ASSERT_EQ(alterado.status, 0) << alterado.err.toStdString();
    Abrir();
    // The condition is appended to the query as it stands, so it must be complete SQL with its
    // values quoted.
    const auto linhas = [](const QString &condicao) {
        return ZNData::Scalar(QStringLiteral("select count(*) from assistencial_uf where ") + condicao).toInt();
    };
    EXPECT_EQ(linhas(QStringLiteral("id_tipo_contratacao = 2")), 0);
    // Exactly one row: 0 would mean that the rebuild dropped the row with only beneficiaries, 2
    // that it stored it twice.
    EXPECT_EQ(linhas(QStringLiteral("id_item = \"hospitalar\"")), 1);
    EXPECT_EQ(linhas(QStringLiteral("id_item = \"domiciliar\"")), 1);
    Fechar();
}

// A change names what it changes: every option left out keeps the stored value, and movement
// goes only when a contract type, a segmentation or the kind of reporting really changes, after
// the question. Each case runs on a copy of one per-UF quarter with movement in five boxes.
TEST_F(OperadoraCommands, AlterarChangesOnlyWhatItNames)
{
    const CliRun incluido = Vela({QStringLiteral("--trimestre"),     QStringLiteral("2014/04"),
                                  QStringLiteral("operadora"),       QStringLiteral("incluir"),
                                  QStringLiteral("--registro"),      QStringLiteral("999997"),
                                  QStringLiteral("--cnpj"),          QStringLiteral("11222333000181"),
                                  QStringLiteral("--nome"),          QStringLiteral("OPERADORA DE TESTE"),
                                  QStringLiteral("--beneficiarios"), QStringLiteral("250000"),
                                  QStringLiteral("--apontamento"),   QStringLiteral("Por UF"),
                                  QStringLiteral("--contratacao"),   QStringLiteral("1=SNSN"),
                                  QStringLiteral("--contratacao"),   QStringLiteral("2=SNSN"),
                                  QStringLiteral("--contratacao"),   QStringLiteral("3=SNNN")});
    // Five boxes are now ticked: 1 and 3 of contract types 1 and 2, and box 1 of contract type 3.
    // The import below has a line for each of them, and the cases untick some.
    ASSERT_EQ(incluido.status, 0) << incluido.err.toStdString();
    const QString movimento = home.Path(QStringLiteral("movimento.txt"));
    {
        // The block ends the life of the file object, which flushes and closes the file before the
        // program imports it.
        QFile file(movimento);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        for (const char *uf : {"SP", "RJ"}) {
            // Five lines for each of two states make ten. %1 takes the state, so the fourth
            // becomes 2;3;hospitalar;SP;201404;3;60; which is contract type 2, segmentation 3.
            for (const char *linha :
                 {"1;1;angiologia;%1;201404;5;;", "1;3;hospitalar;%1;201404;2;40;", "2;1;angiologia;%1;201404;7;;",
                  "2;3;hospitalar;%1;201404;3;60;", "3;1;angiologia;%1;201404;9;;"})
                file.write(QString::fromLatin1(linha).arg(QString::fromLatin1(uf)).toUtf8() + "\n");
        }
    }
    const CliRun importado = Vela({QStringLiteral("importar"), movimento});
    ASSERT_EQ(importado.status, 0) << importado.err.toStdString();

    // The registration as stored, and the movement rows of each contract type and segmentation.
    const auto registro = [] {
        // These names go into the query and are also the keys used in `alterados`, so both must be
        // spelled alike, including COLETIVO_EMPRESARIAL_SEGMENTACA without a final O. A column not
        // listed here is not compared.
        const QStringList columns = {QStringLiteral("NOME"),
                                     QStringLiteral("CNPJ"),
                                     QStringLiteral("TIPO_PLANO"),
                                     QStringLiteral("QUANTIDADE_BENEFICIARIOS"),
                                     QStringLiteral("NAO_COMERCIALIZA_PLANO"),
                                     QStringLiteral("INDIVIDUAL_FAMILIAR"),
                                     QStringLiteral("COLETIVO_EMPRESARIAL"),
                                     QStringLiteral("COLETIVO_POR_ADESAO"),
                                     QStringLiteral("TIPO_APONTAMENTO"),
                                     QStringLiteral("INDIVIDUAL_FAMILIAR_SEGMENTACAO"),
                                     QStringLiteral("COLETIVO_EMPRESARIAL_SEGMENTACA"),
                                     QStringLiteral("COLETIVO_POR_ADESAO_SEGMENTACAO")};
        // There is no condition because the file holds a single registration. A second row would
        // lengthen the list and fail the comparison.
        auto query = ZNData::CreateQuery(QStringLiteral("select ") + columns.join(QStringLiteral(", ")) +
                                             QStringLiteral(" from operadora"),
                                         nullptr, true);
        QStringList values;
        while (query->Next()) {
            // Each value carries its column name, as in NOME=OPERADORA DE TESTE, so that an
            // expected change can be placed by column and a failure can be read. Trimming removes
            // the blanks that pad fixed-width columns.
            for (qsizetype i = 0; i < columns.size(); ++i)
                values << columns[i] + QLatin1Char('=') + query->Value(static_cast<int>(i)).toString().trimmed();
        }
        return values;
    };
    const auto linhas = [] {
        // Keyed by contract type and segmentation. A box without rows is absent, not present with
        // 0, which is why an expected removal erases the key.
        std::map<std::pair<int, int>, int> counts;
        auto query = ZNData::CreateQuery(QStringLiteral("select id_tipo_contratacao, id_segmentacao, count(*) from "
                                                        "assistencial_uf group by 1, 2"),
                                         nullptr, true);
        while (query->Next())
            counts[{query->Value(0).toInt(), query->Value(1).toInt()}] = query->Value(2).toInt();
        return counts;
    };
    // The loop reassigns `path`, so the source of the copies has to be remembered here.
    const QString original = path;
    Abrir();
    // The state every case is measured against, read once before any change. The connection is
    // closed again before the file is copied.
    const QStringList registroAntes = registro();
    const auto linhasAntes = linhas();
    Fechar();
    // Makes sure the import filled all five boxes; without movement in a box, a case that expects
    // it to be kept or removed would prove nothing.
    ASSERT_EQ(linhasAntes.size(), 5u);

    // A case states only differences from the starting state. Whatever it does not list must be
    // unchanged, so a refused case with both lists empty also checks that nothing was stored.
    struct Caso {
        const char *nome;
        QStringList opcoes;
        int status;
        // Also holds the text of a refusal that --confirmar does not get past, as in the last two
        // cases. When it is empty, the error output must not mention --confirmar.
        QString pergunta;                            // part of the question asked; empty: none
        std::map<QString, QString> alterados;        // column -> new value
        std::vector<std::pair<int, int>> removidos;  // contract type, segmentation
    };
    const QString confirmar = QStringLiteral("--confirmar");
    // Stored 2=SNSN changed to SNNN loses its third letter, so the rows of {2, 3} go; 3=SNNN
    // changed to NNNN loses its only box, so {3, 1} goes and the contract type's own column
    // becomes 0. The question about the kind of reporting is tried with 2000 beneficiaries,
    // because with 250000 the change is refused outright, as the last case expects.
    const Caso casos[] = {
        {"beneficiaries alone",
         {QStringLiteral("--beneficiarios"), QStringLiteral("2000"), confirmar},
         0,
         {},
         {{QStringLiteral("QUANTIDADE_BENEFICIARIOS"), QStringLiteral("2000")}},
         {}},
        {"beneficiaries alone, no question",
         {QStringLiteral("--beneficiarios"), QStringLiteral("2000")},
         0,
         {},
         {{QStringLiteral("QUANTIDADE_BENEFICIARIOS"), QStringLiteral("2000")}},
         {}},
        {"name alone",
         {QStringLiteral("--nome"), QStringLiteral("OUTRA OPERADORA LTDA"), confirmar},
         0,
         {},
         {{QStringLiteral("NOME"), QStringLiteral("OUTRA OPERADORA LTDA")}},
         {}},
        {"one contract type as stored", {QStringLiteral("--contratacao"), QStringLiteral("2=SNSN")}, 0, {}, {}, {}},
        {"one segmentation unticked, asked",
         {QStringLiteral("--contratacao"), QStringLiteral("2=SNNN")},
         1,
         QStringLiteral("Desmarcou segmentação Coletivo Empresarial -> Hospitalar com Obstetrícia."),
         {},
         {}},
        {"one segmentation unticked, confirmed",
         {QStringLiteral("--contratacao"), QStringLiteral("2=SNNN"), confirmar},
         0,
         {},
         {{QStringLiteral("COLETIVO_EMPRESARIAL_SEGMENTACA"), QStringLiteral("SNNN")}},
         {{2, 3}}},
        {"one contract type unticked, confirmed",
         {QStringLiteral("--contratacao"), QStringLiteral("3=NNNN"), confirmar},
         0,
         {},
         {{QStringLiteral("COLETIVO_POR_ADESAO"), QStringLiteral("0")},
          {QStringLiteral("COLETIVO_POR_ADESAO_SEGMENTACAO"), QStringLiteral("NNNN")}},
         {{3, 1}}},
        {"kind of reporting named, asked",
         {QStringLiteral("--beneficiarios"), QStringLiteral("2000"), QStringLiteral("--apontamento"),
          QStringLiteral("Agregada-nacional")},
         1,
         QStringLiteral("Você alterou o tipo de Apontamento."),
         {},
         {}},
        {"both hospital boxes of one contract type",
         {QStringLiteral("--contratacao"), QStringLiteral("2=SSSN"), confirmar},
         1,
         QStringLiteral("Hospitalar x Hospitalar Obstetrícia (--contratacao 2=SSSN)"),
         {},
         {}},
        {"too many beneficiaries for the stored kind",
         {QStringLiteral("--beneficiarios"), QStringLiteral("250000"), QStringLiteral("--apontamento"),
          QStringLiteral("Agregada-nacional"), confirmar},
         1,
         QStringLiteral("deve ser obrigatoriamente Por UF"),
         {},
         {}},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // The case name becomes the file name, "name alone" giving name_alone.sipd, so it may
        // contain only characters that a file name allows.
        path = home.Path(QString::fromLatin1(caso.nome).replace(QLatin1Char(' '), QLatin1Char('_')) +
                         QStringLiteral(".sipd"));
        // QFile::copy does not overwrite, so a file of that name has to go first. Usually there is
        // none, and the result is ignored.
        QFile::remove(path);
        ASSERT_TRUE(QFile::copy(original, path));
        const CliRun run = Vela(QStringList{QStringLiteral("operadora"), QStringLiteral("alterar")} + caso.opcoes);
        EXPECT_EQ(run.status, caso.status) << run.out.toStdString() << run.err.toStdString();
        if (caso.pergunta.isEmpty())
            EXPECT_FALSE(run.err.contains(QStringLiteral("--confirmar"))) << run.err.toStdString();
        else
            EXPECT_TRUE(run.err.contains(caso.pergunta)) << run.err.toStdString();
        QStringList esperado = registroAntes;
        // The column is the part before the first equals sign: QUANTIDADE_BENEFICIARIOS=250000
        // turns into QUANTIDADE_BENEFICIARIOS=2000 when the case lists it, and other entries stay
        // as read.
        for (QString &value : esperado) {
            const QString column = value.section(QLatin1Char('='), 0, 0);
            if (const auto found = caso.alterados.find(column); found != caso.alterados.end())
                value = column + QLatin1Char('=') + found->second;
        }
        auto linhasEsperadas = linhasAntes;
        for (const auto &removido : caso.removidos)
            linhasEsperadas.erase(removido);
        // Turns the counts into text such as "1/1: 4 1/3: 4 " so that a failure shows which box
        // differs. The map is ordered by key, so equal counts give equal text.
        const auto texto = [](const std::map<std::pair<int, int>, int> &counts) {
            QString text;
            for (const auto &[box, count] : counts)
                text += QStringLiteral("%1/%2: %3 ").arg(box.first).arg(box.second).arg(count);
            return text.toStdString();
        };
        // Opened only after the run, and on the copy, since `path` already points there.
        Abrir();
        EXPECT_EQ(registro().join(QStringLiteral("; ")).toStdString(),
                  esperado.join(QStringLiteral("; ")).toStdString());
        EXPECT_EQ(texto(linhas()), texto(linhasEsperadas));
        Fechar();
    }
    // Leaves the fixture on the file SetUp made, not on the last copy.
    path = original;
}

}  // namespace

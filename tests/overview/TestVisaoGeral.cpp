// The overview's figures, the change marker against the last validation run, the comparison
// with the previous quarter and the next step.
#include "OverviewFixture.h"

#include "db/ZNData.h"
#include "entry/LancamentoEdit.h"
#include "framework/Errors.h"
#include "import/ExcluiMovimento.h"
#include "overview/VisaoGeral.h"
#include "totals/RecalculaTotais.h"

#include <functional>

using namespace vela;
using test::OverviewTest;

namespace {

// Checks the quarter summary that VisaoGeral::Calcular builds from the database: totals,
// validation state, comparison with the quarter before, history, last generated file and next
// step. The tests on the fixture change the data through its helpers, the entry classes or plain
// SQL and then call Calcular again, because the summary is a value that later changes do not
// reach. The two tests without the fixture hand their figures straight to Variacao, TextoVariacao
// and ProximoPasso. The lookup helpers throw when a group or item is absent, so a gap in the
// summary fails the test with the letter it looked for.
const TGrupoVisaoGeral &Grupo(const TVisaoGeral &visao, const char *letra)
{
    for (const TGrupoVisaoGeral &grupo : visao.grupos)
        if (grupo.letra == QLatin1String(letra))
            return grupo;
    throw std::runtime_error(std::string("grupo ausente: ") + letra);
}

// Contract type and segmentation must both match before the items are searched, since a letter
// alone does not say which frame is meant. The reference points into visao, so the caller keeps
// that object alive while using it.
const TItemVisaoGeral &Item(const TVisaoGeral &visao, int tipo, int segmentacao, const char *letra)
{
    for (const TQuadroVisaoGeral &quadro : visao.quadros)
        if (quadro.tipoContratacao == tipo && quadro.segmentacao == segmentacao)
            for (const TItemVisaoGeral &item : quadro.itens)
                if (item.grupo == QLatin1String(letra))
                    return item;
    throw std::runtime_error(std::string("item ausente: ") + letra);
}

}  // namespace

TEST_F(OverviewTest, FiguresOfTheRegistrationAndItsTopItems)
{
    const TVisaoGeral visao = VisaoGeral::Calcular(Registro());
    EXPECT_EQ(visao.nome, QStringLiteral("OPERADORA DE TESTE"));
    EXPECT_EQ(visao.tipoApontamento, QStringLiteral("Por UF"));
    // Only what the registration reports: Individual/Ambulatorial and Empresarial/Odontológica.
    ASSERT_EQ(visao.quadros.size(), 2u);
    EXPECT_EQ(visao.quadros[0].tipoContratacao, 1);
    EXPECT_EQ(visao.quadros[0].segmentacao, 1);
    // The rows of the movement table: the entries and the rows their roll-up keeps for the ancestors
    // (A.01 and A for angiologia, A for the consultation; I for the odontological entry).
    EXPECT_EQ(visao.quadros[0].linhas, 4);
    EXPECT_EQ(visao.quadros[1].tipoContratacao, 2);
    EXPECT_EQ(visao.quadros[1].segmentacao, 4);
    EXPECT_EQ(visao.quadros[1].linhas, 2);
    // The summary's count is the sum over its frames: 4 + 2.
    EXPECT_EQ(visao.linhas, 6);
    QStringList letras;
    for (const TItemVisaoGeral &item : visao.quadros[0].itens)
        letras << item.grupo;
    // List equality covers order as well as content, so this also fixes the order of the top
    // items.
    EXPECT_EQ(letras, (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D"),
                                   QStringLiteral("H")}));

    // The consultation and angiologia roll up into A; the odontological entry into I.
    const TItemVisaoGeral &a = Item(visao, 1, 1, "A");
    EXPECT_EQ(a.eventos, 15);
    // Amounts are whole cents: 100000 is 1.000,00.
    EXPECT_EQ(a.despesa, 100000);
    EXPECT_EQ(Item(visao, 2, 4, "I").despesa, 12345);
    EXPECT_EQ(Grupo(visao, "A").eventos, 15);
    EXPECT_EQ(Grupo(visao, "I").eventos, 8);
    EXPECT_EQ(Grupo(visao, "I").despesa, 12345);
    EXPECT_EQ(visao.grupos.size(), 9u);

    // Both quarters held, oldest first, with their net expense.
    ASSERT_EQ(visao.historico.size(), 2u);
    EXPECT_EQ(visao.historico[0].trimestre, QStringLiteral("201403"));
    EXPECT_EQ(visao.historico[0].despesa, 50000);
    // The open quarter's point adds up both frames, 112345 cents in all.
    EXPECT_EQ(visao.historico[1].despesa, 100000 + 12345);
}

TEST_F(OverviewTest, UnknownRegistrationIsRefused)
{
    // The key names a quarter that has no registration here. Calcular must answer with an
    // exception, not with an empty summary that a page could show as real.
    EXPECT_THROW(VisaoGeral::Calcular(Registro(QStringLiteral("201401"))), vela::Error);
}

// Each change of the movement makes the last validation stale; a validation run makes it
// current again; a refused change and a change of another quarter leave it as it was.
TEST_F(OverviewTest, MarkerFollowsEveryChangeOfMovementAndTheValidation)
{
    const TChaveRegistro chave = Registro();
    // A movement that was never validated has a text of its own, different from the one for a
    // validation gone stale.
    EXPECT_EQ(VisaoGeral::Calcular(chave).TextoValidacao(), QStringLiteral("O movimento ainda não foi validado."));

    // alterar makes one change after a fresh validation; invalida tells whether that change has to
    // make the validation stale.
    struct Case {
        const char *nome;
        std::function<void()> alterar;
        bool invalida;
    };
    // The cases share one database and run in this order. The last one deletes the whole movement,
    // so a new case that needs entries belongs before it.
    const Case cases[] = {
        {"gravar", [] { Lancar(QStringLiteral("201404"), 1, 1, QStringLiteral("angiologia"), 6); }, true},
        {"excluir",
         [&] {
             TLancamentoEdit edit(chave, 1, 1, QStringLiteral("angiologia"));
             // A fatal assertion inside a lambda leaves only the lambda. The loop then goes on to
             // the marker check, which still compares against invalida.
             ASSERT_FALSE(edit.Excluir(edit.Linha(QStringLiteral("201404"), QStringLiteral("SP"))).has_value());
         },
         true},
        {"recalcular", [&] { ASSERT_TRUE(TRecalculaTotais(chave).Recalcular()); }, true},
        {"outro trimestre", [] { Lancar(QStringLiteral("201403"), 1, 1, QStringLiteral("angiologia"), 2); }, false},
        {"gravação recusada",
         [&] {
             TLancamentoEdit edit(chave, 1, 1, QStringLiteral("angiologia"));
             TLancamentoLinha linha;
             linha.ocorrencia = QStringLiteral("201501");  // after the quarter of recognition
             linha.uf = QStringLiteral("SP");
             linha.eventos = 1;
             // Gravar returns the refusal when there is one, so a value is the wanted outcome
             // here, the reverse of the deletion case above.
             ASSERT_TRUE(edit.Gravar(std::nullopt, linha).has_value());
         },
         false},
        {"excluir movimento", [&] { TExcluiMovimento::Excluir(chave.operadora, chave.trimestre); }, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.nome);
        // Each round validates anew. Without this the stale marker left by one case would let the
        // next one pass even if its change had no effect on the marker.
        const int erros = Validar(chave);
        TVisaoGeral visao = VisaoGeral::Calcular(chave);
        ASSERT_TRUE(visao.situacao.ValidacaoVigente());
        EXPECT_EQ(visao.situacao.erros, erros);
        EXPECT_TRUE(visao.TextoValidacao().startsWith(QStringLiteral("Validado em ")))
            << visao.TextoValidacao().toStdString();
        // The exact step depends on whether the run found errors, so the test only rules out a
        // second validation.
        EXPECT_NE(visao.proximoPasso, TProximoPasso::Validar);

        c.alterar();
        visao = VisaoGeral::Calcular(chave);
        EXPECT_EQ(!visao.situacao.ValidacaoVigente(), c.invalida);
        if (c.invalida) {
            EXPECT_EQ(visao.TextoValidacao(), QStringLiteral("não validado desde a última alteração"));
            // With no rows left the step is to import, even though the marker is stale, so the
            // step is checked only while there is movement.
            if (visao.linhas > 0) {
                EXPECT_EQ(visao.proximoPasso, TProximoPasso::Validar);
            }
        }
    }
    // After the deletion nothing is left to validate: the movement comes first.
    EXPECT_EQ(VisaoGeral::Calcular(chave).proximoPasso, TProximoPasso::Importar);
}

TEST_F(OverviewTest, ComparisonWithThePreviousQuarter)
{
    TVisaoGeral visao = VisaoGeral::Calcular(Registro());
    EXPECT_EQ(visao.trimestreAnterior, QStringLiteral("201403"));
    EXPECT_EQ(visao.limiteVariacao, 50);
    const TGrupoVisaoGeral &a = Grupo(visao, "A");
    // The variations are optional and are dereferenced below, so the test must stop here if either
    // is missing.
    ASSERT_TRUE(a.variacaoEventos && a.variacaoDespesa);
    EXPECT_EQ(a.variacaoEventos->anterior, 4);
    // From 4 to 15 events: (15 - 4) / 4 = 2.75, that is 275 %.
    EXPECT_DOUBLE_EQ(*a.variacaoEventos->percentual, 275.0);
    EXPECT_EQ(a.variacaoDespesa->anterior, 50000);
    // From 50000 to 100000 cents the expense doubles, a growth of 100 %.
    EXPECT_DOUBLE_EQ(*a.variacaoDespesa->percentual, 100.0);
    EXPECT_TRUE(a.Destacado());
    // I had nothing before: a figure out of nothing is marked, without a percentage.
    const TGrupoVisaoGeral &i = Grupo(visao, "I");
    // The variation itself exists; only its percentage is empty, because there is no amount before
    // to divide by.
    EXPECT_FALSE(i.variacaoDespesa->percentual.has_value());
    EXPECT_TRUE(i.Destacado());
    // Nothing in either quarter: no change.
    EXPECT_FALSE(Grupo(visao, "B").Destacado());
    // Zero against zero gives a percentage of 0.0 and not an empty one, which keeps an unchanged
    // group apart from a new one.
    EXPECT_DOUBLE_EQ(*Grupo(visao, "B").variacaoEventos->percentual, 0.0);

    // The threshold comes from the options: at 300 % only the groups out of nothing stay marked.
    ZNData::Execute(QStringLiteral("update opcao set limite_variacao_resumo = 300"));
    // The assignment replaces the groups that a and i refer to, so neither reference may be used
    // from here on and the groups are looked up again.
    visao = VisaoGeral::Calcular(Registro());
    EXPECT_EQ(visao.limiteVariacao, 300);
    EXPECT_FALSE(Grupo(visao, "A").Destacado());
    EXPECT_TRUE(Grupo(visao, "I").Destacado());
}

TEST_F(OverviewTest, WithoutThePreviousQuarterThereIsNoComparison)
{
    // 2014/03 goes; 2014/01 is held but is not the previous quarter of 2014/04.
    ZNData::Execute(QStringLiteral("delete from operadora where id_trimestre = \"201403\""));
    Registrar(QStringLiteral("201401"));
    const TVisaoGeral visao = VisaoGeral::Calcular(Registro());
    EXPECT_TRUE(visao.trimestreAnterior.isEmpty());
    for (const TGrupoVisaoGeral &grupo : visao.grupos) {
        EXPECT_FALSE(grupo.variacaoEventos.has_value()) << grupo.letra.toStdString();
        EXPECT_FALSE(grupo.Destacado());
    }
    // History goes by the quarters held, comparison by the calendar. So 2014/01 is the first point
    // here although it was not accepted as the previous quarter.
    ASSERT_EQ(visao.historico.size(), 2u);
    EXPECT_EQ(visao.historico[0].trimestre, QStringLiteral("201401"));
    // A registered quarter without movement still gets its point, with an expense of zero.
    EXPECT_EQ(visao.historico[0].despesa, 0);
}

TEST_F(OverviewTest, HistoryHoldsTheLastEightQuartersUpToTheOpenOne)
{
    // With the fixture's 2014/03 and 2014/04 these make ten quarters held. Leaving out the later
    // 2015/01 and the oldest, 2012/04, gives the eight expected.
    for (const char *trimestre : {"201204", "201301", "201302", "201303", "201304", "201401", "201402", "201501"})
        Registrar(QString::fromLatin1(trimestre));
    const TVisaoGeral visao = VisaoGeral::Calcular(Registro());
    QStringList trimestres;
    for (const TPontoHistorico &ponto : visao.historico)
        trimestres << ponto.trimestre;
    // 2012/04 is the ninth quarter back and 2015/01 comes after the open one.
    EXPECT_EQ(trimestres.join(QLatin1Char(' ')),
              QStringLiteral("201301 201302 201303 201304 201401 201402 201403 201404"));
}

TEST_F(OverviewTest, LastGeneratedFileWithItsHash)
{
    EXPECT_FALSE(VisaoGeral::Calcular(Registro()).ultimoArquivo.has_value());
    // Inserts the row directly, without generating XML, so that number, date, time and content can
    // be chosen for each call.
    const auto envio = [](int sequencial, const char *data, const char *hora, const QByteArray &conteudo) {
        ZNData::Execute(QStringLiteral("insert into envio (id_operadora, id_trimestre, sequencial, data, hora, "
                                       "nome_arquivo, conteudo_xml) values (:pop, :ptri, :pseq, :pdata, :phora, "
                                       ":pnome, :pconteudo)"),
                        {{QStringLiteral("pop"), test::kOperadoraResumo},
                         {QStringLiteral("ptri"), QStringLiteral("201404")},
                         {QStringLiteral("pseq"), sequencial},
                         {QStringLiteral("pdata"), QDate::fromString(QString::fromLatin1(data), Qt::ISODate)},
                         {QStringLiteral("phora"), QString::fromLatin1(hora)},
                         {QStringLiteral("pnome"), QStringLiteral("/tmp/sip_%1.xsip").arg(sequencial)},
                         {QStringLiteral("pconteudo"), conteudo}});
    };
    // The filler puts the hash behind 4000 bytes, so reading only the start of the content would
    // not find it.
    const QByteArray corpo(4000, 'x');
    envio(1, "2026-12-01", "101010",
          corpo + "<epilogo><hash>0123456789abcdef0123456789abcdef</hash></epilogo>"
                  "</mensagemSIP>\n");
    envio(2, "2026-12-02", "080000",
          corpo + "<epilogo><hash>fedcba9876543210fedcba9876543210</hash></epilogo>"
                  "</mensagemSIP>");
    // The mark of the automatic recalculation is not a file.
    envio(99999, "2026-12-03", "000000", QByteArray());
    const TVisaoGeral visao = VisaoGeral::Calcular(Registro());
    ASSERT_TRUE(visao.ultimoArquivo.has_value());
    // The mark has both the highest number and the latest date, so picking simply the greatest row
    // would return 99999 instead of 2.
    EXPECT_EQ(visao.ultimoArquivo->sequencial, 2);
    // The separate date and the hour text 080000 are joined into one moment, 08:00:00.
    EXPECT_EQ(visao.ultimoArquivo->geradoEm, QDateTime(QDate(2026, 12, 2), QTime(8, 0)));
    EXPECT_EQ(visao.ultimoArquivo->nomeArquivo, QStringLiteral("/tmp/sip_2.xsip"));
    EXPECT_EQ(visao.ultimoArquivo->hash, QStringLiteral("fedcba9876543210fedcba9876543210"));
}

TEST(VisaoGeralVariacao, AgainstTheThreshold)
{
    // percentual without a value means that no percentage can be formed, which is not the same as
    // 0.0.
    struct Case {
        qint64 anterior;
        qint64 atual;
        int limite;
        std::optional<double> percentual;
        bool destacada;
    };
    // The threshold is strict and ignores the sign: with a limit of 50, changes of 50 and -50 are
    // not marked while 51 and -51 are. From -200 to -100 the magnitude falls from 200 to 100,
    // hence -50.0.
    const Case cases[] = {
        {100, 150, 50, 50.0, false},                                  // exactly at the threshold
        {100, 151, 50, 51.0, true},      {100, 49, 50, -51.0, true},  // a fall counts too
        {100, 50, 50, -50.0, false},     {0, 0, 50, 0.0, false},     {0, 7, 50, std::nullopt, true},  // out of nothing
        {-200, -100, 50, -50.0, false},  // negative amounts compare by magnitude
        {300, 1200, 1000, 300.0, false},
    };
    for (const Case &c : cases) {
        const TVariacao v = VisaoGeral::Variacao(c.anterior, c.atual, c.limite);
        EXPECT_EQ(v.anterior, c.anterior);
        EXPECT_EQ(v.percentual.has_value(), c.percentual.has_value()) << c.anterior << " -> " << c.atual;
        // Reading an empty optional is undefined, so values are compared only when both exist; a
        // mismatch in presence was already reported above.
        if (v.percentual && c.percentual) {
            EXPECT_DOUBLE_EQ(*v.percentual, *c.percentual) << c.anterior << " -> " << c.atual;
        }
        EXPECT_EQ(v.destacada, c.destacada) << c.anterior << " -> " << c.atual;
    }
    // 125 more on 200 is 62.5 %, written with its sign, a decimal comma and one decimal.
    EXPECT_EQ(VisaoGeral::TextoVariacao(VisaoGeral::Variacao(200, 325, 50)), QStringLiteral("+62,5 %"));
    EXPECT_EQ(VisaoGeral::TextoVariacao(VisaoGeral::Variacao(200, 100, 50)), QStringLiteral("-50,0 %"));
    EXPECT_EQ(VisaoGeral::TextoVariacao(VisaoGeral::Variacao(0, 1, 50)), QStringLiteral("novo"));
}

TEST(VisaoGeralPasso, FollowsTheRoadOfTheQuarter)
{
    // The half second matters: a file stamped 09:00:00 is 500 ms earlier than this change by
    // value, yet it must count as written after it. One stamped a minute earlier is old.
    const QDateTime manha(QDate(2026, 12, 10), QTime(9, 0, 0, 500));
    const QDateTime tarde(QDate(2026, 12, 10), QTime(15, 0));
    // Number, name and empty hash are the same for each file, so only the time can decide the
    // step.
    const auto arquivo = [](const QDateTime &quando) { return TArquivoGerado{1, quando, QStringLiteral("a"), {}}; };
    // validadoNa is the change number at the last validation. The loop sets the current number to
    // 3, so 3 is up to date, 2 is stale and no value means never validated.
    struct Case {
        const char *nome;
        qint64 linhas;
        std::optional<qint64> validadoNa;
        int erros;
        std::optional<TArquivoGerado> arquivo;
        QDateTime backup;
        TProximoPasso passo;
        const char *acao;
    };
    // The rows go along the road: movement, validation, errors, file, backup. Each step is reached
    // only when those before it are done, and an empty QDateTime stands for no backup.
    const Case cases[] = {
        {"sem movimento", 0, std::nullopt, 0, std::nullopt, {}, TProximoPasso::Importar, "acImportaDados"},
        {"nunca validado", 5, std::nullopt, 0, std::nullopt, {}, TProximoPasso::Validar, "acValidaMovimento"},
        {"alterado depois", 5, 2, 0, std::nullopt, {}, TProximoPasso::Validar, "acValidaMovimento"},
        {"com erros", 5, 3, 2, std::nullopt, {}, TProximoPasso::Corrigir, "acValidaMovimento"},
        {"sem arquivo", 5, 3, 0, std::nullopt, {}, TProximoPasso::Gerar, "acGeraXML"},
        {"arquivo antigo", 5, 3, 0, arquivo(manha.addSecs(-60)), {}, TProximoPasso::Gerar, "acGeraXML"},
        // A file written in the second of the change, as its time has no fraction.
        {"arquivo no mesmo segundo",
         5,
         3,
         0,
         arquivo(QDateTime(manha.date(), QTime(9, 0))),
         {},
         TProximoPasso::Backup,
         "acBackupFazer"},
        {"backup antigo", 5, 3, 0, arquivo(tarde), manha, TProximoPasso::Backup, "acBackupFazer"},
        {"tudo feito", 5, 3, 0, arquivo(tarde), tarde.addSecs(60), TProximoPasso::Nenhum, ""},
    };
    for (const Case &c : cases) {
        // A new summary for each row keeps values of the row before from leaking into this one.
        TVisaoGeral visao;
        visao.linhas = c.linhas;
        visao.situacao.alteracao = 3;
        visao.situacao.alteradoEm = manha;
        visao.situacao.validadoNaAlteracao = c.validadoNa;
        visao.situacao.erros = c.erros;
        visao.ultimoArquivo = c.arquivo;
        visao.ultimoBackup = c.backup;
        // The step is stored in the summary because the action and the text are asked of the
        // summary itself, without passing a step.
        visao.proximoPasso = VisaoGeral::ProximoPasso(visao);
        EXPECT_EQ(visao.proximoPasso, c.passo) << c.nome;
        EXPECT_EQ(visao.AcaoProximoPasso(), QString::fromLatin1(c.acao)) << c.nome;
        // The text is there even when nothing is left to do, while the action name is then empty.
        EXPECT_FALSE(visao.TextoProximoPasso().isEmpty());
    }
}

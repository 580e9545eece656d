// The engines work on the registration they are given, never on the application variables
// that mirror the open one: with those variables cleared, or naming another registration of
// the data file, an import, both recalculations, the validation, the XML file and the
// reports give exactly what they give with the registration open.
#include "common/SampleReport.h"
#include "common/TotalsFixture.h"

#include "db/Sessao.h"
#include "framework/ZNApplication.h"
#include "import/ImportacaoExecucao.h"
#include "reports/RptTotaisItem.h"
#include "validation/RptValidaDados.h"
#include "submission/GeraXml.h"
#include "submission/GeraXmlDialogo.h"
#include "totals/RecalculaTotais.h"
#include "totals/RecalculoAutomatico.h"
#include "validation/ValidaMovimento.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace vela::test {
namespace {

// Runs the same chain of engines three times, with the session open on the registration, closed,
// and open on another quarter, and compares the outcomes field by field. PrepararArquivo builds
// equal data for each run, and Executar takes the registration's key and collects the results in a
// TResultado. The stages run in a fixed order, since the later ones work on what the import
// stored. An engine that read the session instead of its key would make some field differ from the
// first run.
const QString kNome = QStringLiteral("OPERADORA DE TESTE");
const QString kOutroTrimestre = QStringLiteral("201403");
// Serves as print time of the reports and as clock of the XML file; with the real time, two equal
// runs would give different output.
const QDateTime kMomento(QDate(2014, 7, 10), QTime(9, 30, 0));

QString Var(const char *name) { return TZNApplication::GetInstance().GetVar(QString::fromLatin1(name)).toString(); }

// Everything the engines leave behind for one registration.
struct TResultado {
    std::map<QString, QString> retrato;
    QStringList achados;
    QByteArray xml;
    // Read after a file with sequence number 1 was generated, so 2 is expected.
    int proximoSequencial = 0;
    QStringList relatorioValidacao;
    QStringList relatorioTotais;
    QStringList nomesArquivo;
};

class MotoresPelaChaveTest : public TotalsTest {
protected:
    // A fresh data file with the registration under test and another quarter of the same
    // operator, both offering plans the validation has something to say about.
    void PrepararArquivo(const QString &nome)
    {
        OpenFreshDataFile(nome);
        CriarTrimestre(kOutroTrimestre);
        CriarTrimestre(kTrimestre);
        OferecerIndividualEEmpresarial();
        // Preparation ends with the tested registration open in every run; a case changes the
        // session only afterwards, so the stored data does not depend on it.
        TSessao::Instance().Abrir({kOperadora, kTrimestre});
    }

    static QStringList Linhas(const std::shared_ptr<TReport> &report)
    {
        // A report that was not produced becomes a marker line, so its absence shows up as a
        // difference in the comparison.
        if (!report)
            return {QStringLiteral("(sem relatório)")};
        report->SetPrintTime(kMomento);
        return AllLines(report->Prepare());
    }

    TResultado Executar(const TChaveRegistro &chave)
    {
        TResultado saida;
        const QString arquivo = home.Path(QStringLiteral("movimento.csv"));
        QFile file(arquivo);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("1;1;consultasMedicasAmb;SP;201401;10;5;1.234,56\n1;1;consultasMedicasAmb;RJ;201401;3;5;0,07\n");
        // Closing flushes the rows to disk before the import opens the file by its path.
        file.close();
        TImportacaoExecucao importacao(chave, {arquivo});
        EXPECT_EQ(importacao.Executar(), TResultadoImportacao::Concluida)
            << importacao.Mensagens().join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(TRecalculaTotais(chave).Recalcular());
        EXPECT_TRUE(recalcularTotais(chave));

        TTabelaErros tabela;
        TValidaMovimento validacao(chave, tabela);
        validacao.Validar();
        EXPECT_FALSE(validacao.OcorreuErro()) << validacao.MensagemErro().toStdString();
        // The findings keep their order, so the same findings in another order also count as a
        // difference.
        for (const TErroValidacao &achado : tabela.Rows())
            saida.achados << achado.tipo + QLatin1Char('|') + achado.Erro;

        const QString pasta = home.Path(QStringLiteral("xml"));
        QDir().mkpath(pasta);
        const QString xml = QDir(pasta).filePath(QStringLiteral("envio.xsip"));
        TGeraXml geracao(chave, xml, 1);
        // The clock has to be set before GerarArquivo, which writes the message.
        geracao.SetRelogio([] { return kMomento; });
        EXPECT_EQ(geracao.GerarArquivo(), TResultadoGeracao::Gerado);
        // Each run writes to this same path, so the bytes are taken before the next run replaces
        // them.
        saida.xml = FileBytes(xml);
        saida.proximoSequencial = TGeraXmlDialogo::ProximoSequencial(chave);

        saida.relatorioValidacao = Linhas(TRptValidaDados(chave, kNome).Imprimir(tabela.Rows()));
        TRptTotaisItem totais(chave, kNome);
        totais.FIndividualouFamiliar = totais.FColetivoEmpresarial = true;
        saida.relatorioTotais = Linhas(totais.Imprimir());
        saida.nomesArquivo << TRptValidaDados::NomeArquivo(chave) << TRptTotaisItem::NomeArquivo(chave);
        // Taken last, after every engine has had its chance to change the data.
        saida.retrato = Retrato();
        return saida;
    }
};

TEST_F(MotoresPelaChaveTest, GiveTheSameResultWhateverTheApplicationVariablesSay)
{
    const TChaveRegistro chave{kOperadora, kTrimestre};
    PrepararArquivo(QStringLiteral("aberto.sipd"));
    // Confirms that the reference run really has the variables naming the tested registration.
    ASSERT_EQ(Var("id_trimestre"), kTrimestre);
    const TResultado esperado = Executar(chave);
    // The run is not empty: it imported, found something and wrote the message.
    ASSERT_FALSE(esperado.achados.isEmpty());
    ASSERT_TRUE(esperado.xml.contains("<registroANS>123456</registroANS>"));
    ASSERT_EQ(esperado.proximoSequencial, 2);
    ASSERT_TRUE(esperado.relatorioValidacao.contains(kNome));
    EXPECT_EQ(esperado.nomesArquivo,
              QStringList({QStringLiteral("Valida_Dados_123456_201402"), QStringLiteral("Total_Item_123456_201402")}));

    // One state of the session: the step that brings it about, and the operator and quarter the
    // variables must show afterwards.
    struct Caso {
        const char *nome;
        std::function<void()> variaveis;
        QString operadora;
        QString trimestre;
    };
    const Caso casos[] = {
        {"cleared", [] { TSessao::Instance().Fechar(); }, QString(), QString()},
        {"another registration",
         [] {
             TSessao::Instance().Abrir({kOperadora, kOutroTrimestre});
         },
         kOperadora, kOutroTrimestre},
    };
    int arquivo = 0;
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // Each case gets its own file, caso1.sipd and then caso2.sipd, so nothing stored by an
        // earlier run is carried over.
        PrepararArquivo(QStringLiteral("caso%1.sipd").arg(++arquivo));
        caso.variaveis();
        // Without these two checks a case could pass with the variables still naming the tested
        // registration, which would prove nothing.
        ASSERT_EQ(Var("id_operadora"), caso.operadora);
        ASSERT_EQ(Var("id_trimestre"), caso.trimestre);
        const TResultado obtido = Executar(chave);
        EXPECT_EQ(obtido.retrato, esperado.retrato);
        EXPECT_EQ(obtido.achados, esperado.achados);
        EXPECT_EQ(obtido.xml, esperado.xml);
        EXPECT_EQ(obtido.proximoSequencial, esperado.proximoSequencial);
        EXPECT_EQ(obtido.relatorioValidacao, esperado.relatorioValidacao);
        EXPECT_EQ(obtido.relatorioTotais, esperado.relatorioTotais);
        EXPECT_EQ(obtido.nomesArquivo, esperado.nomesArquivo);
    }
}

}  // namespace
}  // namespace vela::test

// A submission file is imported only when its header names the open operator and a
// movement submission.
#include "import/ImportaMovimentoFixture.h"

#include <QFile>

using namespace vela;
using namespace vela::test;

namespace {

// Builds small submission messages and checks that the import refuses those whose header does not
// fit. Cabecalho varies the operator registration and the transaction type and keeps the rest of
// the message fixed. One test hands the written file straight to ConferirCabecalho, whose answer
// is the refusal text, or empty on acceptance. The other takes a refused header through a whole
// TImportacaoExecucao and compares the movement before and after.
QByteArray Cabecalho(const QByteArray &registro, const QByteArray &tipo)
{
    return "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<mensagemSIP><cabecalho><identificacaoTransacao>"
           "<tipoTransacao>" +
           tipo +
           "</tipoTransacao><sequencialTransacao>1</sequencialTransacao>"
           "<dataHoraRegistroTransacao>2014-07-15T09:05:30</dataHoraRegistroTransacao></identificacaoTransacao>"
           "<origem><registroANS>" +
           registro +
           "</registroANS></origem><destino><cnpj>03589068000146</cnpj>"
           "</destino><versaoPadrao>1.02</versaoPadrao><identificacaoSoftwareGerador><nomeAplicativo>X"
           "</nomeAplicativo><versaoAplicativo>1</versaoAplicativo><fabricanteAplicativo>Y</fabricanteAplicativo>"
           "</identificacaoSoftwareGerador></cabecalho><mensagem/></mensagemSIP>\r\n";
}

TEST_F(ImportaMovimentoTest, SubmissionHeaderMustNameTheOpenOperatorAndASubmission)
{
    struct Caso {
        QByteArray registro;
        QByteArray tipo;
        QString aviso;
    };
    // The second row must pass like the first: the hyphen in 12345-6, the blanks around the type
    // and its lower case make no difference to the comparison.
    const Caso casos[] = {
        {"123456", "ENVIO_SIP", QString()},
        {"12345-6", " envio_sip ", QString()},
        {"654321", "ENVIO_SIP", QStringLiteral("Este arquivo não pertence a operadora ativa")},
        {"123456", "RETORNO_SIP", QStringLiteral("Este arquivo não é um arquivo de movimento válido")},
    };
    const QString path = home.Path(QStringLiteral("envio.xsip"));
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.registro.toStdString() + " " + caso.tipo.toStdString());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(Cabecalho(caso.registro, caso.tipo));
        // Closing flushes the bytes to disk; ConferirCabecalho opens the path by itself and could
        // otherwise read an incomplete file.
        file.close();
        EXPECT_EQ(TImportacaoExecucao::ConferirCabecalho(path, kOperadora), caso.aviso);
    }
}

TEST_F(ImportaMovimentoTest, SubmissionOfAnotherOperatorIsNotImported)
{
    // A stored row gives the snapshots something to lose, so a run that emptied the quarter before
    // refusing would show up.
    Inserir(Em(QStringLiteral("consultasMedicasAmb")), 3, 1, 300);
    const auto antes = Retrato();
    const QString path = home.Path(QStringLiteral("outra.xsip"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(Cabecalho("654321", "ENVIO_SIP"));
    file.close();
    TPedidoImportacao pedido;
    pedido.arquivo = path;
    pedido.xml = true;
    TImportacaoExecucao execucao(Registro(), pedido);
    EXPECT_EQ(execucao.Executar(), TResultadoImportacao::ArquivoInvalido);
    EXPECT_EQ(execucao.Mensagens(), QStringList({QStringLiteral("Este arquivo não pertence a operadora ativa")}));
    EXPECT_EQ(Retrato(), antes);
    // A converted outra.xsip would be named outra.csv, so its absence shows that the refusal
    // leaves no conversion behind.
    EXPECT_FALSE(QFile::exists(home.Path(QStringLiteral("outra.csv"))));
}

}  // namespace

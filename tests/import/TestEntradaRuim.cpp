// Bad input never crashes and never loses data: every kind of broken file ends with a clear
// message and leaves the stored movement exactly as it was.
#include "import/ImportaMovimentoFixture.h"

#include "framework/Errors.h"
#include "framework/ZNTextFile.h"
#include "import/ImportaMovimento.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <unistd.h>

using namespace vela;
using namespace vela::test;

namespace {

// Registration 654321 differs from kOperadora, which is 123456. The text is well formed, so the
// operator is all there is to refuse in it.
const QByteArray kCabecalhoOutra =
    "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<mensagemSIP><cabecalho><identificacaoTransacao>"
    "<tipoTransacao>ENVIO_SIP</tipoTransacao></identificacaoTransacao><origem><registroANS>654321</registroANS>"
    "</origem></cabecalho><mensagem/></mensagemSIP>\r\n";

// The same bytes on each run. As 37 is odd, each block of 256 holds all byte values once, NUL, CR
// and LF included, and i / 256 shifts the next block by one: byte 0 is 0 and byte 256 is 1.
QByteArray Binario()
{
    QByteArray bytes;
    for (int i = 0; i < 4096; ++i)
        bytes.append(static_cast<char>((i * 37 + i / 256) % 256));
    return bytes;
}

// The outcome of one import as the user would see it.
struct Desfecho {
    // Keeps this value when the import throws, so it means success only while excecao is false.
    TResultadoImportacao resultado = TResultadoImportacao::Concluida;
    bool excecao = false;
    QString mensagem;
};

class EntradaRuimTest : public ImportaMovimentoTest {
protected:
    void SetUp() override
    {
        // The base comes first, because Inserir writes into the quarter that it opens.
        ImportaMovimentoTest::SetUp();
        Inserir(Em(QStringLiteral("consultasMedicasAmb")), 3, 1, 300);
        Inserir(Em(QStringLiteral("angiologia"), QStringLiteral("RJ")), 2, 0, 0);
        // Taken after both rows are in, so that a later comparison notices a changed, lost or
        // added row.
        antes = Retrato();
    }

    // Writes the bytes exactly as given. Arquivo would encode the text and add a final line end,
    // and could not produce a cut UTF-8 sequence.
    QString Gravar(const QString &nome, const QByteArray &bytes)
    {
        const QString path = home.Path(nome);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        return path;
    }

    // Brings the ways an import can fail down to one text: the message of a thrown Error, the
    // engine's own messages and, for a refusal, the errors of the lines.
    Desfecho Executar(const QString &arquivo, bool xml = false)
    {
        Desfecho desfecho;
        TPedidoImportacao pedido;
        pedido.arquivo = arquivo;
        pedido.xml = xml;
        // Built outside the try block: an error thrown by the constructor is not turned into an
        // outcome and fails the test.
        TImportacaoExecucao execucao(Registro(), pedido);
        try {
            desfecho.resultado = execucao.Executar();
        } catch (const Error &erro) {
            desfecho.excecao = true;
            desfecho.mensagem = erro.message();
            return desfecho;
        }
        desfecho.mensagem = execucao.Mensagens().join(kLineBreak);
        // The errors of single lines are in the review, not in Mensagens, so a refusal needs both
        // sources for its full text.
        if (desfecho.resultado == TResultadoImportacao::Recusada)
            for (const TLinhaRevisao &linha : TImportacaoExecucao::Revisao(TImportacaoExecucao::TFiltro::SomenteErros))
                desfecho.mensagem += linha.Erro + kLineBreak;
        return desfecho;
    }

    std::map<QString, QString> antes;
};

TEST_F(EntradaRuimTest, EveryBrokenFileGivesAClearMessageAndKeepsTheMovement)
{
    // A folder with the name of a CSV file: the path exists but cannot be opened as a file, which
    // calls for another message than a missing path.
    const QString pasta = home.Path(QStringLiteral("uma_pasta.csv"));
    QDir().mkpath(pasta);
    struct Caso {
        const char *nome;
        QByteArray bytes;  // written to the file unless `caminho` names one
        QString caminho;
        bool xml;
        QString esperado;  // part of the message
    };
    const QString vazio = TImportaMovimento::MensagemArquivoVazio();
    const Caso casos[] = {
        {"vazio", "", {}, false, vazio},
        {"só linhas em branco", "\r\n\n   \n\t\r\n", {}, false, vazio},
        {"só ;", ";;;;;;;;\r\n;\n ; ; \n", {}, false, vazio},
        {"binário", Binario(), {}, false, QStringLiteral("Erro na Linha: 1")},
        {"UTF-8 cortado",
         "1;1;consultasMedicasAmb;SP;201401;10;5;1.234,56\n1;1;angiologia;SP;201401;4;0;0\xC3",
         {},
         false,
         QStringLiteral("Erro na Linha: 2")},
        {"CR sozinho entre linhas",
         "1;1;consultasMedicasAmb;SP;201401;10;5;0\r1;1;angiologia;SP;201401;4;0;0\r\n",
         {},
         false,
         QStringLiteral("Erro na Linha: 1")},
        {"7 campos",
         "1;1;consultasMedicasAmb;SP;201401;10;5\n",
         {},
         false,
         QStringLiteral("Erro na Linha: 1") + kLineBreak +
             QStringLiteral("Conteúdo:1;1;consultasMedicasAmb;SP;201401;10;5")},
        {"12 campos",
         "1;1;consultasMedicasAmb;SP;201401;10;5;0;1;2;3;4\n",
         {},
         false,
         QStringLiteral("A linha contém 12 campos; o layout tem 8.")},
        {"aspas abertas",
         "\"1;1;consultasMedicasAmb;SP;201401;10;5;0\n",
         {},
         false,
         QStringLiteral("A linha contém 1 campos; são necessários 8.")},
        {"negativo entre parênteses",
         "1;1;consultasMedicasAmb;SP;201401;10;5;(10,00)\n",
         {},
         false,
         QStringLiteral("O valor informado para o Total de Despesa Líquida '(10,00)' não pode ser negativo.")},
        {"R$ 10,00", "1;1;consultasMedicasAmb;SP;201401;10;5;R$ 10,00\n", {}, false, QStringLiteral("'R$ 10,00'")},
        {"arquivo inexistente",
         {},
         home.Path(QStringLiteral("nada.csv")),
         false,
         QStringLiteral("O arquivo não existe ") + home.Path(QStringLiteral("nada.csv"))},
        {"pasta no lugar do arquivo",
         {},
         pasta,
         false,
         QStringLiteral("Não foi possível abrir o arquivo. Verifique se ele não está aberto.")},
        {"XML mal formado",
         "<?xml version=\"1.0\"?>\r\n<mensagemSIP><cabecalho><origem>",
         {},
         true,
         QStringLiteral("O arquivo não é um XML bem formado.")},
        {"XML cortado depois do cabeçalho",
         kCabecalhoOutra.left(kCabecalhoOutra.size() - 20),
         {},
         true,
         QStringLiteral("O arquivo não é um XML bem formado.")},
        {"XML de outra operadora",
         kCabecalhoOutra,
         {},
         true,
         QStringLiteral("Este arquivo não pertence a operadora ativa")},
        {"pasta no lugar do XML",
         {},
         pasta,
         true,
         QStringLiteral("Não foi possível abrir o arquivo. Verifique se ele não está aberto.")},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // A case with a path of its own is used as it is. The others overwrite the same two files,
        // and the submission file has a separate name so that a converted copy would be recognised
        // below.
        const QString arquivo =
            caso.caminho.isEmpty()
                ? Gravar(caso.xml ? QStringLiteral("ruim_envio.xsip") : QStringLiteral("ruim.csv"), caso.bytes)
                : caso.caminho;
        const Desfecho desfecho = Executar(arquivo, caso.xml);
        // An import may refuse by throwing or by its result, and both count.
        EXPECT_TRUE(desfecho.excecao || desfecho.resultado != TResultadoImportacao::Concluida);
        EXPECT_TRUE(desfecho.mensagem.contains(caso.esperado)) << desfecho.mensagem.toStdString();
        // The snapshot is never renewed, so each case is also held to the state before all the
        // earlier ones.
        EXPECT_EQ(Retrato(), antes);
        // Nothing was converted from a refused submission file.
        EXPECT_FALSE(QFile::exists(home.Path(QStringLiteral("ruim_envio.csv"))));
    }
}

TEST_F(EntradaRuimTest, UnreadableFileIsRefusedWithTheReadersMessage)
{
    // Root is not bound by permission bits, so the file would open and the test would prove
    // nothing.
    if (geteuid() == 0)
        GTEST_SKIP() << "root reads a file without read permission";
    const QString arquivo = Gravar(QStringLiteral("fechado.csv"), "1;1;consultasMedicasAmb;SP;201401;10;5;0\n");
    // An empty set takes away all permissions. The file still exists, so this reaches the failure
    // to open and not the one for a missing file.
    ASSERT_TRUE(QFile::setPermissions(arquivo, QFileDevice::Permissions()));
    const Desfecho desfecho = Executar(arquivo);
    EXPECT_EQ(desfecho.resultado, TResultadoImportacao::ArquivoInvalido);
    EXPECT_TRUE(desfecho.mensagem.startsWith(QStringLiteral("Não foi possível abrir o arquivo.")))
        << desfecho.mensagem.toStdString();
    EXPECT_EQ(Retrato(), antes);
}

// Peak resident memory of this process in KiB, reset to the current size first when asked.
qint64 PicoMemoria()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // The kernel writes a line such as "VmHWM: 5120 kB"; dropping the six characters of the label
    // and cutting at the next blank leaves 5120. Where the file or the line is missing, the result
    // is -1.
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    return -1;
}

// On Linux, writing "5" to this file sets the peak back to the current resident size. Without it,
// a higher peak from an earlier test would hide the growth measured here.
bool ZerarPicoMemoria()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

TEST_F(EntradaRuimTest, HugeLineStopsTheReadingWithBoundedMemory)
{
    // 50 MB in one line, written in pieces so that the test itself holds little of it.
    QTemporaryDir pasta;
    const QString arquivo = QDir(pasta.path()).filePath(QStringLiteral("enorme.csv"));
    {
        // The block closes the file before the import reads it, so all that was written is on
        // disk.
        QFile file(arquivo);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("1;1;consultasMedicasAmb;SP;201401;10;5;0\r\n1;1;");
        // One piece of 1 MiB is written 50 times into the third field, so the line never exists
        // whole in the test's memory.
        const QByteArray pedaco(1 << 20, 'x');
        for (int i = 0; i < 50; ++i)
            ASSERT_EQ(file.write(pedaco), pedaco.size());
        file.write(";SP;201401;1;1;0\r\n");
    }
    const bool medir = ZerarPicoMemoria();
    // The order matters: reset the peak, note the start, import, read the peak again.
    const qint64 inicio = PicoMemoria();
    const Desfecho desfecho = Executar(arquivo);
    const qint64 pico = PicoMemoria();

    EXPECT_TRUE(desfecho.excecao);
    // The first check ties the message to the error type and line number, the next one to the
    // wording that the user reads.
    EXPECT_EQ(desfecho.mensagem, TLinhaLongaError(2).message());
    EXPECT_TRUE(desfecho.mensagem.startsWith(QStringLiteral("A linha 2 do arquivo é longa demais")));
    EXPECT_EQ(Retrato(), antes);
    // Memory is judged only where the reset worked and the peak could be read. The limit is 24
    // MiB, less than half of the line, so holding all of it would fail.
    if (medir && inicio > 0) {
        EXPECT_LT(pico - inicio, 24 * 1024) << "KiB above the start: " << pico - inicio;
    }
}

}  // namespace

/*
 * Feeds the bytes of a generated file to the XML reader, from disk or from the blob kept in envio.
 * Abrir chooses one of two sources by the origin, and a source that opens without throwing is
 * ready to read. The parser then pulls through LerCallback, which calls the source's Ler, hashes
 * the bytes in the order they pass and counts them. Failures inside Ler are exceptions;
 * LerCallback turns them into the text of Erro() and a -1.
 */
#include "comparison/FonteArquivoSIP.h"

#include "db/ZNData.h"
#include "db/ArquivoComum.h"
#include "framework/Errors.h"
#include "framework/ZNString.h"

#include <QFile>
#include <QFileInfo>

namespace vela {
namespace {

// Bytes asked of the database per query. It is shared by all sends and looked up at each fetch, so
// a new value applies from the next piece on.
qint64 gPedaco = 4 * 1024 * 1024;

class TFonteArquivo : public TFonteArquivoSIP {
public:
    explicit TFonteArquivo(const QString &caminho) : FArquivo(caminho)
    {
        // The checks go from the path to the open itself, so that a folder or an absent path gets
        // its own message instead of the system's error text.
        ExigirArquivoComum(caminho);
        if (!QFileInfo(caminho).isFile())
            throw Error(QStringLiteral("O arquivo informado não existe.") + kLineBreak + kLineBreak +
                        QStringLiteral("Arquivo: ") + caminho);
        if (!FArquivo.open(QIODevice::ReadOnly))
            throw Error(QStringLiteral("Não foi possível abrir o arquivo ") + caminho + QStringLiteral(": ") +
                        FArquivo.errorString());
    }
    QString Rotulo() const override { return FArquivo.fileName(); }
    QString Nome() const override { return FArquivo.fileName(); }
    qint64 Tamanho() const override { return FArquivo.size(); }

protected:
    qint64 Ler(char *destino, qint64 tamanho) override
    {
        // QFile::read gives 0 at the end and -1 on failure, so a negative count must not be passed
        // on as a length.
        const qint64 lidos = FArquivo.read(destino, tamanho);
        if (lidos < 0)
            throw Error(QStringLiteral("Erro ao ler o arquivo ") + FArquivo.fileName() + QStringLiteral(": ") +
                        FArquivo.errorString());
        return lidos;
    }

private:
    QFile FArquivo;
};

// A send's content in pieces: the engine hands a blob over whole, so each query takes only a
// slice of it.
class TFonteEnvio : public TFonteArquivoSIP {
public:
    TFonteEnvio(int sequencial, const TChaveRegistro &chave) : FChave(chave)
    {
        QVariantMap parametros = chave.Parametros();
        // octet_length gives the size without bringing the content over; Ler needs it to know
        // where to stop.
        QString sql = QStringLiteral("select first 1 sequencial, nome_arquivo, octet_length(conteudo_xml) from envio "
                                     "where id_operadora = :pid_operadora and id_trimestre = :pid_trimestre and "
                                     "sequencial <> 99999 and conteudo_xml is not null");
        // The parameter is bound only when the text of the query mentions it; with 0 the ordering
        // below decides which send is taken.
        if (sequencial > 0) {
            sql += QStringLiteral(" and sequencial = :psequencial");
            parametros.insert(QStringLiteral("psequencial"), sequencial);
        }
        // The last one as the overview names it.
        sql += QStringLiteral(" order by data desc, hora desc, sequencial desc");
        auto envio = ZNData::CreateQuery(sql);
        for (auto parametro = parametros.cbegin(); parametro != parametros.cend(); ++parametro)
            envio->Bind(parametro.key(), parametro.value());
        envio->Open();
        const QString operadora = ZNString::FormatMask(chave.operadora, TFormatMask::fmRegistroANS) +
                                  QStringLiteral(" no trimestre ") + chave.TrimestreFormatado();
        if (!envio->Next()) {
            if (sequencial > 0)
                throw Error(QStringLiteral("O sequencial ") + QString::number(sequencial) +
                            QStringLiteral(" não está entre os arquivos gerados da operadora ") + operadora +
                            QLatin1Char('.'));
            throw Error(QStringLiteral("Nenhum arquivo foi gerado para a operadora ") + operadora + QLatin1Char('.'));
        }
        // Taken from the row and not from the argument, which may be 0. The pieces are then all
        // read from this send, even if another is recorded meanwhile.
        FSequencial = envio->Value(0).toInt();
        FNome = envio->Value(1).toString().trimmed();
        FTamanho = envio->Value(2).toLongLong();
        FPedaco = ZNData::CreateQuery(
            QStringLiteral("select substring(conteudo_xml from cast(:pde as bigint) for cast(:pquantos as integer)) "
                           "from envio where id_operadora = "
                           ":pid_operadora and id_trimestre = :pid_trimestre and sequencial = :psequencial"));
    }
    QString Rotulo() const override { return QStringLiteral("do sequencial ") + QString::number(FSequencial); }
    QString Nome() const override { return FNome; }
    qint64 Tamanho() const override { return FTamanho; }

protected:
    // Serves bytes from the piece in memory and fetches the next one when it runs out. With 10
    // bytes of content and pieces of 4, the pieces start at 0, 4 and 8 (:pde 1, 5 and 9), the last
    // has 2 bytes, and 8 + 2 >= 10 ends the read.
    qint64 Ler(char *destino, qint64 tamanho) override
    {
        if (FPosicao >= FBloco.size()) {
            if (FInicioBloco + FBloco.size() >= FTamanho)
                return 0;
            // Advances by what was received, not by gPedaco, so a short piece or a changed size
            // leaves no gap. The first time the block is empty and the start stays at 0.
            FInicioBloco += FBloco.size();
            // SQL substring counts from 1, FInicioBloco from 0.
            FPedaco->Bind(QStringLiteral("pde"), FInicioBloco + 1);
            FPedaco->Bind(QStringLiteral("pquantos"), gPedaco);
            FPedaco->Bind(FChave.Parametros());
            FPedaco->Bind(QStringLiteral("psequencial"), FSequencial);
            FPedaco->Open();
            FBloco = FPedaco->Next() ? FPedaco->Value(0).toByteArray() : QByteArray();
            FPedaco->Close();
            FPosicao = 0;
            if (FBloco.isEmpty())
                return 0;
        }
        // Fewer bytes than asked is a valid answer for the parser, which calls again for the rest.
        const qint64 quantos = std::min<qint64>(tamanho, FBloco.size() - FPosicao);
        std::memcpy(destino, FBloco.constData() + FPosicao, static_cast<size_t>(quantos));
        FPosicao += quantos;
        return quantos;
    }

private:
    TChaveRegistro FChave;
    int FSequencial = 0;
    QString FNome;
    qint64 FTamanho = 0;
    std::unique_ptr<TZNQuery> FPedaco;
    QByteArray FBloco;
    qint64 FPosicao = 0;
    qint64 FInicioBloco = 0;
};

}  // namespace

// The key serves only to find a send. A file on disk is opened whatever its operator, which the
// reader checks later in the header.
std::unique_ptr<TFonteArquivoSIP> TFonteArquivoSIP::Abrir(const TOrigemArquivo &origem, const TChaveRegistro &chave)
{
    if (origem.DoEnvio())
        return std::make_unique<TFonteEnvio>(origem.sequencial, chave);
    return std::make_unique<TFonteArquivo>(QFileInfo(origem.caminho).absoluteFilePath());
}

// At least 1: a piece of zero bytes would come back empty and look like the end of the content.
void TFonteArquivoSIP::TamanhoDoPedaco(qint64 bytes) { gPedaco = std::max<qint64>(bytes, 1); }

int TFonteArquivoSIP::LerCallback(void *dados, char *destino, int tamanho)
{
    auto *fonte = static_cast<TFonteArquivoSIP *>(dados);
    // No exception may cross the parser.
    try {
        const qint64 lidos = fonte->Ler(destino, tamanho);
        // Only the bytes actually read enter the hash, not the whole buffer.
        fonte->FHash.Adicionar(QByteArrayView(destino, lidos));
        fonte->FLidos += lidos;
        return static_cast<int>(lidos);
    } catch (const std::exception &erro) {
        fonte->FErro = ErrorMessage(erro);
        return -1;
    }
}

}  // namespace vela

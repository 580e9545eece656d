/*
 * Reads a generated SIP file in one forward pass and appends a row of figures for each item
 * element of its quadros. TLeitura::Ler pulls the nodes; Inicio follows the path by depth, opens
 * rows and notes which leaf's text is awaited, and Valor stores a figure in the row of the
 * enclosing item. The registration is checked as soon as the contract types begin, but the hash
 * only once the last byte has passed. The rows therefore count as valid only when Ler returns
 * without throwing.
 */
#include "comparison/LeArquivoSIP.h"

#include "comparison/CatalogoComparacao.h"
#include "comparison/FonteArquivoSIP.h"
#include "framework/Errors.h"
#include "framework/ZNString.h"
#include "submission/HashArquivoSIP.h"

#include <cstring>
#include <libxml/xmlreader.h>
#include <memory>
#include <string>

namespace vela {
namespace {

// Lets unique_ptr free the reader also when a refusal is thrown in the middle of the file.
struct TLiberaLeitor {
    void operator()(xmlTextReaderPtr reader) const { xmlFreeTextReader(reader); }
};

QString Texto(const xmlChar *texto) { return QString::fromUtf8(reinterpret_cast<const char *>(texto)).trimmed(); }

bool Igual(const xmlChar *nome, const char *literal)
{
    return std::strcmp(reinterpret_cast<const char *>(nome), literal) == 0;
}

// "AAAATT" from the year and the first month of a quarter; empty for any other month.
QString Trimestre(const QString &ano, const QString &mes)
{
    static const QHash<QString, QString> periodos{{QStringLiteral("01"), QStringLiteral("01")},
                                                  {QStringLiteral("04"), QStringLiteral("02")},
                                                  {QStringLiteral("07"), QStringLiteral("03")},
                                                  {QStringLiteral("10"), QStringLiteral("04")}};
    // "2024" with "07" gives "202403"; "05" starts no quarter, is not in the table and gives an
    // empty text.
    const QString periodo = periodos.value(mes);
    return ano.size() != 4 || periodo.isEmpty() ? QString() : ano + periodo;
}

// A whole number; "1234,56" or "1234.56" for amounts, in cents exactly.
bool Inteiro(const QString &texto, qint64 &valor)
{
    bool ok = false;
    // An empty text is zero and not an error, the same as a figure the item does not carry.
    valor = texto.isEmpty() ? 0 : texto.toLongLong(&ok);
    return texto.isEmpty() || ok;
}

// Works on the two halves of the text as whole numbers, so no amount goes through floating point.
// "-1234,5" becomes 1234 and "50", then -123450; "12" becomes 1200. A thousands separator is
// refused: "1.234,56" leaves "234.56" as decimals, longer than two digits.
bool Centavos(QString texto, Cents &valor)
{
    texto.replace(QLatin1Char(','), QLatin1Char('.'));
    // The sign is set aside before the split because the whole part may be zero: "-0,50" would
    // otherwise lose it and give 50 instead of -50.
    const bool negativo = texto.startsWith(QLatin1Char('-'));
    if (negativo)
        texto.remove(0, 1);
    const qsizetype ponto = texto.indexOf(QLatin1Char('.'));
    const QString inteira = ponto < 0 ? texto : texto.left(ponto);
    QString decimais = ponto < 0 ? QString() : texto.mid(ponto + 1);
    valor = 0;
    if (texto.isEmpty())
        return true;
    if (decimais.size() > 2 || inteira.isEmpty())
        return false;
    // One decimal digit means tenths: "5" must count as 50 cents, not 5.
    decimais = decimais.leftJustified(2, QLatin1Char('0'));
    bool okInteira = false;
    bool okDecimais = false;
    const qint64 reais = inteira.toLongLong(&okInteira);
    const qint64 centavos = decimais.toLongLong(&okDecimais);
    // toLongLong takes a sign by itself, so "+5" or "5,-1" would pass as numbers without this
    // test.
    if (!okInteira || !okDecimais || inteira.contains(QLatin1Char('+')) || decimais.contains(QLatin1Char('-')))
        return false;
    valor = (reais * 100 + centavos) * (negativo ? -1 : 1);
    return true;
}

// The parser's first error, with its line.
struct TErroLeitura {
    QString texto;
};

// Called by libxml2 during the read, with the TErroLeitura given when the handler was set.
// Warnings are ignored, and later errors do not replace the first, since they often just follow
// from it.
void GuardarErro(void *dados, xmlErrorPtr erro)
{
    auto *guardado = static_cast<TErroLeitura *>(dados);
    if (erro && erro->level >= XML_ERR_ERROR && guardado->texto.isEmpty())
        guardado->texto =
            QString::fromUtf8(erro->message).trimmed() + QStringLiteral(" Linha:") + QString::number(erro->line);
}

// The figures of the items are read from the elements under the group elements of each
// quadro; each item's leaves come before its sub-items.
class TLeitura {
public:
    // Keeps references, so the catalogue, the key, the source and the rows must outlive it. One
    // object reads one file: its state is not reset between reads.
    TLeitura(const TCatalogoComparacao &catalogo, const TChaveRegistro &chave, TFonteArquivoSIP &fonte,
             std::vector<TLinhaArquivo> &linhas, TSubject &progresso)
        : FCatalogo(catalogo), FChave(chave), FFonte(fonte), FLinhas(linhas), FProgresso(progresso)
    {
    }

    TArquivoComparado Ler();

private:
    // What to do with the next text node: drop it (Nenhuma), store it as a figure of an item, or
    // match it by element name in Ler (Outra).
    enum class TFolha { Nenhuma, Eventos, Beneficiarios, Despesas, Outra };

    void Inicio(const xmlChar *nome, int profundidade, bool vazio);
    void Valor(const QString &texto);
    void ConferirCabecalho();
    [[noreturn]] void Recusar(const QString &motivo) const;
    [[noreturn]] void Estranho(const xmlChar *nome) const;
    // Whether the element open at that depth has that name. Callers pass depths above the current
    // element; a negative depth is simply false.
    bool PaiE(int profundidade, const char *nome) const
    {
        return profundidade >= 0 && profundidade < static_cast<int>(FCaminho.size()) &&
               FCaminho[static_cast<size_t>(profundidade)] == nome;
    }

    const TCatalogoComparacao &FCatalogo;
    const TChaveRegistro &FChave;
    TFonteArquivoSIP &FFonte;
    std::vector<TLinhaArquivo> &FLinhas;
    TSubject &FProgresso;
    xmlTextReaderPtr FLeitor = nullptr;

    // The name of the last element started at each depth. It never shrinks, so entries deeper than
    // the current node are left over from earlier branches.
    std::vector<std::string> FCaminho;
    // Parallel to FCaminho: the index in FLinhas of the item at that depth, or -1 when the element
    // is not an item. Indexes stay valid when the vector grows, which pointers would not.
    std::vector<qint64> FLinhaNaProfundidade;
    TArquivoComparado FArquivo;
    QString FRegistroANS;
    QString FAnoRec, FMesRec;
    bool FCabecalhoConferido = false;
    int FTipo = -1, FSegmentacao = -1;
    // -1 outside a quadro. Anything deeper than this belongs to the quadro.
    int FProfundidadeQuadro = -1;
    QString FAno, FMes, FUfTexto;
    // Catalogue indexes of the quadro's date and UF, -1 until its first item needs them.
    int FOcorrencia = -1, FUf = -1;
    // The leaf whose text comes next.
    QString FFolhaNome;
    TFolha FFolha = TFolha::Nenhuma;
    int FProfundidadeFolha = 0;
};

void TLeitura::Recusar(const QString &motivo) const
{
    throw Error(QStringLiteral("O arquivo ") + FFonte.Rotulo() + QStringLiteral(" não pode ser comparado: ") + motivo);
}

void TLeitura::Estranho(const xmlChar *nome) const
{
    Recusar(QStringLiteral("o elemento ") + Texto(nome) + QStringLiteral(" (linha ") +
            QString::number(xmlTextReaderGetParserLineNumber(FLeitor)) +
            QStringLiteral(") não pertence a um arquivo do SIP."));
}

// Compares operator and quarter with the open registration, once per file. It runs at the first
// formaContratacao, so a file of another registration is refused before its rows are gathered, and
// again at the end for a file without that element. The header's operator and quarter must come
// before formaContratacao. Year "2024" and month "04" are compared as "202402".
void TLeitura::ConferirCabecalho()
{
    if (FCabecalhoConferido)
        return;
    FCabecalhoConferido = true;
    const QString trimestre = Trimestre(FAnoRec, FMesRec);
    if (FRegistroANS == FChave.operadora && trimestre == FChave.trimestre)
        return;
    const TChaveRegistro doArquivo{FRegistroANS, trimestre};
    Recusar(QStringLiteral("ele é da operadora ") + ZNString::FormatMask(FRegistroANS, TFormatMask::fmRegistroANS) +
            QStringLiteral(", trimestre ") +
            (trimestre.isEmpty() ? QStringLiteral("desconhecido") : doArquivo.TrimestreFormatado()) +
            QStringLiteral(", e não da operadora ") +
            ZNString::FormatMask(FChave.operadora, TFormatMask::fmRegistroANS) + QStringLiteral(", trimestre ") +
            FChave.TrimestreFormatado() + QStringLiteral(", que está aberto."));
}

// Handles the start of an element: the root, then the content of a quadro, then what lies outside
// one. The order of the tests matters, because inside a quadro a name that is neither a leaf nor
// part of its date is taken as an item.
void TLeitura::Inicio(const xmlChar *nome, int profundidade, bool vazio)
{
    const size_t nivel = static_cast<size_t>(profundidade);
    if (FCaminho.size() <= nivel) {
        FCaminho.resize(nivel + 1);
        FLinhaNaProfundidade.resize(nivel + 1, -1);
    }
    FCaminho[nivel] = reinterpret_cast<const char *>(nome);
    // Cleared for each new element, or a group could pass for the item that stood at this depth
    // before it.
    FLinhaNaProfundidade[nivel] = -1;
    FFolha = TFolha::Nenhuma;
    if (profundidade == 0) {
        if (!Igual(nome, "mensagemSIP"))
            Recusar(QStringLiteral("não é um arquivo do SIP (o seu elemento raiz é ") + Texto(nome) +
                    QStringLiteral(" e não mensagemSIP)."));
        return;
    }
    // Inside a quadro: its date and UF, then the groups and their items.
    if (FProfundidadeQuadro >= 0 && profundidade > FProfundidadeQuadro) {
        // Direct children of the quadro are the UF, the date and the groups. Groups make no row
        // and their names are not checked.
        if (profundidade == FProfundidadeQuadro + 1) {
            if (Igual(nome, "uf"))
                FFolha = TFolha::Outra;
            return;
        }
        if (PaiE(FProfundidadeQuadro + 1, "dataTrimestreOcorrencia")) {
            FFolha = TFolha::Outra;
            return;
        }
        const TFolha folha = Igual(nome, "eventos")         ? TFolha::Eventos
                             : Igual(nome, "beneficiarios") ? TFolha::Beneficiarios
                             : Igual(nome, "despesas")      ? TFolha::Despesas
                                                            : TFolha::Nenhuma;
        if (folha != TFolha::Nenhuma) {
            // A figure must stand directly under an item; right under a group there is no row to
            // receive it.
            if (FLinhaNaProfundidade[nivel - 1] < 0)
                Estranho(nome);
            FFolha = folha;
            FProfundidadeFolha = profundidade;
            // An element such as <eventos/> brings neither text nor end node, so its zero is
            // stored at once.
            if (vazio)
                Valor(QString());
            return;
        }
        // Resolved at the quadro's first item and reused for the others, which is why date and UF
        // have to come before the groups.
        if (FOcorrencia < 0) {
            FOcorrencia = TCatalogoComparacao::OcorrenciaDoCodigo(Trimestre(FAno, FMes));
            FUf = FCatalogo.UfDoCodigo(FUfTexto);
            if (FOcorrencia < 0 || FUf < 0)
                Recusar(QStringLiteral("um quadro (linha ") +
                        QString::number(xmlTextReaderGetParserLineNumber(FLeitor)) +
                        QStringLiteral(") não tem trimestre de ocorrência ou UF válidos."));
        }
        // The item is found by its name alone. Sub-items go through here too, at any depth, each
        // with a row of its own.
        const int item = FCatalogo.ItemDoXml(QByteArray(reinterpret_cast<const char *>(nome)));
        if (item < 0)
            Estranho(nome);
        TLinhaArquivo linha;
        linha.chave = TCatalogoComparacao::Chave(FTipo, FSegmentacao, FOcorrencia, FUf, item);
        linha.figuras.presente = true;
        // The size before push_back is the index the new row will have.
        FLinhaNaProfundidade[nivel] = static_cast<qint64>(FLinhas.size());
        FLinhas.push_back(linha);
        // True at rows 8192, 16384 and so on, which keeps the observers from being called for each
        // item. Progress is in KB because Position is a 32-bit number, and a cancel request is
        // answered here by throwing.
        if ((FLinhas.size() & 0x1FFF) == 0) {
            FProgresso.FSubjectInfo.Position = static_cast<qint32>(FFonte.Lidos() / 1024);
            FProgresso.NotifyObservers();
            if (FProgresso.FSubjectInfo.UserCanceled)
                throw Error(TLeArquivoSIP::kCancelada);
        }
        return;
    }
    if (Igual(nome, "quadro")) {
        // A quadro needs a contract type and a segmentation already read, since both are part of
        // the key of its rows.
        if (FTipo < 0 || FSegmentacao < 0)
            Estranho(nome);
        // Date and UF are cleared so that a quadro lacking them is refused rather than counted
        // under those of the previous one.
        FProfundidadeQuadro = profundidade;
        FAno.clear();
        FMes.clear();
        FUfTexto.clear();
        FOcorrencia = -1;
        FUf = -1;
        return;
    }
    // Reaching here means an element at the quadro's depth or above it has started, so the
    // previous quadro is over; no end node is needed for that.
    FProfundidadeQuadro = -1;
    if (Igual(nome, "formaContratacao")) {
        ConferirCabecalho();
    } else if (PaiE(profundidade - 1, "formaContratacao")) {
        FTipo = FCatalogo.TipoDoXml(QByteArray(reinterpret_cast<const char *>(nome)));
        // A new contract type must name its own segmentation before a quadro, or its rows would go
        // to the last one of the type before.
        FSegmentacao = -1;
        if (FTipo < 0)
            Estranho(nome);
    } else if (PaiE(profundidade - 1, "segmentacao")) {
        FSegmentacao = FCatalogo.SegmentacaoDoXml(QByteArray(reinterpret_cast<const char *>(nome)));
        if (FSegmentacao < 0)
            Estranho(nome);
    } else if (!vazio) {
        // Containers are marked as well as leaves, which does no harm: the start of their first
        // child clears the mark.
        FFolha = TFolha::Outra;
    }
}

// Stores the awaited figure in the row of the element just above the leaf. Inicio has already made
// sure that this element is an item, so the index is not negative. A repeated leaf overwrites the
// earlier value, and an empty text stores zero.
void TLeitura::Valor(const QString &texto)
{
    TLinhaArquivo &linha =
        FLinhas[static_cast<size_t>(FLinhaNaProfundidade[static_cast<size_t>(FProfundidadeFolha - 1)])];
    bool ok = true;
    if (FFolha == TFolha::Eventos)
        ok = Inteiro(texto, linha.figuras.eventos);
    else if (FFolha == TFolha::Beneficiarios)
        ok = Inteiro(texto, linha.figuras.beneficiarios);
    else
        ok = Centavos(texto, linha.figuras.despesa);
    if (!ok)
        Recusar(QStringLiteral("o valor \"") + texto + QStringLiteral("\" (linha ") +
                QString::number(xmlTextReaderGetParserLineNumber(FLeitor)) + QStringLiteral(") não é um número."));
    FFolha = TFolha::Nenhuma;
}

// Runs the whole read and returns the header's description of the file. The checks after the loop
// go from cause to consequence: source, XML, registration, hash.
TArquivoComparado TLeitura::Ler()
{
    TErroLeitura erro;
    // No close callback, since the source belongs to the caller. XML_PARSE_NONET keeps the parser
    // from fetching anything over the network. The reader is declared after `erro` and so is freed
    // before it, while the handler's pointer is still good.
    std::unique_ptr<xmlTextReader, TLiberaLeitor> leitor(
        xmlReaderForIO(&TFonteArquivoSIP::LerCallback, nullptr, &FFonte, nullptr, nullptr, XML_PARSE_NONET));
    if (!leitor)
        throw Error(QStringLiteral("Não foi possível abrir o arquivo ") + FFonte.Rotulo());
    FLeitor = leitor.get();
    xmlTextReaderSetStructuredErrorHandler(FLeitor, GuardarErro, &erro);
    FProgresso.FSubjectInfo.Max = static_cast<qint32>(FFonte.Tamanho() / 1024);
    FProgresso.FSubjectInfo.VarText = QStringLiteral("Lendo o arquivo ") + FFonte.Rotulo();
    int status = 0;
    // 1 is a node read, 0 the end of the document and -1 a failure, told apart after the loop.
    while ((status = xmlTextReaderRead(FLeitor)) == 1) {
        const int tipo = xmlTextReaderNodeType(FLeitor);
        if (tipo == XML_READER_TYPE_ELEMENT) {
            // Local names leave out the namespace prefix, so a prefixed element matches the plain
            // names compared in Inicio.
            Inicio(xmlTextReaderConstLocalName(FLeitor), xmlTextReaderDepth(FLeitor),
                   xmlTextReaderIsEmptyElement(FLeitor) == 1);
        } else if (tipo == XML_READER_TYPE_TEXT && FFolha != TFolha::Nenhuma) {
            const QString texto = Texto(xmlTextReaderConstValue(FLeitor));
            if (FFolha == TFolha::Outra) {
                // A text node lies one level below its element. For mensagemSIP/epilogo/hash the
                // text has depth 3, the name is at 2 and the parent at 1.
                const std::string &nome = FCaminho[static_cast<size_t>(xmlTextReaderDepth(FLeitor) - 1)];
                const std::string &pai = xmlTextReaderDepth(FLeitor) >= 2
                                             ? FCaminho[static_cast<size_t>(xmlTextReaderDepth(FLeitor) - 2)]
                                             : std::string();
                // "ano" and "mes" occur in both the quarter of the file and that of a quadro, so
                // they are told apart by the parent.
                if (nome == "registroANS")
                    FRegistroANS = texto;
                else if (nome == "sequencialTransacao")
                    FArquivo.sequencial = texto.toInt();
                else if (nome == "dataHoraRegistroTransacao")
                    FArquivo.geradoEm = texto;
                else if (nome == "hash" && pai == "epilogo")
                    FArquivo.hash = texto;
                else if (pai == "dataTrimestreReconhecimento" && nome == "ano")
                    FAnoRec = texto;
                else if (pai == "dataTrimestreReconhecimento" && nome == "mes")
                    FMesRec = texto;
                else if (pai == "dataTrimestreOcorrencia" && nome == "ano")
                    FAno = texto;
                else if (pai == "dataTrimestreOcorrencia" && nome == "mes")
                    FMes = texto;
                else if (nome == "uf")
                    FUfTexto = texto;
                // One text per leaf: a second text node in the same element is ignored.
                FFolha = TFolha::Nenhuma;
            } else {
                Valor(texto);
            }
        } else if (tipo == XML_READER_TYPE_END_ELEMENT) {
            // Ends the wait of a leaf closed without text, whose value keeps its default.
            FFolha = TFolha::Nenhuma;
        }
    }
    // Tested first because a failed read also makes the parser fail, and the source's message
    // gives the real cause.
    if (!FFonte.Erro().isEmpty())
        throw Error(FFonte.Erro());
    if (status < 0 || !erro.texto.isEmpty())
        Recusar(QStringLiteral("o XML não pôde ser lido: ") +
                (erro.texto.isEmpty() ? QStringLiteral("erro de leitura") : erro.texto));
    if (FCaminho.empty())
        Recusar(QStringLiteral("ele está vazio."));
    ConferirCabecalho();
    // The hash covers the bytes that have passed, so it is asked for only after the reader has
    // reached the end.
    const QString calculado = FFonte.Hash();
    if (FArquivo.hash.isEmpty() || calculado.isEmpty())
        Recusar(QStringLiteral("ele não tem o hash do epílogo."));
    // Hexadecimal digits mean the same in either case.
    if (FArquivo.hash.compare(calculado, Qt::CaseInsensitive) != 0) {
        // The reason follows a colon in Recusar's sentence, hence the small first letter.
        const QString motivo = THashArquivoSIP::MensagemDivergente(FArquivo.hash, calculado);
        Recusar(motivo.left(1).toLower() + motivo.mid(1));
    }
    FArquivo.nome = FFonte.Nome();
    return FArquivo;
}

}  // namespace

TLeArquivoSIP::TLeArquivoSIP(const TCatalogoComparacao &catalogo, const TChaveRegistro &chave)
    : FCatalogo(catalogo), FChave(chave)
{
    // libxml2 wants its global state set up before readers run in several threads; repeated calls
    // have no effect.
    xmlInitParser();
}

// Appends to `linhas` without clearing it, and rows read before an exception stay there for the
// caller to discard. This object is passed as the progress subject, so its observers receive the
// notices and can cancel.
TArquivoComparado TLeArquivoSIP::Ler(const TOrigemArquivo &origem, std::vector<TLinhaArquivo> &linhas)
{
    std::unique_ptr<TFonteArquivoSIP> fonte = TFonteArquivoSIP::Abrir(origem, FChave);
    TLeitura leitura(FCatalogo, FChave, *fonte, linhas, *this);
    TArquivoComparado arquivo = leitura.Ler();
    arquivo.doEnvio = origem.DoEnvio();
    return arquivo;
}

}  // namespace vela

/*
 * Builds the quarterly submission message of one operator as an XML file and records it as a send.
 * GerarArquivo rebuilds the beneficiary table, loads structure and figures into memory, writes a
 * temporary file by descending through contract type, segmentation, quarter-and-UF block, group
 * and item, then stores the bytes, commits and renames. The loading must follow the rebuild, and
 * the commit must precede the rename. The nested writers share FCancelar and FSubjectInfo through
 * Interromper, which they ask before going on. ItensGerados walks the same data without writing a
 * file, and both take their figures from FigurasEscritas.
 */
#include "submission/GeraXml.h"

#include "db/ArquivoComum.h"
#include "db/DBConnection.h"
#include "db/PausaDeTeste.h"
#include "db/ZNData.h"
#include "framework/Errors.h"
#include "framework/RegionalFormats.h"
#include "framework/ZNApplication.h"
#include "sip/KRVigenciaTrimestralBase.h"
#include "submission/EnderecosANS.h"
#include "db/GeraXmlRecuperacao.h"
#include "submission/XMLEmFluxo.h"
#include "totals/AssistencialBeneficiario.h"

#include <QFile>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace vela {
namespace {

const QString kRaiz = QStringLiteral("mensagemSIP");

// The group id alone is not a key: grupoDemDespMedHosp becomes itensDemDespMedHosp in segmentation
// 1 and demDespMedHosp in 2 and 3. A segmentation without a row in kGrupos gets no group elements.
struct TGrupo {
    int segmentacao;
    const char *grupo;
    const char *elemento;
};

// Group ids of each segmentation, in the order they are written, with their element names.
constexpr TGrupo kGrupos[] = {
    {1, "grupoConsultasMedicas", "itensConsultasMedicas"},
    {1, "grupoOutrosAtendAmbu", "itensOutrosAtendAmbu"},
    {1, "grupoExames", "itensExames"},
    {1, "grupoTerapias", "itensTerapias"},
    {1, "grupoDemDespMedHosp", "itensDemDespMedHosp"},
    {2, "grupoInternacoes", "ct_quadroHospInternacoes"},
    {2, "grupoInterObstetricas", "interObstetricas"},
    {2, "grupoCausaInterna", "causaInterna"},
    {2, "grupoDemDespMedHosp", "demDespMedHosp"},
    {3, "grupoInternacoes", "ct_quadroHospObstInternacoes"},
    {3, "grupoInterObstetricas", "interObstetricas"},
    {3, "grupoParto", "parto"},
    {3, "grupoCausaInterna", "causaInterna"},
    {3, "grupoNascidoVivo", "nascidoVivo"},
    {3, "grupoDemDespMedHosp", "demDespMedHosp"},
    {4, "grupoProcOdonto", "procOdonto"},
};

QString PrimeiraMinuscula(const QString &id) { return id.isEmpty() ? id : id.left(1).toLower() + id.mid(1); }

// Only the integer 1 counts as set; a null or unreadable value converts to 0 and reads as not set.
bool Flag(const QVariant &value) { return value.toInt() == 1; }

// Builds the text key shared by FMovimento, FItensComFiguras and FBeneficiarios. The bars keep
// neighbouring fields apart, and an empty uf marks a key that holds for the whole quarter, as in
// 1|1|201401||consultasMedicas.
QString Chave(int tipo, int segmentacao, const QString &ocorrencia, const QString &uf, const QString &item)
{
    return QString::number(tipo) + QLatin1Char('|') + QString::number(segmentacao) + QLatin1Char('|') + ocorrencia +
           QLatin1Char('|') + uf + QLatin1Char('|') + item;
}

// "###########0.00" with the regional decimal comma.
QString Despesa(Cents value) { return CentsToDecimalText(value).replace(QLatin1Char('.'), QLatin1Char(',')); }

// The record of the temporary file in the data file, from before the file is written until the send
// commits (the send's transaction removes it); a generation that ends otherwise takes it back. It
// holds the file's lock meanwhile, which tells a live generation from what a crash left.
class TAnuncio {
public:
    TAnuncio(TChaveRegistro chave, int sequencial, QString temporario)
        : FChave(std::move(chave)), FSequencial(sequencial), FTemporario(std::move(temporario))
    {
        // Recorded before open() can create the file, so a crash between the two leaves a record
        // without a file, not a file without a record.
        GeraXmlRecuperacao::Anunciar(FChave, FSequencial, FTemporario);
        // O_CREAT without O_TRUNC makes the file exist without clearing it. The descriptor is kept
        // only to carry the lock, which lasts until it is closed.
        FDescritor =
            ::open(QFile::encodeName(FTemporario).constData(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0644);
        if (FDescritor >= 0)
            ::flock(FDescritor, LOCK_EX | LOCK_NB);
    }
    // Runs however GerarArquivo ends. The descriptor is closed in each case, but the file and its
    // record are removed only when Enviado was not called.
    ~TAnuncio()
    {
        if (FDescritor >= 0)
            ::close(FDescritor);
        if (FEnviado)
            return;
        QFile::remove(FTemporario);
        // An exception must not leave a destructor, least of all while another one is unwinding
        // the stack: it would end the program.
        try {
            GeraXmlRecuperacao::Retirar(FChave, FSequencial, true);
        } catch (const std::exception &) {
            // Left for the next opening, which removes it.
        }
    }
    TAnuncio(const TAnuncio &) = delete;
    TAnuncio &operator=(const TAnuncio &) = delete;
    void Enviado() { FEnviado = true; }

private:
    TChaveRegistro FChave;
    int FSequencial;
    QString FTemporario;
    int FDescritor = -1;
    bool FEnviado = false;
};

// The sql must name both :pop and :ptri. The query comes back open but before its first row, so
// callers start with Next().
std::unique_ptr<TZNQuery> Consulta(const QString &sql, const QString &operadora, const QString &trimestre)
{
    auto query = ZNData::CreateQuery(sql);
    query->Bind(QStringLiteral("pop"), operadora);
    query->Bind(QStringLiteral("ptri"), trimestre);
    query->Open();
    return query;
}

}  // namespace

QString DataXML(const QDate &data) { return data.toString(QStringLiteral("yyyy-MM-dd")); }

int Nivel(const QString &sequencia)
{
    // Depth is the number of dots plus one, and codes starting with E.02 sit one deeper: E.01 is
    // 2, E.02 is 3 and E.02.1 is 4. GeraItem therefore hangs E.02 from the last item it met at
    // level 2, such as E.01.
    return static_cast<int>(sequencia.count(QLatin1Char('.'))) + 1 +
           (sequencia.startsWith(QStringLiteral("E.02")) ? 1 : 0);
}

TGeraXml::TGeraXml(const TChaveRegistro &chave, QString nomeArquivoXML, int sequencial)
    : FNomeArquivoXML(std::move(nomeArquivoXML)),
      FSequencial(sequencial),
      FOperadora(chave.operadora),
      FTrimestre(chave.trimestre),
      FRelogio([] { return QDateTime::currentDateTime(); })
{
}

void TGeraXml::CarregarEstrutura()
{
    auto rows = Consulta(QStringLiteral("select id_tipo_contratacao, id_segmentacao, id_grupo, id_item, id_sequencia, "
                                        "preenche_evento_ocorrido, preenche_beneficiario, preenche_despesa_liquida "
                                        "from assistencial where id_operadora = :pop and id_trimestre = :ptri"),
                         FOperadora, FTrimestre);
    // The numbered columns follow the select list, so a change in its order must be repeated here.
    while (rows->Next()) {
        TItem item{rows->AsString(QStringLiteral("id_item")), rows->AsString(QStringLiteral("id_sequencia")),
                   Flag(rows->Value(5)), Flag(rows->Value(6)), Flag(rows->Value(7))};
        const TChaveTS chave{rows->Value(0).toInt(), rows->Value(1).toInt()};
        FEstrutura[chave][rows->AsString(QStringLiteral("id_grupo"))].push_back(std::move(item));
    }
    // String order of the codes, so that a parent precedes its sub-items.
    for (auto &[chave, grupos] : FEstrutura)
        for (auto &itens : grupos)
            std::stable_sort(itens.begin(), itens.end(),
                             [](const TItem &a, const TItem &b) { return a.sequencia < b.sequencia; });
}

void TGeraXml::CarregarMovimento()
{
    auto rows = Consulta(QStringLiteral("select id_tipo_contratacao, id_segmentacao, id_trimestre_ocorrencia, id_uf, "
                                        "id_item, tttotal_evento_ocorrido, total_beneficiario_fora_perio, "
                                        "tttotal_despesa_liquida, total_evento_ocorrido, total_despesa_liquida "
                                        "from assistencial_uf where id_operadora = :pop and id_trimestre = :ptri"),
                         FOperadora, FTrimestre);
    while (rows->Next()) {
        const int tipo = rows->Value(0).toInt();
        const int segmentacao = rows->Value(1).toInt();
        const TQuadro quadro{rows->Value(2).toString().trimmed(), rows->Value(3).toString().trimmed()};
        // Each row registers its quarter-and-UF block, even when its figures are zero; the set
        // keeps one entry per block however many items it has.
        FQuadros[tipo][segmentacao].insert(quadro);
        const QString item = rows->Value(4).toString().trimmed();
        // The beneficiary count is read in hundredths and brought back to a whole number: 1200
        // becomes 12.
        const TFiguras figuras{rows->Value(5).toLongLong(), CentsFromVariant(rows->Value(6)) / 100,
                               CentsFromVariant(rows->Value(7))};
        // A row the item's own figures made, not one added only to carry its sub-items' totals.
        const bool proprias =
            rows->Value(8).toLongLong() != 0 || figuras.beneficiarios != 0 || CentsFromVariant(rows->Value(9)) != 0;
        FMovimento.insert(Chave(tipo, segmentacao, quadro.first, quadro.second, item), TLinha{figuras, proprias});
        // Kept without the UF: it answers whether the item has figures of its own anywhere in that
        // quarter of occurrence, which BeneficiariosSemFiguras needs.
        if (proprias)
            FItensComFiguras.insert(Chave(tipo, segmentacao, quadro.first, QString(), item));
    }
}

void TGeraXml::CarregarBeneficiarios()
{
    auto rows = Consulta(QStringLiteral("select id_trimestre_ocorrencia, id_tipo_contratacao, id_item, id_segmentacao, "
                                        "total_beneficiario_fora_perio from assistencial_beneficiario where "
                                        "id_operadora = :pop and id_trimestre = :ptri"),
                         FOperadora, FTrimestre);
    // The key order differs from the select order: type is column 1, segmentation 3, quarter 0. No
    // UF is given because the count is national.
    while (rows->Next())
        FBeneficiarios.insert(Chave(rows->Value(1).toInt(), rows->Value(3).toInt(), rows->Value(0).toString().trimmed(),
                                    QString(), rows->Value(2).toString().trimmed()),
                              rows->Value(4).toLongLong());
}

void TGeraXml::CarregarNomes()
{
    auto tipos = ZNData::CreateQuery(QStringLiteral("select id_tipo_contratacao, identificador_xml from "
                                                    "tb_tipo_contratacao"),
                                     nullptr, true);
    while (tipos->Next())
        FNomesTipo.insert(tipos->Value(0).toInt(), tipos->Value(1).toString().trimmed());
    auto segmentacoes = ZNData::CreateQuery(QStringLiteral("select id_segmentacao, identificacao_xml from "
                                                           "tb_segmentacao"),
                                            nullptr, true);
    while (segmentacoes->Next())
        FNomesSegmentacao.insert(segmentacoes->Value(0).toInt(), segmentacoes->Value(1).toString().trimmed());
}

// CarregarBeneficiarios reads the table that GeraTabelaAssistencial_Beneficiario rebuilds, so
// callers run that first, inside the same transaction.
void TGeraXml::Carregar()
{
    CarregarNomes();
    CarregarEstrutura();
    CarregarMovimento();
    CarregarBeneficiarios();
}

bool TGeraXml::Interromper()
{
    // Observers are told first because they answer through FSubjectInfo.UserCanceled. FCancelar
    // then stays set, so the outer loops stop in turn as the inner ones return.
    NotifyObservers();
    if (FSubjectInfo.UserCanceled)
        FCancelar = true;
    return FCancelar;
}

// The quarter is written as its first day: 201402 gives dia 01, mes 04, ano 2014. pai names the
// element to return to, so that the next node becomes a sibling of this date.
void TGeraXml::GeraData(TXMLEmFluxo &xml, const QString &elemento, const QString &competencia, const QString &pai) const
{
    const QDate data = TKRVigenciaTrimestralBase::CompetenciaParaData(competencia);
    xml.AddNode(elemento);
    xml.AddText(QStringLiteral("dia"), data.toString(QStringLiteral("dd")));
    xml.AddText(QStringLiteral("mes"), data.toString(QStringLiteral("MM")));
    xml.AddText(QStringLiteral("ano"), data.toString(QStringLiteral("yyyy")));
    xml.LevelUpNode(pai);
}

void TGeraXml::GeraCabecalho(TXMLEmFluxo &xml, const QDateTime &agora) const
{
    // Each section returns to cabecalho before the next one opens; without that step it would be
    // nested in the section before it. The last LevelUpNode climbs to the root, ready for the
    // body.
    xml.AddNode(QStringLiteral("cabecalho"));
    xml.AddNode(QStringLiteral("identificacaoTransacao"));
    xml.AddText(QStringLiteral("tipoTransacao"), QStringLiteral("ENVIO_SIP"));
    xml.AddText(QStringLiteral("sequencialTransacao"), QString::number(FSequencial));
    xml.AddText(QStringLiteral("dataHoraRegistroTransacao"),
                DataXML(agora.date()) + QLatin1Char('T') + RegionalFormats::FormatTime(agora.time()));
    xml.LevelUpNode(QStringLiteral("cabecalho"));
    xml.AddNode(QStringLiteral("origem"));
    xml.AddText(QStringLiteral("registroANS"), FOperadora);
    xml.LevelUpNode(QStringLiteral("cabecalho"));
    xml.AddNode(QStringLiteral("destino"));
    xml.AddText(QStringLiteral("cnpj"), QStringLiteral("03589068000146"));
    xml.LevelUpNode(QStringLiteral("cabecalho"));
    xml.AddText(QStringLiteral("versaoPadrao"), QStringLiteral("1.02"));
    xml.AddNode(QStringLiteral("identificacaoSoftwareGerador"));
    xml.AddText(QStringLiteral("nomeAplicativo"), QStringLiteral("VELA_DESK"));
    xml.AddText(QStringLiteral("versaoAplicativo"), TZNApplication::GetInstance().ProductVersion());
    xml.AddText(QStringLiteral("fabricanteAplicativo"), QStringLiteral("MERIDA_SISTEMAS"));
    xml.LevelUpNode(kRaiz);
}

TResultadoGeracao TGeraXml::GerarArquivo()
{
    FCancelar = false;
    FSubjectInfo = TSubjectInfo{};
    FAvisos.clear();
    // Recorded, written aside, the send committed, and only then the file takes its name: a crash
    // leaves at most a temporary file the data file knows, which its next opening settles.
    const QString temporario = GeraXmlRecuperacao::NomeTemporario(FNomeArquivoXML);
    // Declared before the transaction and so destroyed after it: on a failure or a cancel the
    // transaction ends first, and the record is withdrawn outside it.
    TAnuncio anuncio({FOperadora, FTrimestre}, FSequencial, temporario);
    TZNTransaction transaction(*TZNDBConnection::GetInstance().GetConnection());
    GeraTabelaAssistencial_Beneficiario({FOperadora, FTrimestre});
    Carregar();
    PausaDeTeste("gerar-xml-iniciar");

    // One reading of the clock serves the header and the envio row, so both carry the same moment.
    const QDateTime agora = FRelogio();
    const QString raiz = QStringLiteral("<mensagemSIP xsi:noNamespaceSchemaLocation=\"") + EnderecoSchemaSIP() +
                         QStringLiteral("\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">");
    TXMLEmFluxo xml(temporario, kRaiz, raiz);
    GeraCabecalho(xml, agora);
    for (const char *elemento : {"mensagem", "operadoraParaANS", "sipOperadoraParaAns", "envioSip"})
        xml.AddNode(QString::fromLatin1(elemento));
    GeraData(xml, QStringLiteral("dataTrimestreReconhecimento"), FTrimestre, QStringLiteral("envioSip"));
    xml.AddNode(QStringLiteral("formaContratacao"));
    // The outer progress counts contract types; GeraTrimestreUF runs the inner one over the
    // blocks.
    FSubjectInfo.GlobalMax = static_cast<quint32>(FQuadros.size());
    for (const auto &[tipo, segmentacoes] : FQuadros) {
        if (Interromper())
            break;
        xml.AddNode(FNomesTipo.value(tipo));
        GeraSegmentacao(xml, tipo);
        xml.LevelUpNode(QStringLiteral("formaContratacao"));
        ++FSubjectInfo.GlobalPosition;
    }
    xml.LevelUpNode(kRaiz);
    // Taken before the epilogue is opened, since the epilogue holds the hash itself.
    const QString hash = xml.CriaHashXMLSIP();
    xml.AddNode(QStringLiteral("epilogo"));
    xml.AddText(QStringLiteral("hash"), hash);
    // The writer goes without being completed: the cancelled message keeps no file.
    if (FCancelar)
        return Cancelada();
    // The file has to be complete before it is read back below, because those bytes are what the
    // envio row stores.
    xml.Concluir();
    try {
        QFile arquivo(temporario);
        if (!arquivo.open(QIODevice::ReadOnly))
            throw FileError(ErroDeArquivo(temporario, arquivo.errorString(), false));
        GravarEnvio(agora, arquivo.readAll());
        arquivo.close();
        PausaDeTeste("gerar-xml-registrar");
        // The last moment a cancel is honoured: once the send is committed the file is the one
        // recorded, and the generation ends as generated whatever is asked after.
        if (Interromper()) {
            QFile::remove(temporario);
            return Cancelada();
        }
        transaction.Commit();
        // Called only after the commit: from here the destructor of anuncio leaves the temporary
        // file in place, whereas a failed commit still has it removed.
        anuncio.Enviado();
    } catch (...) {
        QFile::remove(temporario);
        throw;
    }
    FCancelar = false;
    PausaDeTeste("gerar-xml-renomear");
    // The rename replaces an earlier file of that name. If it fails the send is already committed,
    // so the temporary file is kept and the message tells where it is.
    if (std::rename(QFile::encodeName(temporario).constData(), QFile::encodeName(FNomeArquivoXML).constData()) != 0)
        throw FileError(QStringLiteral("O envio foi registrado, mas o arquivo não pôde receber o seu nome: ") +
                        FNomeArquivoXML + kLineBreak + QString::fromLocal8Bit(std::strerror(errno)) + kLineBreak +
                        QStringLiteral("A próxima geração conclui o arquivo a partir de ") + temporario +
                        QLatin1Char('.'));
    PausaDeTeste("gerar-xml-gerado");
    FMensagem = QStringLiteral("O arquivo foi gerado com sucesso !") + kLineBreak + kLineBreak +
                QStringLiteral("Arquivo: ") + FNomeArquivoXML;
    FTitulo = QStringLiteral("Concluído com sucesso");
    return TResultadoGeracao::Gerado;
}

// Only sets the texts; the undoing happens when GerarArquivo returns and its transaction and
// anuncio are destroyed.
TResultadoGeracao TGeraXml::Cancelada()
{
    FMensagem = QStringLiteral("Geração do XML cancelada pelo usuário.") + kLineBreak + kLineBreak +
                QStringLiteral("O arquivo não foi gerado.");
    FTitulo = QStringLiteral("Geração Cancelada");
    return TResultadoGeracao::Cancelado;
}

void TGeraXml::GeraSegmentacao(TXMLEmFluxo &xml, int tipo)
{
    xml.AddNode(QStringLiteral("segmentacao"));
    // tipo comes from the loop over FQuadros in GerarArquivo, so the subscript finds an existing
    // entry and adds none while that loop is running.
    for (const auto &[segmentacao, quadros] : FQuadros[tipo]) {
        if (Interromper())
            break;
        const QString elemento = FNomesSegmentacao.value(segmentacao);
        xml.AddNode(elemento);
        GeraTrimestreUF(xml, tipo, segmentacao, elemento);
        xml.LevelUpNode(QStringLiteral("segmentacao"));
    }
}

void TGeraXml::GeraTrimestreUF(TXMLEmFluxo &xml, int tipo, int segmentacao, const QString &elementoSegmentacao)
{
    const std::set<TQuadro> &quadros = FQuadros[tipo][segmentacao];
    // The inner progress restarts for each segmentation. Position moves before Interromper, so
    // observers see the block about to be written, counted from 1.
    FSubjectInfo.Max = static_cast<qint32>(quadros.size());
    FSubjectInfo.Position = 0;
    for (const TQuadro &quadro : quadros) {
        ++FSubjectInfo.Position;
        if (Interromper())
            break;
        xml.AddNode(QStringLiteral("quadro"));
        GeraData(xml, QStringLiteral("dataTrimestreOcorrencia"), quadro.first, QStringLiteral("quadro"));
        xml.AddText(QStringLiteral("uf"), quadro.second);
        GeraGrupo(xml, tipo, segmentacao, quadro);
        xml.LevelUpNode(elementoSegmentacao);
    }
}

void TGeraXml::GeraGrupo(TXMLEmFluxo &xml, int tipo, int segmentacao, const TQuadro &quadro)
{
    // The order of kGrupos fixes the order of the elements. A group element is written even when
    // it has no items, as GeraItem then adds nothing to it.
    for (const TGrupo &grupo : kGrupos) {
        if (grupo.segmentacao != segmentacao)
            continue;
        if (Interromper())
            break;
        const QString elemento = QString::fromLatin1(grupo.elemento);
        xml.AddNode(elemento);
        GeraItem(xml, tipo, segmentacao, elemento, QString::fromLatin1(grupo.grupo), quadro);
        xml.LevelUpNode(QStringLiteral("quadro"));
    }
}

void TGeraXml::GeraItem(TXMLEmFluxo &xml, int tipo, int segmentacao, const QString &elementoGrupo, const QString &grupo,
                        const TQuadro &quadro)
{
    const auto estrutura = FEstrutura.find({tipo, segmentacao});
    if (estrutura == FEstrutura.end())
        return;
    // Holds the latest element name at each level, so an item finds its parent at the level above:
    // after C at level 1, C.1 reads nomes[1]. Filling it with the group name makes an item whose
    // level above was not met hang from the group.
    std::array<QString, 8> nomes;
    nomes.fill(elementoGrupo);
    for (const TItem &item : estrutura->second.value(grupo)) {
        if (Interromper())
            break;
        if (!Escrito(item))
            continue;
        const int nivel = Nivel(item.sequencia);
        const QString elemento = PrimeiraMinuscula(item.id);
        const QString pai = nivel >= 1 && nivel < static_cast<int>(nomes.size()) ? nomes[nivel - 1] : elementoGrupo;
        if (nivel >= 1 && nivel < static_cast<int>(nomes.size()))
            nomes[nivel] = elemento;
        try {
            // If the climb raises, FAvisos keeps a warning and the item is still written, at
            // whatever element the writer then stands on.
            xml.LevelUpNode(pai);
        } catch (const Error &) {
            FAvisos.append(QStringLiteral("Erro encontrado, falha na estrutura de nível ! ") + kLineBreak + kLineBreak +
                           QStringLiteral("Item: ") + elemento + kLineBreak + QStringLiteral("Contratação: ") +
                           QString::number(tipo) + kLineBreak + QStringLiteral("Segmentação: ") +
                           QString::number(segmentacao) + kLineBreak + QStringLiteral("Nivel: ") +
                           QString::number(nivel) + kLineBreak + QStringLiteral("Node: ") + pai);
        }
        const TFiguras figuras = FigurasEscritas(tipo, segmentacao, quadro, item);
        xml.AddNode(elemento);
        // The item's flags decide which figures appear: a flagged figure of zero is still written,
        // and an unflagged one is left out whatever its value.
        if (item.evento)
            xml.AddText(QStringLiteral("eventos"), QString::number(figuras.eventos));
        if (item.beneficiario)
            xml.AddText(QStringLiteral("beneficiarios"), QString::number(figuras.beneficiarios));
        if (item.despesa)
            xml.AddText(QStringLiteral("despesas"), Despesa(figuras.despesa));
    }
}

// Compared in upper case, so the letter case of the id does not matter. GeraItem and ItensGerados
// both leave this item out through Escrito.
bool TGeraXml::ItemEscrito(const QString &idItem) { return idItem.toUpper() != QStringLiteral("CAUSASELECINTERNA"); }

bool TGeraXml::Escrito(const TItem &item) { return ItemEscrito(item.id); }

TGeraXml::TFiguras TGeraXml::FigurasEscritas(int tipo, int segmentacao, const TQuadro &quadro, const TItem &item) const
{
    // A row of the item's own: its figures as stored.
    const TLinha linha = FMovimento.value(Chave(tipo, segmentacao, quadro.first, quadro.second, item.id));
    TFiguras figuras = linha.figuras;
    // Only the count is replaced: a row added for its sub-items' totals keeps its stored events
    // and expense.
    if (item.beneficiario && !linha.proprias)
        figuras.beneficiarios = BeneficiariosSemFiguras(tipo, segmentacao, quadro.first, item.id);
    return figuras;
}

// Visits the items in the order the file lists them, with no cancel check and no notice to
// observers. The same gerado is refilled for each call, so a visitor that wants to keep one must
// copy it.
void TGeraXml::ItensGerados(const std::function<void(const TItemGerado &)> &visita)
{
    // Never committed: the rebuilt beneficiary table goes back to what it was.
    TZNTransaction transaction(*TZNDBConnection::GetInstance().GetConnection());
    GeraTabelaAssistencial_Beneficiario({FOperadora, FTrimestre});
    Carregar();
    TItemGerado gerado;
    for (const auto &[tipo, segmentacoes] : FQuadros) {
        for (const auto &[segmentacao, quadros] : segmentacoes) {
            const auto estrutura = FEstrutura.find({tipo, segmentacao});
            if (estrutura == FEstrutura.end())
                continue;
            for (const TQuadro &quadro : quadros) {
                for (const TGrupo &grupo : kGrupos) {
                    if (grupo.segmentacao != segmentacao)
                        continue;
                    for (const TItem &item : estrutura->second.value(QString::fromLatin1(grupo.grupo))) {
                        if (!Escrito(item))
                            continue;
                        const TFiguras figuras = FigurasEscritas(tipo, segmentacao, quadro, item);
                        gerado.tipo = tipo;
                        gerado.segmentacao = segmentacao;
                        gerado.ocorrencia = quadro.first;
                        gerado.uf = quadro.second;
                        gerado.item = item.id;
                        // An empty optional means that the item does not carry that figure, which
                        // is not the same as a carried figure of 0.
                        gerado.eventos = item.evento ? std::optional(figuras.eventos) : std::nullopt;
                        gerado.beneficiarios = item.beneficiario ? std::optional(figuras.beneficiarios) : std::nullopt;
                        gerado.despesa = item.despesa ? std::optional(figuras.despesa) : std::nullopt;
                        visita(gerado);
                    }
                }
            }
        }
    }
}

// The beneficiaries of an item without figures of its own in a quarter-and-UF block (no row, a row of
// zeros, or a row added only for its sub-items' totals). The count is one national figure per item and
// quarter of occurrence: an item with figures of its own in another UF of that quarter takes the count
// they carry; only an item with none in that quarter borrows the consultations count (the outpatient
// consultations as the consultations, the emergency ones when they have no count of their own).
// Borrowing beside rows that hold the item's own count would write two counts for one item and
// quarter, and the file could not be read back.
qint64 TGeraXml::BeneficiariosSemFiguras(int tipo, int segmentacao, const QString &ocorrencia,
                                         const QString &item) const
{
    const QString consultas = QStringLiteral("consultasMedicas");
    const bool empresta = !FItensComFiguras.contains(Chave(tipo, segmentacao, ocorrencia, QString(), item));
    // With 500 stored for consultasMedicas and no figures of its own in the quarter,
    // consultasMedicasAmb gives 500; with figures of its own in another UF and a count of 120, it
    // looks itself up and gives 120.
    const QString busca = empresta && item == QStringLiteral("consultasMedicasAmb") ? consultas : item;
    qint64 beneficiarios = Beneficiarios(ocorrencia, tipo, busca, segmentacao);
    // consultaMedProntSoc looks up its own count first, so a stored 30 stays 30 and only a 0 turns
    // into the consultations count.
    if (empresta && beneficiarios == 0 && item == QStringLiteral("consultaMedProntSoc"))
        beneficiarios = Beneficiarios(ocorrencia, tipo, consultas, segmentacao);
    return beneficiarios;
}

qint64 TGeraXml::Beneficiarios(const QString &ocorrencia, int tipo, const QString &item, int segmentacao) const
{
    // A key that is not there gives 0, so an absent count and a stored zero look the same to the
    // caller.
    return FBeneficiarios.value(Chave(tipo, segmentacao, ocorrencia, QString(), item));
}

// Runs inside the transaction GerarArquivo holds open, so the envio row and the removal of the
// temporary file's record take effect together at its commit.
void TGeraXml::GravarEnvio(const QDateTime &agora, const QByteArray &conteudo) const
{
    auto insert = ZNData::CreateQuery(QStringLiteral(
        "insert into envio (id_operadora, id_trimestre, sequencial, data, hora, nome_arquivo, conteudo_xml) values "
        "(:pop, :ptri, :pseq, :pdata, :phora, :parquivo, :pconteudo)"));
    insert->Bind(QStringLiteral("pop"), FOperadora);
    insert->Bind(QStringLiteral("ptri"), FTrimestre);
    insert->Bind(QStringLiteral("pseq"), FSequencial);
    insert->Bind(QStringLiteral("pdata"), agora.date());
    // The colons are taken out, so 14:05:09 is stored as 140509, while the header keeps the time
    // as formatted.
    insert->Bind(QStringLiteral("phora"), RegionalFormats::FormatTime(agora.time()).remove(QLatin1Char(':')));
    insert->Bind(QStringLiteral("parquivo"), FNomeArquivoXML);
    insert->Bind(QStringLiteral("pconteudo"), conteudo);
    insert->ExecSQL();
    GeraXmlRecuperacao::Retirar({FOperadora, FTrimestre}, FSequencial, false);
}

}  // namespace vela

/*
 * Holds the import layouts as tables in memory and builds the help page in HTML from them.
 * PaginaHTML picks one of two page builders; each opens the document with Cabecalho, adds prose
 * and tables row by row, and closes the document itself. GravarPagina turns the result into UTF-8
 * bytes and saves them under a fixed name, returning the path. Some prose repeats table facts by
 * hand, such as the example line and the "coluna N" texts, and must be edited together with the
 * tables.
 */
#include "import/LayoutImportacao.h"

#include "framework/Errors.h"

#include <QDir>
#include <QSaveFile>
#include <unistd.h>

namespace vela {
namespace {

// Turns angle brackets, ampersands and double quotes into entities. Without it an element name in
// a cell would be taken by the browser as a tag and vanish from the page.
QString Escapar(const QString &text) { return text.toHtmlEscaped(); }

// Leaves the body and html elements open, so each page builder has to append the closing tags. The
// charset declared here has to agree with the toUtf8 call in GravarPagina.
QString Cabecalho(const QString &titulo)
{
    return QStringLiteral("<!DOCTYPE html>\n<html lang=\"pt-BR\"><head><meta charset=\"utf-8\"><title>") +
           Escapar(titulo) +
           QStringLiteral("</title><style>body{font-family:sans-serif;margin:2em}table{border-collapse:collapse}"
                          "th,td{border:1px solid #999;padding:4px 8px;text-align:left;vertical-align:top}"
                          "th{background:#e8eef7}</style></head><body><h1>") +
           Escapar(titulo) + QStringLiteral("</h1>\n");
}

// Cells are plain text and are escaped here. A caller that escaped them first would show the
// entities themselves, and markup cannot be passed in a cell.
QString Linha(const QStringList &celulas, bool titulo = false)
{
    const QString tag = titulo ? QStringLiteral("th") : QStringLiteral("td");
    QString html = QStringLiteral("<tr>");
    for (const QString &celula : celulas)
        html +=
            QLatin1Char('<') + tag + QLatin1Char('>') + Escapar(celula) + QStringLiteral("</") + tag + QLatin1Char('>');
    return html + QStringLiteral("</tr>\n");
}

// The tables store element names without angle brackets; they are added here before Linha escapes
// them. The stored name "/quadro" therefore appears on the page as a closing tag.
QString TabelaElementos(const QString &titulo, const std::vector<TElementoLayout> &elementos)
{
    QString html = QStringLiteral("<h2>") + Escapar(titulo) + QStringLiteral("</h2>\n<table>\n") +
                   Linha({QStringLiteral("Elemento"), QStringLiteral("Significado")}, true);
    for (const TElementoLayout &e : elementos)
        html += Linha({QLatin1Char('<') + e.elemento + QLatin1Char('>'), e.significado});
    return html + QStringLiteral("</table>\n");
}

QString PaginaTexto()
{
    QString html = Cabecalho(QStringLiteral("Layout do arquivo texto delimitado (.CSV)"));
    // The field count follows the column table, but the text after it goes in without Escapar.
    // That is why its quotes are written as entities by hand, and new text here needs the same
    // care.
    html += QStringLiteral("<p>Um registro por linha, com ") + QString::number(TLayoutImportacao::QuantidadeColunas()) +
            QStringLiteral(" campos separados por &quot;;&quot;. A primeira linha pode conter os títulos das colunas "
                           "(marque &quot;Primeira Linha contém cabeçalho&quot;). Linhas em branco são ignoradas. "
                           "Os campos podem vir entre aspas duplas. O arquivo é lido em UTF-8 quando começa com a "
                           "marca de ordem de bytes, e em Windows-1252 nos demais casos.</p>\n<table>\n");
    html += Linha(
        {QStringLiteral("Coluna"), QStringLiteral("Conteúdo"), QStringLiteral("Formato"), QStringLiteral("Gravado em")},
        true);
    // A column's number is its position in the table, counted from 1. Moving an entry renumbers
    // this page, but not the "coluna 5" style texts of the element tables.
    int numero = 0;
    for (const TColunaLayout &coluna : TLayoutImportacao::Colunas())
        html += Linha({QString::number(++numero), coluna.conteudo, coluna.forma, coluna.coluna});
    // The fixed example has one value per column, in table order: individual contract (1),
    // outpatient segmentation (1), the item, SP, first quarter of 2014 (201401), 10 events, 5
    // beneficiaries and an expense of 1.234,56. A change to the columns needs a change here too.
    html += QStringLiteral("</table>\n<p>Exemplo:</p>\n<pre>1;1;consultasMedicasAmb;SP;201401;10;5;1.234,56</pre>\n");
    return html + QStringLiteral("</body></html>\n");
}

// The tables follow the order contract type, segmentation, then values. The prose between them is
// ready HTML, so element names mentioned in it carry their entities already.
QString PaginaXML()
{
    QString html = Cabecalho(QStringLiteral("Layout do arquivo XML do SIP (.XSIP)"));
    html += QStringLiteral("<p>A mensagem SIP de envio (tipo de transação ENVIO_SIP) da operadora ativa. O cabeçalho "
                           "informa o registro na ANS, que deve ser o da operadora aberta. O corpo é convertido em um "
                           "arquivo texto delimitado ao lado do XML (mesmo nome, extensão .csv), que é então "
                           "importado; cada ítem com valores dá uma linha:</p>\n");
    html += TabelaElementos(QStringLiteral("Forma de contratação"), TLayoutImportacao::ElementosContratacao());
    html += TabelaElementos(QStringLiteral("Segmentação"), TLayoutImportacao::ElementosSegmentacao());
    html += TabelaElementos(QStringLiteral("Data de ocorrência, UF e valores"), TLayoutImportacao::ElementosValores());
    html += QStringLiteral("<p>Os demais elementos com o nome de um ítem do SIP (por exemplo "
                           "&lt;consultasMedicasAmb&gt;) iniciam os valores daquele ítem.</p>\n");
    return html + QStringLiteral("</body></html>\n");
}

}  // namespace

// The order of the entries is the order of the fields in a line, so a new column moves every
// column after it. The other texts of an entry only feed the page.
const std::vector<TColunaLayout> &TLayoutImportacao::Colunas()
{
    // Built once, on the first call, and kept until the program ends. The returned reference
    // therefore stays valid, and code that runs during start-up can call this without depending on
    // initialization order.
    static const std::vector<TColunaLayout> colunas = {
        {TCampoMovimento::Tipo, QStringLiteral("Tipo de contratação"),
         QStringLiteral("1 Individual ou familiar, 2 Coletivo empresarial, 3 Coletivo por adesão"),
         QStringLiteral("ID_TIPO_CONTRATACAO")},
        {TCampoMovimento::Segmentacao, QStringLiteral("Segmentação"),
         QStringLiteral("1 Ambulatorial, 2 Hospitalar, 3 Hospitalar com obstetrícia, 4 Odontológico"),
         QStringLiteral("ID_SEGMENTACAO")},
        {TCampoMovimento::Item, QStringLiteral("Código do ítem do SIP"),
         QStringLiteral("um ítem da tabela de ítens do SIP, em maiúsculas ou minúsculas"), QStringLiteral("ID_ITEM")},
        {TCampoMovimento::UF, QStringLiteral("UF"),
         QStringLiteral("sigla de duas letras em maiúsculas, ou NC (agregado nacional)"), QStringLiteral("ID_UF")},
        {TCampoMovimento::Ocorrencia, QStringLiteral("Trimestre de ocorrência"),
         QStringLiteral("AAAATT (6 caracteres) ou uma data dd/mm/aaaa do trimestre"),
         QStringLiteral("ID_TRIMESTRE_OCORRENCIA")},
        {TCampoMovimento::Eventos, QStringLiteral("Total de eventos"),
         QStringLiteral("número inteiro; \".\" ignorado; vazio vale 0"), QStringLiteral("TOTAL_EVENTO_OCORRIDO")},
        {TCampoMovimento::Beneficiarios, QStringLiteral("Beneficiários fora do período de carência"),
         QStringLiteral("número inteiro; \".\" ignorado; vazio vale 0"),
         QStringLiteral("TOTAL_BENEFICIARIO_FORA_PERIO")},
        {TCampoMovimento::Despesa, QStringLiteral("Despesa líquida"),
         QStringLiteral("decimal com \",\"; \".\" separa milhares; vazio vale 0"),
         QStringLiteral("TOTAL_DESPESA_LIQUIDA")},
    };
    return colunas;
}

// Each code must equal the number that the first column's description gives for the same contract
// type: coletivoEmpresarial has 2, as in "2 Coletivo empresarial". The text beside it repeats the
// number by hand.
const std::vector<TElementoLayout> &TLayoutImportacao::ElementosContratacao()
{
    static const std::vector<TElementoLayout> elementos = {
        {QStringLiteral("individualFamiliar"), QStringLiteral("coluna 1 = 1 (Individual ou familiar)"), 1},
        {QStringLiteral("coletivoEmpresarial"), QStringLiteral("coluna 1 = 2 (Coletivo empresarial)"), 2},
        {QStringLiteral("coletivoAdesao"), QStringLiteral("coluna 1 = 3 (Coletivo por adesão)"), 3},
    };
    return elementos;
}

// The codes match the second column's list, 1 to 4. The name hospitalar alone does not settle its
// meaning: as its text says, when eventos follows, it is the hospital item and not segmentation 2.
const std::vector<TElementoLayout> &TLayoutImportacao::ElementosSegmentacao()
{
    static const std::vector<TElementoLayout> elementos = {
        {QStringLiteral("ambulatorial"), QStringLiteral("coluna 2 = 1 (Ambulatorial)"), 1},
        {QStringLiteral("hospitalar"),
         QStringLiteral("coluna 2 = 2 (Hospitalar); seguido de <eventos> é o ítem hospitalar"), 2},
        {QStringLiteral("hospitalarObstetricia"), QStringLiteral("coluna 2 = 3 (Hospitalar com obstetrícia)"), 3},
        {QStringLiteral("odontologico"), QStringLiteral("coluna 2 = 4 (Odontológico)"), 4},
    };
    return elementos;
}

// These entries set no code, so codigo keeps its default of 0. Three of them, dia, mes and ano,
// together make the single date of column 5, while "/quadro" stands for an end tag and carries no
// value.
const std::vector<TElementoLayout> &TLayoutImportacao::ElementosValores()
{
    static const std::vector<TElementoLayout> elementos = {
        {QStringLiteral("dia"), QStringLiteral("dia da data de ocorrência (coluna 5)")},
        {QStringLiteral("mes"), QStringLiteral("mês da data de ocorrência (coluna 5)")},
        {QStringLiteral("ano"), QStringLiteral("ano da data de ocorrência (coluna 5)")},
        {QStringLiteral("uf"), QStringLiteral("UF (coluna 4)")},
        {QStringLiteral("eventos"), QStringLiteral("total de eventos (coluna 6)")},
        {QStringLiteral("beneficiarios"), QStringLiteral("beneficiários fora do período de carência (coluna 7)")},
        {QStringLiteral("despesas"), QStringLiteral("despesa líquida (coluna 8)")},
        {QStringLiteral("/quadro"), QStringLiteral("fim do quadro: grava a linha do último ítem")},
    };
    return elementos;
}

QString TLayoutImportacao::PaginaHTML(bool xml) { return xml ? PaginaXML() : PaginaTexto(); }

// Each layout has one fixed file name, so a later call replaces the earlier page and the files do
// not pile up. A failed write raises FileError with the path and the system's reason.
QString TLayoutImportacao::GravarPagina(bool xml)
{
    // A folder of this user's own, so that nobody else can place a file under the name.
    const QString pasta = QDir::temp().filePath(QStringLiteral("vela-layout-") + QString::number(getuid()));
    QDir().mkpath(pasta);
    const QString caminho =
        QDir(pasta).filePath(xml ? QStringLiteral("layout-xml.html") : QStringLiteral("layout-texto.html"));
    // The bytes go to a temporary file that takes the final name only at commit. If a step fails,
    // a page written earlier stays whole.
    QSaveFile arquivo(caminho);
    const QByteArray bytes = PaginaHTML(xml).toUtf8();
    // The order matters: commit runs only after the file opened and every byte was accepted, so a
    // short write counts as a failure and is not published.
    if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write(bytes) != bytes.size() || !arquivo.commit())
        throw FileError(QStringLiteral("Não foi possível gravar o arquivo ") + caminho + kLineBreak +
                        arquivo.errorString());
    return caminho;
}

}  // namespace vela

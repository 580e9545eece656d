/*
 * Shows one reading of the open registration and offers the commands that follow from it.
 * Atualizar stores the result of VisaoGeral::Calcular in FVisao, and Mostrar spreads it over
 * labels, tree, table and charts; Imprimir reports those same stored figures. The count of changes
 * since the last file comes later, through a timer, and FLeitura ties it to the reading that asked
 * for it. The page runs no command itself: it emits ComandoSolicitado with the command's name.
 */
#include "overview/ui/VisaoGeralView.h"

#include "comparison/Comparacao.h"
#include "comparison/TextosComparacao.h"
#include "db/Sessao.h"
#include "framework/Errors.h"
#include "framework/ZNString.h"
#include "framework/ui/TratarErro.h"
#include "overview/RptVisaoGeral.h"
#include "overview/ui/VisaoGeralGraficos.h"
#include "reports/ui/ReportPreview.h"
#include "ui_VisaoGeralView.h"

#include <QCommandLinkButton>
#include <QHeaderView>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>

namespace vela {
namespace {

const QString kMascaraInteiro = QStringLiteral("###,###,###,##0");
const QString kMascaraValor = QStringLiteral("###,###,###,##0.00");

QString Inteiro(qint64 value) { return ZNNumber::FormatInteger(kMascaraInteiro, value); }
QString Valor(Cents value) { return ZNNumber::FormatCents(kMascaraValor, value); }
// Only the quarter is filled in, because the key serves here just for its formatting.
QString Trimestre(const QString &codigo) { return TChaveRegistro{{}, codigo}.TrimestreFormatado(); }

// What the line about the last file was counted for. The page is read again after every command:
// the count is kept while neither the movement (its change counter) nor the last file changes.
struct TLeituraAlteracoes {
    // Part of the comparison because another data file may hold the same registration key.
    QString banco;
    TChaveRegistro chave;
    int sequencial = 0;
    QDateTime geradoEm;
    qint64 alteracao = 0;
    // Compares all five fields, so a difference in one of them is enough to count again.
    bool operator==(const TLeituraAlteracoes &) const = default;
};

// The static lives as long as the program and is shared by every instance of the page, so a page
// created anew can still use the count. It holds a single reading: going to another quarter and
// back counts again.
std::optional<std::pair<TLeituraAlteracoes, qint64>> &UltimaLeituraAlteracoes()
{
    static std::optional<std::pair<TLeituraAlteracoes, qint64>> leitura;
    return leitura;
}

// The marked groups stand out in the table as in the charts.
const QColor kCorDestaque(0xFF, 0xE0, 0xB2);

// The item has no owner yet; the table takes it over in setItem.
QTableWidgetItem *Celula(const QString &texto, bool numero, bool destaque)
{
    auto *item = new QTableWidgetItem(texto);
    item->setTextAlignment(numero ? (Qt::AlignRight | Qt::AlignVCenter) : (Qt::AlignLeft | Qt::AlignVCenter));
    if (destaque)
        item->setBackground(kCorDestaque);
    return item;
}

// The new chart is set before the old one is deleted, so the view never points to a deleted chart.
// This also disposes of the empty chart that a new QChartView brings along.
void TrocarGrafico(QChartView *view, QChart *chart)
{
    QChart *antigo = view->chart();
    view->setChart(chart);
    // A chart set on the view belongs to it until it is replaced.
    if (antigo && antigo != chart)
        delete antigo;
}

}  // namespace

TVisaoGeralView::TVisaoGeralView(QWidget *parent) : TZNfrmForm(parent), FUi(std::make_unique<Ui::VisaoGeralView>())
{
    // Creates the child widgets, so it precedes every use of them. The object name is set
    // afterwards so that it prevails over the one from the form.
    FUi->setupUi(this);
    // This is the main window's home page.
    setObjectName(QStringLiteral("PaginaInicial"));
    for (QChartView *view : {FUi->chartEventos, FUi->chartDespesa, FUi->chartHistorico}) {
        view->setRenderHint(QPainter::Antialiasing);
        view->setFocusPolicy(Qt::NoFocus);
    }
    FUi->tabGrupos->verticalHeader()->hide();
    FUi->tabGrupos->setWordWrap(false);
    connect(FUi->btnAtualizar, &QPushButton::clicked, this, [this] { Atualizar(); });
    connect(FUi->btnImprimir, &QPushButton::clicked, this, [this] { Imprimir(); });
    // The link's target is itself the name of a command, as MostrarAlteracoes writes it, and is
    // passed on unchanged.
    connect(FUi->lblAlteracoes, &QLabel::linkActivated, this,
            [this](const QString &acao) { emit ComandoSolicitado(acao); });
    // The step is looked up at the moment of the click, not when connecting, so it follows the
    // latest reading. Without figures or without a step, the click does nothing.
    connect(FUi->btnProximoPasso, &QCommandLinkButton::clicked, this, [this] {
        if (FVisao && !FVisao->AcaoProximoPasso().isEmpty())
            emit ComandoSolicitado(FVisao->AcaoProximoPasso());
    });
    // Calculating needs the key of an open session. Without one the page stays unfilled until
    // Atualizar is called.
    if (TSessao::Instance().Aberto())
        Atualizar();
}

// Defined here, where the generated form class is complete: the header only declares it, and
// unique_ptr needs the full type to delete it.
TVisaoGeralView::~TVisaoGeralView() = default;

// The old figures are discarded before the new calculation, so if Calcular throws, FVisao stays
// empty instead of keeping values from an earlier reading. The reading number also rises first,
// which makes a comparison still waiting in the timer void even when this reading fails.
void TVisaoGeralView::Atualizar()
{
    TratarErro(this, [this] {
        FVisao.reset();
        ++FLeitura;
        FVisao = VisaoGeral::Calcular(TSessao::Instance().Chave());
        Mostrar(*FVisao);
    });
    // Without figures there is nothing to print.
    FUi->btnImprimir->setEnabled(FVisao.has_value());
}

// Uses the stored figures without calculating again, so the report agrees with the page even if
// the data has changed since the last Atualizar.
void TVisaoGeralView::Imprimir()
{
    if (!FVisao)
        return;
    TratarErro(this, [this] {
        TVELALib::ReportPreview(TRptVisaoGeral::Imprimir(*FVisao), TRptVisaoGeral::NomeArquivo(FVisao->chave), this);
    });
}

void TVisaoGeralView::Mostrar(const TVisaoGeral &visao)
{
    // The label takes HTML, so the name is escaped: an ampersand or angle bracket in it must show
    // as text and not act as markup.
    FUi->lblTitulo->setText(QStringLiteral("<b>") + visao.nome.toHtmlEscaped() + QStringLiteral("</b><br>Trimestre ") +
                            visao.chave.TrimestreFormatado() + QStringLiteral(" · Registro ANS ") +
                            ZNString::FormatMask(visao.chave.operadora, TFormatMask::fmRegistroANS));
    MostrarSituacao(visao);
    MostrarQuadros(visao);
    MostrarGrupos(visao);
    MostrarGraficos(visao);
}

void TVisaoGeralView::MostrarSituacao(const TVisaoGeral &visao)
{
    FUi->lblRegistro->setText(QStringLiteral("CNPJ ") + ZNString::FormatMask(visao.cnpj, TFormatMask::fmCNPJ) +
                              QStringLiteral(" · ") + visao.tipoPlano + QStringLiteral(" · Apontamento ") +
                              visao.tipoApontamento + QStringLiteral(" · ") + Inteiro(visao.beneficiarios) +
                              QStringLiteral(" beneficiários"));
    FUi->lblMovimento->setText(visao.linhas == 0 ? QStringLiteral("nenhuma linha de movimento")
                                                 : Inteiro(visao.linhas) + QStringLiteral(" linhas de movimento"));
    FUi->lblValidacao->setText(visao.TextoValidacao());
    if (visao.ultimoArquivo) {
        const TArquivoGerado &arquivo = *visao.ultimoArquivo;
        // The three texts go into a single arg call, which replaces their markers in one pass.
        // With chained calls, a path that happened to contain "%4" would have that part replaced
        // by the hash.
        FUi->lblArquivo->setText(QStringLiteral("sequencial %1, gerado em %2\n%3\nhash %4")
                                     .arg(arquivo.sequencial)
                                     .arg(VisaoGeral::TextoDataHora(arquivo.geradoEm), arquivo.nomeArquivo,
                                          arquivo.hash.isEmpty() ? QStringLiteral("não encontrado") : arquivo.hash));
    } else {
        FUi->lblArquivo->setText(QStringLiteral("nenhum arquivo gerado"));
    }
    FUi->lblAlteracoes->setVisible(visao.ultimoArquivo.has_value());
    if (visao.ultimoArquivo) {
        // The comparison may read the whole quarter: the page shows first.
        FUi->lblAlteracoes->setText(QStringLiteral("Verificando as alterações desde o último arquivo gerado..."));
        // With a zero delay this runs once control is back in the event loop. The lambda keeps the
        // reading number by value, to compare it later with the current one, and having the page
        // as context cancels the call if the page is destroyed first.
        QTimer::singleShot(0, this, [this, leitura = FLeitura] { MostrarAlteracoes(leitura); });
    }
    FUi->btnProximoPasso->setText(visao.TextoProximoPasso());
    // An empty command means that no step is left; the text still shows, but the link cannot be
    // clicked.
    FUi->btnProximoPasso->setEnabled(!visao.AcaoProximoPasso().isEmpty());
    FUi->btnProximoPasso->setAccessibleName(QStringLiteral("Próximo passo: ") + visao.TextoProximoPasso());
}

// Runs from the timer set in MostrarSituacao, when the page may already have moved on. If
// Atualizar ran twice in a row, readings 1 and 2 each have a call waiting: the first finds
// FLeitura at 2 and leaves, and only the second fills the label.
void TVisaoGeralView::MostrarAlteracoes(quint64 leitura)
{
    if (leitura != FLeitura || !FVisao || !FVisao->ultimoArquivo)
        return;
    QString texto;
    try {
        const TLeituraAlteracoes esta{TSessao::Instance().NomeBancoDados(), FVisao->chave,
                                      FVisao->ultimoArquivo->sequencial, FVisao->ultimoArquivo->geradoEm,
                                      FVisao->situacao.alteracao};
        // A reference, so the assignment below updates the shared count itself. The count is
        // finished before anything is assigned: if it throws, the former entry remains, does not
        // match this reading, and the next reading tries again.
        std::optional<std::pair<TLeituraAlteracoes, qint64>> &anterior = UltimaLeituraAlteracoes();
        if (!anterior || !(anterior->first == esta))
            anterior =
                std::pair{esta, Comparacao::AlteradosDesdeUltimoArquivo(FVisao->chave, FVisao->ultimoArquivo->geradoEm,
                                                                        FVisao->situacao.alteradoEm)};
        const qint64 itens = anterior->second;
        texto = TextosComparacao::AlteradoDesdeUltimoArquivo(itens);
        // Only a count above zero becomes a link to the comparison; with nothing changed there is
        // nothing to open.
        if (itens > 0)
            texto = QStringLiteral("<a href=\"acComparaArquivoXML\">") + texto.toHtmlEscaped() + QStringLiteral("</a>");
    } catch (const std::exception &error) {
        // The failure is written on this line instead of going through TratarErro, so the rest of
        // the page stays as shown.
        texto = QString(QStringLiteral("Não foi possível comparar com o último arquivo gerado: ") + ErrorMessage(error))
                    .toHtmlEscaped();
    }
    FUi->lblAlteracoes->setText(texto);
}

// Rebuilds the tree from nothing; clear deletes the former items, and each new one joins the tree
// through the parent given to its constructor. Column 0 holds the name, 1 the movement rows, 2 the
// events, 3 the beneficiaries and 4 the expense. Frames fill only the first two, and their items
// leave column 1 blank.
void TVisaoGeralView::MostrarQuadros(const TVisaoGeral &visao)
{
    QTreeWidget *tree = FUi->treeQuadros;
    tree->clear();
    for (const TQuadroVisaoGeral &quadro : visao.quadros) {
        auto *no = new QTreeWidgetItem(
            tree, {quadro.nomeContratacao + QStringLiteral(" / ") + quadro.nomeSegmentacao, Inteiro(quadro.linhas)});
        QFont negrito = no->font(0);
        negrito.setBold(true);
        no->setFont(0, negrito);
        no->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        for (const TItemVisaoGeral &item : quadro.itens) {
            auto *filho = new QTreeWidgetItem(no, {item.descricao, QString(), Inteiro(item.eventos),
                                                   Inteiro(item.beneficiarios), Valor(item.despesa)});
            for (int coluna = 2; coluna <= 4; ++coluna)
                filho->setTextAlignment(coluna, Qt::AlignRight | Qt::AlignVCenter);
        }
        no->setExpanded(true);
    }
    // Done after the nodes are filled and expanded, so that the widths take the items under them
    // into account.
    for (int coluna = 0; coluna <= 4; ++coluna)
        tree->resizeColumnToContents(coluna);
}

// Reuses the table: setRowCount removes surplus rows, and setItem deletes the cell it replaces.
// The rows follow the order of visao.grupos, the same as the bars in the charts.
void TVisaoGeralView::MostrarGrupos(const TVisaoGeral &visao)
{
    QTableWidget *tabela = FUi->tabGrupos;
    tabela->setRowCount(static_cast<int>(visao.grupos.size()));
    int linha = 0;
    for (const TGrupoVisaoGeral &grupo : visao.grupos) {
        // One decision for the whole row: a group whose events alone passed the threshold has its
        // expense cells coloured too.
        const bool destaque = grupo.Destacado();
        const QString semComparacao = QStringLiteral("–");
        tabela->setItem(linha, 0, Celula(grupo.descricao, false, destaque));
        tabela->setItem(linha, 1, Celula(Inteiro(grupo.eventos), true, destaque));
        // The dash stands for no comparison at all, which differs from a change of zero.
        tabela->setItem(
            linha, 2,
            Celula(grupo.variacaoEventos ? VisaoGeral::TextoVariacao(*grupo.variacaoEventos) : semComparacao, true,
                   destaque));
        tabela->setItem(linha, 3, Celula(Valor(grupo.despesa), true, destaque));
        tabela->setItem(
            linha, 4,
            Celula(grupo.variacaoDespesa ? VisaoGeral::TextoVariacao(*grupo.variacaoDespesa) : semComparacao, true,
                   destaque));
        ++linha;
    }
    tabela->resizeColumnsToContents();
    tabela->resizeRowsToContents();
    // Only "%1" and "%2" are markers; the lone percent sign after "%2" is kept as text, so a limit
    // of 20 reads "20 %".
    FUi->lblDestaque->setText(
        visao.trimestreAnterior.isEmpty()
            ? QStringLiteral("O banco de dados não tem o trimestre anterior desta operadora: não há comparação.")
            : QStringLiteral("Comparado a %1. Grupos marcados com * (e em destaque na tabela) variaram mais de %2 % "
                             "em eventos ou em despesa.")
                  .arg(Trimestre(visao.trimestreAnterior))
                  .arg(visao.limiteVariacao));
}

// All three charts are built anew from the same figures as the table; the flag selects expense
// instead of events. TrocarGrafico deletes the charts they replace, so no pointer to a chart may
// be kept across a reading.
void TVisaoGeralView::MostrarGraficos(const TVisaoGeral &visao)
{
    TrocarGrafico(FUi->chartEventos, VisaoGeralGraficos::Grupos(visao, false));
    TrocarGrafico(FUi->chartDespesa, VisaoGeralGraficos::Grupos(visao, true));
    TrocarGrafico(FUi->chartHistorico, VisaoGeralGraficos::Historico(visao));
}

// The widgets returned from here on belong to the page: callers must not delete them or use them
// after the page is gone.
QCommandLinkButton *TVisaoGeralView::BotaoProximoPasso() const { return FUi->btnProximoPasso; }
QPushButton *TVisaoGeralView::BotaoImprimir() const { return FUi->btnImprimir; }
QPushButton *TVisaoGeralView::BotaoAtualizar() const { return FUi->btnAtualizar; }
QLabel *TVisaoGeralView::RotuloValidacao() const { return FUi->lblValidacao; }
QLabel *TVisaoGeralView::RotuloArquivo() const { return FUi->lblArquivo; }
QLabel *TVisaoGeralView::RotuloAlteracoes() const { return FUi->lblAlteracoes; }
QLabel *TVisaoGeralView::RotuloDestaque() const { return FUi->lblDestaque; }
QTreeWidget *TVisaoGeralView::Quadros() const { return FUi->treeQuadros; }
QTableWidget *TVisaoGeralView::Grupos() const { return FUi->tabGrupos; }
QChartView *TVisaoGeralView::GraficoEventos() const { return FUi->chartEventos; }
QChartView *TVisaoGeralView::GraficoDespesa() const { return FUi->chartDespesa; }
QChartView *TVisaoGeralView::GraficoHistorico() const { return FUi->chartHistorico; }

}  // namespace vela

/*
 * Dialog that compares a generated file with another file or with the quarter's current figures,
 * and shows, prints and saves the result. Comparar turns the two combo choices into origins and
 * keeps the outcome in FComparacao, which the item grid, the group table, printing and saving all
 * read. An empty FComparacao means there is no result: the tables are emptied and the print and
 * save buttons disabled. The filters act on the stored result, so changing one does not read the
 * files again.
 */
#include "comparison/ui/ComparaArquivoXMLView.h"

#include "comparison/RptComparacao.h"
#include "comparison/TextosComparacao.h"
#include "comparison/ui/ModeloComparacao.h"
#include "db/Sessao.h"
#include "entry/LancamentoLista.h"
#include "framework/ZNString.h"
#include "db/ui/ZNGrid.h"
#include "framework/ui/ZNWindows.h"
#include "framework/ui/TratarErro.h"
#include "overview/VisaoGeral.h"
#include "reports/ReportFileType.h"
#include "reports/ZNReportLib.h"
#include "reports/ui/ReportPreview.h"
#include "ui_ComparaArquivoXMLView.h"

#include <QApplication>
#include <QFileInfo>
#include <QHeaderView>
#include <QTableWidget>
#include <QTimer>

namespace vela {
namespace {

const QString kOutroArquivo = QStringLiteral("Outro arquivo...");
const QString kFiltroArquivo = QStringLiteral("Arquivo do SIP (*.xsip)|*.xsip|Todos os arquivos (*.*)|*.*");
// Data of a choice: a send's sequence number, a file's path, or nothing (the figures now).
constexpr int kEscolherArquivo = -1;

// The type of the item's data tells the choices apart: a string is a path, a positive int a
// sequence number. kEscolherArquivo is -1 and the current figures carry no data, so both give
// nullopt; the caller decides what that means for its combo.
std::optional<TOrigemArquivo> Origem(const QComboBox *combo)
{
    const QVariant dado = combo->currentData();
    if (dado.typeId() == QMetaType::QString)
        return TOrigemArquivo::Arquivo(dado.toString());
    if (dado.typeId() == QMetaType::Int && dado.toInt() > 0)
        return TOrigemArquivo::Envio(dado.toInt());
    return std::nullopt;
}

QTableWidgetItem *Celula(const QString &texto, bool numero)
{
    auto *item = new QTableWidgetItem(texto);
    item->setTextAlignment(numero ? (Qt::AlignRight | Qt::AlignVCenter) : (Qt::AlignLeft | Qt::AlignVCenter));
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

}  // namespace

// The model is a child of the dialog and is deleted with it. The filters and file lists are filled
// before their signals are connected, and the first comparison waits for the event loop.
TComparaArquivoXMLView::TComparaArquivoXMLView(QWidget *parent)
    : QDialog(parent), FUi(std::make_unique<Ui::ComparaArquivoXMLView>()), FModelo(new TModeloComparacao(this))
{
    FUi->setupUi(this);
    setObjectName(QStringLiteral("TComparaArquivoXMLView"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    QTableView *grade = FUi->gridItens;
    grade->setModel(FModelo);
    ZNGrid::SetDefaultGridLayout(grade);
    grade->setWordWrap(false);
    grade->verticalHeader()->hide();
    grade->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    // The figures' headings take two lines: the figure, then the side.
    grade->horizontalHeader()->setFixedHeight(2 * grade->fontMetrics().height() + 8);
    FUi->gridGrupos->verticalHeader()->hide();
    FUi->gridGrupos->horizontalHeader()->setFixedHeight(2 * grade->fontMetrics().height() + 8);
    FUi->gridGrupos->setEditTriggers(QAbstractItemView::NoEditTriggers);

    // The first entry of each filter stands for no restriction, with 0 or an empty text as its
    // data. TextoFiltro relies on it being at index 0.
    FUi->cbxContratacao->addItem(QStringLiteral("Todas"), 0);
    for (int tipo = 1; tipo <= 3; ++tipo)
        FUi->cbxContratacao->addItem(LancamentoLista::NomeContratacao(tipo), tipo);
    FUi->cbxSegmentacao->addItem(QStringLiteral("Todas"), 0);
    for (int segmentacao = 1; segmentacao <= 4; ++segmentacao)
        FUi->cbxSegmentacao->addItem(LancamentoLista::NomeSegmentacao(segmentacao), segmentacao);
    FUi->cbxGrupo->addItem(QStringLiteral("Todos"), QString());
    for (char letra = 'A'; letra <= 'I'; ++letra)
        FUi->cbxGrupo->addItem(QString(QLatin1Char(letra)), QString(QLatin1Char(letra)));
    // Connected after the items are added, because adding the first one to an empty combo already
    // changes the current index and would call Filtrar during construction.
    for (QComboBox *filtro : {FUi->cbxContratacao, FUi->cbxSegmentacao, FUi->cbxGrupo})
        connect(filtro, &QComboBox::currentIndexChanged, this, &TComparaArquivoXMLView::Filtrar);

    CarregarArquivos();
    // `activated` fires on the user's choice but not on setCurrentIndex, so selecting an item from
    // code does not open the file dialog again.
    for (QComboBox *combo : {FUi->cbxArquivo, FUi->cbxCom})
        connect(combo, &QComboBox::activated, this, [this, combo] {
            // Cancelling the dialog goes back to the first entry. Otherwise the combo would stay
            // on "Outro arquivo...", which names no file.
            if (combo->currentData() == QVariant(kEscolherArquivo) && !EscolherArquivo(combo))
                combo->setCurrentIndex(0);
        });
    connect(FUi->btnComparar, &QPushButton::clicked, this, &TComparaArquivoXMLView::Comparar);
    connect(FUi->btnImprimir, &QPushButton::clicked, this, &TComparaArquivoXMLView::Imprimir);
    connect(FUi->btnSalvar, &QPushButton::clicked, this, &TComparaArquivoXMLView::Salvar);
    connect(FUi->btnFechar, &QPushButton::clicked, this, &QDialog::reject);
    // CarregarArquivos adds "Outro arquivo..." in any case, so a count above 1 means that at least
    // one generated file was listed.
    FUi->lblResumo->setText(FUi->cbxArquivo->count() > 1
                                ? QString()
                                : QStringLiteral("Nenhum arquivo foi gerado para este trimestre: escolha um arquivo."));
    for (QPushButton *botao : {FUi->btnImprimir, FUi->btnSalvar})
        botao->setEnabled(false);
    // The last file is compared as soon as the window shows.
    if (FUi->cbxArquivo->count() > 1)
        QTimer::singleShot(0, this, [this] {
            // The timer runs once control is back in the event loop. A comparison made before that
            // is kept, not repeated.
            if (!FComparacao)
                Comparar();
        });
}

// Defined here, where the included ui header makes the form's type complete, as the unique_ptr
// needs in order to delete it.
TComparaArquivoXMLView::~TComparaArquivoXMLView() = default;

QComboBox *TComparaArquivoXMLView::Arquivo() const { return FUi->cbxArquivo; }
QComboBox *TComparaArquivoXMLView::Com() const { return FUi->cbxCom; }
QComboBox *TComparaArquivoXMLView::FiltroContratacao() const { return FUi->cbxContratacao; }
QComboBox *TComparaArquivoXMLView::FiltroSegmentacao() const { return FUi->cbxSegmentacao; }
QComboBox *TComparaArquivoXMLView::FiltroGrupo() const { return FUi->cbxGrupo; }
QTableView *TComparaArquivoXMLView::Grade() const { return FUi->gridItens; }
QTableWidget *TComparaArquivoXMLView::Grupos() const { return FUi->gridGrupos; }
QLabel *TComparaArquivoXMLView::Resumo() const { return FUi->lblResumo; }

// Fills both combos. Each listed send carries its sequence number as data, the value Origem later
// turns into an origin.
void TComparaArquivoXMLView::CarregarArquivos()
{
    // Only the query is guarded. If it fails, the fixed entries below are still added and a file
    // can be chosen from disk.
    TratarErro(this, [this] {
        for (const TEnvioGerado &envio : Comparacao::ArquivosGerados(TSessao::Instance().Chave()))
            FUi->cbxArquivo->addItem(QStringLiteral("Sequencial ") + QString::number(envio.sequencial) +
                                         QStringLiteral(", gerado em ") + VisaoGeral::TextoDataHora(envio.geradoEm) +
                                         QStringLiteral(" — ") + envio.nomeArquivo,
                                     envio.sequencial);
    });
    FUi->cbxArquivo->addItem(kOutroArquivo, kEscolherArquivo);
    // Added without data, so Origem gives nullopt and Comparar passes on no second file.
    FUi->cbxCom->addItem(QStringLiteral("Os números atuais do trimestre"));
    FUi->cbxCom->addItem(kOutroArquivo, kEscolherArquivo);
}

// Adds the chosen file to the combo and selects it. Returns false, leaving the combo untouched,
// when the user cancels.
bool TComparaArquivoXMLView::EscolherArquivo(QComboBox *combo)
{
    const QString caminho =
        ZNWindows::GetOpenFileName(QStringLiteral("Arquivo gerado para comparar"), QString(), kFiltroArquivo, this);
    if (caminho.isEmpty())
        return false;
    const QString absoluto = QFileInfo(caminho).absoluteFilePath();
    // Inserted before the last entry so that "Outro arquivo..." stays at the end. With 3 entries
    // the path goes to index 2 and the count becomes 4, hence count - 2 selects it. The absolute
    // path serves as both text and data.
    combo->insertItem(combo->count() - 1, absoluto, absoluto);
    combo->setCurrentIndex(combo->count() - 2);
    return true;
}

// Runs the comparison and refreshes everything that depends on it. The old result is dropped
// first, so a failure leaves the window empty instead of showing figures of an earlier choice.
void TComparaArquivoXMLView::Comparar()
{
    const std::optional<TOrigemArquivo> arquivo = Origem(FUi->cbxArquivo);
    // The first side must be a file, so nullopt stops here, with the earlier result still shown.
    // For the second side nullopt is valid and stands for the current figures.
    if (!arquivo) {
        ZNWindows::Warning(QStringLiteral("Escolha o arquivo gerado que deseja comparar."), QStringLiteral("Atenção"),
                           this);
        return;
    }
    const std::optional<TOrigemArquivo> com = Origem(FUi->cbxCom);
    FComparacao.reset();
    // The model was given a pointer to the comparison just destroyed, so it must be emptied before
    // anything can make the grid read it.
    FModelo->Definir(nullptr, {});
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Override cursors stack up in Qt, so each one set must be restored once: inside the lambda on
    // success, in the branch below on failure. If Comparar throws, the assignment does not happen
    // and FComparacao stays empty.
    const bool feito = TratarErro(this, [&] {
        FComparacao = Comparacao::Comparar(TSessao::Instance().Chave(), *arquivo, com);
        QApplication::restoreOverrideCursor();
    });
    if (!feito) {
        QApplication::restoreOverrideCursor();
        FUi->lblResumo->setText(QStringLiteral("A comparação não foi feita."));
    } else {
        FUi->lblResumo->setText(TextosComparacao::Titulo(*FComparacao) + QLatin1Char('\n') +
                                TextosComparacao::Resumo(*FComparacao));
    }
    // Called after a failure too, since both functions clear their table when there is no result.
    Filtrar();
    MostrarGrupos();
    for (QPushButton *botao : {FUi->btnImprimir, FUi->btnSalvar})
        botao->setEnabled(FComparacao.has_value());
}

TFiltroComparacao TComparaArquivoXMLView::Filtro() const
{
    TFiltroComparacao filtro;
    filtro.tipo = FUi->cbxContratacao->currentData().toInt();
    filtro.segmentacao = FUi->cbxSegmentacao->currentData().toInt();
    const QString grupo = FUi->cbxGrupo->currentData().toString();
    filtro.grupo = grupo.isEmpty() ? QChar() : grupo.at(0);
    return filtro;
}

QString TComparaArquivoXMLView::TextoFiltro() const
{
    QStringList partes;
    if (FUi->cbxContratacao->currentIndex() > 0)
        partes << QStringLiteral("contratação ") + FUi->cbxContratacao->currentText();
    if (FUi->cbxSegmentacao->currentIndex() > 0)
        partes << QStringLiteral("segmentação ") + FUi->cbxSegmentacao->currentText();
    if (FUi->cbxGrupo->currentIndex() > 0)
        partes << QStringLiteral("grupo ") + FUi->cbxGrupo->currentText();
    return partes.isEmpty() ? QStringLiteral("todos os itens") : partes.join(QStringLiteral(", "));
}

// Slot of the three filters and last step of Comparar. A filter can change before there is a
// comparison, and then the model is just emptied.
void TComparaArquivoXMLView::Filtrar()
{
    if (!FComparacao) {
        FModelo->Definir(nullptr, {});
        return;
    }
    // The model receives the address of the value inside FComparacao, so it must be set again or
    // emptied whenever that value is replaced.
    FModelo->Definir(&*FComparacao, Comparacao::Filtrar(*FComparacao, Filtro()));
    FUi->gridItens->resizeColumnsToContents();
}

// Rebuilds the totals per group from the whole comparison, so Filtrar has no need to call it.
void TComparaArquivoXMLView::MostrarGrupos()
{
    QTableWidget *tabela = FUi->gridGrupos;
    // QTableWidget::clear removes the cells and headings but keeps the dimensions, so without a
    // result the rows have to be removed as well.
    tabela->clear();
    if (!FComparacao) {
        tabela->setRowCount(0);
        return;
    }
    // One column for the group and 3 figures x 3 columns, 10 in all. The headings are made here
    // because the sides' names depend on the comparison.
    QStringList titulos{QStringLiteral("Grupo")};
    for (const QString &figura :
         {QStringLiteral("Eventos"), QStringLiteral("Beneficiários"), QStringLiteral("Despesa Líquida")})
        for (const QString &lado :
             {FComparacao->RotuloAntes(), FComparacao->RotuloDepois(), QStringLiteral("Diferença")})
            titulos << figura + QLatin1Char('\n') + lado;
    tabela->setColumnCount(static_cast<int>(titulos.size()));
    tabela->setHorizontalHeaderLabels(titulos);
    tabela->setRowCount(static_cast<int>(FComparacao->grupos.size()));
    using namespace TextosComparacao;
    int linha = 0;
    for (const TTotalGrupo &grupo : FComparacao->grupos) {
        const TFigurasComparadas &a = grupo.antes;
        const TFigurasComparadas &d = grupo.depois;
        // Same order as the headings above: for each figure the first side, the second and the
        // difference.
        const QStringList valores{
            Inteiro(a.eventos),       Inteiro(d.eventos),       DiferencaInteiro(d.eventos - a.eventos),
            Inteiro(a.beneficiarios), Inteiro(d.beneficiarios), DiferencaInteiro(d.beneficiarios - a.beneficiarios),
            Valor(a.despesa),         Valor(d.despesa),         DiferencaValor(d.despesa - a.despesa)};
        tabela->setItem(linha, 0, Celula(grupo.descricao, false));
        // Shifted by one because column 0 holds the group's description. The table takes ownership
        // of the items.
        for (int coluna = 0; coluna < valores.size(); ++coluna)
            tabela->setItem(linha, coluna + 1, Celula(valores.at(coluna), true));
        ++linha;
    }
    tabela->resizeColumnsToContents();
}

// Prints the rows the model holds, which are those left by the filter, and TextoFiltro names that
// filter in the heading.
void TComparaArquivoXMLView::Imprimir()
{
    if (!FComparacao)
        return;
    TratarErro(this, [this] {
        TVELALib::ReportPreview(
            TRptComparacao::Imprimir(*FComparacao, FModelo->Linhas(), TSessao::Instance().Dados().nome, TextoFiltro()),
            TRptComparacao::NomeArquivo(FComparacao->chave), this);
    });
}

// Saves the same report as Imprimir, in the format given by the extension of the chosen name. An
// empty name means the user cancelled, and nothing is written.
void TComparaArquivoXMLView::Salvar()
{
    if (!FComparacao)
        return;
    QStringList filtros;
    for (const TReportFileTypeInfo &info : TReportFileTypeList())
        filtros << info.FDescription + QStringLiteral(" (*.") + info.FFileExtension + QLatin1Char(')');
    const QString caminho =
        ZNWindows::GetSaveFileName(QStringLiteral("Salvar Relatório para Arquivo"),
                                   TRptComparacao::NomeArquivo(FComparacao->chave) + QStringLiteral(".pdf"),
                                   filtros.join(QStringLiteral(";;")), this);
    if (caminho.isEmpty())
        return;
    // The kind follows the name's extension; PDF when it names none of them.
    QString tipo = TReportFileTypeList().front().FReportFileTypeSTR;
    QString destino = caminho;
    const QString extensao = QFileInfo(caminho).suffix();
    // QFileInfo::suffix gives the part after the last dot, without the dot, as the list's
    // extensions are kept; "x.PDF" matches "pdf". The iterators come from separate calls, so
    // TReportFileTypeList must return the same container each time.
    const auto conhecido =
        std::find_if(TReportFileTypeList().begin(), TReportFileTypeList().end(), [&](const TReportFileTypeInfo &info) {
            return info.FFileExtension.compare(extensao, Qt::CaseInsensitive) == 0;
        });
    // A known extension keeps the name as typed. Otherwise the first type of the list stands and
    // TargetFileName derives the destination from it.
    if (conhecido != TReportFileTypeList().end())
        tipo = conhecido->FReportFileTypeSTR;
    else
        destino = TZNReportLib::TargetFileName(caminho, tipo);
    TratarErro(this, [&] {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // The wait cursor is taken off before the exception goes on to TratarErro, and on success
        // before the message box opens, so neither leaves it behind.
        try {
            TZNReportLib::SaveToFile(*TRptComparacao::Imprimir(*FComparacao, FModelo->Linhas(),
                                                               TSessao::Instance().Dados().nome, TextoFiltro()),
                                     destino, tipo);
        } catch (...) {
            QApplication::restoreOverrideCursor();
            throw;
        }
        QApplication::restoreOverrideCursor();
        ZNWindows::Information(QStringLiteral("Arquivo ") + destino + QStringLiteral(" gerado com sucesso."),
                               QStringLiteral("Arquivo Salvo"), this);
    });
}

}  // namespace vela

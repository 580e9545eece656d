/*
 * Lets the user put together one filter condition and applies such a condition to a grid's rows.
 * The dialog turns its two lists and text box into a TCondicaoFiltro; the proxy model keeps a
 * condition with a column number and tests source rows against it. The proxy does not look up the
 * field named in the condition, so the column passed along must be that field's.
 */
#include "framework/ui/FiltroGradeView.h"

#include "framework/ZNString.h"
#include "ui_FiltroGradeView.h"

#include <QDialogButtonBox>
#include <QPushButton>

namespace vela {

void TFiltroGradeModel::SetCondicao(const std::optional<TCondicaoFiltro> &condicao, int column)
{
    FCondicao = condicao;
    FColumn = column;
    // Has the rows tested again; without it the view would keep showing the old ones.
    invalidateRowsFilter();
}

bool TFiltroGradeModel::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    if (!FCondicao || FColumn < 0)
        return true;
    return FiltroGrade::Aceita(*FCondicao, sourceModel()->index(sourceRow, FColumn, sourceParent).data());
}

TFiltroGradeView::TFiltroGradeView(const QList<TCampoFiltro> &campos, const std::optional<TCondicaoFiltro> &atual,
                                   QWidget *parent)
    : TZNfrmDialog(parent), FUi(std::make_unique<Ui::FiltroGradeView>())
{
    setObjectName(QStringLiteral("TFiltroGradeView"));
    setWindowTitle(QStringLiteral("Filtrar"));
    FUi->setupUi(Body());
    for (const TCampoFiltro &campo : campos)
        FUi->cbxCampo->addItem(campo.rotulo, campo.campo);
    for (TOperadorFiltro operador : FiltroGrade::Operadores())
        FUi->cbxOperador->addItem(FiltroGrade::Legenda(operador), static_cast<int>(operador));
    FLimpar = Buttons()->addButton(QStringLiteral("&Limpar"), QDialogButtonBox::ResetRole);
    FLimpar->setObjectName(QStringLiteral("btnLimpar"));
    FLimpar->setAutoDefault(false);
    connect(FLimpar, &QPushButton::clicked, this, [this] {
        // Set before accept(), whose signals may lead to a call of Condicao. Clearing thus ends as
        // accepted with no condition, while Cancelar ends as rejected.
        FLimpo = true;
        accept();
    });
    connect(FUi->cbxOperador, &QComboBox::currentIndexChanged, this, [this] { AtualizarValor(); });
    ButtonOK()->setDefault(true);
    if (atual)
        SetCondicao(*atual);
    // Needed because the lists were filled before the signal was connected, and choosing the index
    // already current emits nothing.
    AtualizarValor();
    resize(420, 170);
}

TFiltroGradeView::~TFiltroGradeView() = default;

void TFiltroGradeView::SetCondicao(const TCondicaoFiltro &condicao)
{
    for (int i = 0; i < FUi->cbxCampo->count(); ++i) {
        if (ZNString::Equals(FUi->cbxCampo->itemData(i).toString(), condicao.campo))
            FUi->cbxCampo->setCurrentIndex(i);
    }
    // findData gives -1 for an operator not in the list, which leaves the box without a choice.
    FUi->cbxOperador->setCurrentIndex(FUi->cbxOperador->findData(static_cast<int>(condicao.operador)));
    FUi->edtValor->setText(condicao.valor);
}

std::optional<TCondicaoFiltro> TFiltroGradeView::Condicao() const
{
    if (FLimpo || FUi->cbxCampo->currentIndex() < 0)
        return std::nullopt;
    return TCondicaoFiltro{FUi->cbxCampo->currentData().toString(),
                           static_cast<TOperadorFiltro>(FUi->cbxOperador->currentData().toInt()),
                           FUi->edtValor->text()};
}

void TFiltroGradeView::AtualizarValor()
{
    const auto operador = static_cast<TOperadorFiltro>(FUi->cbxOperador->currentData().toInt());
    // The text stays in the disabled box and still goes out in Condicao.
    FUi->edtValor->setEnabled(FiltroGrade::UsaValor(operador));
}

}  // namespace vela

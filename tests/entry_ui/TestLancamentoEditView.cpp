// The entry editor opened from the entry list, driven from the keyboard as a person types
// a quarter of data.
#include "EntryUiFixture.h"
#include "framework_ui/ScreenShot.h"

#include "db/ZNData.h"
#include "entry/ui/DataParaTrimestreView.h"
#include "entry/ui/LancamentoEditModel.h"
#include "entry/ui/LancamentoEditView.h"
#include "entry/ui/LancamentoListModel.h"
#include "entry/ui/LancamentoListView.h"
#include "operators/ui/FrmPesquisa.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <functional>

namespace vela::test {
namespace {

using Passo = std::function<void(TLancamentoEditView &)>;

class EntryEditorTest : public EntryUiTest {
protected:
    // Shows the list of individual plans and makes the item's row current.
    TLancamentoListView &ListaNoItem(const char *item)
    {
        lista = qobject_cast<TLancamentoListView *>(No(QStringLiteral("Individual ou Familiar")));
        EXPECT_NE(lista, nullptr);
        const int row = lista->Model().LinhaDoItem(QString::fromLatin1(item));
        EXPECT_GE(row, 0) << item;
        lista->Grid()->setCurrentIndex(lista->Model().index(row, 0));
        lista->Grid()->setFocus();
        return *lista;
    }

    // Presses Enter on the list's current row; `passo` works in the editor it opens.
    void Editar(const Passo &passo)
    {
        bool aberto = false;
        TZNDialogSeam::SetDialogHandler([&](QDialog &dialog) {
            auto *view = dynamic_cast<TLancamentoEditView *>(&dialog);
            if (!view)
                return Outro(dialog);
            aberto = true;
            view->show();
            view->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(view));
            passo(*view);
            QCoreApplication::processEvents();
            return view->isVisible() ? int(QDialog::Rejected) : view->result();
        });
        QTest::keyClick(lista->Grid(), Qt::Key_Return);
        EXPECT_TRUE(aberto);
    }

    // Dialogs the editor opens (date-to-quarter, UF look-up).
    std::function<int(QDialog &)> Outro = [](QDialog &) { return int(QDialog::Rejected); };

    // Keys go where the keyboard is, as a person's would.
    static QWidget *Foco()
    {
        QWidget *focus = QApplication::focusWidget();
        EXPECT_NE(focus, nullptr);
        return focus ? focus : QApplication::activeWindow();
    }
    static void Digitar(const QString &text) { QTest::keyClicks(Foco(), text); }
    static void Tecla(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(Foco(), key, modifiers);
        QCoreApplication::processEvents();
    }

    QString CelulaLista(const char *item, int column) const
    {
        return lista->Model().index(lista->Model().LinhaDoItem(QString::fromLatin1(item)), column).data().toString();
    }

    TLancamentoListView *lista = nullptr;
};

// The first entry of 10 events for angiologia in SP 2014/01, changed to 4 and deleted, all
// from the keyboard; the list shows the roll-up each time the editor closes.
TEST_F(EntryEditorTest, EnterChangeAndDeleteARowFromTheKeyboard)
{
    Abrir();
    ListaNoItem("angiologia");

    Editar([](TLancamentoEditView &view) {
        // A new row is open on its quarter of occurrence, which starts as the open quarter.
        ASSERT_TRUE(view.Model().Inserindo());
        EXPECT_EQ(view.Model().Linha(0).ocorrencia, kTrimestre);
        Digitar(QStringLiteral("201401"));
        Tecla(Qt::Key_Return);
        Digitar(QStringLiteral("sp"));
        Tecla(Qt::Key_Return);
        Digitar(QStringLiteral("10"));
        Tecla(Qt::Key_Return);
        EXPECT_TRUE(TZNDialogSeam::Messages().isEmpty()) << Mensagens().join(QLatin1Char('|')).toStdString();
        ASSERT_FALSE(view.Model().Editando());
        ASSERT_EQ(view.Model().rowCount(), 1);
        EXPECT_EQ(view.Model().Linha(0).ocorrencia, QStringLiteral("201401"));
        EXPECT_EQ(view.Model().Linha(0).uf, QStringLiteral("SP"));
        EXPECT_EQ(view.Model().Linha(0).eventos, 10);
        EXPECT_EQ(view.TotalEventos()->text(), QStringLiteral("10"));
        EXPECT_EQ(view.SomaEventos()->text(), QStringLiteral("10"));
        view.resize(1000, 520);
        SaveScreen(&view, QStringLiteral("TLancamentoEditView"));
        view.Botao(QStringLiteral("btnFechar"))->click();
    });
    EXPECT_EQ(lista->ItemAtual(), QStringLiteral("angiologia"));
    EXPECT_EQ(CelulaLista("angiologia", 1), QStringLiteral("10"));
    EXPECT_EQ(CelulaLista("consultasMedicasAmb", 1), QStringLiteral("10"));
    EXPECT_EQ(CelulaLista("consultasMedicas", 1), QStringLiteral("10"));

    Editar([](TLancamentoEditView &view) {
        ASSERT_EQ(view.Model().rowCount(), 1);
        Tecla(Qt::Key_Tab);
        Tecla(Qt::Key_Tab);
        Digitar(QStringLiteral("4"));
        Tecla(Qt::Key_Return);
        EXPECT_EQ(view.Model().Linha(0).eventos, 4);
        EXPECT_EQ(view.TotalEventos()->text(), QStringLiteral("4"));
        // Nothing pending: Esc closes the window.
        Tecla(Qt::Key_Escape);
        EXPECT_FALSE(view.isVisible());
    });
    EXPECT_EQ(CelulaLista("consultasMedicas", 1), QStringLiteral("4"));
    EXPECT_EQ(TotalItem(QStringLiteral("consultasMedicasAmb"), "total_evento_ocorrido"), 4);

    Editar([](TLancamentoEditView &view) {
        // The first Esc gives up the open cell, the window stays.
        Tecla(Qt::Key_Escape);
        EXPECT_TRUE(view.isVisible());
        Tecla(Qt::Key_Delete, Qt::ControlModifier);
        EXPECT_EQ(view.Model().rowCount(), 0);
        EXPECT_EQ(view.TotalEventos()->text(), QStringLiteral("0"));
        Tecla(Qt::Key_Escape);
        EXPECT_FALSE(view.isVisible());
    });
    EXPECT_EQ(lista->ItemAtual(), QStringLiteral("angiologia"));
    EXPECT_EQ(CelulaLista("angiologia", 1), QStringLiteral(""));
    EXPECT_EQ(TotalItem(QStringLiteral("consultasMedicas"), "total_evento_ocorrido"), 0);
    EXPECT_TRUE(TZNDialogSeam::Messages().isEmpty()) << Mensagens().join(QLatin1Char('|')).toStdString();
}

}  // namespace
}  // namespace vela::test

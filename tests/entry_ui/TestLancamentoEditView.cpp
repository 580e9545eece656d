// The entry editor opened from the entry list, driven from the keyboard as a person types
// a quarter of data.
#include "EntryUiFixture.h"
#include "common/NomesAcessiveis.h"
#include "framework_ui/ScreenShot.h"

#include "db/ZNData.h"
#include "entry/ui/DataParaTrimestreView.h"
#include "entry/ui/LancamentoEditDelegate.h"
#include "entry/ui/LancamentoEditModel.h"
#include "entry/ui/LancamentoEditView.h"
#include "entry/ui/LancamentoListModel.h"
#include "entry/ui/LancamentoListView.h"
#include "framework/ui/FiltroGradeView.h"
#include "db/ui/FrmPesquisa.h"

#include <QApplication>
#include <QAbstractItemModel>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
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
            if (!view) {
                const int result = Outro(dialog);
                // The keyboard goes back to the editor, as after a modal run.
                dialog.hide();
                if (QWidget *owner = dialog.parentWidget(); owner && owner->window()->isVisible()) {
                    owner->window()->activateWindow();
                    EXPECT_TRUE(QTest::qWaitForWindowActive(owner->window()));
                }
                return result;
            }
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
    // One key at a time: the first one may open a cell, which then has the keyboard.
    static void Digitar(const QString &text)
    {
        for (QChar c : text)
            QTest::keyClicks(Foco(), QString(c));
    }
    static void Tecla(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(Foco(), key, modifiers);
        QCoreApplication::processEvents();
    }
    // A new row's quarter of occurrence and UF, each typed in its cell and followed by Return.
    static void Chave(const char *ocorrencia, const char *uf)
    {
        Digitar(QString::fromLatin1(ocorrencia));
        Tecla(Qt::Key_Return);
        Digitar(QString::fromLatin1(uf));
        Tecla(Qt::Key_Return);
    }

    // Angiologia's first row, 10 events in SP 2014/01, entered through the editor, which is then
    // closed; the list stays on the item.
    void LinhaDeAngiologia()
    {
        Abrir();
        ListaNoItem("angiologia");
        Editar([](TLancamentoEditView &view) {
            Chave("201401", "sp");
            Digitar(QStringLiteral("10"));
            Tecla(Qt::Key_Return);
            view.Botao(QStringLiteral("btnFechar"))->click();
        });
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
        Chave("201401", "sp");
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

// A person typing fast, or a busy machine: Tab and the first keys of the next figure arrive
// before the save the figure just given asked for has run. Those keys stay in the cell they
// were typed in; the save neither takes them nor closes the cell under them.
TEST_F(EntryEditorTest, KeysTypedBeforeTheRowsSaveRunsStayInTheirCell)
{
    Abrir();
    ListaNoItem("consultasMedicasAmb");

    Editar([](TLancamentoEditView &view) {
        Chave("201401", "sp");
        Digitar(QStringLiteral("12"));
        QTest::keyClick(Foco(), Qt::Key_Tab);
        ASSERT_EQ(view.Grid()->currentIndex().column(), TLancamentoEditModel::Beneficiarios);
        Digitar(QStringLiteral("4"));
        // The save of 12 runs now, between two keys of the beneficiaries.
        QCoreApplication::processEvents();
        EXPECT_EQ(view.TotalEventos()->text(), QStringLiteral("12"));
        EXPECT_EQ(view.Grid()->currentIndex().column(), TLancamentoEditModel::Beneficiarios);
        Digitar(QStringLiteral("0"));
        QTest::keyClick(Foco(), Qt::Key_Tab);
        ASSERT_EQ(view.Grid()->currentIndex().column(), TLancamentoEditModel::Despesa);
        Digitar(QStringLiteral("15"));
        QCoreApplication::processEvents();
        Digitar(QStringLiteral("00,50"));
        Tecla(Qt::Key_Return);
        EXPECT_TRUE(TZNDialogSeam::Messages().isEmpty()) << Mensagens().join(QLatin1Char('|')).toStdString();
        ASSERT_EQ(view.Model().rowCount(), 1);
        EXPECT_EQ(view.Model().Linha(0).eventos, 12);
        EXPECT_EQ(view.Model().Linha(0).beneficiarios, 40);
        EXPECT_EQ(view.Model().Linha(0).despesa, Cents(150050));
        EXPECT_EQ(view.TotalDespesa()->text(), QStringLiteral("1.500,50"));

        // Leaving a new row for the one above saves it; the cursor stays where the person went,
        // though the saved row now sorts before it.
        Tecla(Qt::Key_Insert);
        Chave("201401", "rj");
        Digitar(QStringLiteral("3"));
        Tecla(Qt::Key_Up);
        EXPECT_TRUE(TZNDialogSeam::Messages().isEmpty()) << Mensagens().join(QLatin1Char('|')).toStdString();
        ASSERT_FALSE(view.Model().Editando());
        ASSERT_EQ(view.Model().rowCount(), 2);
        EXPECT_EQ(view.Model().Linha(view.Model().LinhaDaChave(QStringLiteral("201401"), QStringLiteral("RJ"))).eventos,
                  3);
        EXPECT_EQ(view.Model().Linha(view.Grid()->currentIndex().row()).uf, QStringLiteral("SP"));
        view.Botao(QStringLiteral("btnFechar"))->click();
    });
    EXPECT_EQ(TotalItem(QStringLiteral("consultasMedicasAmb"), "total_evento_ocorrido"), 15);
}

const QString kErros = QStringLiteral("Foram encontradados Erros, por favor corrija !\r\n\r\n");

// Every refusal comes in one box titled "Atenção" and leaves the row to be corrected; text
// in a figure is refused at once; nothing refused reaches the data file.
TEST_F(EntryEditorTest, RefusalsOfAPerUFOperator)
{
    Abrir();
    ListaNoItem("angiologia");
    Editar([](TLancamentoEditView &view) {
        Chave("201401", "nc");
        Digitar(QStringLiteral("5"));
        Tecla(Qt::Key_Return);
        EXPECT_EQ(Mensagens(), QStringList{kErros + QStringLiteral("A UF 'NC' informada, não é válida.\r\n")});
        EXPECT_EQ(Titulos(), QStringList{QStringLiteral("Atenção")});
        EXPECT_TRUE(view.Model().Inserindo());
        EXPECT_EQ(LinhasMovimento(), 0);
        EXPECT_TRUE(view.Botao(QStringLiteral("btnSalvar"))->isEnabled());
        EXPECT_FALSE(view.Botao(QStringLiteral("btnIncluir"))->isEnabled());

        // Corrected in place and saved with Ctrl+S.
        view.Grid()->setCurrentIndex(view.Model().index(0, TLancamentoEditModel::UF));
        Digitar(QStringLiteral("rj"));
        Tecla(Qt::Key_Return);
        Tecla(Qt::Key_S, Qt::ControlModifier);
        ASSERT_FALSE(view.Model().Editando()) << Mensagens().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(view.Model().Linha(0).uf, QStringLiteral("RJ"));
        EXPECT_EQ(TotalItem(QStringLiteral("angiologia"), "total_evento_ocorrido"), 5);

        // A quarter after the open one; "Desfazer" gives it up.
        TZNDialogSeam::ClearRecords();
        view.Grid()->setCurrentIndex(view.Model().index(0, TLancamentoEditModel::Ocorrencia));
        Digitar(QStringLiteral("201501"));
        Tecla(Qt::Key_Return);
        Tecla(Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(Mensagens(), QStringList{kErros + QStringLiteral("O trimestre de ocorrência '2015/01' informado, não "
                                                                   "é válido.\r\nO intervalo de trimestre válido é "
                                                                   "2002/01 a 2014/04.")});
        view.Botao(QStringLiteral("btnDesfazer"))->click();
        EXPECT_FALSE(view.Model().Editando());
        EXPECT_EQ(view.Model().Linha(0).ocorrencia, QStringLiteral("201401"));

        // Text is not a count; a negative count is refused by the save.
        TZNDialogSeam::ClearRecords();
        view.Grid()->setCurrentIndex(view.Model().index(0, TLancamentoEditModel::Eventos));
        Digitar(QStringLiteral("abc"));
        Tecla(Qt::Key_Return);
        EXPECT_EQ(Mensagens(), QStringList{QStringLiteral("'abc' não é uma quantidade válida.")});
        EXPECT_FALSE(view.Model().Editando());
        EXPECT_EQ(view.Model().Linha(0).eventos, 5);
        TZNDialogSeam::ClearRecords();
        view.Grid()->setCurrentIndex(view.Model().index(0, TLancamentoEditModel::Eventos));
        Digitar(QStringLiteral("-3"));
        Tecla(Qt::Key_Return);
        EXPECT_EQ(Mensagens(),
                  QStringList{kErros + QStringLiteral("O total de Evento Ocorrido não pode ser menor que 0.")});
        EXPECT_TRUE(view.Model().Editando());
        // Nothing above 0 is pending: closing gives the row up without asking.
        TZNDialogSeam::ClearRecords();
        view.Botao(QStringLiteral("btnFechar"))->click();
        EXPECT_TRUE(Mensagens().isEmpty());
        EXPECT_FALSE(view.isVisible());
    });
    EXPECT_EQ(TotalItem(QStringLiteral("angiologia"), "total_evento_ocorrido"), 5);
    EXPECT_EQ(TotalItem(QStringLiteral("consultasMedicas"), "total_evento_ocorrido"), 5);
}

// A message box that is really open for a moment (its own event loop, the keyboard taken
// from the grid), as on a person's screen; the seam still records it.
void CaixasDeVerdade()
{
    TZNDialogSeam::SetMessageHandler([](const TMessageRecord &mensagem) {
        QMessageBox caixa(QMessageBox::Warning, mensagem.caption, mensagem.text, QMessageBox::Ok,
                          QApplication::activeWindow());
        QTimer::singleShot(150, &caixa, [&caixa] { caixa.done(QMessageBox::Ok); });
        caixa.exec();
        return QMessageBox::Ok;
    });
}

TEST_F(EntryEditorTest, EveryRefusedSaveShowsItsAlertOnceAndRefusesThePost)
{
    struct Caso {
        const char *nome;
        const char *ocorrencia, *uf, *eventos;  // typed in turn, Enter after each
        QString mensagem;                       // empty: any text
    };
    const Caso casos[] = {
        {"NC for a per-UF operator", "201401", "nc", "5",
         kErros + QStringLiteral("A UF 'NC' informada, não é válida.\r\n")},
        {"negative count", "201402", "sp", "-3",
         kErros + QStringLiteral("O total de Evento Ocorrido não pode ser menor que 0.")},
        {"count too large", "201403", "sp", "99999999999", QString()},
        {"duplicate row", "201401", "sp", "4",
         kErros + QStringLiteral("Já existe lançamento para este Trimestre + UF + Ítem !\r\n")},
    };
    Abrir();
    ListaNoItem("angiologia");
    Editar([&](TLancamentoEditView &view) {
        // A stored row of SP 2014/01 for the duplicate.
        for (const char *texto : {"201401", "sp", "7"}) {
            Digitar(QString::fromLatin1(texto));
            Tecla(Qt::Key_Return);
        }
        ASSERT_FALSE(view.Model().Editando()) << Mensagens().join(QLatin1Char('|')).toStdString();
        // The row and its ancestors' rows.
        const int linhasGravadas = LinhasMovimento();
        CaixasDeVerdade();
        for (const Caso &caso : casos) {
            SCOPED_TRACE(caso.nome);
            TZNDialogSeam::ClearRecords();
            view.Botao(QStringLiteral("btnIncluir"))->click();
            for (const char *texto : {caso.ocorrencia, caso.uf, caso.eventos}) {
                Digitar(QString::fromLatin1(texto));
                Tecla(Qt::Key_Return);
            }
            // Whatever else the window does meanwhile (queued saves, the focus coming back).
            QTest::qWait(400);
            ASSERT_EQ(Mensagens().size(), 1) << Mensagens().join(QLatin1Char('|')).toStdString();
            if (!caso.mensagem.isEmpty()) {
                EXPECT_EQ(Mensagens().constFirst(), caso.mensagem);
            }
            EXPECT_EQ(LinhasMovimento(), linhasGravadas) << "the post was not refused";
            EXPECT_TRUE(view.Model().Editando());
            view.Botao(QStringLiteral("btnDesfazer"))->click();
            QTest::qWait(50);
            EXPECT_FALSE(view.Model().Editando());
        }
        TZNDialogSeam::SetMessageHandler({});
    });
}

// The quarter of a new row, in its cell with the button, is shown whole ("2014/04", not
// "2014/0"); the figure columns hold their largest figures.
TEST_F(EntryEditorTest, TheQuarterCellAndTheFiguresAreNeverCut)
{
    Abrir();
    ListaNoItem("angiologia");
    Editar([](TLancamentoEditView &view) {
        ASSERT_TRUE(view.Model().Inserindo());
        auto *campo = qobject_cast<TCampoComBotao *>(Foco()->parentWidget());
        ASSERT_NE(campo, nullptr) << "the quarter cell is not open";
        QLineEdit *edit = campo->Edit();
        EXPECT_EQ(edit->displayText(), QStringLiteral("2014/04"));
        // The line edit's own margins (2 on each side) and its cursor.
        EXPECT_GE(edit->width(), edit->fontMetrics().horizontalAdvance(edit->displayText()) + 6);
        SaveScreen(&view, QStringLiteral("TLancamentoEditView_Trimestre"));
        const QFontMetrics metrics(view.Grid()->font());
        for (const auto &[column, maior] :
             {std::pair{int(TLancamentoEditModel::Eventos), QStringLiteral("2.147.483.647")},
              std::pair{int(TLancamentoEditModel::Beneficiarios), QStringLiteral("9.999.999.999.999")},
              std::pair{int(TLancamentoEditModel::TtDespesa), QStringLiteral("9.999.999.999.999,99")}})
            EXPECT_GT(view.Grid()->columnWidth(column), metrics.horizontalAdvance(maior)) << maior.toStdString();
    });
}

TEST_F(EntryEditorTest, AggregatedOperatorEntersUnderNCOnly)
{
    Abrir({{{1, QStringLiteral("SNNN")}}, false});
    ListaNoItem("angiologia");
    Editar([](TLancamentoEditView &view) {
        // The only UF allowed comes with the new row.
        EXPECT_EQ(view.Model().Linha(0).uf, QStringLiteral("NC"));
        view.Grid()->setCurrentIndex(view.Model().index(0, TLancamentoEditModel::UF));
        Digitar(QStringLiteral("sp"));
        Tecla(Qt::Key_Return);
        Digitar(QStringLiteral("7"));
        Tecla(Qt::Key_Return);
        EXPECT_EQ(Mensagens(), QStringList{kErros + QStringLiteral("A UF 'SP' informada, não é válida.\r\n")});
        view.Botao(QStringLiteral("btnDesfazer"))->click();
        EXPECT_EQ(view.Model().rowCount(), 0);
        view.Botao(QStringLiteral("btnFechar"))->click();
    });
    EXPECT_EQ(LinhasMovimento(), 0);
}

// A pending change with a figure above 0 asks before closing: No gives it up, Yes saves it.
TEST_F(EntryEditorTest, CloseQuestionWithUnsavedChanges)
{
    LinhaDeAngiologia();
    for (const QMessageBox::StandardButton resposta : {QMessageBox::No, QMessageBox::Yes}) {
        TZNDialogSeam::ClearRecords();
        Editar([resposta](TLancamentoEditView &view) {
            // A new UF is not saved until the row is left or saved.
            view.Grid()->setCurrentIndex(view.Model().index(0, TLancamentoEditModel::UF));
            Digitar(QStringLiteral("rj"));
            Tecla(Qt::Key_Return);
            EXPECT_TRUE(view.Model().Editando());
            EXPECT_TRUE(view.FIsDataChange);
            TZNDialogSeam::SetNextAnswer(resposta);
            view.Botao(QStringLiteral("btnFechar"))->click();
            ASSERT_EQ(TZNDialogSeam::Messages().size(), 1);
            const TMessageRecord &pergunta = TZNDialogSeam::Messages().first();
            EXPECT_EQ(pergunta.text, QStringLiteral("Deseja salvar as alterações em andamento ?"));
            EXPECT_EQ(pergunta.caption, QStringLiteral("Salvar"));
            EXPECT_EQ(pergunta.buttons, QMessageBox::Yes | QMessageBox::No);
            EXPECT_FALSE(view.isVisible());
        });
        const QString esperada = resposta == QMessageBox::Yes ? QStringLiteral("RJ") : QStringLiteral("SP");
        EXPECT_EQ(ZNData::Scalar(QStringLiteral("select id_uf from assistencial_uf where id_item = \"angiologia\""))
                      .toString(),
                  esperada);
    }
    // Moved with its figures: the ancestors follow.
    EXPECT_EQ(TotalItem(QStringLiteral("consultasMedicas"), "total_evento_ocorrido"), 10);
}

// Closing the editor, by the window's close button or by "Fechar": the close button works at
// the first click also while a cell is open (as it is when the window opens); a figure typed
// in the open cell is a pending change, and the answer to the question decides about it even
// when the person takes a while to answer.
TEST_F(EntryEditorTest, ClosingWithACellOpenAsksAndTheAnswerDecides)
{
    LinhaDeAngiologia();
    const auto eventos = [] {
        return ZNData::Scalar(QStringLiteral("select total_evento_ocorrido from assistencial_uf where id_item = "
                                             "\"angiologia\""))
            .toLongLong();
    };
    ASSERT_EQ(eventos(), 10);

    const struct {
        bool botaoFechar;      // false: the window's close button
        const char *digitado;  // nullptr: nothing typed
        QMessageBox::StandardButton resposta;
        qint64 gravado;
    } casos[] = {
        {false, nullptr, QMessageBox::NoButton, 10},
        {false, "7", QMessageBox::No, 10},
        {false, "7", QMessageBox::Yes, 7},
        {true, "8", QMessageBox::No, 7},
        {true, "8", QMessageBox::Yes, 8},
    };
    for (const auto &caso : casos) {
        TZNDialogSeam::ClearRecords();
        QStringList perguntas;
        TZNDialogSeam::SetMessageHandler([&](const TMessageRecord &record) {
            perguntas << record.text;
            // The person reads the question; whatever was queued meanwhile runs.
            for (int i = 0; i < 5; ++i)
                QCoreApplication::processEvents();
            return caso.resposta;
        });
        Editar([&caso](TLancamentoEditView &view) {
            ASSERT_NE(QApplication::focusWidget(), view.Grid());
            if (caso.digitado) {
                Tecla(Qt::Key_Tab);
                Tecla(Qt::Key_Tab);
                Digitar(QString::fromLatin1(caso.digitado));
                ASSERT_NE(QApplication::focusWidget(), view.Grid());
            }
            if (caso.botaoFechar)
                view.Botao(QStringLiteral("btnFechar"))->click();
            else
                view.close();
            QCoreApplication::processEvents();
            EXPECT_FALSE(view.isVisible());
        });
        TZNDialogSeam::SetMessageHandler({});
        const QStringList esperadas =
            caso.digitado ? QStringList{QStringLiteral("Deseja salvar as alterações em andamento ?")} : QStringList();
        EXPECT_EQ(perguntas, esperadas) << (caso.digitado ? caso.digitado : "");
        EXPECT_EQ(eventos(), caso.gravado) << (caso.digitado ? caso.digitado : "") << " / " << caso.resposta;
        EXPECT_EQ(TotalItem(QStringLiteral("consultasMedicas"), "total_evento_ocorrido"), caso.gravado);
    }
}

// The quarter from a date and the UF from the look-up, through the buttons of their cells
// (F4); the beneficiaries already stored for the quarter are offered; expenses are rounded
// to cents, halves to the even neighbour.
TEST_F(EntryEditorTest, CellButtonsBeneficiaryPrefillAndRounding)
{
    Abrir();
    ListaNoItem("consultaMedProntSoc");
    Outro = [](QDialog &dialog) {
        if (auto *data = dynamic_cast<TDataParaTrimestreView *>(&dialog)) {
            EXPECT_EQ(data->windowTitle(), QStringLiteral("Trimestre de Ocorrência"));
            EXPECT_EQ(data->Data(), QDate::currentDate());
            data->findChild<QDateEdit *>(QStringLiteral("edtData"))->setDate(QDate(2013, 5, 20));
            EXPECT_EQ(data->Trimestre(), QStringLiteral("201302"));
            EXPECT_EQ(data->findChild<QLineEdit *>(QStringLiteral("edtTrimestre"))->text(), QStringLiteral("2013/02"));
            data->show();
            SaveScreen(data, QStringLiteral("TDataParaTrimestreView"));
            data->ButtonOK()->click();
            return data->result();
        }
        auto *pesquisa = dynamic_cast<TfrmPesquisa *>(&dialog);
        EXPECT_NE(pesquisa, nullptr);
        if (!pesquisa)
            return int(QDialog::Rejected);
        EXPECT_EQ(pesquisa->windowTitle(), QStringLiteral("Pesquisar - Unidades de Federação"));
        const QAbstractItemModel *model = pesquisa->Grid()->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            if (model->index(row, 0).data().toString().trimmed() == QLatin1String("RJ"))
                pesquisa->Grid()->setCurrentIndex(model->index(row, 0));
        }
        pesquisa->ButtonOK()->click();
        return pesquisa->result();
    };
    Editar([](TLancamentoEditView &view) {
        Tecla(Qt::Key_F4);
        Tecla(Qt::Key_Return);
        Tecla(Qt::Key_F4);
        Tecla(Qt::Key_Return);
        EXPECT_EQ(view.Model().Linha(0).ocorrencia, QStringLiteral("201302"));
        EXPECT_EQ(view.Model().Linha(0).uf, QStringLiteral("RJ"));
        Digitar(QStringLiteral("3"));
        Tecla(Qt::Key_Return);
        Digitar(QStringLiteral("50"));
        Tecla(Qt::Key_Return);
        Digitar(QStringLiteral("10,005"));
        Tecla(Qt::Key_Return);
        EXPECT_TRUE(Mensagens().isEmpty()) << Mensagens().join(QLatin1Char('|')).toStdString();
        ASSERT_EQ(view.Model().rowCount(), 1);
        EXPECT_EQ(view.Model().Linha(0).beneficiarios, 50);
        EXPECT_EQ(view.Model().Linha(0).despesa, 1000);
        EXPECT_EQ(view.TotalDespesa()->text(), QStringLiteral("10,00"));

        // A second UF of the same quarter of occurrence is offered the national figure.
        Tecla(Qt::Key_Insert);
        ASSERT_TRUE(view.Model().Inserindo());
        Chave("201302", "sp");
        Digitar(QStringLiteral("1"));
        Tecla(Qt::Key_Return);
        Tecla(Qt::Key_F2);
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->text(), QStringLiteral("50"));
        Tecla(Qt::Key_Return);
        Digitar(QStringLiteral("0,015"));
        Tecla(Qt::Key_Return);
        EXPECT_EQ(view.Model().Linha(view.Model().LinhaDaChave(QStringLiteral("201302"), QStringLiteral("SP"))).despesa,
                  2);
        view.Botao(QStringLiteral("btnFechar"))->click();
    });
    EXPECT_EQ(TotalItem(QStringLiteral("consultaMedProntSoc"), "total_despesa_liquida"), 10);
    EXPECT_EQ(TotalItem(QStringLiteral("consultaMedProntSoc"), "total_evento_ocorrido"), 4);
}

TEST_F(EntryEditorTest, AnItemWithoutEntriesOpensToConsultOnly)
{
    Abrir();
    ListaNoItem("consultasMedicas");
    Editar([](TLancamentoEditView &view) {
        EXPECT_EQ(Titulos(), QStringList{QStringLiteral("Atenção")});
        EXPECT_EQ(Mensagens(), QStringList{QStringLiteral("\"A. CONSULTAS MÉDICAS\"\r\n\r\nEste ítem não aceita "
                                                          "lançamentos. Ele é calculado automaticamente pelos "
                                                          "Subítens.\r\n\r\nVocê poderá somente consultar as "
                                                          "Ocorrências.")});
        for (const char *name : {"btnIncluir", "btnSalvar", "btnDesfazer", "btnExcluir"})
            EXPECT_FALSE(view.Botao(QString::fromLatin1(name))->isEnabled()) << name;
        EXPECT_TRUE(view.Botao(QStringLiteral("btnFechar"))->isEnabled());
        EXPECT_EQ(view.Model().rowCount(), 0);
        for (int column = 0; column < TLancamentoEditModel::Colunas; ++column)
            EXPECT_FALSE(view.Model().flags(view.Model().index(0, column)) & Qt::ItemIsEditable);
        SaveScreen(&view, QStringLiteral("TLancamentoEditView_SomenteConsulta"));
        Tecla(Qt::Key_Escape);
    });
    EXPECT_EQ(LinhasMovimento(), 0);
}

// The quarter lost the item's row while the editor was open: the save says so and writes
// nothing.
TEST_F(EntryEditorTest, SavingAnItemWhoseRowVanishedShowsTheCriticalWarning)
{
    Abrir();
    ListaNoItem("angiologia");
    Editar([](TLancamentoEditView &view) {
        ZNData::Execute(QStringLiteral("delete from assistencial where id_item = \"angiologia\""));
        Chave("201401", "sp");
        Digitar(QStringLiteral("10"));
        Tecla(Qt::Key_Return);
        EXPECT_EQ(Mensagens(), QStringList{QStringLiteral("Erro crítico, o ítem 'angiologia' não foi encontrado na "
                                                          "tabela Assistencial.")});
        EXPECT_EQ(Titulos(), QStringList{QStringLiteral("Atenção")});
        EXPECT_TRUE(view.Model().Inserindo());
        TZNDialogSeam::SetNextAnswer(QMessageBox::No);
        view.Botao(QStringLiteral("btnFechar"))->click();
    });
    EXPECT_EQ(LinhasMovimento(), 0);
}

// A double click and the list's action open the editor on the row's item, contract type
// and segmentation; the list comes back to that row.
TEST_F(EntryEditorTest, DoubleClickAndTheActionOpenTheEditorOnTheRow)
{
    Abrir();
    ListaNoItem("angiologia");
    QStringList cabecalhos;
    TZNDialogSeam::SetDialogHandler([&](QDialog &dialog) {
        auto &view = dynamic_cast<TLancamentoEditView &>(dialog);
        cabecalhos << view.HeaderText()->text();
        return int(QDialog::Rejected);
    });
    const QModelIndex index = lista->Grid()->currentIndex();
    const QRect cell = lista->Grid()->visualRect(index);
    // A double click as the mouse makes it: a click, then the second press.
    QTest::mouseClick(lista->Grid()->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    QTest::mouseDClick(lista->Grid()->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    lista->AcaoApontamento()->trigger();
    ASSERT_EQ(cabecalhos.size(), 2);
    for (const QString &cabecalho : cabecalhos) {
        EXPECT_TRUE(cabecalho.contains(QStringLiteral("Item XML: angiologia"))) << cabecalho.toStdString();
        EXPECT_TRUE(cabecalho.contains(QStringLiteral("Individual ou familiar - Ambulatorial")))
            << cabecalho.toStdString();
    }
    EXPECT_EQ(lista->ItemAtual(), QStringLiteral("angiologia"));
}

// "Filtrar" of the UF look-up: a condition on a field, the like value loosened; a value that
// reads like SQL is only a value.
TEST_F(EntryEditorTest, UFLookUpFilterNarrowsTheRows)
{
    Abrir();
    ListaNoItem("angiologia");
    struct Filtro {
        QString campo;
        TOperadorFiltro operador;
        QString valor;
    };
    QList<Filtro> filtros;
    QList<int> linhas;
    Outro = [&](QDialog &dialog) {
        if (auto *filtro = dynamic_cast<TFiltroGradeView *>(&dialog)) {
            EXPECT_EQ(filtro->windowTitle(), QStringLiteral("Filtrar"));
            const Filtro f = filtros.takeFirst();
            filtro->SetCondicao({f.campo, f.operador, f.valor});
            filtro->show();
            SaveScreen(filtro, QStringLiteral("TFiltroGradeView"));
            filtro->ButtonOK()->click();
            return filtro->result();
        }
        auto *pesquisa = dynamic_cast<TfrmPesquisa *>(&dialog);
        EXPECT_NE(pesquisa, nullptr);
        if (!pesquisa)
            return int(QDialog::Rejected);
        const int total = pesquisa->Grid()->model()->rowCount();
        EXPECT_GT(total, 20);
        QPushButton *filtrar = nullptr;
        for (QPushButton *button : pesquisa->findChildren<QPushButton *>())
            if (button->text() == QLatin1String("F&iltrar"))
                filtrar = button;
        EXPECT_NE(filtrar, nullptr);
        while (filtrar && !filtros.isEmpty()) {
            filtrar->click();
            linhas << pesquisa->Grid()->model()->rowCount();
        }
        pesquisa->ButtonOK()->click();
        return pesquisa->result();
    };
    filtros = {{QStringLiteral("id_uf"), TOperadorFiltro::Igual, QStringLiteral("' or 1=1 --")},
               {QStringLiteral("descricao"), TOperadorFiltro::Como, QStringLiteral(" 'PAULO' ")}};
    Editar([](TLancamentoEditView &view) {
        Tecla(Qt::Key_Return);
        Tecla(Qt::Key_F4);
        Tecla(Qt::Key_Return);
        EXPECT_EQ(view.Model().Linha(0).uf, QStringLiteral("SP"));
        view.Botao(QStringLiteral("btnDesfazer"))->click();
        view.Botao(QStringLiteral("btnFechar"))->click();
    });
    EXPECT_EQ(linhas, (QList<int>{0, 1}));
    EXPECT_EQ(LinhasMovimento(), 0);
}

}  // namespace
}  // namespace vela::test

namespace vela::test {
namespace {

// Assistive technology reads every control of the editor by name, the UF column (no caption
// on screen) and the cell buttons of a row being typed included.
TEST_F(EntryEditorTest, EveryControlOfTheEditorIsNamed)
{
    Abrir();
    ListaNoItem("angiologia");
    Editar([](TLancamentoEditView &view) {
        view.resize(1000, 520);
        ASSERT_TRUE(view.Model().Inserindo());
        EXPECT_EQ(SemNomeAcessivel(view), QStringList());
        Tecla(Qt::Key_Return);
        EXPECT_EQ(SemNomeAcessivel(view), QStringList());
        // The cells with a button say how to press it.
        QAccessibleInterface *grade = QAccessible::queryAccessibleInterface(view.Grid());
        ASSERT_TRUE(grade && grade->tableInterface());
        QAccessibleInterface *uf = grade->tableInterface()->cellAt(0, TLancamentoEditModel::UF);
        ASSERT_NE(uf, nullptr);
        EXPECT_EQ(uf->text(QAccessible::Description), QStringLiteral("Pesquisar UF: F4"));
        view.Botao(QStringLiteral("btnFechar"))->click();
    });
}

}  // namespace
}  // namespace vela::test

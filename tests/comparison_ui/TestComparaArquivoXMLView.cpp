// The comparison as the desktop offers it: the overview's line about the last file, its link to
// "Comparar com o Arquivo Gerado...", the window's grid with its filters and total line, the
// totals per group, and the rows saved through the report engine.
#include "app_ui/QStringPrinter.h"
#include "common_ui/JanelaRegistrada.h"

#include "comparison/ui/ComparaArquivoXMLView.h"
#include "comparison/ui/ModeloComparacao.h"
#include "entry/LancamentoEdit.h"
#include "framework_ui/ScreenShot.h"
#include "operators/RegrasOperadora.h"
#include "overview/ui/VisaoGeralView.h"
#include "submission/GeraXml.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QTableView>
#include <QTableWidget>

namespace vela::test {
namespace {

// Drives the main window with real entries and generated files, then opens the comparison from it
// and checks what the user would read. Lancar, Gerar and Uf all work on the registration open in
// TSessao, so what they write is what the window compares. The checks on the dialog sit in the
// roteiro callback, which must be set before the link or command that opens the window. A flag or
// the list of dialogs then proves that the window really came up.
class ComparaArquivoXMLViewTest : public JanelaRegistradaTest {
protected:
    // The entry's UF has to suit how the operator reports: a real one when it reports by UF, "NC"
    // otherwise.
    static QString Uf()
    {
        return TSessao::Instance().Dados().tipoApontamento == RegrasOperadora::kPorUF ? QStringLiteral("SP")
                                                                                      : QStringLiteral("NC");
    }

    // All entries go to 2014/04 under the same codes, 1 and 1, which is why a filter on contract
    // type 2 later finds none. The expense is in cents: 400000 shows as 4.000,00.
    static void Lancar(const QString &item, qint64 eventos, qint64 beneficiarios, Cents despesa)
    {
        TLancamentoEdit edit(TSessao::Instance().Chave(), 1, 1, item);
        TLancamentoLinha linha;
        linha.ocorrencia = QStringLiteral("201404");
        linha.uf = Uf();
        linha.eventos = eventos;
        linha.beneficiarios = beneficiarios;
        linha.despesa = despesa;
        // A second call for the same item replaces the first: 3 and then 1250 events leave 1250. A
        // refusal ends only this helper, as ASSERT returns from the function it stands in.
        const std::optional<TRecusa> recusa = edit.Gravar(edit.Linha(linha.ocorrencia, linha.uf), linha);
        ASSERT_FALSE(recusa.has_value()) << recusa->texto.toStdString();
    }

    void Gerar(int sequencial)
    {
        // The sequence number is also part of the file name, and the first test later opens
        // envio_1.xsip by that name.
        TGeraXml geracao(TSessao::Instance().Chave(), home.Path(QStringLiteral("envio_%1.xsip").arg(sequencial)),
                         sequencial);
        ASSERT_EQ(geracao.GerarArquivo(), TResultadoGeracao::Gerado);
    }

    // Null when the current view is not the overview, so callers check it first.
    TVisaoGeralView *Pagina() const { return qobject_cast<TVisaoGeralView *>(window->CurrentView()); }

    // The page read again, and its line about the last file once the comparison ran.
    QString LinhaDaPagina()
    {
        TVisaoGeralView *pagina = Pagina();
        // ASSERT needs a function returning void, so the null page is reported with EXPECT and
        // then left by hand.
        EXPECT_TRUE(pagina);
        if (!pagina)
            return {};
        pagina->Atualizar();
        // While the comparison runs the label starts with "Verif", so the text is read only after
        // that has gone.
        EXPECT_TRUE(
            Esperar([pagina] { return !pagina->RotuloAlteracoes()->text().startsWith(QStringLiteral("Verif")); }));
        return pagina->RotuloAlteracoes()->text();
    }

    // Reads the display text, so the tests see numbers as formatted for the user.
    static QString Celula(const QTableView *grade, int linha, int coluna)
    {
        return grade->model()->index(linha, coluna).data().toString();
    }
};

TEST_F(ComparaArquivoXMLViewTest, TheOverviewLinksTheChangedItemsToTheComparisonWindow)
{
    Lancar(QStringLiteral("consultaMedProntSoc"), 40, 2, 400000);
    Lancar(QStringLiteral("angiologia"), 3, 0, 0);
    ASSERT_TRUE(Pagina());
    // Before any file exists the line may be hidden or empty; either passes.
    EXPECT_FALSE(Pagina()->RotuloAlteracoes()->isVisible() && !Pagina()->RotuloAlteracoes()->text().isEmpty());
    Gerar(1);
    EXPECT_EQ(LinhaDaPagina(), QStringLiteral("Sem alterações desde o último arquivo gerado"));

    Lancar(QStringLiteral("angiologia"), 1250, 0, 0);
    const QString linha = LinhaDaPagina();
    // The leading ">" and closing tag prove that the whole sentence is the link's text.
    EXPECT_TRUE(linha.contains(QStringLiteral(">Alterado desde o último arquivo gerado: 1 item</a>")))
        << linha.toStdString();
    EXPECT_TRUE(linha.contains(QStringLiteral("href=\"acComparaArquivoXML\"")));

    bool aberta = false;
    // The callback stands in for the user and its return value is the dialog's result. Dialogs of
    // another class are rejected without setting the flag.
    roteiro = [&](QDialog &dialog) {
        auto *view = qobject_cast<TComparaArquivoXMLView *>(&dialog);
        if (!view)
            return int(QDialog::Rejected);
        aberta = true;
        dialog.show();
        // The last file is compared as the window opens.
        EXPECT_TRUE(Esperar([view] { return view->Resultado().has_value(); }));
        QTableView *grade = view->Grade();
        // One changed item plus the total line. The item with 40 events is the same on both sides,
        // so it gets no row.
        EXPECT_EQ(grade->model()->rowCount(), 2);
        EXPECT_EQ(Celula(grade, 0, 0), QStringLiteral("Individual ou Familiar"));
        EXPECT_EQ(Celula(grade, 0, 2), QStringLiteral("2014/04"));
        EXPECT_TRUE(Celula(grade, 0, 4).contains(QStringLiteral("Angiologia")));
        EXPECT_EQ(Celula(grade, 0, 5), QStringLiteral("Alterado"));
        // Each figure takes three columns: file, now and difference. Here 1250 - 3 gives +1.247.
        EXPECT_EQ(Celula(grade, 0, TModeloComparacao::kPrimeiraFigura), QStringLiteral("3"));
        EXPECT_EQ(Celula(grade, 0, TModeloComparacao::kPrimeiraFigura + 1), QStringLiteral("1.250"));
        EXPECT_EQ(Celula(grade, 0, TModeloComparacao::kPrimeiraFigura + 2), QStringLiteral("+1.247"));
        EXPECT_EQ(Celula(grade, 1, 0), QStringLiteral("Total (1 item)"));
        EXPECT_EQ(Celula(grade, 1, TModeloComparacao::kPrimeiraFigura + 2), QStringLiteral("+1.247"));
        EXPECT_EQ(grade->model()->headerData(TModeloComparacao::kPrimeiraFigura, Qt::Horizontal).toString(),
                  QStringLiteral("Eventos\nArquivo"));
        EXPECT_TRUE(view->Resumo()->text().contains(QStringLiteral("1 item difere do arquivo.")));
        // The group A totals: 40 + 3 events in the file, 40 + 1,250 now.
        QTableWidget *grupos = view->Grupos();
        EXPECT_EQ(grupos->item(0, 0)->text(), QStringLiteral("A. CONSULTAS MÉDICAS"));
        EXPECT_EQ(grupos->item(0, 1)->text(), QStringLiteral("43"));
        EXPECT_EQ(grupos->item(0, 2)->text(), QStringLiteral("1.290"));
        // The unchanged item has no row in the grid but still counts in the group totals, expense
        // included.
        EXPECT_EQ(grupos->item(0, 7)->text(), QStringLiteral("4.000,00"));
        // Lets pending paint events run before the picture is taken.
        QTest::qWait(50);
        SaveScreen(view, QStringLiteral("TComparaArquivoXMLView"));

        // Filters: another group, another contract type, then every row again.
        view->FiltroGrupo()->setCurrentIndex(view->FiltroGrupo()->findData(QStringLiteral("I")));
        // The total line stays when no item passes the filter, so an empty result is one row, not
        // none.
        EXPECT_EQ(grade->model()->rowCount(), 1);
        EXPECT_EQ(Celula(grade, 0, 0), QStringLiteral("Total (0 itens)"));
        // The group filter goes back to A first, so that the contract type alone accounts for the
        // next empty result.
        view->FiltroGrupo()->setCurrentIndex(view->FiltroGrupo()->findData(QStringLiteral("A")));
        EXPECT_EQ(grade->model()->rowCount(), 2);
        view->FiltroContratacao()->setCurrentIndex(view->FiltroContratacao()->findData(2));
        EXPECT_EQ(grade->model()->rowCount(), 1);
        view->FiltroContratacao()->setCurrentIndex(0);

        // Saved through the report engine, in the kind the name asks for.
        const QString pdf = home.Path(QStringLiteral("comparacao.pdf"));
        // The file name has to be set before Salvar, which takes it in place of a name chosen in
        // the dialog.
        TZNDialogSeam::SetNextFileName(pdf);
        view->Salvar();
        EXPECT_TRUE(QFileInfo(pdf).size() > 1000) << pdf.toStdString();
        EXPECT_TRUE(FileBytes(pdf).startsWith("%PDF"));

        // Against the first file itself: nothing differs.
        view->Com()->insertItem(1, QStringLiteral("arquivo"), home.Path(QStringLiteral("envio_1.xsip")));
        view->Com()->setCurrentIndex(1);
        view->Comparar();
        EXPECT_TRUE(view->Resultado() && view->Resultado()->Igual());
        EXPECT_EQ(grade->model()->rowCount(), 1);
        // With files on both sides "Arquivo" would be ambiguous, so the heading changes to "1º
        // arquivo".
        EXPECT_EQ(grade->model()->headerData(TModeloComparacao::kPrimeiraFigura, Qt::Horizontal).toString(),
                  QStringLiteral("Eventos\n1º arquivo"));
        return int(QDialog::Rejected);
    };
    // The signal is emitted by hand in place of a click. The flag is read right after it, so the
    // dialog has to run within this call.
    emit Pagina()->RotuloAlteracoes()->linkActivated(QStringLiteral("acComparaArquivoXML"));
    EXPECT_TRUE(aberta);
    EXPECT_TRUE(dialogos.contains(QStringLiteral("TComparaArquivoXMLView")))
        << dialogos.join(QLatin1Char(' ')).toStdString();
}

TEST_F(ComparaArquivoXMLViewTest, WithoutAGeneratedFileTheWindowAsksForOneAndRefusesAForeignFile)
{
    Lancar(QStringLiteral("angiologia"), 3, 0, 0);
    roteiro = [&](QDialog &dialog) {
        auto *view = qobject_cast<TComparaArquivoXMLView *>(&dialog);
        if (!view)
            return int(QDialog::Rejected);
        // The list keeps one entry even when no file was generated.
        EXPECT_EQ(view->Arquivo()->count(), 1);
        EXPECT_TRUE(view->Resumo()->text().contains(QStringLiteral("Nenhum arquivo foi gerado")));
        const QString estranho = home.Path(QStringLiteral("estranho.xsip"));
        QFile file(estranho);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // Well-formed XML with another root element, so the refusal is about the kind of file and
        // not about broken syntax.
        file.write("<?xml version=\"1.0\"?><outro/>");
        file.close();
        view->Arquivo()->insertItem(0, estranho, estranho);
        // Inserting before the current entry moves that one down, so the new file has to be
        // selected explicitly.
        view->Arquivo()->setCurrentIndex(0);
        // Drops the messages recorded so far, so the one checked below comes from this comparison.
        TZNDialogSeam::ClearRecords();
        view->Comparar();
        EXPECT_FALSE(view->Resultado().has_value());
        // Without a result there is not even a total line, unlike a comparison that finds no
        // difference.
        EXPECT_EQ(view->Grade()->model()->rowCount(), 0);
        EXPECT_TRUE(Mensagens().join(QString()).contains(QStringLiteral("não é um arquivo do SIP")))
            << Mensagens().join(QString()).toStdString();
        return int(QDialog::Rejected);
    };
    Comando("acComparaArquivoXML");
    EXPECT_TRUE(dialogos.contains(QStringLiteral("TComparaArquivoXMLView")));
}

}  // namespace
}  // namespace vela::test

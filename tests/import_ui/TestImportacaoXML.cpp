// The XML route: the header page of a submission file, the refusal of another operator's
// file, the conversion window and the import of what it wrote; the layout pages.
#include "ImportUiFixture.h"
#include "app_ui/QStringPrinter.h"
#include "framework_ui/ScreenShot.h"

#include "db/ZNData.h"
#include "import/LayoutImportacao.h"
#include "import/ui/ImportaMovimentoConverteView.h"
#include "import/ui/ImportaMovimentoView.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QGroupBox>

namespace vela::test {
namespace {

// Builds a whole submission in which only the operator's registration and the state vary; the
// single record holds 10 events, 5 beneficiaries and 100,50 of expenses for February 2014. Both
// arguments go in as raw bytes, without XML escaping, so they must already be in the declared
// ISO-8859-1 encoding and hold no markup characters. Callers convert with toLatin1().
QByteArray Envio(const QByteArray &registro, const QByteArray &uf)
{
    return "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<mensagemSIP>\r\n"
           "<cabecalho><identificacaoTransacao><tipoTransacao>ENVIO_SIP</tipoTransacao>"
           "<sequencialTransacao>1</sequencialTransacao><dataHoraRegistroTransacao>2015-01-20T09:05:30"
           "</dataHoraRegistroTransacao></identificacaoTransacao><origem><registroANS>" +
           registro +
           "</registroANS></origem><destino><cnpj>03589068000146</cnpj></destino><versaoPadrao>1.02</versaoPadrao>"
           "<identificacaoSoftwareGerador><nomeAplicativo>Gerador</nomeAplicativo><versaoAplicativo>2.1"
           "</versaoAplicativo><fabricanteAplicativo>Y</fabricanteAplicativo></identificacaoSoftwareGerador>"
           "</cabecalho>\r\n<mensagem>\r\n<operadoraParaANS>\r\n<envioSIP>\r\n<formaContratacao>\r\n"
           "<individualFamiliar>\r\n<segmentacao>\r\n<ambulatorial>\r\n<dataTrimestreOcorrencia>\r\n<dia>15</dia>\r\n"
           "<mes>02</mes>\r\n<ano>2014</ano>\r\n</dataTrimestreOcorrencia>\r\n<uf>" +
           uf +
           "</uf>\r\n<quadro>\r\n<consultasMedicasAmb>\r\n<eventos>10</eventos>\r\n<beneficiarios>5</beneficiarios>\r\n"
           "<despesas>100,50</despesas>\r\n</consultasMedicasAmb>\r\n</quadro>\r\n</ambulatorial>\r\n</segmentacao>\r\n"
           "</individualFamiliar>\r\n</formaContratacao>\r\n</envioSIP>\r\n</operadoraParaANS>\r\n</mensagem>\r\n"
           "<epilogo><hash>0</hash></epilogo>\r\n</mensagemSIP>\r\n";
}

// Returns events and expenses of one item joined by a slash, so a single comparison covers both
// columns. The filter is the operator and the item, not the quarter or the state, so a test that
// uses it should leave one row for that item.
QString Movimento(const QString &item)
{
    return ZNData::Scalar(QStringLiteral("select total_evento_ocorrido || '/' || total_despesa_liquida from "
                                         "assistencial_uf where id_operadora = :po and id_item = :pi"),
                          {{QStringLiteral("po"), JanelaRegistradaTest::kRegistro}, {QStringLiteral("pi"), item}})
        .toString();
}

TEST_F(ImportUiTest, SubmissionOfAnotherOperatorIsShownAndRefusedOnTheHeaderPage)
{
    // The registration 654321 differs from the active operator's, while the rest of the document
    // is the same as in the accepted case, so the refusal can come from the registration alone.
    const QString outra = Arquivo(QStringLiteral("outra.xsip"), Envio("654321", UF().toLatin1()));
    // Taken before the wizard opens and compared after it closes, to show that a refused file
    // changes nothing in what Retrato captures.
    const auto antes = Retrato();
    Importar([&](TImportaMovimentoView &wizard) {
        // The kind must be chosen before leaving the first page, because the file page adapts its
        // label and the heading group to it.
        Controle<QRadioButton>(wizard, "rbtXML")->click();
        wizard.next();
        EXPECT_EQ(Controle<QLabel>(wizard, "lblTipo")->text(), QStringLiteral("XML"));
        EXPECT_TRUE(Controle<QGroupBox>(wizard, "gbCSV")->isHidden()) << "no heading choice for XML";
        Controle<QLineEdit>(wizard, "edtPath")->setText(outra);
        wizard.next();
        ASSERT_EQ(wizard.currentId(), TImportaMovimentoView::kInformacoes);
        // The last of the six digits is set apart on screen: 654321 becomes 65432-1.
        EXPECT_EQ(Controle<QLineEdit>(wizard, "edtRegistroANS")->text(), QStringLiteral("65432-1"));
        EXPECT_TRUE(Controle<QLineEdit>(wizard, "edtRegistroANS")->styleSheet().contains(QStringLiteral("red")));
        EXPECT_EQ(Controle<QLineEdit>(wizard, "edtCNPJ")->text(), QStringLiteral("03.589.068/0001-46"));
        EXPECT_EQ(Controle<QLineEdit>(wizard, "edtNomeAplicativo")->text(), QStringLiteral("Gerador"));
        EXPECT_EQ(Controle<QLineEdit>(wizard, "edtVersao")->text(), QStringLiteral("2.1"));
        // The header's moment as the rest of the program writes one.
        EXPECT_EQ(Controle<QLineEdit>(wizard, "edtDataHora")->text(), QStringLiteral("20/01/2015 09:05:30"));
        EXPECT_EQ(Controle<QLabel>(wizard, "cxlblAviso")->text(),
                  QStringLiteral("Este arquivo não pertence a operadora ativa"));
        EXPECT_FALSE(Controle<QLabel>(wizard, "cxlblAviso")->isHidden());
        EXPECT_FALSE(wizard.button(QWizard::NextButton)->isEnabled()) << "only back or cancel";
        SaveScreen(&wizard, QStringLiteral("TImportaMovimentoView_OutraOperadora"));
        // Calling next() directly goes past the disabled button, so this checks that the page
        // itself refuses to be left, not just that the button is grey.
        wizard.next();
        EXPECT_EQ(wizard.currentId(), TImportaMovimentoView::kInformacoes);

        // Back to the text kind: the heading choice returns and the path is cleared.
        wizard.back();
        // The first back() leads from the header to the file page, the second to the choice of
        // kind, where the other radio button can be clicked.
        wizard.back();
        Controle<QRadioButton>(wizard, "rbtCSV")->click();
        wizard.next();
        EXPECT_FALSE(Controle<QGroupBox>(wizard, "gbCSV")->isHidden());
        // A path picked for one kind must not be carried over to the other, or the text route
        // would start with an .xsip file.
        EXPECT_TRUE(Controle<QLineEdit>(wizard, "edtPath")->text().isEmpty());
        wizard.reject();
    });
    EXPECT_NE(resultado, QDialog::Accepted);
    EXPECT_EQ(Retrato(), antes);
    // The converter would write its output next to the source under the same base name; no such
    // file shows that the refusal came before any conversion.
    EXPECT_FALSE(QFile::exists(home.Path(QStringLiteral("outra.csv"))));
}

// Follows the accepted route to its end: header page, converter window opened on finishing, CSV
// written, movement imported from it. The upper-case extension in the file name also has to be
// accepted.
TEST_F(ImportUiTest, OwnSubmissionGoesThroughTheConverterWindowIntoTheMovement)
{
    const QString envio = Arquivo(QStringLiteral("envio.XSIP"), Envio(kRegistro.toLatin1(), UF().toLatin1()));
    bool converteu = false;
    // Handles the converter dialog that opens while the wizard finishes, so it must be assigned
    // before Importar runs. The cast is to a reference: a dialog of another type would throw
    // std::bad_cast instead of being handled quietly.
    outros = [&](QDialog &dialog) {
        auto &conversor = dynamic_cast<TImportaMovimentoConverteView &>(dialog);
        EXPECT_EQ(conversor.windowTitle(), QStringLiteral("Converter XML (.XSIP) para CSV"));
        conversor.show();
        bool terminou = false;
        // The connection is made after show(), so the end of the conversion has to be signalled
        // later, from the event loop. A signal emitted inside show() would be missed and the wait
        // below would fail.
        QObject::connect(&conversor, &TImportaMovimentoConverteView::ConversaoTerminada, &conversor,
                         [&terminou] { terminou = true; });
        EXPECT_TRUE(Esperar([&terminou] { return terminou; }));
        // Read while the dialog is at hand and kept in a local, since the check after Importar no
        // longer has access to the window.
        converteu = conversor.Convertido();
        EXPECT_EQ(Controle<QProgressBar>(conversor, "pb2")->value(),
                  Controle<QProgressBar>(conversor, "pb2")->maximum());
        SaveScreen(&conversor, QStringLiteral("TImportaMovimentoConverteView"));
        // Nothing is clicked here: the result the window gave itself is handed back, and the
        // import goes on from it.
        return conversor.result();
    };
    Importar([&](TImportaMovimentoView &wizard) {
        // An ASSERT inside this lambda leaves the lambda only. The checks after Importar still run
        // and may then report follow-on failures.
        ASSERT_EQ(Selecionar(wizard, true, envio), TImportaMovimentoView::kInformacoes);
        EXPECT_TRUE(Controle<QLabel>(wizard, "cxlblAviso")->isHidden());
        EXPECT_EQ(Controle<QLineEdit>(wizard, "edtRegistroANS")->text(), QStringLiteral("00001-9"));
        EXPECT_TRUE(wizard.button(QWizard::NextButton)->isEnabled());
        SaveScreen(&wizard, QStringLiteral("TImportaMovimentoView_Cabecalho"));
        wizard.next();
        ASSERT_EQ(wizard.currentId(), TImportaMovimentoView::kConcluir);
        ASSERT_TRUE(Concluir(wizard));
    });
    // Stays false if the window never opened, which would otherwise go unnoticed because the
    // handler's own checks would not have run.
    EXPECT_TRUE(converteu);
    EXPECT_EQ(Mensagens(), QStringList{QStringLiteral("Importação do movimento concluída com sucesso")});
    EXPECT_TRUE(QFile::exists(home.Path(QStringLiteral("envio.csv"))));
    // The decimal comma of the submission, 100,50, must come back from the database as 100.50.
    EXPECT_EQ(Movimento(QStringLiteral("consultasMedicasAmb")), QStringLiteral("10/100.50"));
}

TEST_F(ImportUiTest, CutSubmissionIsRefusedByTheConverterWindowAndNothingIsImported)
{
    const QByteArray inteiro = Envio(kRegistro.toLatin1(), UF().toLatin1());
    // The part after the closing mensagem tag is 51 bytes long, so removing 60 cuts into that tag
    // and leaves the text ending in "</me". The header is untouched, which is why the header page
    // still accepts the file and the error appears during conversion.
    const QString cortado = Arquivo(QStringLiteral("cortado.xsip"), inteiro.left(inteiro.size() - 60));
    const auto antes = Retrato();
    bool ficouAberta = false;
    outros = [&](QDialog &dialog) {
        auto &conversor = dynamic_cast<TImportaMovimentoConverteView &>(dialog);
        conversor.show();
        bool terminou = false;
        QObject::connect(&conversor, &TImportaMovimentoConverteView::ConversaoTerminada, &conversor,
                         [&terminou] { terminou = true; });
        EXPECT_TRUE(Esperar([&terminou] { return terminou; }));
        // Sampled after the conversion has ended and before Cancelar is clicked; otherwise it
        // could not tell a window that waits for the user from one that closes itself.
        ficouAberta = conversor.isVisible();
        Controle<QPushButton>(conversor, "btnCancelar")->click();
        EXPECT_FALSE(conversor.isVisible());
        return conversor.result();
    };
    Importar([&](TImportaMovimentoView &wizard) {
        ASSERT_EQ(Selecionar(wizard, true, cortado), TImportaMovimentoView::kInformacoes);
        wizard.next();
        // True does not mean that the movement was imported, since it is also expected here, after
        // a failed conversion. The wizard stays open with its finish button enabled, so the user
        // can try again.
        ASSERT_TRUE(Concluir(wizard));
        EXPECT_TRUE(wizard.isVisible());
        EXPECT_TRUE(wizard.button(QWizard::FinishButton)->isEnabled());
    });
    EXPECT_TRUE(ficouAberta) << "the window stays until Cancelar";
    ASSERT_EQ(Titulos(), QStringList{QStringLiteral("Atenção")});
    // Only the start of the message is fixed; whatever detail follows it is left open.
    EXPECT_TRUE(Mensagens().constFirst().startsWith(QStringLiteral("O arquivo não é um XML bem formado.")));
    EXPECT_EQ(Retrato(), antes);
    // A failed conversion must not leave a partial CSV that could later be taken for a good one.
    EXPECT_FALSE(QFile::exists(home.Path(QStringLiteral("cortado.csv"))));
}

TEST_F(ImportUiTest, LayoutPagesShowTheReadersColumnsAndTheConvertersElements)
{
    QList<QUrl> abertos;
    // Collects the addresses instead of opening them, and must be in place before the links are
    // activated below.
    TImportaMovimentoView::SetAbrirEndereco([&abertos](const QUrl &url) { abertos << url; });
    Importar([&](TImportaMovimentoView &wizard) {
        emit Controle<QLabel>(wizard, "lblLayoutCSV")->linkActivated(QStringLiteral("csv"));
        emit Controle<QLabel>(wizard, "lblLayoutXML")->linkActivated(QStringLiteral("xml"));
        wizard.reject();
    });
    // An assertion, not an expectation, because the list is indexed at 0 and 1 further down.
    ASSERT_EQ(abertos.size(), 2);
    // Returns a value, so it has to use EXPECT: the ASSERT macros need a function that returns
    // void.
    const auto ler = [](const QUrl &url) {
        QFile file(url.toLocalFile());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << url.toString().toStdString();
        return QString::fromUtf8(file.readAll());
    };
    const QString texto = ler(abertos.at(0));
    qsizetype posicao = 0;
    int numero = 0;
    for (const TColunaLayout &coluna : TLayoutImportacao::Colunas()) {
        // Rebuilds the first two cells of a row, the number counted from 1 and the escaped
        // content, as they must appear in the page.
        const QString celulas = QStringLiteral("<td>") + QString::number(++numero) + QStringLiteral("</td><td>") +
                                coluna.conteudo.toHtmlEscaped() + QStringLiteral("</td>");
        const qsizetype achou = texto.indexOf(celulas, posicao);
        // The search starts at the previous hit, so the columns must appear in the reader's order.
        // A missing one gives -1 and fails here, while qMax keeps the last good position for the
        // columns that follow.
        EXPECT_GT(achou, posicao) << celulas.toStdString();
        posicao = qMax(posicao, achou);
    }
    EXPECT_EQ(numero, 8);
    // Catches surplus rows, which the loop above would not notice because it looks only for the
    // columns it knows.
    EXPECT_EQ(texto.count(QStringLiteral("<tr><td>")), 8) << "one row per column of the reader";
    const QString xml = ler(abertos.at(1));
    // Iterates over pointers because a braced list of the tables themselves would copy them. Names
    // are looked for in escaped form, and their order in the page is not checked.
    for (const auto *tabela : {&TLayoutImportacao::ElementosContratacao(), &TLayoutImportacao::ElementosSegmentacao()})
        for (const TElementoLayout &e : *tabela)
            EXPECT_TRUE(xml.contains(QStringLiteral("&lt;") + e.elemento + QStringLiteral("&gt;")))
                << e.elemento.toStdString();
}

}  // namespace
}  // namespace vela::test

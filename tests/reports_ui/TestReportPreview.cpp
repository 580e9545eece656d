// The report preview: layout in slices, navigation, go to page, find, print, save and mail.
#include "ReportScreens.h"
#include "common/SampleReport.h"
#include "SmtpSink.h"
#include "common_ui/MensagensGravadas.h"

#include "framework_ui/ScreenShot.h"
#include "db/OpcaoDAL.h"
#include "reports/ui/FrmEnviarEmail.h"
#include "reports/ui/ReportPageView.h"
#include "reports/ui/ReportPreview.h"
#include "reports/ui/ZNFrmReportGoPage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

namespace vela::test {
namespace {

// Drives the preview window through its buttons and reads back its page, status and messages.
// Layout goes on while events are processed, so a test waits with AguardarPronto before using the
// pages, unless the unfinished state is what it checks. Dialogs opened by a click go to the
// handler given to TZNDialogSeam, which plays the user and returns the dialog's result; it has to
// be set before the click. Messages are recorded there too, and are cleared where a later count
// must start from zero. The mail tests enter through TVELALib::ReportPreview, so their handler
// receives the preview itself first.
TZNReport Amostra(int pages)
{
    return TZNReport(std::make_shared<TReport>(SampleReport(RowsForPages(pages))), QStringLiteral("Amostra"));
}

class ReportPreviewTest : public ::testing::Test {
protected:
    // The seam member is built before SetUp runs and lives until the fixture is destroyed, so it
    // covers the whole test body. Clearing here makes the message counts in a test independent of
    // what was recorded earlier.
    void SetUp() override { TZNDialogSeam::ClearRecords(); }
    static QStringList Mensagens() { return MensagensGravadas(); }
    TZNDialogSeamScope seam;
};

TEST_F(ReportPreviewTest, FirstPageShowsWhileTheRestIsLaidOut)
{
    // 400 pages make the layout long enough to be caught halfway; with a handful it could end
    // before the first check.
    TZNfrmFastReport preview(Amostra(400));
    // Nothing can be used before the last page is counted.
    EXPECT_FALSE(preview.Pronto());
    for (const char *name : {"btnUltima", "btnIrPagina", "btnSalvar", "btnImprimir", "btnEmail", "btnLocalizar"})
        EXPECT_FALSE(preview.Botao(QString::fromLatin1(name))->isEnabled()) << name;
    // The second condition ends the loop if the layout finishes without a page having been shown;
    // the assertion after it then tells that case apart from the wanted one.
    while (!preview.PageView()->HasPage() && !preview.Pronto())
        QCoreApplication::processEvents();
    ASSERT_FALSE(preview.Pronto()) << "the layout ended before the first page was shown";
    EXPECT_TRUE(preview.Status().startsWith(QStringLiteral("Calculando a página "))) << preview.Status().toStdString();
    EXPECT_TRUE(preview.Status().endsWith(QStringLiteral(" para o relatório")));
    // Having a first page on screen is not enough: the last page is unknown until the count ends,
    // so the button stays disabled.
    EXPECT_FALSE(preview.Botao(QStringLiteral("btnUltima"))->isEnabled());
    SaveScreen(&preview, QStringLiteral("TZNfrmFastReport_Calculando"));
    ASSERT_TRUE(AguardarPronto(preview));
    EXPECT_EQ(preview.Status(), QStringLiteral("Pronto"));
    EXPECT_EQ(preview.PageCount(), 400);
    EXPECT_TRUE(preview.Botao(QStringLiteral("btnUltima"))->isEnabled());
    preview.Botao(QStringLiteral("btnUltima"))->click();
    // PaginaAtual counts from 0, so page 400 is index 399, the same index that PageLines takes
    // below.
    EXPECT_EQ(preview.PaginaAtual(), 399);
    EXPECT_TRUE(
        preview.Document().PageLines(399).join(QLatin1Char(' ')).contains(QStringLiteral("Páginas 400 de 400")));
}

TEST_F(ReportPreviewTest, LeavingDuringTheLayoutStopsIt)
{
    TZNfrmFastReport preview(Amostra(400));
    QCoreApplication::processEvents();
    preview.Botao(QStringLiteral("btnSair"))->click();
    EXPECT_TRUE(preview.Cancelado());
    EXPECT_EQ(preview.result(), QDialog::Rejected);
    // Twenty more rounds of events would let a layout that survived the click carry on. Pronto
    // must still be false afterwards, which shows that the work was dropped and not merely hidden.
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    EXPECT_FALSE(preview.Pronto());
}

TEST_F(ReportPreviewTest, NavigatesGoesToAPageAndFindsText)
{
    TZNfrmFastReport preview(Amostra(5));
    ASSERT_TRUE(AguardarPronto(preview));
    ASSERT_EQ(preview.PageCount(), 5);
    const auto click = [&preview](const char *name) { preview.Botao(QString::fromLatin1(name))->click(); };
    click("btnProxima");
    click("btnProxima");
    EXPECT_EQ(preview.PaginaAtual(), 2);
    click("btnAnterior");
    EXPECT_EQ(preview.PaginaAtual(), 1);
    click("btnPrimeira");
    // Already on the first page, a further step back must leave the index at 0.
    click("btnAnterior");
    EXPECT_EQ(preview.PaginaAtual(), 0);
    const QLineEdit *atual = preview.findChild<QLineEdit *>(QStringLiteral("edtPaginaAtual"));
    // The field shows the page as the user counts it, one more than PaginaAtual: index 0 reads
    // "1", and index 3 reads "4" further down.
    EXPECT_EQ(atual->text(), QStringLiteral("1"));

    // Go to page: 9 is refused (the dialog stays open), then 4.
    QStringList titles;
    TZNDialogSeam::SetDialogHandler([&titles](QDialog &dialog) {
        auto *go = qobject_cast<TZNFrmReportGoPage *>(&dialog);
        if (!go)
            return int(QDialog::Rejected);
        titles << go->windowTitle();
        // The spin box has to take 9 although the report has 5 pages. Were it cut down to 5,
        // accept would succeed and the warning checked below would not appear.
        go->EditPagina()->setValue(9);
        go->accept();
        // A refused accept leaves the result at 0, which means the dialog has not been closed; the
        // same window is then given a valid page.
        EXPECT_EQ(go->result(), 0);
        go->EditPagina()->setValue(4);
        go->accept();
        return go->result();
    });
    click("btnIrPagina");
    EXPECT_EQ(titles, QStringList{QStringLiteral("Selecionar uma página de 1 a 5")});
    EXPECT_EQ(Mensagens(), QStringList{QStringLiteral("O número da página deve ser menor ou igual a 5.")});
    EXPECT_EQ(TZNDialogSeam::Messages().constFirst().caption, QStringLiteral("Atenção!"));
    EXPECT_EQ(preview.PaginaAtual(), 3);
    EXPECT_EQ(atual->text(), QStringLiteral("4"));

    // Find: a text on a later page, then one that is nowhere.
    TZNDialogSeam::ClearRecords();
    // The lower-case "item 200" must find "Item 200", so the search ignores case. "Item 999" lies
    // beyond the rows of a five-page report and is the one search that leaves a message.
    for (const char *texto : {"item 200", "Item 999"}) {
        TZNDialogSeam::SetDialogHandler([texto](QDialog &dialog) {
            auto *prompt = qobject_cast<QInputDialog *>(&dialog);
            EXPECT_NE(prompt, nullptr);
            if (!prompt)
                return int(QDialog::Rejected);
            EXPECT_EQ(prompt->windowTitle(), QStringLiteral("Localizar"));
            EXPECT_EQ(prompt->labelText(), QStringLiteral("Texto"));
            prompt->setTextValue(QString::fromLatin1(texto));
            return int(QDialog::Accepted);
        });
        click("btnPrimeira");
        click("btnLocalizar");
    }
    EXPECT_EQ(Mensagens(), QStringList{QStringLiteral("Texto não encontrado")});
    EXPECT_EQ(preview.PaginaAtual(), 0);  // the failed search moved nothing after "Primeira página"
    // The first hit is searched for again because the loop went back to page 1 before its second
    // search and so lost the position. Starting from index 0, the text is found on page 5, index
    // 4.
    TZNDialogSeam::SetDialogHandler([](QDialog &dialog) {
        qobject_cast<QInputDialog *>(&dialog)->setTextValue(QStringLiteral("item 200"));
        return int(QDialog::Accepted);
    });
    click("btnLocalizar");
    EXPECT_EQ(preview.PaginaAtual(), 4);

    // The starting zoom is read, not assumed. One step up gives +0,25, and two steps down from
    // there give -0,25 against the start.
    const double zoom = preview.Zoom();
    click("btnZoomMais");
    EXPECT_DOUBLE_EQ(preview.Zoom(), zoom + 0.25);
    click("btnZoomMenos");
    click("btnZoomMenos");
    EXPECT_DOUBLE_EQ(preview.Zoom(), zoom - 0.25);
    click("btnZoom100");
    EXPECT_DOUBLE_EQ(preview.Zoom(), 1.0);
    preview.resize(1000, 720);
    SaveScreen(&preview, QStringLiteral("TZNfrmFastReport"));
}

TEST_F(ReportPreviewTest, SavesEachFileTypeAndAsksToOpenIt)
{
    QTemporaryDir dir;
    TZNfrmFastReport preview(Amostra(3));
    ASSERT_TRUE(AguardarPronto(preview));
    const struct {
        const char *description;
        const char *name;
        const char *saved;
        // The first bytes show that the content fits the chosen type, whatever the name says. "PK"
        // opens a ZIP container, which is what both the Excel and the Word export write under
        // their XLS and DOC names.
        QByteArray magic;
    } cases[] = {{"PDF", "relatorio", "relatorio.PDF", "%PDF"},
                 {"Excel", "relatorio", "relatorio.XLS", "PK"},
                 {"HTML", "relatorio", "relatorio.HTML", "<!DOCTYPE html"},
                 {"Word", "relatorio", "relatorio.DOC", "PK"},
                 {"PDF", "com.pdf", "com.pdf.PDF", "%PDF"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.description);
        // Cleared on each pass so that the count of one message below belongs to this save alone.
        TZNDialogSeam::ClearRecords();
        const QString name = dir.filePath(QString::fromLatin1(c.name));
        TZNDialogSeam::SetDialogHandler([&](QDialog &dialog) {
            auto *files = qobject_cast<QFileDialog *>(&dialog);
            EXPECT_NE(files, nullptr);
            if (!files)
                return int(QDialog::Rejected);
            EXPECT_EQ(files->windowTitle(), QStringLiteral("Salvar Relatório para Arquivo"));
            EXPECT_EQ(files->nameFilters(),
                      QStringList({QStringLiteral("PDF (*.PDF)"), QStringLiteral("Excel (*.XLS)"),
                                   QStringLiteral("HTML (*.HTML)"), QStringLiteral("Word (*.DOC)")}));
            // The name is given without the extension of the type. The save adds it from the
            // chosen filter even if the name already has one, so "com.pdf" becomes "com.pdf.PDF".
            Responder(*files, name, QString::fromLatin1(c.description));
            return int(QDialog::Accepted);
        });
        preview.Botao(QStringLiteral("btnSalvar"))->click();
        const QString saved = dir.filePath(QString::fromLatin1(c.saved));
        EXPECT_TRUE(FileBytes(saved).startsWith(c.magic)) << saved.toStdString();
        ASSERT_EQ(TZNDialogSeam::Messages().size(), 1);
        EXPECT_EQ(TZNDialogSeam::Messages().constFirst().caption, QStringLiteral("Arquivo Salvo"));
        EXPECT_EQ(TZNDialogSeam::Messages().constFirst().text,
                  QStringLiteral("Arquivo ") + saved +
                      QStringLiteral(" gerado com sucesso.\r\n\r\nDeseja abrir o arquivo agora ?"));
    }
    // Five cases with five different names must leave exactly five files; a forgotten temporary
    // file would raise the count.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 5);
}

TEST_F(ReportPreviewTest, AFolderThatCannotBeWrittenGivesAMessageAndNoFile)
{
    QTemporaryDir dir;
    // A vanished folder and a name longer than the file system takes; a read-only folder
    // too unless the tests run as a user that writes anywhere.
    QStringList cases = {dir.filePath(QStringLiteral("sumiu/relatorio")), dir.filePath(QString(300, QLatin1Char('n')))};
    const QString locked = dir.filePath(QStringLiteral("travada"));
    ASSERT_TRUE(QDir().mkpath(locked));
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner);
    // Permission bits do not stop a user such as root, so the probe tries a real write. If it
    // succeeds, the folder is left out of the cases and the probe file removed, since the folder
    // must be empty at the end.
    if (QFile probe(locked + QStringLiteral("/x")); !probe.open(QIODevice::WriteOnly))
        cases << locked + QStringLiteral("/relatorio");
    else
        probe.remove();
    TZNfrmFastReport preview(Amostra(2));
    ASSERT_TRUE(AguardarPronto(preview));
    for (const QString &name : cases) {
        for (const char *description : {"PDF", "Excel", "HTML", "Word"}) {
            SCOPED_TRACE(description);
            TZNDialogSeam::ClearRecords();
            TZNDialogSeam::SetDialogHandler([&](QDialog &dialog) {
                Responder(*qobject_cast<QFileDialog *>(&dialog), name, QString::fromLatin1(description));
                return int(QDialog::Accepted);
            });
            preview.Botao(QStringLiteral("btnSalvar"))->click();
            // One message and no more: the error must not be followed by the question whether to
            // open the file.
            ASSERT_EQ(TZNDialogSeam::Messages().size(), 1);
            EXPECT_EQ(TZNDialogSeam::Messages().constFirst().kind, TMessageKind::Error);
            EXPECT_TRUE(TZNDialogSeam::Messages().constFirst().text.startsWith(
                QStringLiteral("Ocorreu um erro ao tentar salvar o arquivo. ")))
                << TZNDialogSeam::Messages().constFirst().text.toStdString();
        }
    }
    // Write permission comes back before the checks, so that the temporary folder can be cleared
    // away even if something was left inside.
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_TRUE(QDir(locked).entryList(QDir::Files | QDir::Hidden | QDir::System).isEmpty());
    // Hidden files count, as a temporary file may have a name starting with a point. Folders are
    // not listed, because "travada" itself is still there.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).isEmpty());
}

TEST_F(ReportPreviewTest, PrintsToAPdfPrinter)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("impresso.pdf"));
    TZNfrmFastReport preview(Amostra(3));
    ASSERT_TRUE(AguardarPronto(preview));
    TZNDialogSeam::SetDialogHandler([&pdf](QDialog &dialog) {
        auto *print = qobject_cast<QPrintDialog *>(&dialog);
        EXPECT_NE(print, nullptr);
        if (!print)
            return int(QDialog::Rejected);
        // Sending the output to a PDF file means that no real printer is needed, and the result
        // can be read back.
        print->printer()->setOutputFormat(QPrinter::PdfFormat);
        print->printer()->setOutputFileName(pdf);
        return int(QDialog::Accepted);
    });
    preview.Botao(QStringLiteral("btnImprimir"))->click();
    // Checked before the test for pdftotext, so a machine without that tool skips just the text
    // checks and still proves that a PDF was written.
    ASSERT_TRUE(FileBytes(pdf).startsWith("%PDF"));
    if (!HasPdfText())
        GTEST_SKIP() << "pdftotext is missing";
    const QString text = Squeezed(PdfText(pdf));
    for (const char *page : {"Páginas 1 de 3", "Páginas 2 de 3", "Páginas 3 de 3"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(page))) << page;
    EXPECT_TRUE(text.contains(QStringLiteral("Item 100")));
}

// The SMTP settings are kept in the data file, so each test opens a fresh one. Settings saved by
// one test would otherwise decide whether the mail window opens in the other.
class ReportMailTest : public DataFileTest {
protected:
    void SetUp() override { OpenFreshDataFile(); }
    TZNDialogSeamScope seam;
};

TEST_F(ReportMailTest, MailWithoutServerSettingsShowsHowToConfigureIt)
{
    int mailWindows = 0;
    TZNDialogSeam::SetDialogHandler([&mailWindows](QDialog &dialog) {
        if (qobject_cast<TFrmEnviarEmail *>(&dialog))
            ++mailWindows;
        if (auto *preview = qobject_cast<TZNfrmFastReport *>(&dialog)) {
            EXPECT_TRUE(AguardarPronto(*preview));
            // Triggers each entry of the mail button's menu in turn. The four messages expected
            // below correspond to one refusal per entry.
            for (QAction *item : preview->Botao(QStringLiteral("btnEmail"))->menu()->actions())
                item->trigger();
        }
        return int(QDialog::Rejected);
    });
    TVELALib::ReportPreview(std::make_shared<TReport>(SampleReport(3)), QStringLiteral("Amostra"));
    // The settings are checked before the mail window is created, so the handler must not see one
    // at all.
    EXPECT_EQ(mailWindows, 0);
    ASSERT_EQ(TZNDialogSeam::Messages().size(), 4);
    for (const TMessageRecord &record : TZNDialogSeam::Messages()) {
        EXPECT_EQ(record.caption, QStringLiteral("Servidor SMTP não configurado"));
        EXPECT_EQ(record.text, QStringLiteral("O Servidor SMTP não está configurado.\r\n"
                                              "Configurar em Ferramentas/Opções/Servidor SMTP"));
    }
}

TEST_F(ReportMailTest, MailWindowSendsTheReportToTheServerOfTheOptions)
{
    SmtpSink sink;
    // Port 0 would mean that the local server is not listening; going on would merely produce a
    // misleading send failure.
    ASSERT_NE(sink.Port(), 0);
    TOpcaoModel opcao;
    opcao.HabilitarSMTP = true;
    opcao.SMTPServidor = QStringLiteral("127.0.0.1");
    opcao.SMTPPorta = sink.Port();
    opcao.SMTPUsuario = QStringLiteral("sip");
    opcao.SMTPSenha = QStringLiteral("segredo");
    opcao.SMTPNome = QStringLiteral("Operadora Teste");
    opcao.SMTPEmail = QStringLiteral("sip@exemplo.com.br");
    TOpcaoDAL().Save(opcao);

    QByteArray exported;
    QStringList warnings;
    TZNDialogSeam::SetDialogHandler([&](QDialog &dialog) {
        // The handler is entered twice, one call inside the other. EnviarEmail opens the mail
        // window from within the preview's call, the inner call deals with that window, and then
        // the outer one returns Rejected to close the preview.
        if (auto *preview = qobject_cast<TZNfrmFastReport *>(&dialog)) {
            EXPECT_TRUE(AguardarPronto(*preview));
            preview->EnviarEmail(QStringLiteral("Word"));
            return int(QDialog::Rejected);
        }
        auto *mail = qobject_cast<TFrmEnviarEmail *>(&dialog);
        EXPECT_NE(mail, nullptr);
        if (!mail)
            return int(QDialog::Rejected);
        EXPECT_EQ(mail->windowTitle(), QStringLiteral("Enviar e-mail"));
        auto *para = mail->findChild<QLineEdit *>(QStringLiteral("edtPara"));
        // The attachment takes its name from the report name passed to ReportPreview plus the
        // extension of the chosen type, here DOC for "Word".
        EXPECT_EQ(mail->findChild<QLineEdit *>(QStringLiteral("edtAnexo"))->text(),
                  QStringLiteral("Resumo_Trimestre.DOC"));
        EXPECT_EQ(mail->findChild<QLineEdit *>(QStringLiteral("edtDe"))->text(),
                  QStringLiteral("Operadora Teste <sip@exemplo.com.br>"));
        SaveScreen(mail, QStringLiteral("TFrmEnviarEmail"));
        mail->accept();  // no recipient
        para->setText(QStringLiteral("não é endereço"));
        mail->accept();
        // Collected before the last accept, which adds the success message; at this point there
        // are just the two refusals, in the order they were provoked.
        for (const TMessageRecord &record : TZNDialogSeam::Messages())
            warnings << record.text;
        EXPECT_EQ(mail->result(), 0);
        // Taken while the window is open, since its pointer is good just inside this handler.
        // These bytes are compared later with what the server received.
        exported = mail->Mensagem().FAttachments.value(0).data;
        para->setText(QStringLiteral("destino@exemplo.com.br"));
        mail->findChild<QLineEdit *>(QStringLiteral("edtAssunto"))->setText(QStringLiteral("Resumo do trimestre"));
        mail->accept();
        return mail->result();
    });
    TVELALib::ReportPreview(std::make_shared<TReport>(SampleReport(3)), QStringLiteral("Resumo_Trimestre"));
    EXPECT_EQ(warnings, QStringList({QStringLiteral("Informe o destinatário do e-mail."),
                                     QStringLiteral("Endereço de e-mail inválido: não é endereço")}));
    EXPECT_EQ(TZNDialogSeam::Messages().constLast().text, QStringLiteral("E-mail enviado com sucesso."));

    const QByteArrayList commands = sink.Commands();
    // The envelope carries the bare address, although the window's sender field also shows the
    // name "Operadora Teste".
    EXPECT_TRUE(commands.contains("MAIL FROM:<sip@exemplo.com.br>"));
    EXPECT_TRUE(commands.contains("RCPT TO:<destino@exemplo.com.br>"));
    const QByteArray data = sink.Data();
    EXPECT_TRUE(data.contains("Subject: Resumo do trimestre"));
    // A blank line ends the headers of a MIME part, so the encoded content starts right after this
    // marker. The check relies on the filename being the last header of the part.
    const QByteArray marker = "filename=\"Resumo_Trimestre.DOC\"\r\n\r\n";
    const qsizetype start = data.indexOf(marker);
    ASSERT_GE(start, 0);
    // The base64 alphabet has no hyphen, so the first line starting with "--" after the content
    // must be the boundary.
    const qsizetype end = data.indexOf("\r\n--", start + marker.size());
    // Base64 in a mail is broken into lines; the line breaks are taken out before decoding.
    const QByteArray attachment =
        QByteArray::fromBase64(data.mid(start + marker.size(), end - start - marker.size()).replace("\r\n", ""));
    EXPECT_TRUE(attachment.startsWith("PK"));
    // Equality with the bytes held by the window shows that encoding, line breaking and transfer
    // lost nothing.
    EXPECT_EQ(attachment, exported);
    EXPECT_GT(attachment.size(), 1000);
}

}  // namespace
}  // namespace vela::test

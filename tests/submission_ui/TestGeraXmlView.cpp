// "Gerar o Arquivo XML..." and "Validar Arquivo XML..." of the main window: a clean quarter
// generated through the dialog (validation first, the generation window, the schema check,
// the submission page), the refusal after validation errors, the preconditions, the
// sequence number proposed, and the schema window listing a broken file's errors.
#include "common_ui/ValidacaoUiFixture.h"
#include "framework_ui/ScreenShot.h"

#include "db/ZNData.h"
#include "framework/ZNApplication.h"
#include "framework/ui/ZNFrmAlertList.h"
#include "framework/ui/ZNFrmProgress.h"
#include "submission/ui/GeraXmlView.h"
#include "submission/ui/KRFrmValidaXML.h"
#include "validation/ui/ValidaMovimentoView.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCryptographicHash>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace vela::test {
namespace {

// The path is fixed at build time from the source folder, so the schema check reads a local file
// and needs no network.
QString EsquemaSIP() { return QStringLiteral(VELA_TESTS_SOURCE_DIR "/submission/data/sipV1_02.xsd"); }

// Plays the user. Each Responder is registered under a dialog's class name and supplies the
// actions and the result when that dialog opens, so a whole generation runs inside one click.
// Tests register their own answer under the same name when they need other behaviour.
class GeraXmlViewTest : public ValidacaoUiTest {
protected:
    void SetUp() override
    {
        ValidacaoUiTest::SetUp();
        pasta = home.Path(QStringLiteral("xml"));
        QDir().mkpath(pasta);
        // The application object is shared by the whole process, so both addresses are set here
        // and emptied again in TearDown, or they would reach later tests.
        TZNApplication::GetInstance().SetVar(QStringLiteral("endereco_schema_sip"), EsquemaSIP());
        TZNApplication::GetInstance().SetVar(QStringLiteral("endereco_pagina_envio_sip"),
                                             QStringLiteral("https://envio.example/sip"));
        // The automatic validation: waits for its run, then "Continuar >>".
        Responder(QStringLiteral("TValidaMovimentoView"), [this](QDialog &dialog) {
            auto &view = dynamic_cast<TValidaMovimentoView &>(dialog);
            view.show();
            // The processing dialog's name appearing in the record signals that the validation has
            // run. The wait keeps the event loop going and gives up after a minute.
            EXPECT_TRUE(QTest::qWaitFor(
                [] { return TZNDialogSeam::Dialogs().contains(QStringLiteral("TValidaMovimentoProcessaView")); },
                60000));
            // Lets events still queued from the run be handled before the error count is read.
            QTest::qWait(20);
            // Copied out before the close button is clicked, so that tests can check the count
            // after the view is gone.
            errosValidacao = view.FQtdErros;
            view.BotaoFechar()->click();
            return view.result();
        });
        Responder(QStringLiteral("TGeraXmlProcessaView"), [](QDialog &dialog) {
            dialog.show();
            SaveScreen(&dialog, QStringLiteral("TGeraXmlProcessaView"));
            return Aguardar(dialog);
        });
        Responder(QStringLiteral("TKRFrmValidaXML"), [](QDialog &dialog) {
            auto &janela = dynamic_cast<TKRFrmValidaXML &>(dialog);
            janela.show();
            SaveScreen(&janela, QStringLiteral("TKRFrmValidaXML"));
            // Pressing OK runs the schema check. The dialog's own result is then returned as if a
            // user had worked it.
            janela.ButtonOK()->click();
            return janela.result();
        });
    }
    void TearDown() override
    {
        // Done before the base class tears down, in the reverse order of SetUp.
        TZNApplication::GetInstance().SetVar(QStringLiteral("endereco_schema_sip"), QString());
        TZNApplication::GetInstance().SetVar(QStringLiteral("endereco_pagina_envio_sip"), QString());
        ValidacaoUiTest::TearDown();
    }

    // Opens the dialog from the main window; `uso` works with it.
    void ComandoGerar(const std::function<void(TGeraXmlView &)> &uso)
    {
        bool visto = false;
        // Captures this call's locals by reference, so it may only run during the trigger below. A
        // later call registers a new one with its own locals.
        Responder(QStringLiteral("TGeraXmlView"), [&](QDialog &dialog) {
            auto &view = dynamic_cast<TGeraXmlView &>(dialog);
            view.show();
            visto = true;
            uso(view);
            // The dialog is left as if closed without accepting. Generating does not depend on
            // this result: it happens while `uso` clicks the OK button.
            return int(QDialog::Rejected);
        });
        window->Action(QStringLiteral("acGeraXML"))->trigger();
        // Without this, a command that never opened the dialog would skip every check in `uso` and
        // the test would pass.
        EXPECT_TRUE(visto);
    }

    QStringList Arquivos() const { return QDir(pasta).entryList({QStringLiteral("*.xsip")}, QDir::Files); }

    // Records a send for the fixed operator and quarter, with only the sequence number varying,
    // since the proposed number depends on the numbers already used.
    static void Envio(int sequencial)
    {
        ZNData::Execute(QStringLiteral("insert into envio (id_operadora, id_trimestre, sequencial, data, hora, "
                                       "nome_arquivo) values (:pop, :ptri, :pseq, current_date, \"090000\", \"x\")"),
                        {{QStringLiteral("pop"), kRegistro},
                         {QStringLiteral("ptri"), kTrimestre},
                         {QStringLiteral("pseq"), sequencial}});
    }

    QString pasta;
    // Starts at -1, which no finished validation leaves behind, so an expected count of 0 also
    // proves that the validation ran.
    int errosValidacao = -1;
};

TEST_F(GeraXmlViewTest, CleanQuarterIsValidatedGeneratedCheckedAndOffered)
{
    Abrir(kTrimestreLimpo);
    // Queued in advance for the question about opening the submission page, which comes up inside
    // the click further down.
    TZNDialogSeam::SetNextAnswer(QMessageBox::Yes);
    ComandoGerar([&](TGeraXmlView &view) {
        EXPECT_EQ(view.windowTitle(), QStringLiteral("Gerar o Arquivo XML"));
        // Individual ou Familiar declares Ambulatorial only; the others nothing.
        const QTableWidget *grid = view.Grid();
        ASSERT_EQ(grid->rowCount(), 3);
        EXPECT_EQ(grid->item(0, 0)->text(), QStringLiteral("Individual ou Familiar"));
        EXPECT_EQ(grid->horizontalHeaderItem(3)->text(), QStringLiteral("Hospitalar com Obstetrícia"));
        QStringList marcas;
        for (int row = 0; row < 3; ++row)
            for (int col = 1; col < 5; ++col)
                marcas << grid->item(row, col)->data(Qt::UserRole).toString();
        // Three rows of four marks read row by row. The only 1 is the first row's first column;
        // column 0 holds the name and is skipped.
        EXPECT_EQ(marcas.join(QString()), QStringLiteral("100000000000"));
        EXPECT_EQ(view.Sequencial()->value(), 1);
        view.Pasta()->setText(pasta);
        view.ValidarXML()->setChecked(true);
        view.EnviarXML()->setChecked(true);
        SaveScreen(&view, QStringLiteral("TGeraXmlView"));
        // Validation, generation, schema check and the page question all take place before this
        // click returns, so the checks can follow directly.
        view.ButtonOK()->click();

        EXPECT_EQ(errosValidacao, 0);
        // ASSERT inside the lambda leaves only the lambda; it protects the first() calls below,
        // and the test body goes on after ComandoGerar.
        ASSERT_EQ(Arquivos().size(), 1) << Mensagens().join(QLatin1Char('\n')).toStdString();
        const QString arquivo = QDir(pasta).filePath(Arquivos().first());
        EXPECT_EQ(view.UltimoArquivo(), arquivo);
        // The order matters: the file is announced first, then its schema check, and the page is
        // offered last.
        EXPECT_EQ(Titulos(), (QStringList{QStringLiteral("Concluído com sucesso"), QStringLiteral("XML Validado"),
                                          QStringLiteral("Página de Envio")}));
        EXPECT_EQ(Mensagens().value(0),
                  QStringLiteral("O arquivo foi gerado com sucesso !\r\n\r\nArquivo: ") + arquivo);
        EXPECT_EQ(QApplication::clipboard()->text(), arquivo);
        EXPECT_EQ(view.PaginaAberta(), QUrl(QStringLiteral("https://envio.example/sip")));
        // The dialog stays, with the next number.
        EXPECT_TRUE(view.isVisible());
        // One send is now recorded, so the next number is proposed for a further file.
        EXPECT_EQ(view.Sequencial()->value(), 2);

        // The hash of the file, recomputed here from its bytes.
        const QByteArray bytes = FileBytes(arquivo);
        // The search for > starts at the root tag because the declaration before it has one of its
        // own. The result is the first byte after the root's opening tag.
        const qsizetype inicio = bytes.indexOf('>', bytes.indexOf("<mensagemSIP")) + 1;
        // Runs up to the epilogue, which the hash does not cover. Trimming removes the CRLF
        // between the root tag and the body, which is not hashed either.
        const QByteArray corpo = bytes.mid(inicio, bytes.indexOf("<epilogo>") - inicio).trimmed();
        const QByteArray md5 = QCryptographicHash::hash(corpo, QCryptographicHash::Md5).toHex();
        EXPECT_TRUE(bytes.contains(QByteArray("<epilogo><hash>").append(md5).append("</hash></epilogo>")));
        EXPECT_EQ(ZNData::Scalar(QStringLiteral("select nome_arquivo from envio where sequencial = 1")).toString(),
                  arquivo);
    });
    // The folder and the schema check are remembered.
    EXPECT_EQ(ZNData::Scalar(QStringLiteral("select pasta_xml from opcao")).toString(), pasta);
    // The ticked box is stored as the letter S, not as a number.
    EXPECT_EQ(ZNData::Scalar(QStringLiteral("select validaxmlgeracao from opcao")).toString(), QStringLiteral("S"));
}

TEST_F(GeraXmlViewTest, ValidationErrorsStopTheGeneration)
{
    Abrir(kTresLinhas);
    ComandoGerar([&](TGeraXmlView &view) {
        view.Pasta()->setText(pasta);
        view.ButtonOK()->click();
        // Shows that the refusal comes from the validation's result and not from one of the
        // earlier checks.
        EXPECT_EQ(errosValidacao, 2);
        EXPECT_EQ(Mensagens(), QStringList{QStringLiteral("Existem erros que impedem a geração do XML do SIP.\r\n"
                                                          "Você deverá corrigir estes erros antes.")});
        EXPECT_EQ(Titulos(), QStringList{QStringLiteral("Erro")});
        EXPECT_TRUE(Arquivos().isEmpty());
        // No file was made, so the number is not used up; a cancelled generation, by contrast,
        // moves it on.
        EXPECT_EQ(view.Sequencial()->value(), 1);
    });
}

TEST_F(GeraXmlViewTest, PreconditionsAreCheckedInOrderBeforeAnything)
{
    Abrir(kTrimestreLimpo);
    ComandoGerar([&](TGeraXmlView &view) {
        struct Caso {
            QString pasta;
            int sequencial;
            QString mensagem;
            QString titulo;
        };
        const QString inexistente = home.Path(QStringLiteral("nao_existe"));
        // Each case satisfies the checks of the cases above it: the second gives a folder name,
        // the third a folder that exists. Exactly one message per click is therefore expected.
        const Caso casos[] = {
            {QStringLiteral("  "), 1, QStringLiteral("Informe o nome da pasta para gerar o arquivo XML do SIP."),
             QStringLiteral("Pasta não informada")},
            {inexistente, 1,
             QStringLiteral("A pasta informada para gerar o XML do SIP não foi encontrada.\r\n\r\n") + inexistente,
             QStringLiteral("Pasta não encontrada")},
            {pasta, 0, QStringLiteral("O número do sequencial deve ser maior do que 0"),
             QStringLiteral("Sequencial Inválido")},
        };
        for (const Caso &caso : casos) {
            // Clears earlier messages and dialogs, so the comparisons see only what this case
            // caused.
            TZNDialogSeam::ClearRecords();
            view.Pasta()->setText(caso.pasta);
            view.Sequencial()->setValue(caso.sequencial);
            view.ButtonOK()->click();
            EXPECT_EQ(Mensagens(), QStringList{caso.mensagem});
            EXPECT_EQ(Titulos(), QStringList{caso.titulo});
            // No validation ran.
            EXPECT_FALSE(TZNDialogSeam::Dialogs().contains(QStringLiteral("TValidaMovimentoView")));
        }
        EXPECT_TRUE(Arquivos().isEmpty());
    });
}

TEST_F(GeraXmlViewTest, SequenceNumberFollowsTheSendsAndSkipsTheReservedOne)
{
    Abrir(kTrimestreLimpo);
    // The recalculation after the import keeps its own row under the reserved number.
    ASSERT_EQ(ZNData::Scalar(QStringLiteral("select count(*) from envio where sequencial = 99999")).toInt(), 1);
    // The row under 99999 must be left out of the calculation. Counted in, it would push the
    // proposal past the reserved number instead of giving 1.
    ComandoGerar([&](TGeraXmlView &view) { EXPECT_EQ(view.Sequencial()->value(), 1); });
    for (int sequencial = 1; sequencial <= 4; ++sequencial)
        Envio(sequencial);
    ComandoGerar([&](TGeraXmlView &view) {
        // Sends 1 to 4 exist, so the next is 5, still ignoring 99999.
        EXPECT_EQ(view.Sequencial()->value(), 5);
        view.Sequencial()->setValue(42);
        // The button works the number out again from the recorded sends and discards the 42 typed
        // by hand.
        view.BotaoSequencial()->click();
        EXPECT_EQ(view.Sequencial()->value(), 5);
    });
}

TEST_F(GeraXmlViewTest, SchemaWindowFromTheToolsMenuListsTheErrorsOfABrokenFile)
{
    Abrir(kTrimestreLimpo);
    const QString arquivo = home.Path(QStringLiteral("quebrado.xsip"));
    {
        // Generates a good file first, so that the edit below is its only fault.
        ComandoGerar([&](TGeraXmlView &view) {
            view.Pasta()->setText(pasta);
            view.ButtonOK()->click();
        });
        ASSERT_EQ(Arquivos().size(), 1);
        QByteArray bytes = FileBytes(QDir(pasta).filePath(Arquivos().first()));
        // The padded zero breaks two rules at once: the schema refuses the value, and the body no
        // longer matches the hash stored in the epilogue. That is why one edit must give two
        // errors.
        bytes.replace("<eventos>10</eventos>", "<eventos>010</eventos>");
        QFile file(arquivo);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    TZNDialogSeam::ClearRecords();
    QStringList alertas;
    // Gathers one text per row and then the window title, which is why the title is the last entry
    // in the checks at the end.
    Responder(QStringLiteral("TZNFrmAlertList"), [&](QDialog &dialog) {
        auto &lista = dynamic_cast<TZNFrmAlertList &>(dialog);
        lista.show();
        SaveScreen(&lista, QStringLiteral("TZNFrmAlertList_ValidaXML"));
        // The description is the grid's widest column.
        for (int row = 0; row < lista.Grid()->rowCount(); ++row) {
            // Takes the longest text of the row, so the test does not depend on the column's
            // position. Cells without an item are skipped.
            QString texto;
            for (int col = 0; col < lista.Grid()->columnCount(); ++col)
                if (lista.Grid()->item(row, col) && lista.Grid()->item(row, col)->text().size() > texto.size())
                    texto = lista.Grid()->item(row, col)->text();
            alertas << texto;
        }
        alertas << lista.windowTitle();
        return int(QDialog::Rejected);
    });
    Responder(QStringLiteral("TKRFrmValidaXML"), [&](QDialog &dialog) {
        auto &janela = dynamic_cast<TKRFrmValidaXML &>(dialog);
        janela.show();
        EXPECT_TRUE(janela.Arquivos().isEmpty());
        // Answers the file dialog that the next click opens, so it has to be set before that
        // click.
        TZNDialogSeam::SetNextFileName(arquivo);
        janela.findChild<QPushButton *>(QStringLiteral("btnOutroArquivo"))->click();
        EXPECT_EQ(janela.ArquivoSelecionado(), arquivo);
        EXPECT_EQ(janela.Arquivos().size(), 1);
        SaveScreen(&janela, QStringLiteral("TKRFrmValidaXML_menu"));
        // Called directly, without the OK button, so that the returned value can be checked.
        EXPECT_FALSE(janela.Validar());
        return int(QDialog::Rejected);
    });
    QAction *comando = window->Action(QStringLiteral("acValidaArquivoXML"));
    ASSERT_NE(comando, nullptr);
    EXPECT_EQ(comando->text(), QStringLiteral("Validar Arquivo XML..."));
    comando->trigger();
    // The schema's error on the zero-padded count and the file check's on the hash, each a
    // reason with its line, then its column.
    ASSERT_GE(alertas.size(), 5) << alertas.join(QLatin1Char('\n')).toStdString();
    // The generated file has its whole body on the second line, after the declaration and root
    // tag, so the line number is 2.
    EXPECT_TRUE(alertas[0].contains(QStringLiteral("'eventos'")) && alertas[0].endsWith(QStringLiteral(" Linha:2")))
        << alertas[0].toStdString();
    EXPECT_TRUE(alertas[1].startsWith(QStringLiteral("Posição:"))) << alertas[1].toStdString();
    EXPECT_TRUE(alertas.join(QLatin1Char('\n')).contains(QStringLiteral("não confere com o conteúdo do arquivo")));
    EXPECT_EQ(alertas.last(), QStringLiteral("Erros de validação do XML"));
}

}  // namespace
}  // namespace vela::test

namespace vela::test {
namespace {

TEST_F(GeraXmlViewTest, CancelledGenerationLeavesNoFileNoSendAndOffersTheNextNumber)
{
    Abrir(kTrimestreLimpo);
    Responder(QStringLiteral("TGeraXmlProcessaView"), [](QDialog &dialog) {
        dialog.show();
        // Asked before the work reaches its first check.
        dialog.findChild<QPushButton *>(QStringLiteral("Button1"))->click();
        return Aguardar(dialog);
    });
    ComandoGerar([&](TGeraXmlView &view) {
        view.Pasta()->setText(pasta);
        // Ticked on purpose: with the box off, the missing page would prove nothing about the
        // cancel.
        view.EnviarXML()->setChecked(true);
        view.ButtonOK()->click();
        EXPECT_TRUE(Arquivos().isEmpty());
        // Looks at every file and not only *.xsip, so a partial file under a working name is
        // caught too.
        EXPECT_TRUE(QDir(pasta).entryList(QDir::Files).isEmpty());
        // Leaves out the row under the reserved number, which the import creates and which is not
        // a send.
        EXPECT_EQ(ZNData::Scalar(QStringLiteral("select count(*) from envio where sequencial <> 99999")).toInt(), 0);
        EXPECT_EQ(Mensagens(), QStringList{QStringLiteral("Geração do XML cancelada pelo usuário.\r\n\r\n"
                                                          "O arquivo não foi gerado.")});
        EXPECT_EQ(Titulos(), QStringList{QStringLiteral("Geração Cancelada")});
        // No page offered after a cancel; the number moves on, the reload button brings it back.
        EXPECT_TRUE(view.PaginaAberta().isEmpty());
        EXPECT_EQ(view.Sequencial()->value(), 2);
        view.BotaoSequencial()->click();
        // With no send recorded, working the number out from the table gives 1 again, although the
        // dialog had moved on to 2.
        EXPECT_EQ(view.Sequencial()->value(), 1);
    });
}

TEST_F(GeraXmlViewTest, SchemaCheckCancelledOnTheQuestionShowsNoAlerts)
{
    Abrir(kTrimestreLimpo);
    ComandoGerar([&](TGeraXmlView &view) {
        view.Pasta()->setText(pasta);
        view.ButtonOK()->click();
    });
    ASSERT_EQ(Arquivos().size(), 1);
    // A long file: its quadros repeated, so that the check is still running when asked to stop.
    QByteArray bytes = FileBytes(QDir(pasta).filePath(Arquivos().first()));
    const qsizetype inicio = bytes.indexOf("<quadro>");
    // The 9 is the length of </quadro>, so the range takes in the last closing tag.
    const qsizetype fim = bytes.lastIndexOf("</quadro>") + 9;
    // ASSERT before the range is used: a file without this element would give -1 and cut at the
    // wrong place.
    ASSERT_GT(inicio, 0);
    const QByteArray quadro = bytes.mid(inicio, fim - inicio);
    QByteArray muitos;
    for (int i = 0; i < 3000; ++i)
        muitos += quadro;
    // The repeated block takes the place of the original, so the markup around it stays well
    // formed. The stored hash no longer matches, but the run is stopped and no alert may be shown
    // for it.
    bytes.replace(inicio, fim - inicio, muitos);
    const QString arquivo = home.Path(QStringLiteral("longo.xsip"));
    QFile file(arquivo);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    // The file object lives until the end of the test, so it is closed here to put all bytes on
    // disk before the window reads them.
    file.close();

    TZNDialogSeam::ClearRecords();
    bool alertas = false;
    Responder(QStringLiteral("TZNFrmAlertList"), [&](QDialog &) {
        alertas = true;
        return int(QDialog::Rejected);
    });
    Responder(QStringLiteral("TKRFrmValidaXML"), [&](QDialog &dialog) {
        auto &janela = dynamic_cast<TKRFrmValidaXML &>(dialog);
        janela.AddArquivo(arquivo);
        janela.show();
        // Once the check runs, the progress window's Cancelar, answered Yes.
        QTimer::singleShot(0, &janela, [&janela] {
            for (auto *progresso : janela.findChildren<TZNFrmProgress *>())
                if (progresso->isVisible()) {
                    // The answer must be waiting before the click, because the click itself opens
                    // the question.
                    TZNDialogSeam::SetNextAnswer(QMessageBox::Yes);
                    progresso->ButtonCancelar()->click();
                }
        });
        EXPECT_FALSE(janela.Validar());
        // Validar() returns false for errors and for a cancel alike; this flag tells which one it
        // was.
        EXPECT_TRUE(janela.UsuarioCancelou());
        EXPECT_EQ(janela.Alertas().Count(), 0);
        return int(QDialog::Rejected);
    });
    window->Action(QStringLiteral("acValidaArquivoXML"))->trigger();
    // Errors found before the stop must not open the alert list, since an interrupted check says
    // nothing complete about the file.
    EXPECT_FALSE(alertas);
    // The question comes first and the notice that the process was cancelled follows. No other
    // message may appear.
    EXPECT_EQ(Mensagens(), (QStringList{QStringLiteral("Deseja cancelar o processo de validação do XML?"),
                                        QStringLiteral("O Processo foi cancelado pelo usuário")}));
    EXPECT_EQ(Titulos(), (QStringList{QStringLiteral("Cancelear validação"), QStringLiteral("Processo Cancelado")}));
}

}  // namespace
}  // namespace vela::test

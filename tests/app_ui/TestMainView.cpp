// The main window: first run, data-file states, the open operator and quarter, navigation.
#include "MainViewFixture.h"
#include "common/NomesAcessiveis.h"
#include "framework_ui/ScreenShot.h"

#include "db/ZNData.h"
#include "db/KRMain.h"
#include "framework/ZNApplication.h"
#include "db/Sessao.h"

#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QSettings>
#include <QTreeWidget>

namespace vela::test {
namespace {

// Drives the main window through its commands, navigation tree and dialogs, and checks the
// messages, docked pages and stored values that follow. Every test but the command table one
// brings the window up with Ativar; a quarter is then opened by picking a registration, by
// reopening the file or through the real dialogs. TMainView's selection handler takes the place of
// the selection dialog, while TZNDialogSeam records messages and passes dialogs to a handler. Both
// are set through static calls, so tests that measure a later step clear the records or the
// counter after their set-up.
QString Produto() { return TZNApplication::GetInstance().ProductName(); }

// Commands that need an open data file but no quarter: enabled in both open states and disabled
// once the file is closed.
const char *const kSemBanco[] = {"acFechar", "acSelecionarPeriodo", "acSalvarComo", "acBackupRestaurar", "acBackup"};
// Commands that also need an open quarter. With a file open and no quarter, these are disabled
// while the list above is enabled, which is what tells the two states apart.
const char *const kComTrimestre[] = {"acValidaMovimento",
                                     "acGeraXML",
                                     "acOpcao",
                                     "acBackupFazer",
                                     "acBackupConfigurar",
                                     "acManutencaoBanco",
                                     "acImportaDados",
                                     "acExcluiMovimento",
                                     "acRecalcularTotais",
                                     "acRelatorioResumoTrimestre",
                                     "acRelatorioTotaisItem",
                                     "acRelatorioAnalitico",
                                     "acRelatorioSipvsDiops"};

TEST_F(MainViewTest, FirstRunCreatesTheDefaultDataFileAndOffersTheSelection)
{
    Ativar();
    const QString path = home.Path(QStringLiteral("vela.sipd"));
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_TRUE(window->PrimeiroAcesso());
    QSettings ini(home.Path(QStringLiteral("vela.ini")), QSettings::IniFormat);
    // Both sides go through canonicalFilePath, so a symbolic link or another spelling of the same
    // directory does not make equal files compare as different. It gives an empty string for a
    // missing file, hence the existence check on the data file above.
    EXPECT_EQ(QFileInfo(ini.value(QStringLiteral("Database/Database")).toString()).canonicalFilePath(),
              QFileInfo(path).canonicalFilePath());
    // An ASSERT, because first() on an empty list is not allowed; the test must stop here when no
    // message was recorded.
    ASSERT_EQ(TZNDialogSeam::Messages().size(), 1);
    const TMessageRecord &aviso = TZNDialogSeam::Messages().first();
    EXPECT_EQ(aviso.kind, TMessageKind::Warning);
    EXPECT_EQ(aviso.caption, Produto());
    EXPECT_EQ(aviso.text, QStringLiteral("Não existe nenhuma Operadora/Trimestre cadastrados para este banco de "
                                         "dados.\r\n\r\nO formulário para selecionar a Operadora/Trimestre será "
                                         "aberto automaticamente."));
    // The selection was offered once and gave no registration, so the file stays open without a
    // quarter, as the next two checks require.
    EXPECT_EQ(selecoes, 1);
    EXPECT_TRUE(window->BancoAberto());
    EXPECT_FALSE(window->TrimestreAberto());
    // The status bar shows the path in lower case, while the nome_banco_dados variable keeps the
    // case of the path; the expected value is lowered before comparing.
    EXPECT_EQ(window->StatusPath(),
              TZNApplication::GetInstance().GetVar(QStringLiteral("nome_banco_dados")).toString().toLower());
    window->show();
    SaveScreen(window.get(), QStringLiteral("TMainView_SemTrimestre"));
}

// Walks one window through its states in order: file without quarter, quarter open, no file. Each
// state starts from the one before, so a new step has to leave the window as the next block
// expects it.
TEST_F(MainViewTest, TheThreeInterfaceStates)
{
    Ativar();
    // A file open, no quarter.
    for (const char *name : kSemBanco)
        EXPECT_TRUE(Habilitado(name)) << name;
    for (const char *name : kComTrimestre)
        EXPECT_FALSE(Habilitado(name)) << name;
    // isHidden tells whether the panel itself was hidden, which works before the window is shown.
    // isVisible would be false here in any case, since it also depends on the parents.
    EXPECT_TRUE(window->PMain()->isHidden());

    // Quarter open.
    SelecionarRegistro(QStringLiteral("201404"));
    // The checks below read the open quarter and its docked page, so nothing after this line makes
    // sense without one.
    ASSERT_TRUE(window->TrimestreAberto());
    for (const char *name : kSemBanco)
        EXPECT_TRUE(Habilitado(name)) << name;
    for (const char *name : kComTrimestre)
        EXPECT_TRUE(Habilitado(name)) << name;
    EXPECT_FALSE(window->PMain()->isHidden());
    // The information bar formats what is stored: the registration 000019 appears with its last
    // digit split off as 00001-9, and the quarter 201404 as 2014/04.
    EXPECT_EQ(window->InfoRegistroANS(), QStringLiteral("00001-9"));
    EXPECT_EQ(window->InfoTrimestre(), QStringLiteral("2014/04"));
    EXPECT_EQ(TZNApplication::GetInstance().GetVar(QStringLiteral("nome_operadora")).toString(),
              QStringLiteral("Saúde Boa Ltda"));
    EXPECT_EQ(window->CurrentView()->objectName(), QStringLiteral("PaginaInicial"));
    // Counting, rather than only looking for a row, also catches a second set of backup settings
    // for the same operator.
    EXPECT_EQ(ZNData::Scalar(QStringLiteral("select count(*) from backupconfig where operadoraid = :p"),
                             {{QStringLiteral("p"), kRegistro}})
                  .toInt(),
              1)
        << "the operator gets its default backup settings";
    window->show();
    SaveScreen(window.get(), QStringLiteral("TMainView"));

    // No file.
    window->Action(QStringLiteral("acFechar"))->trigger();
    EXPECT_FALSE(window->Main().Conectado());
    for (const char *name : kSemBanco)
        EXPECT_FALSE(Habilitado(name)) << name;
    for (const char *name : kComTrimestre)
        EXPECT_FALSE(Habilitado(name)) << name;
    // With no file, creating, opening and leaving must stay possible, or the user could not get
    // out of this state.
    EXPECT_TRUE(Habilitado("acNovo"));
    EXPECT_TRUE(Habilitado("acAbrir"));
    EXPECT_TRUE(Habilitado("acSair"));
    EXPECT_TRUE(window->PMain()->isHidden());
    EXPECT_EQ(window->StatusPath(), QStringLiteral("Não selecionado"));
}

TEST_F(MainViewTest, RememberedQuarterReopensWithoutNoticeAndRecalculatesOnce)
{
    Ativar();
    SelecionarRegistro(QStringLiteral("201404"));
    ASSERT_TRUE(window->TrimestreAberto());
    // Row 99999 of envio carries the quarter as bytes in conteudo_xml. It is decoded as UTF-8 and
    // trimmed before it is compared with 201404.
    const QString marker = QStringLiteral("select conteudo_xml from envio where sequencial = 99999");
    EXPECT_EQ(QString::fromUtf8(ZNData::Scalar(marker).toByteArray()).trimmed(), QStringLiteral("201404"));

    // Reopening: the options row names the quarter; no notice, no second recalculation.
    TZNDialogSeam::ClearRecords();
    // Ativar has already offered the selection on the new file, so the counter goes back to zero
    // and the check below counts the reopening alone.
    selecoes = 0;
    ASSERT_TRUE(window->AbrirBancoDados());
    EXPECT_TRUE(window->TrimestreAberto());
    EXPECT_EQ(selecoes, 0);
    // On failure the recorded texts are joined with a bar and printed, which shows what message
    // appeared and not just that one did.
    EXPECT_TRUE(Mensagens().isEmpty()) << Mensagens().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(QString::fromUtf8(ZNData::Scalar(marker).toByteArray()).trimmed(), QStringLiteral("201404"));
}

TEST_F(MainViewTest, RememberedQuarterGoneShowsTheNoticeAndTheSelection)
{
    Ativar();
    // Registers 201404 without opening it. The session is then pointed at 201303 of the same
    // operator, so the operator exists but the remembered quarter does not.
    Registrar(QStringLiteral("201404"));
    // The options row remembers a quarter that is not registered.
    TSessao::Instance().Selecionar({kRegistro, QStringLiteral("201303")});
    TZNDialogSeam::ClearRecords();
    selecoes = 0;
    // The result tells whether the data file opened, not whether a quarter did: it is true here
    // although TrimestreAberto is false at the end.
    EXPECT_TRUE(window->AbrirBancoDados());
    EXPECT_EQ(selecoes, 1);
    ASSERT_FALSE(Mensagens().isEmpty());
    // The notice writes the quarter as 2013/03 but leaves the registration as the plain 000019,
    // unlike the information bar, which shows 00001-9.
    EXPECT_EQ(Mensagens().first(), QStringLiteral("Não foi possível abrir o Trimestre \"2013/03\" da operadora "
                                                  "\"000019\".\r\nO formulário para selecionar a "
                                                  "Operadora/Trimestre será aberto automaticamente."));
    EXPECT_FALSE(window->TrimestreAberto()) << "the selection was cancelled";
}

TEST_F(MainViewTest, InvalidCommandLineFileIsRefused)
{
    // The test writes no file at this path, and its extension is not the .sipd that the data files
    // here use.
    const QString argument = home.Path(QStringLiteral("movimento.txt"));
    Ativar({argument});
    ASSERT_EQ(TZNDialogSeam::Messages().size(), 1);
    const TMessageRecord &aviso = TZNDialogSeam::Messages().first();
    EXPECT_EQ(aviso.caption, QStringLiteral("Banco de Dados inválido"));
    EXPECT_EQ(aviso.text, QStringLiteral("O arquivo de banco de dados informado não é válido para o ") + Produto() +
                              QStringLiteral(".\r\n\r\nArquivo: ") + argument);
    // A refused argument does not make the window fall back to the default data file: nothing is
    // connected after the notice.
    EXPECT_FALSE(window->Main().Conectado());
    EXPECT_FALSE(window->BancoAberto());
}

TEST_F(MainViewTest, ContractTypeNotReportedShowsTheNoticePage)
{
    Ativar();
    SelecionarRegistro(QStringLiteral("201404"));
    ASSERT_TRUE(window->TrimestreAberto());

    // SelecionarNo returns true for a contract type that is not enabled as well. The node is
    // selected; only the docked page differs, so the page has to be checked separately.
    ASSERT_TRUE(window->SelecionarNo(QStringLiteral("Coletivo Empresarial")));
    ASSERT_TRUE(window->CurrentView());
    EXPECT_EQ(window->CurrentView()->objectName(), QStringLiteral("PaginaAviso"));
    EXPECT_EQ(window->CurrentView()->findChild<QLabel *>(QStringLiteral("lblTexto"))->text(),
              QStringLiteral("O Tipo de Contratação \"Coletivo Empresarial\" não está disponível, pois não foi "
                             "parametrizado \n\npara receber lançamentos neste Trimestre de Reconhecimento.\n\nVocê "
                             "pode habilitá-la para lançamentos em Cadastral / Operadora e Trimestre."));
    // The header text starts with a space, which is part of the expected value.
    EXPECT_EQ(window->HeaderLabel()->text(), QStringLiteral(" Coletivo Empresarial"));
    window->show();
    SaveScreen(window.get(), QStringLiteral("TMainView_PaginaAviso"));

    // Moving on to an enabled type must replace the notice page. The page learns which type it
    // shows from its tipoContratacao property: 1 for this node, 2 for Coletivo Empresarial.
    ASSERT_TRUE(window->SelecionarNo(QStringLiteral("Individual ou Familiar")));
    EXPECT_EQ(window->CurrentView()->objectName(), QStringLiteral("PaginaLancamentos"));
    EXPECT_EQ(window->CurrentView()->property("tipoContratacao").toInt(), 1);
}

TEST_F(MainViewTest, CommandOfAnUnregisteredScreenShowsTheRoutersError)
{
    Ativar();
    SelecionarRegistro(QStringLiteral("201404"));
    // Drops the notice of the first run, so that the count of one below belongs to the command
    // alone.
    TZNDialogSeam::ClearRecords();
    window->Action(QStringLiteral("acGeraXML"))->trigger();
    ASSERT_EQ(TZNDialogSeam::Messages().size(), 1);
    EXPECT_EQ(TZNDialogSeam::Messages().first().kind, TMessageKind::Error);
    // The message names the view class the command asked for, which is how the test knows that
    // acGeraXML leads to TGeraXMLView.
    EXPECT_EQ(TZNDialogSeam::Messages().first().text,
              QStringLiteral("Não foi possível mostrar a View \"TGeraXMLView\""));
    EXPECT_TRUE(window->TrimestreAberto()) << "nothing else changes";
}

TEST_F(MainViewTest, CommandTableCaptionsAndCategories)
{
    // Builds the window without Ativar: commands and tree nodes exist from the constructor on,
    // before any data file is opened.
    window = std::make_unique<TMainView>();
    struct Row {
        const char *name, *category, *caption;
    };
    const Row rows[] = {
        {"acNovo", "Arquivo", "&Novo..."},
        {"acSair", "Arquivo", "Sai&r"},
        {"acSelecionarPeriodo", "Ferramenta", "Selecionar Operadora e Trimestre..."},
        {"acManutencaoBanco", "Ferramenta", "Manutenção de Banco de Dados..."},
        {"acRecalcularTotais", "Dados", "&Recalcular Totais..."},
        {"acRelatorioAnalitico", "Relatorio", "Analítico de Movimentos..."},
        {"acRelatorioSipvsDiops", "Relatorio", "Conferência SIP x DIOPS..."},
        {"acCalculadora", "", "Calculadora"},
        {"acValidaArquivoXML", "", "Validar Arquivo XML..."},
        {"acComparaArquivoXML", "Ferramenta", "Comparar com o Arquivo Gerado..."},
    };
    for (const Row &row : rows) {
        QAction *action = window->Action(QString::fromLatin1(row.name));
        // Stops at a name the window does not know, since the lines below use the pointer. The
        // name is printed because the loop covers many rows.
        ASSERT_TRUE(action) << row.name;
        EXPECT_EQ(action->property("category").toString(), QString::fromLatin1(row.category));
        // Captions hold accented letters and are decoded as UTF-8; names and categories are plain
        // ASCII, for which Latin-1 gives the same result.
        EXPECT_EQ(action->text(), QString::fromUtf8(row.caption));
    }
    // This caption is put together with the product name, so it cannot stand in the table of fixed
    // texts.
    EXPECT_EQ(window->Action(QStringLiteral("acSobre"))->text(), QStringLiteral("&Sobre o ") + Produto());
    // The table above is only a sample, so the total guards the rest: adding or removing a command
    // means changing this number too.
    EXPECT_EQ(window->Actions().size(), 28);
    // An action is visible by default even when its window was never shown, so false means the
    // command itself was hidden. It still counts among the 28.
    EXPECT_FALSE(window->Action(QStringLiteral("acSuporteRemoto"))->isVisible());
    QStringList nodes;
    // The iterator goes depth first, each parent before its children, and ends at a null item. The
    // expected list therefore fixes the order of the nodes, though not their nesting.
    for (QTreeWidgetItemIterator it(window->TreeView()); *it; ++it)
        nodes << (*it)->text(0);
    EXPECT_EQ(nodes, QStringList({QStringLiteral("Página Inicial"), QStringLiteral("Cadastral"),
                                  QStringLiteral("Operadora e Trimestre"), QStringLiteral("Movimento"),
                                  QStringLiteral("Individual ou Familiar"), QStringLiteral("Coletivo Empresarial"),
                                  QStringLiteral("Coletivo por Adesão")}));
}

}  // namespace
}  // namespace vela::test

namespace vela::test {
namespace {

TEST_F(MainViewTest, DeletingTheOpenRegistrationInTheSelectionLeavesTheFileOpenWithoutQuarter)
{
    Ativar();
    SelecionarRegistro(QStringLiteral("201404"));
    ASSERT_TRUE(window->TrimestreAberto());
    // The handler deletes nothing. It only reports, through excluiuAtual and with no registration
    // chosen, that the open one was deleted, and the window has to act on that report.
    TMainView::SetSelecaoHandler([](QWidget *) {
        TResultadoSelecao result;
        result.excluiuAtual = true;
        return result;
    });
    window->Action(QStringLiteral("acSelecionarPeriodo"))->trigger();
    EXPECT_TRUE(window->BancoAberto());
    EXPECT_FALSE(window->TrimestreAberto());
    EXPECT_TRUE(window->PMain()->isHidden());
    // One command from each of the two lists stands for its group: a file is open, a quarter is
    // not.
    EXPECT_TRUE(Habilitado("acSelecionarPeriodo"));
    EXPECT_FALSE(Habilitado("acOpcao"));
}

}  // namespace
}  // namespace vela::test

#include "app/Startup.h"
#include "framework/ui/ZNViewRouter.h"
#include "operators/ui/KRFrmSelOperadoraCompetencia.h"

namespace vela::test {
namespace {

TEST_F(MainViewTest, SelectionDialogChoosesARegistrationAndTheOperatorNodeDocksItsView)
{
    // The checks further down expect the real screens to be docked, so their views are registered
    // before the window comes up.
    RegisterViews();
    // A data file with one registration, none remembered.
    Ativar();
    // Registers contract types 1 and 2, so that Coletivo Empresarial leads to its entry list below
    // and not to the notice page.
    Registrar(QStringLiteral("201404"), {1, 2});
    // Closed here so that AbrirBancoDados below goes through a full opening, with one registration
    // in the file and none remembered.
    window->FecharArquivo();
    TZNDialogSeam::ClearRecords();

    // The real dialog, driven through the seam.
    TMainView::SetSelecaoHandler({});
    // The handler receives the dialog, works its controls and returns the result the caller will
    // see. The cast is to a reference, so any other dialog throws std::bad_cast instead of being
    // passed over.
    TZNDialogSeam::SetDialogHandler([](QDialog &dialog) {
        auto &selecao = dynamic_cast<TKRFrmSelOperadoraCompetencia &>(dialog);
        EXPECT_EQ(selecao.Exibidos().size(), 1u);
        SaveScreen(&selecao, QStringLiteral("TKRFrmSelOperadoraCompetencia_Inicio"));
        return selecao.Selecionar() ? int(QDialog::Accepted) : int(QDialog::Rejected);
    });
    ASSERT_TRUE(window->AbrirBancoDados());
    // Checks the names of the dialogs that ran as a whole list, so an additional dialog fails as
    // well as a missing one.
    EXPECT_EQ(TZNDialogSeam::Dialogs(), QStringList{QStringLiteral("TKRFrmSelOperadoraCompetencia")});
    ASSERT_TRUE(window->TrimestreAberto());
    EXPECT_EQ(window->InfoTrimestre(), QStringLiteral("2014/04"));

    ASSERT_TRUE(window->SelecionarNo(QStringLiteral("Operadora e Trimestre")));
    ASSERT_TRUE(window->CurrentView());
    EXPECT_EQ(TZNViewRouter::ClassNameOf(window->CurrentView()->metaObject()->className()),
              QStringLiteral("TCompetenciaListView"));
    window->show();
    SaveScreen(window.get(), QStringLiteral("TMainView_Operadora"));

    ASSERT_TRUE(window->SelecionarNo(QStringLiteral("Coletivo Empresarial")));
    EXPECT_EQ(TZNViewRouter::ClassNameOf(window->CurrentView()->metaObject()->className()),
              QStringLiteral("TLancamentoListView"));
    EXPECT_EQ(window->CurrentView()->property("tipoContratacao").toInt(), 2);
}

}  // namespace
}  // namespace vela::test

#include "framework/ui/ZNFrmAlertList.h"
#include "operators/ui/CompetenciaEditView.h"
#include "operators/ui/CompetenciaListView.h"

#include <QAbstractButton>
#include <QMenuBar>
#include <QTableWidget>

#include <QCheckBox>
#include <QLineEdit>
#include <QComboBox>
#include <QPushButton>
#include <QSpinBox>

namespace vela::test {
namespace {

// What a person does on a fresh machine: the program creates its data file, offers the
// selection, "Novo" registers an operator and quarter in the editor, the selection
// chooses it, and the main window opens the quarter.
TEST_F(MainViewTest, FirstRunRegisterAnOperatorInTheEditorAndOpenIt)
{
    RegisterViews();
    // An empty handler makes the window open the real selection dialog, which then arrives at the
    // seam handler below.
    TMainView::SetSelecaoHandler({});
    QString trimestre;
    QStringList alertas;
    // One handler serves nested dialogs: the selection clicks Novo, which brings the editor into
    // this same handler before the selection's own call has returned. It must be set before
    // Ativar, because the dialogs come up during that call.
    TZNDialogSeam::SetDialogHandler([&trimestre, &alertas](QDialog &dialog) {
        if (auto *lista = dynamic_cast<TZNFrmAlertList *>(&dialog)) {
            lista->Load();
            for (int row = 0; row < lista->Grid()->rowCount(); ++row)
                alertas << lista->Grid()->item(row, 1)->text();
            // The return statements of the lambda must agree on one type, and result() gives int,
            // so the QDialog constants are converted to int.
            return int(QDialog::Rejected);
        }
        if (auto *editor = dynamic_cast<TCompetenciaEditView *>(&dialog)) {
            editor->Preparar();
            editor->Registro()->setText(kRegistro);
            editor->CNPJ()->setText(kCNPJ);
            editor->Nome()->setText(QStringLiteral("Saúde Boa Ltda"));
            editor->Beneficiarios()->setValue(1000);
            // The quarter is left as the editor offers it and read back here, so the final
            // comparison does not depend on a fixed quarter.
            trimestre = editor->Trimestre()->currentText();
            editor->Contratacao(1)->click();
            editor->Segmentacao(1, 1)->click();
            SaveScreen(editor, QStringLiteral("TCompetenciaEditView_PrimeiroAcesso"));
            editor->ButtonOK()->click();
            // Accepted only if the click on OK really closed the editor; a refused entry leaves
            // the result at its initial value, which equals Rejected.
            return editor->result();
        }
        auto &selecao = dynamic_cast<TKRFrmSelOperadoraCompetencia &>(dialog);
        // The click returns only after the editor branch above has finished, so Selecionar already
        // finds the new registration.
        selecao.BotaoNovo()->click();
        return selecao.Selecionar() ? int(QDialog::Accepted) : int(QDialog::Rejected);
    });
    Ativar();
    EXPECT_EQ(TZNDialogSeam::Dialogs(),
              QStringList({QStringLiteral("TKRFrmSelOperadoraCompetencia"), QStringLiteral("TCompetenciaEditView")}));
    QStringList erros;
    // Only errors count here, because a first run also shows the notice that nothing is
    // registered.
    for (const TMessageRecord &record : TZNDialogSeam::Messages())
        if (record.kind == TMessageKind::Error)
            erros << record.text;
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(alertas.isEmpty()) << alertas.join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(window->TrimestreAberto());
    EXPECT_EQ(window->InfoRegistroANS(), QStringLiteral("00001-9"));
    EXPECT_EQ(window->InfoTrimestre(), trimestre);
    EXPECT_TRUE(Habilitado("acGeraXML"));
}

}  // namespace
}  // namespace vela::test

namespace vela::test {
namespace {

TEST_F(MainViewTest, ExitClosesTheDataFileAndTheWindow)
{
    Ativar();
    // Shown first, so that the last check proves the command closed the window; one that was not
    // shown would be invisible anyway.
    window->show();
    ASSERT_TRUE(window->Main().Conectado());
    window->Action(QStringLiteral("acSair"))->trigger();
    EXPECT_FALSE(window->Main().Conectado());
    EXPECT_FALSE(window->isVisible());
}

}  // namespace
}  // namespace vela::test

namespace vela::test {
namespace {

// Every control of the main window a person can operate has a name assistive technology
// reads: the navigation tree, the information bar and each docked screen.
TEST_F(MainViewTest, EveryControlOfTheMainWindowIsNamed)
{
    RegisterViews();
    Ativar();
    SelecionarRegistro(QStringLiteral("201404"));
    ASSERT_TRUE(window->TrimestreAberto());
    window->show();
    // Each node docks another screen, and the whole window is searched every time, so the tree and
    // the information bar are covered along with the page.
    for (const char *no : {"Página Inicial", "Operadora e Trimestre", "Individual ou Familiar"}) {
        ASSERT_TRUE(window->SelecionarNo(QString::fromUtf8(no))) << no;
        EXPECT_EQ(SemNomeAcessivel(*window), QStringList()) << no;
    }
    auto *nome = window->findChild<QWidget *>(QStringLiteral("lblNomeOperadora"));
    ASSERT_NE(nome, nullptr);
    // The accessible name says what the field is, not the operator's name that it displays.
    EXPECT_EQ(nome->accessibleName(), QStringLiteral("Operadora"));
}

}  // namespace
}  // namespace vela::test

namespace vela::test {
namespace {

// The kind of reporting changed in the registration's editor: the information bar shows
// what is stored now.
TEST_F(MainViewTest, TheInformationBarShowsTheRegistrationAsStoredAfterTheEditor)
{
    RegisterViews();
    Ativar();
    SelecionarRegistro(QStringLiteral("201404"));
    ASSERT_TRUE(window->TrimestreAberto());
    // The same widget is read before and after the edit, so the bar has to update this field in
    // place.
    auto *apontamento = window->findChild<QLineEdit *>(QStringLiteral("lblApontamento"));
    ASSERT_NE(apontamento, nullptr);
    const QString antes = apontamento->text();
    // Picks the value not stored at the moment, so that there is a real change to see: "Por UF"
    // gives "Agregada-nacional", and anything else gives "Por UF".
    const QString depois =
        antes == QStringLiteral("Por UF") ? QStringLiteral("Agregada-nacional") : QStringLiteral("Por UF");

    ASSERT_TRUE(window->SelecionarNo(QStringLiteral("Operadora e Trimestre")));
    auto *lista = qobject_cast<TCompetenciaListView *>(window->CurrentView());
    ASSERT_NE(lista, nullptr);
    TZNDialogSeam::SetDialogHandler([&depois](QDialog &dialog) {
        auto *editor = dynamic_cast<TCompetenciaEditView *>(&dialog);
        if (!editor)
            return int(QDialog::Rejected);
        editor->show();
        // findText gives -1 for a text not in the list, which clears the choice; the check of the
        // stored value would then fail.
        editor->TipoApontamento()->setCurrentIndex(editor->TipoApontamento()->findText(depois));
        // A change of the kind may ask before it deletes movement: Sim.
        TZNDialogSeam::SetNextAnswer(QMessageBox::Yes);
        editor->ButtonOK()->click();
        return editor->result();
    });
    // The trigger returns after the editor has closed, so the database and the bar can be read
    // straight away.
    lista->AcaoEditar()->trigger();
    TZNDialogSeam::SetDialogHandler({});
    // The stored value is checked before the bar, which separates an edit that was not saved from
    // a bar that was not refreshed. The query needs no condition because one operator is
    // registered.
    ASSERT_EQ(ZNData::Scalar(QStringLiteral("select tipo_apontamento from operadora")).toString().trimmed(), depois)
        << Mensagens().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(apontamento->text(), depois);
}

// The letter after "&" in a caption ("&Arquivo" gives "a"), or nothing.
QChar Mnemonico(const QString &texto)
{
    // A doubled "&&" is a literal ampersand, so the search jumps past both signs: in "A && &B" it
    // skips index 2, finds the next sign at 5 and returns "b". A sign at the very end has no
    // letter and ends the loop.
    for (qsizetype i = texto.indexOf(QLatin1Char('&')); i >= 0 && i + 1 < texto.size();
         i = texto.indexOf(QLatin1Char('&'), i + 2))
        if (texto.at(i + 1) != QLatin1Char('&'))
            return texto.at(i + 1).toLower();
    return {};
}

// Alt with a letter of the menu bar opens that menu, whatever screen is docked: a button of
// the screen with the same letter took the first Alt+A ("&Atualizar" of the overview against
// "&Arquivo"), so that only the second one opened the menu.
TEST_F(MainViewTest, NoDockedScreenTakesTheMenuBarsAltLetters)
{
    RegisterViews();
    Ativar();
    SelecionarRegistro(QStringLiteral("201404"));
    ASSERT_TRUE(window->TrimestreAberto());
    // Needed for the isVisible checks below, which are false for every control while the window is
    // not shown.
    window->show();
    QMap<QChar, QString> menus;
    for (QAction *menu : window->menuBar()->actions())
        if (const QChar letra = Mnemonico(menu->text()); !letra.isNull())
            menus.insert(letra, menu->text());
    // Without this check an empty map would let the loop below pass with nothing compared.
    ASSERT_TRUE(menus.contains(QLatin1Char('a')));
    for (const char *no : {"Página Inicial", "Operadora e Trimestre", "Individual ou Familiar"}) {
        ASSERT_TRUE(window->SelecionarNo(QString::fromUtf8(no))) << no;
        QWidget *tela = window->CurrentView();
        ASSERT_NE(tela, nullptr);
        QStringList conflitos;
        // A button without a mnemonic yields a null QChar. Null letters were kept out of the map
        // above, so such a button cannot match.
        for (QAbstractButton *botao : tela->findChildren<QAbstractButton *>())
            if (const QChar letra = Mnemonico(botao->text()); botao->isVisible() && menus.contains(letra))
                conflitos << botao->text() + QStringLiteral(" / ") + menus.value(letra);
        // In Qt a label answers to its Alt letter only when it has a buddy to give the focus to,
        // so labels without one are left out.
        for (QLabel *rotulo : tela->findChildren<QLabel *>())
            if (const QChar letra = Mnemonico(rotulo->text());
                rotulo->isVisible() && rotulo->buddy() && menus.contains(letra))
                conflitos << rotulo->text() + QStringLiteral(" / ") + menus.value(letra);
        EXPECT_EQ(conflitos, QStringList()) << no;
    }
}

}  // namespace
}  // namespace vela::test

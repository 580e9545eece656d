// The local user guide: "Ajuda" opens its first page, F1 the page of the window in front, and
// without a browser the program says so and names the file.
#include "QStringPrinter.h"
#include "common_ui/JanelaRegistrada.h"

#include "app/AjudaLocal.h"
#include "framework/GuiaLocal.h"
#include "framework/ui/ZNViewRouter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTreeWidget>
#include <QTest>

namespace vela::test {
namespace {

QString Fonte(const QString &pagina) { return QStringLiteral(VELA_TESTS_SOURCE_DIR "/../docs/guia/") + pagina; }

class AjudaLocalTest : public JanelaRegistradaTest {
protected:
    void SetUp() override
    {
        JanelaRegistradaTest::SetUp();
        TAjudaLocal::SetAbridor([this](const QString &path, const std::function<void(bool)> &aberto) {
            abertas << QFileInfo(path).fileName();
            aberto(true);
        });
    }
    void TearDown() override
    {
        TAjudaLocal::SetAbridor({});
        JanelaRegistradaTest::TearDown();
    }

    // A browser of our own on the PATH: a script that ends with `status` (and notes its argument).
    QString Navegador(int status)
    {
        const QString bin = home.Path(QStringLiteral("bin"));
        QDir().mkpath(bin);
        QFile script(bin + QStringLiteral("/xdg-open"));
        EXPECT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(QStringLiteral("#!/bin/sh\necho \"$1\" > '%1'\nexit %2\n")
                         .arg(home.Path(QStringLiteral("aberto.txt")))
                         .arg(status)
                         .toUtf8());
        script.close();
        script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        return bin;
    }

    QStringList abertas;
};

TEST_F(AjudaLocalTest, EveryScreenHasAPageOfTheGuideAndTheBuildHoldsThem)
{
    QStringList semPagina;
    QStringList paginas{QStringLiteral("index.html"), QStringLiteral("linha-de-comando.html")};
    QStringList telas = TZNViewRouter::RegisteredNames();
    telas << QStringLiteral("TMainView");
    for (const QString &tela : std::as_const(telas)) {
        if (tela == QLatin1String("TProcessandoView"))
            continue;  // a progress window: F1 there gives its owner's page
        const QString pagina = TAjudaLocal::PaginaDaTela(tela);
        if (pagina.isEmpty())
            semPagina << tela;
        else if (!paginas.contains(pagina))
            paginas << pagina;
    }
    EXPECT_EQ(semPagina, QStringList());
    const QString guia = GuiaLocal::Pasta();
    ASSERT_FALSE(guia.isEmpty()) << "the build writes the guide to build/guia";
    for (const QString &pagina : std::as_const(paginas)) {
        EXPECT_TRUE(QFileInfo::exists(Fonte(pagina))) << pagina.toStdString();
        EXPECT_TRUE(QFileInfo::exists(QDir(guia).filePath(pagina))) << pagina.toStdString();
    }
    // The command line pages are the manual pages.
    QFile linha(QDir(guia).filePath(QStringLiteral("linha-de-comando.html")));
    ASSERT_TRUE(linha.open(QIODevice::ReadOnly));
    const QString texto = QString::fromUtf8(linha.readAll());
    EXPECT_TRUE(texto.contains(QStringLiteral("banco criar"))) << "vela's commands";
    EXPECT_TRUE(texto.contains(QStringLiteral("/usuario"))) << "veladesk's page";
}

TEST_F(AjudaLocalTest, AjudaOpensTheFirstPageF1ThePageOfTheWindowInFront)
{
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));

    window->Action(QStringLiteral("acAjuda"))->trigger();
    EXPECT_EQ(abertas, QStringList{QStringLiteral("index.html")});

    // F1 in the main window: the page of the screen docked in it.
    abertas.clear();
    ASSERT_TRUE(window->SelecionarNo(QStringLiteral("Individual ou Familiar")));
    QTest::keyClick(window->TreeView(), Qt::Key_F1);
    ASSERT_TRUE(window->SelecionarNo(QStringLiteral("Operadora e Trimestre")));
    QTest::keyClick(window->TreeView(), Qt::Key_F1);
    EXPECT_EQ(abertas, (QStringList{QStringLiteral("lancamentos.html"), QStringLiteral("operadora-trimestre.html")}));

    // F1 in a dialog: the dialog's page, not the main window's.
    abertas.clear();
    roteiro = [](QDialog &dialog) {
        // As its modal run shows it.
        dialog.setWindowModality(Qt::ApplicationModal);
        dialog.show();
        QTest::keyClick(&dialog, Qt::Key_F1);
        return int(QDialog::Rejected);
    };
    for (const char *comando : {"acImportaDados", "acValidaArquivoXML", "acBackupConfigurar", "acOpcao"})
        Comando(comando);
    EXPECT_EQ(abertas, (QStringList{QStringLiteral("importacao.html"), QStringLiteral("arquivo-xml.html"),
                                    QStringLiteral("backup.html"), QStringLiteral("opcoes.html")}));
    EXPECT_TRUE(TZNDialogSeam::Messages().isEmpty());
}

TEST_F(AjudaLocalTest, WithoutABrowserTheProgramSaysSoAndNamesTheFile)
{
    TAjudaLocal::SetAbridor({});
    const QByteArray path = qgetenv("PATH");
    const QString indice = QDir(GuiaLocal::Pasta()).filePath(QStringLiteral("index.html"));
    const QString aviso = QStringLiteral("Não foi possível abrir um navegador para mostrar o guia do usuário.\r\n\r\n"
                                         "Abra este arquivo num navegador:\r\n") +
                          indice;

    // The desktop's opener started and found a browser: nothing is said.
    qputenv("PATH", QFile::encodeName(Navegador(0)));
    window->Action(QStringLiteral("acAjuda"))->trigger();
    EXPECT_TRUE(Esperar([&] { return QFileInfo::exists(home.Path(QStringLiteral("aberto.txt"))); }, 10000));
    QTest::qWait(100);
    EXPECT_TRUE(TZNDialogSeam::Messages().isEmpty());
    QFile aberto(home.Path(QStringLiteral("aberto.txt")));
    ASSERT_TRUE(aberto.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(aberto.readAll()).trimmed(), QUrl::fromLocalFile(indice).toString());

    // It found none (xdg-open ends with an error), or there is no opener at all.
    qputenv("PATH", QFile::encodeName(Navegador(3)));
    window->Action(QStringLiteral("acAjuda"))->trigger();
    EXPECT_TRUE(Esperar([] { return !TZNDialogSeam::Messages().isEmpty(); }, 10000));
    qputenv("PATH", QFile::encodeName(home.Path(QStringLiteral("vazio"))));
    window->Action(QStringLiteral("acAjuda"))->trigger();
    qputenv("PATH", path);
    ASSERT_EQ(TZNDialogSeam::Messages().size(), 2);
    for (const TMessageRecord &record : TZNDialogSeam::Messages()) {
        EXPECT_EQ(record.kind, TMessageKind::Warning);
        EXPECT_EQ(record.caption, QStringLiteral("Ajuda do MERIDA SIP"));
        EXPECT_EQ(record.text.toStdString(), aviso.toStdString());
    }
}

}  // namespace
}  // namespace vela::test

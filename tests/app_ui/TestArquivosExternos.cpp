// The ways to a file besides "Abrir": the recent data files of "Arquivo", a file dropped on
// the main window and a file the file manager hands over on the command line.
#include "MainViewFixture.h"

#include "app/Startup.h"

#include "backup/ui/KRFrmBackupAssistente.h"
#include "db/Sessao.h"
#include "submission/ui/KRFrmValidaXML.h"

#include <QAction>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QSettings>
#include <QTest>

namespace vela::test {
namespace {

class ArquivosExternosTest : public MainViewTest {
protected:
    QString Aberto() const { return QFileInfo(TSessao::Instance().NomeBancoDados()).canonicalFilePath(); }

    QStringList Recentes() const
    {
        QStringList paths;
        for (QAction *action : window->AcoesRecentes())
            paths << QFileInfo(action->toolTip()).canonicalFilePath();
        return paths;
    }

    QString NovoBanco(const QString &name)
    {
        const QString path = home.Path(name);
        EXPECT_TRUE(window->CriarBancoDados(path));
        return QFileInfo(path).canonicalFilePath();
    }

    static QString Arquivo(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    // Drags `path` over the window; true when the window takes it.
    bool Arrastar(const QString &path, bool soltar)
    {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        QDragEnterEvent enter(QPoint(300, 300), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window.get(), &enter);
        if (!enter.isAccepted() || !soltar)
            return enter.isAccepted();
        QDropEvent drop(QPointF(300, 300), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window.get(), &drop);
        QCoreApplication::processEvents();
        return drop.isAccepted();
    }

    // The dialogs run meanwhile, each with the file it was given.
    QStringList dialogos;
    void GravarDialogos()
    {
        RegisterViews();
        TZNDialogSeam::SetDialogHandler([this](QDialog &dialog) {
            dialog.show();
            if (auto *xml = qobject_cast<TKRFrmValidaXML *>(&dialog))
                dialogos << QStringLiteral("TKRFrmValidaXML ") + xml->ArquivoSelecionado();
            else if (auto *wizard = qobject_cast<TKRFrmBackupAssistente *>(&dialog))
                dialogos << dialog.objectName() + QLatin1Char(' ') + wizard->Arquivo();
            else
                dialogos << dialog.objectName();
            return int(QDialog::Rejected);
        });
    }
};

TEST_F(ArquivosExternosTest, RecentFilesNewestFirstReopenedFromTheMenuMissingOnesDropped)
{
    Ativar();
    const QString padrao = Aberto();
    EXPECT_EQ(Recentes(), QStringList{padrao});

    const QString segundo = NovoBanco(QStringLiteral("segundo.sipd"));
    TZNDialogSeam::SetNextFileName(segundo);
    window->Action(QStringLiteral("acAbrir"))->trigger();
    ASSERT_EQ(Aberto(), segundo);
    EXPECT_EQ(Recentes(), (QStringList{segundo, padrao}));

    // The entries sit in "Arquivo" between "Salvar Como..." and "Sair", numbered.
    QMenu *menu = window->findChild<QMenu *>(QStringLiteral("mnuArquivo"));
    ASSERT_NE(menu, nullptr);
    const QList<QAction *> itens = menu->actions();
    const qsizetype primeiro = itens.indexOf(window->AcoesRecentes().first());
    EXPECT_GT(primeiro, itens.indexOf(window->Action(QStringLiteral("acSalvarComo"))));
    EXPECT_LT(primeiro, itens.indexOf(window->Action(QStringLiteral("acSair"))));
    EXPECT_EQ(window->AcoesRecentes().at(1)->text(), QStringLiteral("&2 ") + home.Path(QStringLiteral("vela.sipd")));

    window->AcoesRecentes().at(1)->trigger();
    EXPECT_EQ(Aberto(), padrao);
    EXPECT_TRUE(window->BancoAberto());
    EXPECT_EQ(Recentes(), (QStringList{padrao, segundo}));

    // Gone from the disk: gone from the menu and from the settings file when the menu opens.
    ASSERT_TRUE(QFile::remove(segundo));
    emit menu->aboutToShow();
    EXPECT_EQ(Recentes(), QStringList{padrao});
    QSettings ini(home.Path(QStringLiteral("vela.ini")), QSettings::IniFormat);
    EXPECT_FALSE(ini.contains(QStringLiteral("Recentes/Arquivo2")));
}

TEST_F(ArquivosExternosTest, DroppedFilesOpenByTheirKind)
{
    Ativar();
    GravarDialogos();
    const QString texto = Arquivo(home.Path(QStringLiteral("movimento.txt")), "x");
    EXPECT_FALSE(Arrastar(texto, false)) << "a file of another kind is not taken";

    // A data file: opened as "Abrir" opens it.
    const QString outro = NovoBanco(QStringLiteral("outro.sipd"));
    ASSERT_TRUE(Arrastar(outro, true));
    EXPECT_EQ(Aberto(), outro);
    EXPECT_TRUE(window->BancoAberto());

    // With the same checks: a file that is no data file of the program is refused.
    TZNDialogSeam::ClearRecords();
    const QString falso = Arquivo(home.Path(QStringLiteral("falso.SIPD")), "não é um banco");
    ASSERT_TRUE(Arrastar(falso, true));
    ASSERT_EQ(TZNDialogSeam::Messages().size(), 1);
    EXPECT_TRUE(TZNDialogSeam::Messages().first().text.startsWith(
        QStringLiteral("Não foi possível abrir o Banco de Dados \"") + falso + QStringLiteral("\".")))
        << TZNDialogSeam::Messages().first().text.toStdString();
    EXPECT_FALSE(window->BancoAberto());

    // A SIP file goes to "Validar Arquivo XML...", a backup to the restore wizard, each filled in.
    window->AbrirCaminho(outro);
    const QString envio = Arquivo(home.Path(QStringLiteral("envio.xsip")), "<mensagemSIP/>");
    const QString copia = Arquivo(home.Path(QStringLiteral("copia.SIPK")), "x");
    ASSERT_TRUE(Arrastar(envio, true));
    ASSERT_TRUE(Arrastar(copia, true));
    EXPECT_EQ(dialogos, (QStringList{QStringLiteral("TKRFrmValidaXML ") + envio,
                                     QStringLiteral("TKRFrmBackupRestaurar ") + copia}));
    EXPECT_EQ(Aberto(), outro) << "a cancelled restore leaves the data file open";
    EXPECT_TRUE(window->BancoAberto());
}

TEST_F(ArquivosExternosTest, FileManagerHandsOverSipAndBackupFiles)
{
    GravarDialogos();
    const QString envio = Arquivo(home.Path(QStringLiteral("envio.xsip")), "<mensagemSIP/>");
    // The last data file opens as always, then the SIP file is checked.
    Ativar({envio});
    EXPECT_TRUE(window->BancoAberto());
    EXPECT_EQ(dialogos, QStringList{QStringLiteral("TKRFrmValidaXML ") + envio});

    window.reset();
    dialogos.clear();
    const QString copia = Arquivo(home.Path(QStringLiteral("copia.sipk")), "x");
    Ativar({QStringLiteral("/usuario"), QStringLiteral("ana"), copia});
    EXPECT_TRUE(window->BancoAberto());
    EXPECT_EQ(dialogos, QStringList{QStringLiteral("TKRFrmBackupRestaurar ") + copia});
}

}  // namespace
}  // namespace vela::test

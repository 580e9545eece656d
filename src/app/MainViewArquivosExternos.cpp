// The main window's ways to a file besides "Abrir": the recent data files of the "Arquivo"
// menu, a file dropped on the window and a file handed over by the file manager.
#include "app/ArquivoExterno.h"
#include "app/MainView.h"

#include "db/ArquivosRecentes.h"
#include "framework/ui/ZNWindows.h"

#include <QAction>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFontMetrics>
#include <QMenu>
#include <QMimeData>

namespace vela {

namespace {

// The first local file of a drop that the program takes, or nothing.
QString ArquivoArrastado(const QMimeData *data)
{
    if (!data || !data->hasUrls())
        return QString();
    for (const QUrl &url : data->urls()) {
        if (!url.isLocalFile())
            continue;
        const QString path = url.toLocalFile();
        if (TipoDoArquivo(path) != TTipoArquivo::Outro && QFileInfo(path).isFile())
            return path;
    }
    return QString();
}

// "&1 /home/ana/sip/operadora.sipd", long paths shortened in the middle.
QString LegendaRecente(int index, const QString &path, const QFontMetrics &metrics)
{
    QString text = metrics.elidedText(QDir::toNativeSeparators(path), Qt::ElideMiddle, metrics.averageCharWidth() * 70);
    text.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return QLatin1Char('&') + QString::number(index + 1) + QLatin1Char(' ') + text;
}

}  // namespace

void TMainView::AtualizarRecentes()
{
    qDeleteAll(FRecentes);
    FRecentes.clear();
    QStringList paths;
    try {
        paths = TArquivosRecentes(FKRMain.GetNomeArquivoIni()).Lista();
    } catch (const std::exception &) {
        // A settings file that cannot be rewritten only costs the list.
    }
    for (int i = 0; i < paths.size(); ++i) {
        const QString path = paths.at(i);
        auto *action = new QAction(LegendaRecente(i, path, FMenuArquivo->fontMetrics()), FMenuArquivo);
        action->setObjectName(QStringLiteral("acRecente%1").arg(i + 1));
        action->setToolTip(path);
        action->setStatusTip(path);
        connect(action, &QAction::triggered, this, [this, path] {
            Executar([this, path] {
                if (TipoDoArquivo(path) == TTipoArquivo::Dados && !QFileInfo::exists(path)) {
                    TArquivosRecentes(FKRMain.GetNomeArquivoIni()).Remover(path);
                    AtualizarRecentes();
                }
                AbrirCaminho(path);
            });
        });
        FMenuArquivo->insertAction(FAntesDeSair, action);
        FRecentes << action;
    }
}

bool TMainView::AbrirArquivoExterno(const QString &path)
{
    switch (TipoDoArquivo(path)) {
    case TTipoArquivo::Dados:
        return AbrirCaminho(path);
    case TTipoArquivo::EnvioSIP:
        FControllerMain->ViewValidarArquivoXML(QFileInfo(path).absoluteFilePath());
        return true;
    case TTipoArquivo::Backup:
        // A backup restores over the open data file: with none open there is nothing to restore.
        if (!BancoAberto()) {
            ZNWindows::Warning(QStringLiteral("Para restaurar o backup ") + QFileInfo(path).fileName() +
                                   QStringLiteral(", abra antes o banco de dados que ele vai substituir."),
                               QStringLiteral("Restaurar Backup"), this);
            return true;
        }
        acBackupExecute(true, QFileInfo(path).absoluteFilePath());
        return true;
    case TTipoArquivo::Outro:
        break;
    }
    return false;
}

void TMainView::dragEnterEvent(QDragEnterEvent *event)
{
    if (!ArquivoArrastado(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void TMainView::dropEvent(QDropEvent *event)
{
    const QString path = ArquivoArrastado(event->mimeData());
    if (path.isEmpty())
        return;
    event->acceptProposedAction();
    // The drag's source waits for the drop to end: the file opens once it has.
    QMetaObject::invokeMethod(
        this, [this, path] { Executar([this, path] { AbrirArquivoExterno(path); }); }, Qt::QueuedConnection);
}

}  // namespace vela

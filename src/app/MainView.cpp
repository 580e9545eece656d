#include "app/MainView.h"

#include "db/DataFileInfo.h"
#include "db/DBConnection.h"
#include "framework/Errors.h"
#include "framework/ZNApplication.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QStatusBar>
#include <QTimer>

namespace vela {
namespace {
TZNApplication &App() { return TZNApplication::GetInstance(); }
QString Plain(QString text) { return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")); }
}  // namespace

TMainView::TMainView(QWidget *parent) : QMainWindow(parent)
{
    setWindowTitle(App().ProductName() + QStringLiteral(" (") + App().ProductVersion() + QStringLiteral(")"));
    FContent = new QLabel(this);
    FContent->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    FContent->setMargin(16);
    FContent->setTextFormat(Qt::PlainText);
    setCentralWidget(FContent);
    FUserPanel = new QLabel(App().UserLogin(), this);
    FPathPanel = new QLabel(this);
    statusBar()->addWidget(FUserPanel);
    statusBar()->addWidget(FPathPanel, 1);
    resize(1024, 700);
}

void TMainView::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!lJaAtiva)
        QTimer::singleShot(0, this, &TMainView::FormActivate);
}

void TMainView::RaiseFromOtherInstance()
{
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    show();
    raise();
    activateWindow();
}

bool TMainView::AbrirBancoDados()
{
    try {
        if (!FMain.AbrirBancoDados()) {
            QMessageBox::warning(this, FMain.RefusalTitle, Plain(FMain.RefusalText));
            ShowDataFileState();
            return false;
        }
    } catch (const std::exception &error) {
        QMessageBox::critical(this, QStringLiteral("Erro"), Plain(ErrorMessage(error)));
        ShowDataFileState();
        return false;
    }
    ShowDataFileState();
    return true;
}

void TMainView::FormActivate()
{
    if (lJaAtiva)
        return;
    lJaAtiva = true;
    FMain.FecharArquivo();
    try {
        QStringList arguments = QCoreApplication::arguments().mid(1);
        FMain.LerINI(arguments);
        FBancoValido = !FMain.FHasError;
        QString path = App().GetVar(QStringLiteral("nome_banco_dados")).toString();
        if (FMain.FPrimeiroAcesso && !QFileInfo::exists(path)) {
            FMain.CriarBancoDados(path);
            FMain.SalvarINI();
            FMain.LerINI(arguments);
            path = App().GetVar(QStringLiteral("nome_banco_dados")).toString();
        }
        if (!FBancoValido) {
            QMessageBox::warning(this, QStringLiteral("Banco de Dados inválido"), Plain(FMain.FErro));
        } else if (QFileInfo::exists(path)) {
            AbrirBancoDados();
        } else {
            QMessageBox::warning(this, QStringLiteral("Atenção"),
                                 QStringLiteral("O último Banco de Dados utilizado do ") + App().ProductName() +
                                     QStringLiteral("\"") + path + QStringLiteral("\" não foi encontrado.\n\n") +
                                     QStringLiteral("O formulário para informar a localização será aberto "
                                                    "automaticamente."));
        }
    } catch (const std::exception &error) {
        QMessageBox::critical(this, QStringLiteral("Erro"), Plain(ErrorMessage(error)));
    }
    ShowDataFileState();
}

void TMainView::ShowDataFileState()
{
    TZNConnection *connection = TZNDBConnection::GetInstance().GetConnection();
    if (!connection->Connected()) {
        FPathPanel->clear();
        FContent->setText(QStringLiteral("Nenhum banco de dados aberto."));
        return;
    }
    const QString path = App().GetVar(QStringLiteral("nome_banco_dados")).toString();
    FPathPanel->setText(path.toLower());
    try {
        const TDataFileInfo info = ReadDataFileInfo(*connection);
        QString text = QStringLiteral("Banco de dados: ") + path + QStringLiteral("\nVersão: ") + info.version +
                       QStringLiteral("\n\n");
        for (const auto &[name, rows] : info.tables)
            text += name + QStringLiteral(": ") + QString::number(rows) + QLatin1Char('\n');
        FContent->setText(text);
    } catch (const std::exception &error) {
        FContent->setText(ErrorMessage(error));
    }
}

}  // namespace vela

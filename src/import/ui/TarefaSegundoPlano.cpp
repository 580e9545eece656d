#include "import/ui/TarefaSegundoPlano.h"

#include "db/DBConnection.h"
#include "framework/Errors.h"

#include <QCoreApplication>
#include <QThread>

namespace vela {

TTarefaSegundoPlano::TTarefaSegundoPlano(QObject *parent) : QObject(parent)
{
    FObservador = std::make_unique<TObservadorConcorrente>(
        [this] { QMetaObject::invokeMethod(this, &TTarefaSegundoPlano::Progresso, Qt::QueuedConnection); });
}

TTarefaSegundoPlano::~TTarefaSegundoPlano()
{
    if (FThread) {
        FObservador->Cancelar();
        FThread->wait();
        delete FThread;
    }
}

void TTarefaSegundoPlano::Iniciar(Trabalho trabalho)
{
    Q_ASSERT(!FThread);
    FErro.clear();
    FThread = QThread::create([this, trabalho = std::move(trabalho)] {
        try {
            trabalho();
        } catch (const std::exception &error) {
            FErro = ErrorMessage(error);
        }
    });
    // A late notice of an earlier job (one ended through Aguardar) must not end this one.
    const quint64 serie = ++FSerie;
    connect(
        FThread, &QThread::finished, this,
        [this, serie] {
            if (serie == FSerie)
                Terminou();
        },
        Qt::QueuedConnection);
    FThread->start();
}

void TTarefaSegundoPlano::IniciarComConexao(TrabalhoBanco trabalho)
{
    // The settings are copied here, on the window's thread; the connection itself is made
    // and dropped on the job's thread, which owns it.
    auto configuracao = std::make_shared<TZNConnection>(QStringLiteral("config"));
    configuracao->AssignSettings(*TZNDBConnection::GetInstance().GetConnection());
    Iniciar([configuracao, trabalho = std::move(trabalho)] {
        TZNConnection conexao(QStringLiteral("tarefa"));
        conexao.AssignSettings(*configuracao);
        conexao.Connect();
        const TZNDBConnection::TConexaoDaThread padrao(conexao);
        trabalho(conexao);
    });
}

void TTarefaSegundoPlano::Terminou()
{
    if (!FThread)
        return;
    FThread->wait();
    delete FThread;
    FThread = nullptr;
    emit Concluida();
}

void TTarefaSegundoPlano::Aguardar()
{
    if (!FThread)
        return;
    FThread->wait();
    // Deliver the queued end now.
    Terminou();
}

}  // namespace vela

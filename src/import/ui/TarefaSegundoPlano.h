#pragma once
// Runs a long job on a thread of its own, so that the window keeps repainting and its
// Cancel answers at once. A job that works on the data file gets a connection of its own,
// opened on that thread with the settings of the default connection (the embedded engine
// serves several attachments inside one process) and closed there at the end.
// Progress reaches the window as queued notices; cancel is the observer's atomic flag.
#include "framework/ObservadorConcorrente.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QThread;

namespace vela {

class TZNConnection;

class TTarefaSegundoPlano : public QObject {
    Q_OBJECT
public:
    using Trabalho = std::function<void()>;
    using TrabalhoBanco = std::function<void(TZNConnection &)>;

    explicit TTarefaSegundoPlano(QObject *parent = nullptr);
    // Waits for a job still running (after asking it to stop).
    ~TTarefaSegundoPlano() override;

    void Iniciar(Trabalho trabalho);
    void IniciarComConexao(TrabalhoBanco trabalho);
    bool Executando() const { return FThread != nullptr; }
    // The message of the exception that ended the job; empty when it ended normally.
    const QString &Erro() const { return FErro; }
    // Observes the job's operations; its flag is the cancel request.
    TObservadorConcorrente &Observador() { return *FObservador; }
    // Blocks until the job ended and its end was delivered (tests, closing).
    void Aguardar();

signals:
    // The job sent progress (queued, at most every few tens of milliseconds).
    void Progresso();
    // The job ended (normally, cancelled or by an exception: see Erro()).
    void Concluida();

private:
    void Terminou();

    QThread *FThread = nullptr;
    quint64 FSerie = 0;
    QString FErro;
    std::unique_ptr<TObservadorConcorrente> FObservador;
};

}  // namespace vela

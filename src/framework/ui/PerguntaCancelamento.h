#pragma once
// The question asked before a running task is cancelled. While it is open, a task on another
// thread holds at its next check (through its cancel signal), as a task on the window's own
// thread does by itself; "Sim" cancels the task before anything else is shown, "Não" lets it
// go on. When the task ends with the question still open, its owner closes it with Encerrar:
// the question then has no effect.
#include <QMessageBox>
#include <QObject>
#include <QPointer>

namespace vela {

class TSinalCancelamento;

class TPerguntaCancelamento : public QObject {
    Q_OBJECT
public:
    explicit TPerguntaCancelamento(QObject *parent = nullptr) : QObject(parent) {}
    ~TPerguntaCancelamento() override;

    // The task's signal, or none for a task on this thread; it must outlive the question
    // or be taken away with Encerrar.
    void Acompanhar(TSinalCancelamento *sinal) { FSinal = sinal; }

    // Asks; true when answered "Sim" (the task is cancelled by then). False on "Não", when
    // already open, or when closed by Encerrar (or with this object) meanwhile.
    bool Perguntar(const QString &texto, const QString &titulo, QWidget *parent = nullptr);
    bool Aberta() const { return FAberta; }
    // The task ended: an open question closes without effect, and the signal is let go.
    void Encerrar();

private:
    TSinalCancelamento *FSinal = nullptr;
    QPointer<QMessageBox> FCaixa;
    bool FAberta = false;
    bool FEncerrada = false;
};

}  // namespace vela

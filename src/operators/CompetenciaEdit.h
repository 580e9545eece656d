#pragma once
// Registering an operator for a quarter, or correcting the open registration: what the
// editor dialog presents and what the command line runs. The model holds the boxes too:
// contract types as 1/0 and segmentations as four "S"/"N" characters per contract type.
#include "db/ChaveRegistro.h"
#include "db/OperadoraModel.h"
#include "framework/AlertList.h"
#include "operators/RegrasOperadora.h"

#include <QDate>
#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

namespace vela {

class IObserver;

// The recalculation of the open registration's totals, run inside the caller's
// transaction; false when it was cancelled.
using TRecalcularTotais = std::function<bool()>;

// What an edit of a registration with movement would discard.
struct TAlteracaoRegistro {
    qint64 totalLancamentos = 0;
    bool tipoApontamentoAlterado = false;
    QString tipoAnterior;
    QString tipoAtual;
    std::vector<int> tiposRemovidos;
    std::vector<std::pair<int, int>> segmentacoesRemovidas;  // contract type, segmentation
    QStringList linhas;

    // True when the user must confirm before the change is saved.
    bool PrecisaConfirmar() const;
    QString Titulo() const;
    QString Pergunta() const;
};

class TCompetenciaEdit {
public:
    // "EDITAR" (any case) edits the open registration; anything else creates a new one.
    explicit TCompetenciaEdit(const QString &action = QString());

    bool Editando() const { return FEditando; }
    // Loads the open registration `aberta`. A new registration starts from its data (an
    // empty key: from the defaults), in the quarter that can be submitted on `hoje`.
    void Carregar(const TChaveRegistro &aberta, const QDate &hoje = QDate::currentDate());
    TOperadoraModel &Model() { return FModel; }
    const TOperadoraModel &Model() const { return FModel; }
    const TOperadoraModel &Original() const { return FOriginal; }

    // Leaving the registration field of a new registration: pads it to six digits and
    // copies the operator's latest quarter, when it has one.
    void InformarRegistro(const QString &registro);
    // Leaving the beneficiaries field while editing: the reporting kind they require.
    void AjustarTipoApontamento();
    RegrasOperadora::THabilitacao AplicarHabilitacao() { return RegrasOperadora::AplicarHabilitacao(FModel); }

    // Runs every check; true when the alert list stays empty.
    bool Verificar();
    const TZNAlertList &Alertas() const { return FAlertas; }

    // A new registration: the row and its item structure, in one transaction.
    void SalvarNovo(IObserver *observer = nullptr);
    // An edit: what it would discard (count of movement, changed kind, removed boxes).
    TAlteracaoRegistro AnalisarAlteracao() const;
    // Saves an edit after the confirmation (when one was needed): rebuilds the quarter
    // for a changed reporting kind, or deletes the movement of the removed boxes and
    // recalculates. One transaction; false (nothing saved) when the recalculation was
    // cancelled.
    bool SalvarAlteracao(const TAlteracaoRegistro &alteracao, const TRecalcularTotais &recalcular,
                         IObserver *observer = nullptr);

    static QString PadRegistro(const QString &registro);
    // The quarters of recognition the editor offers (AAAATT, 2010/01 to 2030/04).
    static const QStringList &TrimestresDoEditor();

private:
    void Alerta(const QString &mensagem, const QString &rotulo, const QString &valor);
    void VerificarListas();
    static bool ValorDaLista(QString &valor, const QStringList &lista);
    void VerificarIdentificacao();
    void VerificarContratacoes();
    void VerificarDuplicidade();
    void ExcluirMovimentoRemovido(const TAlteracaoRegistro &alteracao) const;

    bool FEditando = false;
    TOperadoraModel FModel;
    TOperadoraModel FOriginal;
    TZNAlertList FAlertas;
};

}  // namespace vela

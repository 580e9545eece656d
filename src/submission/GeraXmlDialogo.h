#pragma once
// What the generation dialog does: the next free sequence number, the proposed file name,
// its options, the checks before generating, the validation run first and the generation
// at a raised process priority.
#include "submission/GeraXml.h"

#include <QDateTime>
#include <QString>
#include <memory>
#include <optional>

namespace vela {

class IObserver;

// A message with its caption.
struct TAvisoGeracao {
    QString mensagem;
    QString titulo;
};

// The movement check run before generating; answers the number of errors found
// (an interrupted or failed run counts as one).
class IValidacaoPrevia {
public:
    virtual ~IValidacaoPrevia() = default;
    virtual int Validar() = 0;
};

// The validation run of the open operator and quarter.
class TValidacaoMovimentoPrevia : public IValidacaoPrevia {
public:
    // `observer` follows the run and may cancel it (a cancelled run counts as one error).
    explicit TValidacaoMovimentoPrevia(IObserver *observer = nullptr) : FObserver(observer) {}
    int Validar() override;

private:
    IObserver *FObserver;
};

// Raises the process priority as far as the system allows while alive; the old one comes back
// in the destructor, whatever happened in between.
class TPrioridadeElevada {
public:
    TPrioridadeElevada();
    ~TPrioridadeElevada();
    TPrioridadeElevada(const TPrioridadeElevada &) = delete;
    TPrioridadeElevada &operator=(const TPrioridadeElevada &) = delete;

private:
    int FAnterior = 0;
    bool FAlterada = false;
};

struct TResultadoDialogo {
    // Set when a check stopped the generation before it began.
    std::optional<TAvisoGeracao> aviso;
    std::optional<TResultadoGeracao> resultado;
    QString arquivo;
    // The end message of the generation and the items it could not place.
    TAvisoGeracao mensagem;
    QStringList avisosNivel;
};

class TGeraXmlDialogo {
public:
    // Next sequence number of ENVIO for the open operator and quarter, leaving out 99999.
    static int ProximoSequencial();
    // "<registro>_<first day of the quarter>_<date><time>.xsip", separators removed.
    static QString NomeArquivoProposto(const QString &registroANS, const QString &trimestre, const QDateTime &agora);
    // The first failed precondition on the folder and the sequence number.
    static std::optional<TAvisoGeracao> VerificarPreCondicoes(const QString &pasta, int sequencial);

    // "Carregar" reads the three options, "Salvar" stores the folder and the schema check flag.
    void Opcoes(const QString &Action);

    // OK: checks, validation unless EnviarXMLSemValidar, generation at raised priority, options saved.
    TResultadoDialogo BtnOKClick(IValidacaoPrevia &validacao, IObserver *observer = nullptr);

    QString PastaXml;
    QString NomeArquivoXml;
    int Sequencial = 1;
    bool EnviarXMLSemValidar = false;
    bool ValidarXML = false;
    std::function<QDateTime()> Relogio = [] { return QDateTime::currentDateTime(); };

    static inline const QString kErroValidacao = QStringLiteral("Existem erros que impedem a geração do XML do SIP.");
    static inline const QString kCorrigir = QStringLiteral("Você deverá corrigir estes erros antes.");
};

}  // namespace vela

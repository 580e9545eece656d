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

// The validation run of a registration.
class TValidacaoMovimentoPrevia : public IValidacaoPrevia {
public:
    // The run of `chave`; `observer` follows it and may cancel it (a cancelled run counts as one error).
    explicit TValidacaoMovimentoPrevia(const TChaveRegistro &chave, IObserver *observer = nullptr)
        : FChave(chave), FObserver(observer)
    {
    }
    int Validar() override;

private:
    TChaveRegistro FChave;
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
    // What an earlier, interrupted generation left and was settled first (GeraXmlRecuperacao).
    QStringList recuperados;
};

class TGeraXmlDialogo {
public:
    // The dialog generates the message of the registration `chave`.
    explicit TGeraXmlDialogo(const TChaveRegistro &chave) : FChave(chave) {}

    // Next sequence number of ENVIO for the registration, leaving out 99999.
    static int ProximoSequencial(const TChaveRegistro &chave);
    // "<registro>_<first day of the quarter>_<date><time>.xsip", separators removed.
    static QString NomeArquivoProposto(const QString &registroANS, const QString &trimestre, const QDateTime &agora);
    // The first failed precondition on the folder and the sequence number.
    static std::optional<TAvisoGeracao> VerificarPreCondicoes(const QString &pasta, int sequencial);
    // The warning when the sequence number already names a file generated for the registration,
    // or is the number the totals keep for themselves: the send could not be recorded.
    static std::optional<TAvisoGeracao> VerificarSequencialLivre(const TChaveRegistro &chave, int sequencial);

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

private:
    TChaveRegistro FChave;
};

}  // namespace vela

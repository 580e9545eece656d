#pragma once
// One import of movement as the wizard and the command line run it: a submission file is
// checked (its operator and transaction type) and converted first; the importer loads the
// file; then the totals are recalculated with the "subtract" choice and that choice is kept
// as the option SubtrairTotal. The transfer, the recalculation and the option are one
// transaction: the stored movement is either the old one or the complete new one.
#include "db/ChaveRegistro.h"
#include "db/Money.h"
#include "framework/Subject.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

namespace vela {

enum class TResultadoImportacao {
    Concluida,       // movement replaced (or added to) and totals recalculated
    Recusada,        // lines with errors: the work table holds them for the review
    Cancelada,       // the user stopped it: nothing changed
    ArquivoInvalido  // the file could not be opened, converted, or is not for this operator
};

// A row of the error review, as the work table keeps it.
struct TLinhaRevisao {
    int Linha = 0;
    int Imagem = 2;  // 0 warning, 1 error, 2 correct
    QString ConteudoOriginal;
    QString Erro;
    // The values that passed their checks (empty when refused).
    std::optional<int> TipoContratacao;
    std::optional<int> Segmentacao;
    QString Item;
    QString UF;
    QString TrimestreOcorrencia;
    std::optional<qint64> Eventos;
    std::optional<qint64> Beneficiarios;
    std::optional<Cents> Despesa;
};

// What one import is asked to do.
struct TPedidoImportacao {
    QString arquivo;
    bool xml = false;          // a submission file, checked and converted before the import
    bool cabecalho = false;    // the file's first line is a heading
    bool continuacao = false;  // the rows are added to the stored movement instead of replacing it
    bool subtrair = false;     // the recalculation subtracts the sub-items from their item
    // `arquivo` is a movement file already converted from a submission file (the wizard
    // converts in a window of its own): it has no heading, and its rows that carry only a
    // beneficiary count may go, as in the XML route.
    bool convertido = false;
};

class TImportacaoExecucao {
public:
    // The import `pedido` goes into the registration `chave`.
    TImportacaoExecucao(const TChaveRegistro &chave, TPedidoImportacao pedido)
        : FChave(chave), FPedido(std::move(pedido))
    {
    }

    // Runs the whole import; `observer` sees the conversion, the import and the recalculation,
    // and its cancel answer stops them. Errors of a line that cannot be processed and database
    // errors are raised after everything was undone.
    TResultadoImportacao Executar(IObserver *observer = nullptr);
    // Why the file was not taken (ArquivoInvalido).
    const QStringList &Mensagens() const { return FMensagens; }
    int TotalErros() const { return FTotalErros; }

    // The submission file's header must name the registration's operator and be a movement submission.
    // Returns the wizard's warning text, empty when the file may be imported.
    static QString ConferirCabecalho(const QString &nomeArquivo, const QString &operadora);
    // The two checks of a header: its registration (with or without "-") is the operator's,
    // and its transaction type is ENVIO_SIP (case and surrounding spaces ignored).
    static bool RegistroDaOperadora(const QString &registroANS, const QString &operadora);
    static bool TransacaoDeMovimento(const QString &tipoTransacao);
    static QString MensagemOutraOperadora() { return QStringLiteral("Este arquivo não pertence a operadora ativa"); }
    static QString MensagemTransacaoInvalida()
    {
        return QStringLiteral("Este arquivo não é um arquivo de movimento válido");
    }
    // The work table for the review: every row (or only errors, or only warnings) by line.
    enum class TFiltro { Tudo, SomenteErros, SomenteAvisos };
    static std::vector<TLinhaRevisao> Revisao(TFiltro filtro = TFiltro::Tudo);
    // Rows of the work table with id_imagem 1 and 0.
    static int ContarImagem(int imagem);

    // The item codes of the catalogue in lower case, as the converter looks them up.
    static QSet<QString> NomesDosItens();

    static QString MensagemSucesso() { return QStringLiteral("Importação do movimento concluída com sucesso"); }

private:
    bool Converter();
    TResultadoImportacao Importar();

    TChaveRegistro FChave;
    TPedidoImportacao FPedido;
    // The file the importer reads: the request's, or the one converted from it.
    QString FArquivo;
    IObserver *FObserver = nullptr;
    QStringList FMensagens;
    int FTotalErros = 0;
};

}  // namespace vela

#pragma once
// One import of movement as the wizard and the command line run it: a submission file is
// checked (its operator and transaction type) and converted first; the importer loads the
// file; then the totals are recalculated with the "subtract" choice and that choice is kept
// as the option SubtrairTotal. The transfer, the recalculation and the option are one
// transaction: the stored movement is either the old one or the complete new one.
#include "framework/Subject.h"

#include <QString>
#include <QStringList>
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
};

class TImportacaoExecucao {
public:
    QString FNomeArquivo;
    bool FXML = false;
    bool FCabecalho = false;
    bool FContinuacao = false;
    bool FSubtrair = false;
    // Observes the conversion, the import and the recalculation; its cancel answer stops them.
    IObserver *FObserver = nullptr;

    // Runs the whole import for the open operator and quarter. Errors of a line that
    // cannot be processed and database errors are raised after everything was undone.
    TResultadoImportacao Executar();
    // Why the file was not taken (ArquivoInvalido).
    const QStringList &Mensagens() const { return FMensagens; }
    int TotalErros() const { return FTotalErros; }

    // The submission file's header must name the open operator and be a movement submission.
    // Returns the wizard's warning text, empty when the file may be imported.
    static QString ConferirCabecalho(const QString &nomeArquivo, const QString &operadora);
    // The work table for the review: every row (or only errors, or only warnings) by line.
    enum class TFiltro { Tudo, SomenteErros, SomenteAvisos };
    static std::vector<TLinhaRevisao> Revisao(TFiltro filtro = TFiltro::Tudo);
    // Rows of the work table with id_imagem 1 and 0.
    static int ContarImagem(int imagem);

    static QString MensagemSucesso() { return QStringLiteral("Importação do movimento concluída com sucesso"); }

private:
    bool Converter();
    TResultadoImportacao Importar();

    QStringList FMensagens;
    int FTotalErros = 0;
};

}  // namespace vela

#pragma once
// Loads the movement of one registration (operator and quarter) from a ";"-separated file
// of eight columns: every line is checked; only a file without any refused line reaches
// ASSISTENCIAL_UF, replacing the quarter's movement or adding to it.
//
// A replacing import checks the lines in memory and, when all pass, writes them straight
// into the movement (TMovimentoImportado): the rows are written once. When a line is
// refused, the file is read again into the work table TMP_ASSISTENCIAL_UF, every line with
// its messages, for the error review; a continuation stages every line there and merges.
//
// Staging is one transaction, committed when it ends so that the work table keeps the
// lines for the error review (also the lines before one that stopped the import), and
// rolled back on cancel. The transfer is another; when the connection is already inside a
// transaction the transfer joins it and the caller commits or rolls back, so that an
// import and the recalculation after it are all or nothing.
#include "db/ChaveRegistro.h"
#include "framework/Subject.h"
#include "import/ImportaMovimentoValidacao.h"
#include "import/MovimentoImportado.h"

#include <QString>
#include <memory>
#include <vector>

namespace vela {

class TZNConnection;
class TZNDelimitedTextFile;
class TZNQuery;

class TImportaMovimento : public TSubject {
public:
    explicit TImportaMovimento(const TChaveRegistro &chave);
    ~TImportaMovimento() override;

    // Reads, checks and transfers. True when the transfer ran. Afterwards TotalErros() > 0
    // means the file was refused; Cancelado() that the user stopped it. A line that cannot
    // be processed raises vela::Error with "Erro na Linha: ..."; a missing file raises the
    // reader's "O arquivo não existe ".
    bool Importar(const QString &nomeArquivo);
    // The reading stage alone: true when every line passed.
    bool Ler(const QString &nomeArquivo);
    // Drops rows without amounts (when asked), checks the beneficiary counts once more and
    // transfers the work rows. True when the transfer ran.
    bool Transferir();

    int TotalErros() const { return FTotalErros; }
    bool Cancelado() const { return FSubjectInfo.UserCanceled; }
    // Why the file was not read: the reader's text when it could not be opened, or
    // MensagemArquivoVazio() when it holds no movement line.
    const QString &ErroAbertura() const { return FErroAbertura; }
    static QString MensagemArquivoVazio()
    {
        return QStringLiteral("O arquivo não contém nenhuma linha de movimento; nada foi importado.");
    }

    bool FPrimeiraLinhaCabecalho = false;
    bool FExcluirLancamentoZerado = false;
    bool FNaoExcluirMovimento = false;

private:
    enum class TLeitura { Aceita, Recusada, Cancelada };
    void Carregar();
    std::unique_ptr<TZNDelimitedTextFile> Abrir(const QString &nomeArquivo);
    TLeitura LerEmMemoria(TZNDelimitedTextFile &arquivo, int &linhas);
    bool LerParaRevisao(TZNDelimitedTextFile &arquivo);
    void LerLinhas(TZNDelimitedTextFile &arquivo);
    void Gravar(const TLinhaImportada &linha);
    void ExcluirSemValores();
    bool ConferirBeneficiarios();
    bool GravarMovimento();
    bool TransferirDireto();
    void ExcluirMovimentoAnterior();
    bool Notificar();

    TZNConnection *FConnection = nullptr;
    TChaveRegistro FChave;
    int FTotalErros = 0;
    QString FErroAbertura;
    TImportaMovimentoValidacao FValidacao;
    bool FJaCarregou = false;
    // The work rows of this import, kept to check them again without reading them back.
    std::vector<TLinhaImportada> FLinhas;
    // The accepted lines of a replacing import, when every line passed (FDireto).
    TMovimentoImportado FMovimento;
    bool FDireto = false;
    std::unique_ptr<TZNQuery> FQryTMPAssistencialUF;
};

}  // namespace vela

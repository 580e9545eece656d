/*
 * Runs one import from the chosen file to the committed movement. Executar checks the file, has an
 * XML submission converted into a movement file and hands over to Importar, which reads it into
 * the work table and then transfers it, recalculates the totals and stores the subtract option in
 * a single transaction. The steps share FArquivo, which the conversion redirects to the new file,
 * and FMensagens and FTotalErros, which explain the result returned. Revisao and ContarImagem read
 * the work table for the review.
 */
#include "import/ImportacaoExecucao.h"

#include "db/ArquivoComum.h"
#include "db/DBConnection.h"
#include "db/PausaDeTeste.h"
#include "db/ZNData.h"
#include "import/ImportaMovimento.h"
#include "import/ImportaMovimentoConverte.h"
#include "import/LeCabecalhoArquivoConferencia.h"
#include "db/OpcaoDAL.h"
#include "totals/RecalculaTotais.h"

#include <QFileInfo>

namespace vela {
namespace {

// The header of a submission ends within this many elements.
constexpr int kElementosCabecalho = 15;

// Registers an observer for the life of a scope.
class TObservando {
public:
    // A null observer is allowed and makes the object do nothing. Declare it after the subject: it
    // is then destroyed first, while the subject still exists, on early returns and exceptions
    // too.
    TObservando(TSubject &subject, IObserver *observer) : FSubject(subject), FObserver(observer)
    {
        if (FObserver)
            FSubject.AddObserver(FObserver);
    }
    ~TObservando()
    {
        if (FObserver)
            FSubject.DeleteObserver(FObserver);
    }
    // A copy would remove the same observer a second time.
    TObservando(const TObservando &) = delete;
    TObservando &operator=(const TObservando &) = delete;

private:
    TSubject &FSubject;
    IObserver *FObserver;
};

}  // namespace

QSet<QString> TImportacaoExecucao::NomesDosItens()
{
    QSet<QString> names;
    auto query = ZNData::CreateQuery(QStringLiteral("select id_item from tb_item"), nullptr, true);
    while (query->Next())
        names.insert(query->AsString(QStringLiteral("id_item")).trimmed().toLower());
    return names;
}

// Returns empty text when the header is accepted. The operator is tested first, so a file that
// fails both tests reports only that.
QString TImportacaoExecucao::ConferirCabecalho(const QString &nomeArquivo, const QString &operadora)
{
    TLeCabecalhoArquivoConferencia cabecalho;
    cabecalho.LerCabecalhoXML(nomeArquivo, kElementosCabecalho);
    if (!RegistroDaOperadora(cabecalho.RegistroANS(), operadora))
        return MensagemOutraOperadora();
    if (!TransacaoDeMovimento(cabecalho.TipoTransacao()))
        return MensagemTransacaoInvalida();
    return {};
}

bool TImportacaoExecucao::RegistroDaOperadora(const QString &registroANS, const QString &operadora)
{
    // Only the file's number loses its hyphen: 12345-6 matches an operator stored as 123456.
    return QString(registroANS).remove(QLatin1Char('-')).trimmed() == operadora.trimmed();
}

bool TImportacaoExecucao::TransacaoDeMovimento(const QString &tipoTransacao)
{
    return tipoTransacao.trimmed().toUpper() == u"ENVIO_SIP";
}

TResultadoImportacao TImportacaoExecucao::Executar(IObserver *observer)
{
    // Kept as a plain pointer for the later steps, so the observer must outlive the run.
    FObserver = observer;
    FMensagens.clear();
    FTotalErros = 0;
    FArquivo = FPedido.arquivo.trimmed();
    // A pipe or a device would keep the reader waiting; a folder gets the reader's own message.
    if (const QString naoComum = MensagemArquivoNaoComum(FArquivo);
        !naoComum.isEmpty() && !QFileInfo(FArquivo).isDir()) {
        FMensagens << naoComum;
        return TResultadoImportacao::ArquivoInvalido;
    }
    if (FPedido.xml) {
        // Comes before the header check, which reads only the first elements and would not reach
        // damage further down.
        const QString estrutura = TLeCabecalhoArquivoConferencia::ConferirXMLBemFormado(FArquivo);
        if (!estrutura.isEmpty()) {
            FMensagens << estrutura;
            return TResultadoImportacao::ArquivoInvalido;
        }
        const QString aviso = ConferirCabecalho(FArquivo, FChave.operadora);
        if (!aviso.isEmpty()) {
            FMensagens << aviso;
            return TResultadoImportacao::ArquivoInvalido;
        }
        // Converter returns false both for an error and for a cancel. Only messages tell the two
        // apart.
        if (!Converter())
            return FMensagens.isEmpty() ? TResultadoImportacao::Cancelada : TResultadoImportacao::ArquivoInvalido;
    }
    return Importar();
}

bool TImportacaoExecucao::Converter()
{
    TImportaMovimentoConverte conversor(NomesDosItens());
    TObservando observando(conversor, FObserver);
    conversor.FNomeArquivo = FArquivo;
    if (!conversor.ConverterXML()) {
        FMensagens = conversor.SlErro;
        return false;
    }
    // From here on the import reads the converted file, while FPedido keeps the name that was
    // asked for.
    FArquivo = conversor.FNomeArquivo;
    return true;
}

// Reading fills the work table before the transaction opens; the movement is touched only inside
// it. After that point, a return without Commit gives up the changes.
TResultadoImportacao TImportacaoExecucao::Importar()
{
    TImportaMovimento importador(FChave);
    TObservando observando(importador, FObserver);
    // A converted submission has no heading; its lines with only beneficiaries may go.
    importador.FPrimeiraLinhaCabecalho = FPedido.cabecalho && !FPedido.xml && !FPedido.convertido;
    importador.FNaoExcluirMovimento = FPedido.continuacao;
    importador.FExcluirLancamentoZerado = FPedido.xml || FPedido.convertido;
    const bool lido = importador.Ler(FArquivo);
    FTotalErros = importador.TotalErros();
    // Tested before lido, so that a cancelled read is not taken for a refused or unreadable file.
    if (importador.Cancelado())
        return TResultadoImportacao::Cancelada;
    if (!lido) {
        // Errors counted mean that lines were refused; with none, the file itself could not be
        // opened and its message is passed on.
        if (FTotalErros > 0)
            return TResultadoImportacao::Recusada;
        FMensagens << importador.ErroAbertura();
        return TResultadoImportacao::ArquivoInvalido;
    }

    TZNConnection &connection = *TZNDBConnection::GetInstance().GetConnection();
    TZNTransaction transaction(connection);
    const bool transferido = importador.Transferir();
    // Read again so that errors counted by the transfer are included.
    FTotalErros = importador.TotalErros();
    if (importador.Cancelado())
        return TResultadoImportacao::Cancelada;
    if (!transferido) {
        // Only the work table changed: its marks stay for the review.
        transaction.Commit();
        return TResultadoImportacao::Recusada;
    }
    // Has to follow the transfer and stay in its transaction, so that rows and totals are kept or
    // undone together.
    TRecalculaTotais recalculo(FChave);
    TObservando observandoRecalculo(recalculo, FObserver);
    recalculo.FAbaterTotais = FPedido.subtrair;
    if (!recalculo.Recalcular())
        return TResultadoImportacao::Cancelada;
    // Written before the commit, so the option changes only if the import goes through.
    TOpcaoDAL(&connection).SetSubtrairTotal(FChave, FPedido.subtrair);
    PausaDeTeste("importar-gravar");
    // A cancel asked while the last rows and totals were written still undoes the whole import:
    // the user was told it was cancelled.
    if (FObserver && FObserver->UserCanceled())
        return TResultadoImportacao::Cancelada;
    transaction.Commit();
    PausaDeTeste("importar-gravado");
    return TResultadoImportacao::Concluida;
}

namespace {

template <class T> std::optional<T> Opcional(const TZNQuery &query, const QString &field)
{
    // Keeps NULL apart from 0: a column without an accepted value stays empty in the review
    // instead of showing as zero.
    if (query.IsNull(field))
        return std::nullopt;
    return static_cast<T>(query.AsInteger(field));
}

}  // namespace

std::vector<TLinhaRevisao> TImportacaoExecucao::Revisao(TFiltro filtro)
{
    QString sql = QStringLiteral(
        "select linha, id_imagem, conteudo_original, erro, id_tipo_contratacao, id_segmentacao, id_item, id_uf, "
        "id_trimestre_ocorrencia, total_evento_ocorrido, total_beneficiario_fora_perio, total_despesa_liquida "
        "from tmp_assistencial_uf");
    // A filter other than the two tested adds no condition, so rows come back whatever their
    // id_imagem.
    if (filtro == TFiltro::SomenteErros)
        sql += QStringLiteral(" where id_imagem = 1");
    else if (filtro == TFiltro::SomenteAvisos)
        sql += QStringLiteral(" where id_imagem = 0");
    sql += QStringLiteral(" order by linha");
    std::vector<TLinhaRevisao> linhas;
    auto query = ZNData::CreateQuery(sql, nullptr, true);
    while (query->Next()) {
        TLinhaRevisao linha;
        // Value(0) to Value(3) depend on the order of the select list, while the other columns are
        // read by name. A new column belongs after the fourth.
        linha.Linha = query->Value(0).toInt();
        linha.Imagem = query->Value(1).toInt();
        linha.ConteudoOriginal = query->Value(2).toString();
        linha.Erro = QString::fromUtf8(query->Value(3).toByteArray());
        linha.TipoContratacao = Opcional<int>(*query, QStringLiteral("id_tipo_contratacao"));
        linha.Segmentacao = Opcional<int>(*query, QStringLiteral("id_segmentacao"));
        linha.Item = query->AsString(QStringLiteral("id_item")).trimmed();
        linha.UF = query->AsString(QStringLiteral("id_uf")).trimmed();
        linha.TrimestreOcorrencia = query->AsString(QStringLiteral("id_trimestre_ocorrencia")).trimmed();
        linha.Eventos = Opcional<qint64>(*query, QStringLiteral("total_evento_ocorrido"));
        linha.Beneficiarios = Opcional<qint64>(*query, QStringLiteral("total_beneficiario_fora_perio"));
        // The expense is read in cents, not as an integer, so it needs its own NULL test instead
        // of Opcional.
        if (!query->IsNull(QStringLiteral("total_despesa_liquida")))
            linha.Despesa = query->AsCents(QStringLiteral("total_despesa_liquida"));
        linhas.push_back(std::move(linha));
    }
    return linhas;
}

// Takes the same codes that Revisao filters by: 1 for errors, 0 for warnings.
int TImportacaoExecucao::ContarImagem(int imagem)
{
    return ZNData::Scalar(QStringLiteral("select count(*) from tmp_assistencial_uf where id_imagem = :pimagem"),
                          {{QStringLiteral("pimagem"), imagem}})
        .toInt();
}

}  // namespace vela

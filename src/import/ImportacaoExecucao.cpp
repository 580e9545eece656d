#include "import/ImportacaoExecucao.h"

#include "db/DBConnection.h"
#include "db/ZNData.h"
#include "framework/ZNApplication.h"
#include "import/ImportaMovimento.h"
#include "import/ImportaMovimentoConverte.h"
#include "import/LeCabecalhoArquivoConferencia.h"
#include "options/OpcaoDAL.h"
#include "totals/RecalculaTotais.h"

namespace vela {
namespace {

// The header of a submission ends within this many elements.
constexpr int kElementosCabecalho = 15;

// Registers an observer for the life of a scope.
class TObservando {
public:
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
    TObservando(const TObservando &) = delete;
    TObservando &operator=(const TObservando &) = delete;

private:
    TSubject &FSubject;
    IObserver *FObserver;
};

// The item codes of tb_item, in lower case, for the converter.
QSet<QString> NomesDosItens()
{
    QSet<QString> names;
    auto query = ZNData::CreateQuery(QStringLiteral("select id_item from tb_item"), nullptr, true);
    while (query->Next())
        names.insert(query->AsString(QStringLiteral("id_item")).trimmed().toLower());
    return names;
}

}  // namespace

QString TImportacaoExecucao::ConferirCabecalho(const QString &nomeArquivo, const QString &operadora)
{
    TLeCabecalhoArquivoConferencia cabecalho;
    cabecalho.LerCabecalhoXML(nomeArquivo, kElementosCabecalho);
    if (QString(cabecalho.RegistroANS()).remove(QLatin1Char('-')).trimmed() != operadora.trimmed())
        return QStringLiteral("Este arquivo não pertence a operadora ativa");
    if (cabecalho.TipoTransacao().trimmed().toUpper() != u"ENVIO_SIP")
        return QStringLiteral("Este arquivo não é um arquivo de movimento válido");
    return {};
}

TResultadoImportacao TImportacaoExecucao::Executar()
{
    FMensagens.clear();
    FTotalErros = 0;
    FNomeArquivo = FNomeArquivo.trimmed();
    if (FXML) {
        const QString estrutura = TLeCabecalhoArquivoConferencia::ConferirXMLBemFormado(FNomeArquivo);
        if (!estrutura.isEmpty()) {
            FMensagens << estrutura;
            return TResultadoImportacao::ArquivoInvalido;
        }
        const QString aviso = ConferirCabecalho(
            FNomeArquivo, TZNApplication::GetInstance().GetVar(QStringLiteral("id_operadora")).toString());
        if (!aviso.isEmpty()) {
            FMensagens << aviso;
            return TResultadoImportacao::ArquivoInvalido;
        }
        if (!Converter())
            return FMensagens.isEmpty() ? TResultadoImportacao::Cancelada : TResultadoImportacao::ArquivoInvalido;
    }
    return Importar();
}

bool TImportacaoExecucao::Converter()
{
    TImportaMovimentoConverte conversor(NomesDosItens());
    TObservando observando(conversor, FObserver);
    conversor.FNomeArquivo = FNomeArquivo;
    if (!conversor.ConverterXML()) {
        FMensagens = conversor.SlErro;
        return false;
    }
    FNomeArquivo = conversor.FNomeArquivo;
    return true;
}

TResultadoImportacao TImportacaoExecucao::Importar()
{
    TImportaMovimento importador;
    TObservando observando(importador, FObserver);
    // A converted submission has no heading; its lines with only beneficiaries may go.
    importador.FPrimeiraLinhaCabecalho = FCabecalho && !FXML;
    importador.FNaoExcluirMovimento = FContinuacao;
    importador.FExcluirLancamentoZerado = FXML;
    const bool lido = importador.Ler(FNomeArquivo);
    FTotalErros = importador.TotalErros();
    if (importador.Cancelado())
        return TResultadoImportacao::Cancelada;
    if (!lido) {
        if (FTotalErros > 0)
            return TResultadoImportacao::Recusada;
        FMensagens << importador.ErroAbertura();
        return TResultadoImportacao::ArquivoInvalido;
    }

    TZNConnection &connection = *TZNDBConnection::GetInstance().GetConnection();
    TZNTransaction transaction(connection);
    const bool transferido = importador.Transferir();
    FTotalErros = importador.TotalErros();
    if (importador.Cancelado())
        return TResultadoImportacao::Cancelada;
    if (!transferido) {
        // Only the work table changed: its marks stay for the review.
        transaction.Commit();
        return TResultadoImportacao::Recusada;
    }
    TRecalculaTotais recalculo;
    TObservando observandoRecalculo(recalculo, FObserver);
    recalculo.FAbaterTotais = FSubtrair;
    if (!recalculo.Recalcular())
        return TResultadoImportacao::Cancelada;
    TOpcaoDAL(&connection).SetSubtrairTotal(FSubtrair);
    transaction.Commit();
    return TResultadoImportacao::Concluida;
}

std::vector<TLinhaRevisao> TImportacaoExecucao::Revisao(TFiltro filtro)
{
    QString sql = QStringLiteral("select linha, id_imagem, conteudo_original, erro from tmp_assistencial_uf");
    if (filtro == TFiltro::SomenteErros)
        sql += QStringLiteral(" where id_imagem = 1");
    else if (filtro == TFiltro::SomenteAvisos)
        sql += QStringLiteral(" where id_imagem = 0");
    sql += QStringLiteral(" order by linha");
    std::vector<TLinhaRevisao> linhas;
    auto query = ZNData::CreateQuery(sql, nullptr, true);
    while (query->Next())
        linhas.push_back({query->Value(0).toInt(), query->Value(1).toInt(), query->Value(2).toString(),
                          QString::fromUtf8(query->Value(3).toByteArray())});
    return linhas;
}

int TImportacaoExecucao::ContarImagem(int imagem)
{
    return ZNData::Scalar(QStringLiteral("select count(*) from tmp_assistencial_uf where id_imagem = :pimagem"),
                          {{QStringLiteral("pimagem"), imagem}})
        .toInt();
}

}  // namespace vela

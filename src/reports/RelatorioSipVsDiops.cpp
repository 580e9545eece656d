/*
 * Compares a quarter with a DIOPS database file and hands the outcome back as a
 * TResultadoSipVsDiops. Executar checks the path, has Conectar register and open the file under
 * kConexao, then lets a TRptSipVsDiops build the report. The registry is one shared instance and
 * each Conectar first drops the entry of that name, so two runs must not overlap. The functions
 * ahead of Conectar supply the dialog's choices and defaults without touching that connection.
 */
#include "reports/RelatorioSipVsDiops.h"

#include "db/DBConnection.h"
#include "db/ZNData.h"
#include "framework/Errors.h"
#include "db/KRAppInfo.h"
#include "db/OpcaoDAL.h"
#include "sip/CompetenciaBase.h"

#include <QFileInfo>

namespace vela {
namespace {

// Removes the connection when the run ends, whatever its outcome.
class TConexaoTemporaria {
public:
    ~TConexaoTemporaria() { TRelatorioSipvsDiops::Desconectar(); }
};

}  // namespace

bool TRelatorioSipvsDiops::ResumoDisponivel(const QString &trimestre)
{
    // A text comparison gives the order of the quarters because the codes are year then quarter at
    // fixed width: "201204" is less than "201301" and offers the summary, "201301" itself does
    // not.
    return TKRCompetenciaBase::ExcluirBarra(trimestre).trimmed() < QStringLiteral("201301");
}

TTipoRelatorioSipVsDiops TRelatorioSipvsDiops::TipoInicial(const QString &trimestre)
{
    return ResumoDisponivel(trimestre) ? TTipoRelatorioSipVsDiops::ResumoConferencia
                                       : TTipoRelatorioSipVsDiops::JustificativaDiferenca;
}

QString TRelatorioSipvsDiops::CaminhoPadrao()
{
    const std::optional<TOpcaoModel> opcao = TOpcaoDAL().Get();
    return opcao ? opcao->Pasta_DIOPS_Confronto_Dados : QString();
}

QString TRelatorioSipvsDiops::FiltroArquivo()
{
    // With the extension "diopsd" this gives "DIOPS (*.diopsd)|*.diopsd": the label, a bar, then
    // the pattern.
    return QStringLiteral("DIOPS (*.") + kExtensao + QStringLiteral(")|*.") + kExtensao;
}

void TRelatorioSipvsDiops::Conectar(const QString &caminho)
{
    TZNDBConnection &registry = TZNDBConnection::GetInstance();
    try {
        // An entry left under the same name is dropped first, so that the connection opened below
        // is the one for `caminho`.
        Desconectar();
        TKRAppDBInfo().AddConnection(registry, caminho, kConexao);
        TZNConnection &connection = *registry.GetConnection(kConexao);
        connection.Connect();
        // A Firebird file of another kind opens too: the comparison needs both tables.
        if (!ZNData::ExistTable(connection, QStringLiteral("BALANCETE")) ||
            !ZNData::ExistTable(connection, QStringLiteral("COBERT_ASSIST")))
            throw Error(QStringLiteral("tabelas do DIOPS ausentes"));
    } catch (const std::exception &) {
        // A file that fails to open and one without the tables both end here: the half-made
        // registration is removed and the first error's text gives way to one message naming the
        // path.
        Desconectar();
        throw Error(QStringLiteral("Este banco de dados não pertence ao CorvelDesk \"") + caminho +
                    QStringLiteral("\"."));
    }
}

void TRelatorioSipvsDiops::Desconectar()
{
    TZNDBConnection &registry = TZNDBConnection::GetInstance();
    // Conectar calls this before it has registered anything, so there may be no connection to
    // close.
    if (TZNConnection *connection = registry.GetConnection(kConexao))
        connection->Disconnect();
    registry.DeleteConnection(kConexao);
}

TResultadoSipVsDiops TRelatorioSipvsDiops::Executar(const TChaveRegistro &chave, const QString &nomeOperadora,
                                                    const QString &caminho, TTipoRelatorioSipVsDiops tipo,
                                                    const std::function<bool(const QString &)> &confirmar)
{
    using TTipo = TResultadoSipVsDiops::TTipo;
    TResultadoSipVsDiops resultado;
    if (caminho.trimmed().isEmpty()) {
        resultado.tipo = TTipo::Aviso;
        resultado.texto = QStringLiteral("Informe o Banco de Dados do DIOPS.");
        resultado.titulo = QStringLiteral("Atenção");
        return resultado;
    }
    if (!QFileInfo(caminho).isFile()) {
        resultado.tipo = TTipo::Aviso;
        resultado.texto = QStringLiteral("O Banco de Dados informado do DIOPS não existe.");
        resultado.titulo = QStringLiteral("Banco de Dados não encontrado");
        return resultado;
    }
    try {
        Conectar(caminho);
    } catch (const Error &error) {
        // Conectar has already removed its registration when it throws, so the guard object is
        // needed only from here on.
        resultado.tipo = TTipo::Erro;
        resultado.texto = error.message();
        resultado.titulo = QStringLiteral("Erro");
        return resultado;
    }
    // Declared before `relatorio`, hence destroyed after it: the report object is gone before its
    // connection is. An exception from Imprimir passes through and the destructor still removes
    // the entry.
    TConexaoTemporaria conexao;
    TRptSipVsDiops relatorio(chave, nomeOperadora);
    relatorio.FTipoRelatorio = tipo;
    relatorio.FDBDiops = caminho;
    relatorio.FConfirmar = confirmar;
    resultado.relatorio = relatorio.Imprimir();
    resultado.nomeArquivo = relatorio.NomeArquivo();
    // No report and no message leaves `tipo` at its default, Cancelado, which tells the caller to
    // show nothing.
    if (resultado.relatorio) {
        resultado.tipo = TTipo::Relatorio;
    } else if (!relatorio.FMensagem.isEmpty()) {
        resultado.tipo = TTipo::Aviso;
        resultado.texto = relatorio.FMensagem;
        resultado.titulo = QStringLiteral("Atenção");
    }
    return resultado;
}

}  // namespace vela

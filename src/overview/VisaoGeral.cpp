/*
 * Gathers the state of one operator in one quarter from the database and derives from it what is
 * to be done next. Calcular fixes the order: the registrations come first, since they decide the
 * tables, the comparison and the start of the history; the item and line readings then fill those
 * tables. Validation mark, last file and last backup follow, and ProximoPasso weighs them
 * together. The readers share one TVisaoGeral and rely on fields set by earlier ones, so their
 * calls cannot be reordered freely. The text methods at the end just put the stored result into
 * words.
 */
#include "overview/VisaoGeral.h"

#include "db/DBConnection.h"
#include "db/ZNData.h"
#include "entry/LancamentoLista.h"
#include "framework/Errors.h"
#include "framework/ZNString.h"
#include "db/OpcaoDAL.h"

#include <QRegularExpression>
#include <QTime>
#include <array>
#include <map>

namespace vela {
namespace {

// Counts the quarter itself, so the history reaches back over at most seven earlier registrations.
constexpr int kTrimestresHistorico = 8;
constexpr int kTiposContratacao = 3;
constexpr int kSegmentacoes = 4;

// What is kept of one registration row. Both arrays start at 0 while contract types are numbered
// from 1, so type 1 is at index 0.
struct TRegistro {
    QString trimestre;
    std::array<bool, kTiposContratacao> contratacao{};
    std::array<QString, kTiposContratacao> segmentacoes;
};

// Binds the operator and the quarter of the key, so the SQL passed in has to use both parameters.
// The backup query has no quarter and is therefore created without this helper.
std::unique_ptr<TZNQuery> Consulta(const QString &sql, const TChaveRegistro &chave, TZNConnection *connection)
{
    auto query = ZNData::CreateQuery(sql, connection);
    query->Bind(chave.Parametros());
    return query;
}

// The registration itself and the operator's quarters held up to it, newest first.
std::vector<TRegistro> LerRegistros(TVisaoGeral &visao, TZNConnection *connection)
{
    // The quarter codes are year and two-digit period, so their text order is also their order in
    // time. The positions read below depend on the order of these columns.
    auto query = Consulta(
        QStringLiteral("select id_trimestre, nome, cnpj, tipo_plano, tipo_apontamento, quantidade_beneficiarios, "
                       "nao_comercializa_plano, individual_familiar, coletivo_empresarial, coletivo_por_adesao, "
                       "individual_familiar_segmentacao, coletivo_empresarial_segmentaca, "
                       "coletivo_por_adesao_segmentacao from operadora where id_operadora = :pid_operadora and "
                       "id_trimestre <= :pid_trimestre order by id_trimestre desc"),
        visao.chave, connection);
    query->Open();
    std::vector<TRegistro> registros;
    // The size is tested before Next, so no row beyond the limit is fetched.
    while (static_cast<int>(registros.size()) < kTrimestresHistorico && query->Next()) {
        TRegistro registro;
        registro.trimestre = query->Value(0).toString().trimmed();
        for (int tipo = 0; tipo < kTiposContratacao; ++tipo) {
            // Columns 7 to 9 hold the three contract flags, and 10 to 12 the segmentations in the
            // same order.
            registro.contratacao[tipo] = query->Value(7 + tipo).toInt() != 0;
            registro.segmentacoes[tipo] = query->Value(10 + tipo).toString();
        }
        // The newest row must be the quarter asked for. If that quarter is not registered, the
        // first row is an older one; leaving here keeps the list empty and leads to the error
        // below, not to an overview with another quarter's data.
        if (registros.empty()) {
            if (registro.trimestre != visao.chave.trimestre)
                break;
            visao.nome = query->Value(1).toString().trimmed();
            visao.cnpj = query->Value(2).toString().trimmed();
            visao.tipoPlano = query->Value(3).toString().trimmed();
            visao.tipoApontamento = query->Value(4).toString().trimmed();
            visao.beneficiarios = query->Value(5).toLongLong();
            visao.naoComercializa = query->Value(6).toInt() != 0;
        }
        registros.push_back(registro);
    }
    // Callers may therefore use the first and last entries without testing for an empty list.
    if (registros.empty())
        throw Error(QStringLiteral("Operadora/trimestre não encontrado: ") + visao.chave.operadora + QLatin1Char(' ') +
                    visao.chave.TrimestreFormatado());
    return registros;
}

// Creates a table with zero lines for each segmentation available in a contracted type, so that
// those without movement also appear. It must run before the items and lines are read, since those
// readers fill existing tables and create none.
void MontarQuadros(TVisaoGeral &visao, const TRegistro &registro)
{
    if (visao.naoComercializa)
        return;
    for (int tipo = 1; tipo <= kTiposContratacao; ++tipo) {
        if (!registro.contratacao[tipo - 1])
            continue;
        // The text stored for the type says which of the segmentations 1 to 4 are offered.
        const TSegmentacoesDisponiveis disponiveis = LancamentoLista::Segmentacoes(registro.segmentacoes[tipo - 1]);
        for (int segmentacao = 1; segmentacao <= kSegmentacoes; ++segmentacao) {
            if (disponiveis.Disponivel(segmentacao))
                visao.quadros.push_back({tipo,
                                         LancamentoLista::NomeContratacao(tipo),
                                         segmentacao,
                                         LancamentoLista::NomeSegmentacao(segmentacao),
                                         0,
                                         {}});
        }
    }
}

// Returns a pointer into the vector, valid as long as no table is added, or null when the
// registration has no such combination. Callers must test it.
TQuadroVisaoGeral *Quadro(TVisaoGeral &visao, int tipo, int segmentacao)
{
    for (TQuadroVisaoGeral &quadro : visao.quadros) {
        if (quadro.tipoContratacao == tipo && quadro.segmentacao == segmentacao)
            return &quadro;
    }
    return nullptr;
}

// The top-level items of every quarter of the history, in one reading: the registration's own
// items fill its tables and its groups, every quarter's expense makes the history, and the
// previous quarter's groups make the comparison.
void LerItens(TVisaoGeral &visao, const QString &inicio, TZNConnection *connection)
{
    // The filter keeps sequences of a single character, which are the top-level items; the sums
    // below therefore contain no deeper rows.
    auto query = Consulta(
        QStringLiteral("select id_trimestre, id_tipo_contratacao, id_segmentacao, id_item, id_sequencia, descricao, "
                       "total_evento_ocorrido, total_beneficiario_fora_periodo, total_despesa_liquida from "
                       "assistencial where id_operadora = :pid_operadora and id_trimestre >= :pinicio and "
                       "id_trimestre <= :pid_trimestre and char_length(trim(id_sequencia)) = 1 order by "
                       "id_trimestre, id_tipo_contratacao, id_segmentacao, id_sequencia"),
        visao.chave, connection);
    query->Bind(QStringLiteral("pinicio"), inicio);
    query->Open();
    // The maps also do the sorting: groups come out by letter and quarters from oldest to newest,
    // whatever order the rows had.
    std::map<QString, TGrupoVisaoGeral> grupos;
    std::map<QString, std::pair<qint64, Cents>> anteriores;
    std::map<QString, Cents> despesaPorTrimestre;
    while (query->Next()) {
        // Trimmed because the code is compared with the key's quarter, and padding blanks would
        // make equal quarters differ.
        const QString trimestre = query->Value(0).toString().trimmed();
        TItemVisaoGeral item{query->Value(3).toString().trimmed(), query->Value(4).toString().trimmed(),
                             query->Value(5).toString().trimmed(), query->Value(6).toLongLong(),
                             query->Value(7).toLongLong(),         CentsFromVariant(query->Value(8))};
        // Added before any filter, because the history needs the expense of each quarter read, not
        // just the current one.
        despesaPorTrimestre[trimestre] += item.despesa;
        if (trimestre == visao.trimestreAnterior) {
            anteriores[item.grupo].first += item.eventos;
            anteriores[item.grupo].second += item.despesa;
        }
        // From here on just the quarter itself counts, for the groups and for the tables.
        if (trimestre != visao.chave.trimestre)
            continue;
        TGrupoVisaoGeral &grupo = grupos[item.grupo];
        grupo.letra = item.grupo;
        // The first description that is not empty stands for the whole group, even if later tables
        // word it differently.
        if (grupo.descricao.isEmpty())
            grupo.descricao = item.descricao;
        grupo.eventos += item.eventos;
        grupo.despesa += item.despesa;
        // The item is moved away, so this has to stay the last use of it. An item whose
        // combination has no table is still part of the group totals.
        if (TQuadroVisaoGeral *quadro = Quadro(visao, query->Value(1).toInt(), query->Value(2).toInt()))
            quadro->itens.push_back(std::move(item));
    }
    for (auto &[letra, grupo] : grupos) {
        if (!visao.trimestreAnterior.isEmpty()) {
            // A letter missing in the previous quarter is created here with zeros, so a new group
            // is compared with 0 and shown as new. The loop runs over the current groups, so one
            // found only in the earlier quarter gets no row.
            const auto &[eventos, despesa] = anteriores[letra];
            grupo.variacaoEventos = VisaoGeral::Variacao(eventos, grupo.eventos, visao.limiteVariacao);
            grupo.variacaoDespesa = VisaoGeral::Variacao(despesa, grupo.despesa, visao.limiteVariacao);
        }
        visao.grupos.push_back(grupo);
    }
    // A quarter without top-level items has no entry in the map and so no point in the history.
    for (const auto &[trimestre, despesa] : despesaPorTrimestre)
        visao.historico.push_back({trimestre, despesa});
}

// The total takes in lines whose combination has no table, so it can exceed the sum of the tables.
// ProximoPasso uses this total to tell whether anything was imported.
void ContarLinhas(TVisaoGeral &visao, TZNConnection *connection)
{
    auto query = Consulta(QStringLiteral("select id_tipo_contratacao, id_segmentacao, count(*) from assistencial_uf "
                                         "where id_operadora = :pid_operadora and id_trimestre = :pid_trimestre "
                                         "group by id_tipo_contratacao, id_segmentacao"),
                          visao.chave, connection);
    query->Open();
    while (query->Next()) {
        const qint64 linhas = query->Value(2).toLongLong();
        visao.linhas += linhas;
        if (TQuadroVisaoGeral *quadro = Quadro(visao, query->Value(0).toInt(), query->Value(1).toInt()))
            quadro->linhas = linhas;
    }
}

// Joins separate date and time columns. Without a valid date the result is invalid, which callers
// read as "never"; a missing or unreadable time counts as midnight. The text 143005 becomes
// 14:30:05.
QDateTime DataHora(const QVariant &data, const QVariant &hora)
{
    const QDate dia = data.toDate();
    if (!dia.isValid())
        return {};
    const QTime tempo = QTime::fromString(hora.toString().trimmed(), QStringLiteral("HHmmss"));
    return QDateTime(dia, tempo.isValid() ? tempo : QTime(0, 0));
}

// The last file generated for the registration; its hash is read from the end of the recorded
// message, without bringing the whole message over.
void LerUltimoArquivo(TVisaoGeral &visao, TZNConnection *connection)
{
    // The substring takes the last 512 bytes: a message of 2000 bytes is read from position 1489.
    // For one of 300 bytes the start would be -211, so maxvalue raises it to 1 and the whole
    // message is read.
    auto query = Consulta(
        QStringLiteral("select first 1 sequencial, data, hora, nome_arquivo, substring(conteudo_xml from "
                       "maxvalue(octet_length(conteudo_xml) - 511, 1)) from envio where id_operadora = "
                       ":pid_operadora and id_trimestre = :pid_trimestre and sequencial <> 99999 order by data "
                       "desc, hora desc, sequencial desc"),
        visao.chave, connection);
    query->Open();
    // The optional stays empty, which means that no file was generated yet.
    if (!query->Next())
        return;
    TArquivoGerado arquivo;
    arquivo.sequencial = query->Value(0).toInt();
    arquivo.geradoEm = DataHora(query->Value(1), query->Value(2));
    arquivo.nomeArquivo = query->Value(3).toString();
    // Static, so that the pattern is built once. Latin-1 maps each byte to one character, so a cut
    // in the middle of a longer UTF-8 character at the start cannot disturb the match.
    static const QRegularExpression hash(QStringLiteral("<hash>\\s*([0-9A-Za-z]+)\\s*</hash>"));
    const QRegularExpressionMatch match = hash.match(QString::fromLatin1(query->Value(4).toByteArray()));
    if (match.hasMatch())
        arquivo.hash = match.captured(1);
    visao.ultimoArquivo = arquivo;
}

// The backup is recorded per operator, not per quarter. Without a row the moment stays invalid,
// and ProximoPasso then asks for a backup.
void LerUltimoBackup(TVisaoGeral &visao, TZNConnection *connection)
{
    auto query = ZNData::CreateQuery(QStringLiteral("select dataultimobackup, horaultimobackup from backupconfig "
                                                    "where operadoraid = :pid_operadora"),
                                     connection);
    query->Bind(QStringLiteral("pid_operadora"), visao.chave.operadora);
    query->Open();
    if (query->Next())
        visao.ultimoBackup = DataHora(query->Value(0), query->Value(1));
}

// Adds a plain s for any quantity but 1, zero included, so it suits just words with that plural:
// "0 erros", "1 erro", "2 erros".
QString Plural(qint64 quantidade, const QString &singular)
{
    return ZNNumber::FormatInteger(QStringLiteral("###,###,##0"), quantidade) + QLatin1Char(' ') + singular +
           (quantidade == 1 ? QString() : QStringLiteral("s"));
}

}  // namespace

namespace VisaoGeral {

// Steps back within the year or into period 4 of the year before: 202403 gives 202402, and 202401
// gives 202304. The zero padding keeps the codes comparable as text.
QString TrimestreAnterior(const QString &trimestre)
{
    const int ano = trimestre.left(4).toInt();
    const int periodo = trimestre.mid(4, 2).toInt();
    if (periodo <= 1)
        return QStringLiteral("%1").arg(ano - 1, 4, 10, QLatin1Char('0')) + QStringLiteral("04");
    return trimestre.left(4) + QStringLiteral("%1").arg(periodo - 1, 2, 10, QLatin1Char('0'));
}

// Serves both event counts and cents, since it needs nothing but whole numbers of the same unit.
TVariacao Variacao(qint64 anterior, qint64 atual, int limite)
{
    TVariacao variacao;
    variacao.anterior = anterior;
    const qint64 diferenca = atual - anterior;
    // A percentage of zero does not exist. From 0 to something the percentage stays unset and the
    // change is highlighted; from 0 to 0 it is 0 % and not highlighted.
    if (anterior == 0) {
        variacao.destacada = atual != 0;
        if (atual == 0)
            variacao.percentual = 0.0;
        return variacao;
    }
    // Shown rounded; compared exactly.
    variacao.percentual = static_cast<double>(diferenca) * 100.0 / static_cast<double>(anterior);
    // Magnitudes are compared, so a fall counts like a rise and a negative earlier expense does
    // not turn the test round.
    const qint64 base = anterior < 0 ? -anterior : anterior;
    const qint64 mudanca = diferenca < 0 ? -diferenca : diferenca;
    // Multiplied out to stay in whole numbers. With a limit of 20, going from 1000 to 1200
    // compares 20000 with 20000 and is not highlighted; 1201 gives 20100 and is.
    variacao.destacada = mudanca * 100 > static_cast<qint64>(limite) * base;
    return variacao;
}

// The tests follow the order of the work and the first one unmet is the answer, so each may rely
// on those above. The backup test reads the last file without checking for it, because the test
// before has already returned when there is none.
TProximoPasso ProximoPasso(const TVisaoGeral &visao)
{
    if (visao.linhas == 0)
        return TProximoPasso::Importar;
    if (!visao.situacao.ValidacaoVigente())
        return TProximoPasso::Validar;
    if (visao.situacao.erros > 0)
        return TProximoPasso::Corrigir;
    // The recorded time of a file has whole seconds.
    const QDateTime alterado = visao.situacao.alteradoEm.addMSecs(-visao.situacao.alteradoEm.time().msec());
    // A change at 10:00:05.700 is cut to 10:00:05, so a file recorded at 10:00:05 still counts as
    // current. If no change is recorded, an existing file is enough.
    if (!visao.ultimoArquivo || (alterado.isValid() && visao.ultimoArquivo->geradoEm < alterado))
        return TProximoPasso::Gerar;
    // A backup is up to date when it is as recent as the last file or newer.
    if (!visao.ultimoBackup.isValid() || visao.ultimoBackup < visao.ultimoArquivo->geradoEm)
        return TProximoPasso::Backup;
    return TProximoPasso::Nenhum;
}

// An unset percentage means there was nothing to compare with and reads "novo". The sign is
// written by hand before the magnitude, so a rise shows a plus and zero shows none.
QString TextoVariacao(const TVariacao &variacao)
{
    if (!variacao.percentual)
        return QStringLiteral("novo");
    const double valor = *variacao.percentual;
    const QString texto = ZNNumber::FormatFloat(QStringLiteral("###,###,##0.0"), valor < 0 ? -valor : valor);
    return (valor > 0   ? QStringLiteral("+")
            : valor < 0 ? QStringLiteral("-")
                        : QString()) +
           texto + QStringLiteral(" %");
}

QString TextoDataHora(const QDateTime &momento)
{
    return momento.isValid() ? momento.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) : QString();
}

// Runs all the readings on the connection given. An unregistered quarter ends in the error thrown
// by LerRegistros, before anything else is read.
TVisaoGeral Calcular(const TChaveRegistro &chave, TZNConnection *connection)
{
    TVisaoGeral visao;
    visao.chave = chave;
    const std::vector<TRegistro> registros = LerRegistros(visao, connection);
    MontarQuadros(visao, registros.front());
    const QString anterior = TrimestreAnterior(chave.trimestre);
    // The next older registration counts for comparison only if it is the quarter directly before.
    // With 202404 and 202402 registered there is no comparison, though 202402 still enters the
    // history.
    if (registros.size() > 1 && registros[1].trimestre == anterior)
        visao.trimestreAnterior = anterior;
    // Needed before LerItens, which already applies the limit while it builds the groups.
    visao.limiteVariacao = TOpcaoDAL(connection).GetLimiteVariacaoResumo();
    // The last registration kept is the oldest, so the history starts there.
    LerItens(visao, registros.back().trimestre, connection);
    ContarLinhas(visao, connection);
    visao.situacao = TMarcaMovimento::Ler(chave, connection);
    LerUltimoArquivo(visao, connection);
    LerUltimoBackup(visao, connection);
    // Comes last because it weighs the lines, the validation mark, the file and the backup read
    // above.
    visao.proximoPasso = ProximoPasso(visao);
    return visao;
}

}  // namespace VisaoGeral

// Tells apart three cases: not validated yet, changed after the validation, and a validation still
// in force. The counts of errors and warnings are shown just in the last, as they would describe
// old data otherwise.
QString TVisaoGeral::TextoValidacao() const
{
    if (!situacao.Validado())
        return QStringLiteral("O movimento ainda não foi validado.");
    if (!situacao.ValidacaoVigente())
        return VisaoGeral::kNaoValidadoDesdeAlteracao;
    return QStringLiteral("Validado em ") + VisaoGeral::TextoDataHora(situacao.validadoEm) + QStringLiteral(": ") +
           Plural(situacao.erros, QStringLiteral("erro")) + QStringLiteral(" e ") +
           Plural(situacao.avisos, QStringLiteral("aviso")) + QLatin1Char('.');
}

// The switch has no default, so a compiler can warn when a new step is added without a text.
// Nenhum leaves the switch and gets the closing sentence; the two methods below are built the same
// way.
QString TVisaoGeral::TextoProximoPasso() const
{
    switch (proximoPasso) {
    case TProximoPasso::Importar:
        return QStringLiteral("Importar o movimento");
    case TProximoPasso::Validar:
        return QStringLiteral("Validar o movimento");
    case TProximoPasso::Corrigir:
        return QStringLiteral("Corrigir os erros e validar de novo");
    case TProximoPasso::Gerar:
        return QStringLiteral("Gerar o arquivo XML");
    case TProximoPasso::Backup:
        return QStringLiteral("Fazer o backup");
    case TProximoPasso::Nenhum:
        break;
    }
    return QStringLiteral("Nada pendente: o arquivo foi gerado e o backup está em dia");
}

// Names the action that carries out the step. Correcting shares the validation action with
// validating; with nothing pending the name is empty, so callers must expect no action.
QString TVisaoGeral::AcaoProximoPasso() const
{
    switch (proximoPasso) {
    case TProximoPasso::Importar:
        return QStringLiteral("acImportaDados");
    case TProximoPasso::Validar:
    case TProximoPasso::Corrigir:
        return QStringLiteral("acValidaMovimento");
    case TProximoPasso::Gerar:
        return QStringLiteral("acGeraXML");
    case TProximoPasso::Backup:
        return QStringLiteral("acBackupFazer");
    case TProximoPasso::Nenhum:
        break;
    }
    return {};
}

// A short word for each step. Unlike the action name it separates correcting from validating, and
// it is not empty when nothing is pending.
QString TVisaoGeral::NomeProximoPasso() const
{
    switch (proximoPasso) {
    case TProximoPasso::Importar:
        return QStringLiteral("importar");
    case TProximoPasso::Validar:
        return QStringLiteral("validar");
    case TProximoPasso::Corrigir:
        return QStringLiteral("corrigir");
    case TProximoPasso::Gerar:
        return QStringLiteral("gerar");
    case TProximoPasso::Backup:
        return QStringLiteral("backup");
    case TProximoPasso::Nenhum:
        break;
    }
    return QStringLiteral("nenhum");
}

}  // namespace vela

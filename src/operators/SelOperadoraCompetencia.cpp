/*
 * Reads the registrations of one kind's table and prepares what a selection list shows: rows,
 * filter choices, column layout and wording. The constructor takes the table, its column names and
 * the word for the period from the key, and listing, deleting and several texts build on them.
 * Listar's rows feed ItensOperadora, ItensTrimestre and Filtrar, which work on the list they are
 * given without touching the database, so the caller has to list again after a deletion.
 * FExcluiuAtual is the state kept between calls: once set it stays set until IniciarExclusao
 * clears it.
 */
#include "operators/SelOperadoraCompetencia.h"

#include "db/ZNData.h"
#include "framework/Errors.h"
#include "db/KRAppInfo.h"
#include "framework/ZNString.h"

#include <QSet>

namespace vela {
namespace {

QString Todos() { return QStringLiteral("Todos"); }

}  // namespace

// The connection is held by reference and has to outlive this object. The period's word is copied
// out of a temporary TKRAppInfo.
TSelOperadoraCompetencia::TSelOperadoraCompetencia(TZNConnection &connection, TKRAppKey appKey)
    : FConnection(connection), FKRTBOperadoraInfo(appKey), FDescricaoTrimestre(TKRAppInfo(appKey).FCompetenciaTexto)
{
}

QString TSelOperadoraCompetencia::Titulo() const
{
    return ZNString::Replace(QStringLiteral("Selecionar Operadora e %trimestre%"), QStringLiteral("%trimestre%"),
                             FDescricaoTrimestre);
}

QStringList TSelOperadoraCompetencia::Cabecalho() const
{
    QStringList lines = {QStringLiteral("Para adicionar um novo %trimestre%, clique em Novo.<br>"),
                         QStringLiteral("Para excluir um %trimestre%, selecione-o e clique em Excluir.<br>"),
                         QStringLiteral("Para alternar para um %trimestre%, selecione-o e clique em Selecionar, ou dê "
                                        "um duplo clique sobre o mesmo")};
    for (QString &line : lines)
        line = ZNString::Replace(line, QStringLiteral("%trimestre%"), FDescricaoTrimestre);
    return lines;
}

QString TSelOperadoraCompetencia::TextoBotaoNovo() const
{
    // The adjective agrees with the period's word: "trimestre" is masculine and takes Novo, other
    // words get the feminine Nova.
    return ZNString::Equals(FDescricaoTrimestre, QStringLiteral("trimestre")) ? QStringLiteral("&Novo")
                                                                              : QStringLiteral("&Nova");
}

std::vector<TColunaLista> TSelOperadoraCompetencia::Colunas() const
{
    return {{QStringLiteral("OperadoraID"), QStringLiteral("Operadora"), 9, QStringLiteral("#####-#;0; ")},
            {QStringLiteral("Trimestre"), FDescricaoTrimestre, 11, QStringLiteral("####/##;0; ")},
            {QStringLiteral("Nome"), QStringLiteral("Nome"), 50, QString()},
            {QStringLiteral("CNPJ"), QStringLiteral("CNPJ"), 18, QStringLiteral("##.###.###/####-##;0; ")}};
}

std::vector<TRegistroOperadora> TSelOperadoraCompetencia::Listar() const
{
    const TKRTBOperadoraInfo &info = FKRTBOperadoraInfo;
    // Table and column names differ by kind, so they are put into the text before it runs. The
    // alias OperadoraID has no percent signs and stays as it is. The descending quarter is what
    // makes Filtrar's first rows of an operator the latest ones.
    QString sql = QStringLiteral("select %OperadoraID% as OperadoraID, %Nome%, %Trimestre% as Trimestre, %CNPJ% "
                                 "from %Tabela% order by %OperadoraID%, %Trimestre% desc");
    sql = ZNString::Replace(sql, QStringLiteral("%OperadoraID%"), info.FCampoOperadoraID);
    sql = ZNString::Replace(sql, QStringLiteral("%Trimestre%"), info.FCampoCompetenciaID);
    sql = ZNString::Replace(sql, QStringLiteral("%Nome%"), info.FCampoNome);
    sql = ZNString::Replace(sql, QStringLiteral("%CNPJ%"), info.FCampoCNPJ);
    sql = ZNString::Replace(sql, QStringLiteral("%Tabela%"), info.FNomeTabela);
    TZNQuery query(&FConnection);
    query.SetSQL(sql);
    query.Open();
    std::vector<TRegistroOperadora> rows;
    // Columns are read by position, in the order of the select, which is also the member order of
    // TRegistroOperadora. Colunas shows them in another order.
    while (query.Next())
        rows.push_back({query.Value(0).toString(), query.Value(1).toString(), query.Value(2).toString(),
                        query.Value(3).toString()});
    return rows;
}

std::vector<TItemFiltro> TSelOperadoraCompetencia::ItensOperadora(const std::vector<TRegistroOperadora> &lista)
{
    std::vector<TItemFiltro> items{{QString(), Todos()}};
    QSet<QString> seen;
    for (const TRegistroOperadora &row : lista) {
        // An operator has one row per quarter. The first one met supplies the name, which in
        // Listar's order is that of the latest quarter.
        if (seen.contains(row.OperadoraID))
            continue;
        seen.insert(row.OperadoraID);
        items.push_back({row.OperadoraID, QLatin1Char('<') +
                                              ZNString::FormatMask(row.OperadoraID, TFormatMask::fmRegistroANS) +
                                              QStringLiteral("> ") + row.Nome});
    }
    return items;
}

std::vector<TItemFiltro> TSelOperadoraCompetencia::ItensTrimestre(const std::vector<TRegistroOperadora> &lista)
{
    std::vector<TItemFiltro> items{{QString(), Todos()}};
    QSet<QString> seen;
    for (const TRegistroOperadora &row : lista) {
        if (seen.contains(row.Trimestre))
            continue;
        seen.insert(row.Trimestre);
        // The value stays unformatted because Filtrar compares it with the row's own text.
        items.push_back({row.Trimestre, ZNString::FormatMask(row.Trimestre, TFormatMask::fmTrimestre)});
    }
    return items;
}

std::vector<TRegistroOperadora> TSelOperadoraCompetencia::Filtrar(const std::vector<TRegistroOperadora> &lista,
                                                                  const QString &operadora, TLimiteLista limite,
                                                                  const QString &trimestre)
{
    const bool porTrimestre = limite == TLimiteLista::Especificar && !trimestre.isEmpty();
    std::vector<TRegistroOperadora> passed;
    for (const TRegistroOperadora &row : lista) {
        if ((operadora.isEmpty() || row.OperadoraID == operadora) && (!porTrimestre || row.Trimestre == trimestre))
            passed.push_back(row);
    }
    // The cut comes after the filters and counts rows across operators: with Ultimos8, ten passing
    // rows become eight and three stay three.
    size_t limit = passed.size();
    if (limite == TLimiteLista::Ultimos4)
        limit = 4;
    else if (limite == TLimiteLista::Ultimos8)
        limit = 8;
    if (passed.size() > limit)
        passed.resize(limit);
    return passed;
}

QString TSelOperadoraCompetencia::AvisoSelecionarVazio()
{
    return QStringLiteral("Selecione a Operadora e ") + QStringLiteral("o trimestre.") +
           QStringLiteral(" com os quais deseja Trabalhar !");
}

QString TSelOperadoraCompetencia::AvisoExcluirVazio()
{
    return QStringLiteral("Não existe nenhum Trimestre/Operadora para Excluir.");
}

QString TSelOperadoraCompetencia::PerguntaExcluir(const TRegistroOperadora &registro)
{
    return QStringLiteral("Deseja excluir a Operadora / ") + QStringLiteral("Trimestre.") + QStringLiteral(" ? ") +
           kLineBreak + kLineBreak + QStringLiteral("Nome: ") + registro.Nome + kLineBreak +
           QStringLiteral("Trimestre: ") + ZNString::FormatMask(registro.Trimestre, TFormatMask::fmTrimestre);
}

// The names are placed in the statement's text, while the two key values go as parameters.
bool TSelOperadoraCompetencia::Excluir(const TRegistroOperadora &registro, const TChaveRegistro &aberta)
{
    // One statement: the cascading keys remove the item rows, movement and files with it.
    const int deleted =
        ZNData::Execute(QStringLiteral("delete from %1 where %2 = :pid_operadora and %3 = :pid_trimestre")
                            .arg(FKRTBOperadoraInfo.FNomeTabela, FKRTBOperadoraInfo.FCampoOperadoraID,
                                 FKRTBOperadoraInfo.FCampoCompetenciaID),
                        registro.Chave().Parametros(), &FConnection);
    // The flag is raised only once a row was really removed. It is not lowered here, so an earlier
    // deletion would still show without IniciarExclusao.
    if (deleted > 0 && registro.Chave() == aberta)
        FExcluiuAtual = true;
    return deleted > 0;
}

}  // namespace vela

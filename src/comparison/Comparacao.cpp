/*
 * Compares a generated file with a second file, or with what the generation would write now, and
 * keeps the rows whose figures differ. Comparar turns each side into keyed rows sorted by key, and
 * Confrontar walks the two lists together. Before the walk it adds up the group totals and only
 * then reduces each row to its own figures; the totals need the rolled-up values that this
 * reduction takes away. The remaining functions list the stored files of a quarter and count,
 * filter and add up differences.
 */
#include "comparison/Comparacao.h"

#include "comparison/CatalogoComparacao.h"
#include "comparison/LeArquivoSIP.h"
#include "db/ZNData.h"
#include "framework/Errors.h"
#include "submission/GeraXml.h"

#include <QHash>
#include <algorithm>
#include <map>
#include <unordered_set>

namespace vela {
namespace {

using TLinhas = std::vector<TLinhaArquivo>;

// What the generation would write now, keyed as the file's rows are.
void LinhasAtuais(const TChaveRegistro &chave, const TCatalogoComparacao &catalogo, TLinhas &linhas)
{
    TGeraXml gerador(chave, QString(), 0);
    // Remembers the number of each quarter code already met, including -1 for one that is no
    // quarter, so that a code repeated over many rows is parsed once.
    QHash<QString, int> ocorrencias;
    gerador.ItensGerados([&](const TItemGerado &gerado) {
        auto ocorrencia = ocorrencias.constFind(gerado.ocorrencia);
        if (ocorrencia == ocorrencias.constEnd())
            ocorrencia =
                ocorrencias.insert(gerado.ocorrencia, TCatalogoComparacao::OcorrenciaDoCodigo(gerado.ocorrencia));
        const int uf = catalogo.UfDoCodigo(gerado.uf);
        const int item = catalogo.ItemDoId(gerado.item);
        // A row that cannot be keyed stops the whole comparison. Left out, it would show up as an
        // item missing from the current side; let through, a -1 would set bits all over the key.
        if (*ocorrencia < 0 || uf < 0 || item < 0)
            throw Error(QStringLiteral("O movimento tem uma linha que não pode ser comparada: trimestre de "
                                       "ocorrência ") +
                        gerado.ocorrencia + QStringLiteral(", UF ") + gerado.uf + QStringLiteral(", item ") +
                        gerado.item + QLatin1Char('.'));
        TLinhaArquivo linha;
        linha.chave = TCatalogoComparacao::Chave(gerado.tipo, gerado.segmentacao, *ocorrencia, uf, item);
        // presente says that the row exists, whatever its figures. A figure the generation leaves
        // out counts as zero.
        linha.figuras.presente = true;
        linha.figuras.eventos = gerado.eventos.value_or(0);
        linha.figuras.beneficiarios = gerado.beneficiarios.value_or(0);
        linha.figuras.despesa = gerado.despesa.value_or(0);
        linhas.push_back(linha);
    });
}

// Later steps depend on this order: the search for repeated keys, the binary search for a parent
// and the walk over both sides.
void Ordenar(TLinhas &linhas)
{
    std::sort(linhas.begin(), linhas.end(),
              [](const TLinhaArquivo &a, const TLinhaArquivo &b) { return a.chave < b.chave; });
}

// The group totals of both sides, from the top items; beneficiaries once per item and quarter
// of occurrence, whatever the UF.
class TTotais {
public:
    explicit TTotais(const TCatalogoComparacao &catalogo) : FCatalogo(catalogo) {}

    void Somar(quint64 chave, const TFigurasComparadas &figuras, bool depois)
    {
        const TItemCatalogo &item = FCatalogo.ItemNo(TCatalogoComparacao::Item(chave));
        // The figures of a sub-item are already contained in those of its written ancestor, so
        // adding both would count them twice.
        if (!item.topo || !figuras.presente)
            return;
        TTotalGrupo &grupo = Grupo(item.grupo);
        TFigurasComparadas &lado = depois ? grupo.depois : grupo.antes;
        lado.presente = true;
        lado.eventos += figuras.eventos;
        lado.despesa += figuras.despesa;
        // The UF is cleared and the side goes into the lowest bit, so one set serves both sides.
        // An item written for two UFs with 100 beneficiaries in each adds 100, not 200; the first
        // row met supplies the figure. Events and expense above are added for each UF.
        const quint64 nacional = (TCatalogoComparacao::SemUf(chave) << 1) | (depois ? 1 : 0);
        if (FNacionais.insert(nacional).second)
            lado.beneficiarios += figuras.beneficiarios;
    }

    std::vector<TTotalGrupo> Grupos() const
    {
        std::vector<TTotalGrupo> grupos;
        // The map is ordered by letter, and so are the groups returned. A group found on one side
        // only is still listed, its other side not marked as present.
        for (const auto &[letra, grupo] : FGrupos)
            grupos.push_back(grupo);
        return grupos;
    }

private:
    // Finds the group or creates it with its description the first time a row of either side needs
    // it.
    TTotalGrupo &Grupo(QChar letra)
    {
        auto encontrado = FGrupos.find(letra.unicode());
        if (encontrado == FGrupos.end()) {
            TTotalGrupo grupo;
            grupo.letra = letra;
            grupo.descricao = FCatalogo.DescricaoGrupo(letra);
            encontrado = FGrupos.emplace(letra.unicode(), grupo).first;
        }
        return encontrado->second;
    }

    const TCatalogoComparacao &FCatalogo;
    std::map<char16_t, TTotalGrupo> FGrupos;
    std::unordered_set<quint64> FNacionais;
};

// Unpacks the key into codes and names that can be shown. The contract type and the segmentation
// stay as ids.
TLinhaComparacao Linha(const TCatalogoComparacao &catalogo, quint64 chave, const TFigurasComparadas &antes,
                       const TFigurasComparadas &depois)
{
    const TItemCatalogo &item = catalogo.ItemNo(TCatalogoComparacao::Item(chave));
    TLinhaComparacao linha;
    linha.tipo = TCatalogoComparacao::Tipo(chave);
    linha.segmentacao = TCatalogoComparacao::Segmentacao(chave);
    linha.ocorrencia = TCatalogoComparacao::CodigoDaOcorrencia(TCatalogoComparacao::Ocorrencia(chave));
    linha.uf = catalogo.UfNo(TCatalogoComparacao::Uf(chave));
    linha.item = item.id;
    linha.sequencia = item.sequencia;
    linha.descricao = item.descricao;
    linha.grupo = item.grupo;
    linha.antes = antes;
    linha.depois = depois;
    return linha;
}

// Each item's own figures: its written totals less the totals of the items that roll up into it
// in the same quadro (beneficiaries are never rolled up). A saved entry then changes one row,
// not its ancestors too. Parents sort before their sub-items, so each row still holds its
// total when it is taken from its parent.
void Proprias(const TCatalogoComparacao &catalogo, TLinhas &linhas)
{
    // Works in place, in key order. With events of 10 for A, 6 for A.1 and 4 for A.1.1, A drops to
    // 4 while A.1 still holds 6, then A.1 drops to 2. The own figures 4, 2 and 4 add up to the
    // original 10.
    for (const TLinhaArquivo &linha : linhas) {
        const int pai = catalogo.ItemNo(TCatalogoComparacao::Item(linha.chave)).pai;
        if (pai < 0)
            continue;
        // Only the item part changes, so the parent is looked for under the same contract type,
        // segmentation, quarter and UF.
        const quint64 chavePai = TCatalogoComparacao::ComItem(linha.chave, pai);
        const auto encontrado = std::lower_bound(linhas.begin(), linhas.end(), chavePai,
                                                 [](const TLinhaArquivo &x, quint64 c) { return x.chave < c; });
        // lower_bound returns the first key not below the one sought, which may belong to another
        // row. Without a row for the parent there is nothing to reduce.
        if (encontrado == linhas.end() || encontrado->chave != chavePai)
            continue;
        encontrado->figuras.eventos -= linha.figuras.eventos;
        encontrado->figuras.despesa -= linha.figuras.despesa;
    }
}

// Walks both sides in key order. A row on one side only differs when it carries a figure: an
// item written with zeros and an item not written say the same.
void Confrontar(const TCatalogoComparacao &catalogo, TLinhas &antes, TLinhas &depois, TComparacao &comparacao)
{
    TTotais totais(catalogo);
    for (const TLinhaArquivo &linha : antes)
        totais.Somar(linha.chave, linha.figuras, false);
    for (const TLinhaArquivo &linha : depois)
        totais.Somar(linha.chave, linha.figuras, true);
    comparacao.grupos = totais.Grupos();
    Proprias(catalogo, antes);
    Proprias(catalogo, depois);
    // Stands in for the side that lacks a row. Its presente has to stay false, because that flag
    // decides below which index moves on.
    const TFigurasComparadas ausente;
    size_t a = 0;
    size_t b = 0;
    while (a < antes.size() || b < depois.size()) {
        const bool temA = a < antes.size();
        const bool temB = b < depois.size();
        // Takes the smaller of the two next keys. With 5 and 9 on one side and 7 and 9 on the
        // other, the walk visits 5, 7 and then 9, where both sides meet in one row.
        const quint64 chave = temA && (!temB || antes[a].chave <= depois[b].chave) ? antes[a].chave : depois[b].chave;
        const TFigurasComparadas &figurasA = temA && antes[a].chave == chave ? antes[a].figuras : ausente;
        const TFigurasComparadas &figurasB = temB && depois[b].chave == chave ? depois[b].figuras : ausente;
        if (!(figurasA == figurasB))
            comparacao.linhas.push_back(Linha(catalogo, chave, figurasA, figurasB));
        // Each side moves on only if it supplied the row. This relies on every row in the lists
        // having presente set; one without it would be met again and again.
        if (figurasA.presente)
            ++a;
        if (figurasB.presente)
            ++b;
    }
}

void Lado(TLeArquivoSIP &leitor, const TOrigemArquivo &origem, TLinhas &linhas, TArquivoComparado &arquivo)
{
    arquivo = leitor.Ler(origem, linhas);
    // adjacent_find compares neighbours only, so the sort has to come first for repeated keys to
    // be found.
    Ordenar(linhas);
    // The same item twice in a quadro cannot be compared.
    const auto repetida =
        std::adjacent_find(linhas.begin(), linhas.end(),
                           [](const TLinhaArquivo &x, const TLinhaArquivo &y) { return x.chave == y.chave; });
    if (repetida != linhas.end())
        throw Error(QStringLiteral("O arquivo ") + arquivo.nome +
                    QStringLiteral(" não pode ser comparado: um item aparece duas vezes no mesmo quadro."));
}

}  // namespace

// Names the side that has the row, in words that depend on whether the second side is a file or
// the current movement. A row present on both sides is in the list because its figures differ.
QString TLinhaComparacao::Situacao(bool doisArquivos) const
{
    if (!antes.presente)
        return doisArquivos ? QStringLiteral("Só no 2º arquivo") : QStringLiteral("Só agora");
    if (!depois.presente)
        return doisArquivos ? QStringLiteral("Só no 1º arquivo") : QStringLiteral("Só no arquivo");
    return QStringLiteral("Alterado");
}

QString TComparacao::RotuloAntes() const { return com ? QStringLiteral("1º arquivo") : QStringLiteral("Arquivo"); }
QString TComparacao::RotuloDepois() const { return com ? QStringLiteral("2º arquivo") : QStringLiteral("Atual"); }

namespace Comparacao {

TComparacao Comparar(const TChaveRegistro &chave, const TOrigemArquivo &arquivo,
                     const std::optional<TOrigemArquivo> &com, IObserver *observer)
{
    // One catalogue serves both sides. Items and UFs are positions in its lists, so keys can only
    // be compared if they were made with the same one.
    const TCatalogoComparacao catalogo;
    TLeArquivoSIP leitor(catalogo, chave);
    if (observer)
        leitor.AddObserver(observer);
    TComparacao comparacao;
    comparacao.chave = chave;
    TLinhas antes;
    TLinhas depois;
    Lado(leitor, arquivo, antes, comparacao.arquivo);
    if (com) {
        // The optional has to hold a value before Lado writes into it. RotuloAntes and
        // RotuloDepois later look at the same member to choose their wording.
        comparacao.com.emplace();
        Lado(leitor, *com, depois, *comparacao.com);
    } else {
        LinhasAtuais(chave, catalogo, depois);
        Ordenar(depois);
    }
    // Counts of the rows on each side, not of the differences.
    comparacao.itensAntes = static_cast<qint64>(antes.size());
    comparacao.itensDepois = static_cast<qint64>(depois.size());
    Confrontar(catalogo, antes, depois, comparacao);
    return comparacao;
}

// Lists the quarter's stored files from the newest to the oldest, leaving out those without
// content and the sequential number 99999.
std::vector<TEnvioGerado> ArquivosGerados(const TChaveRegistro &chave)
{
    auto envios = ZNData::CreateQuery(
        QStringLiteral("select sequencial, data, hora, nome_arquivo from envio where id_operadora = :pid_operadora "
                       "and id_trimestre = :pid_trimestre and sequencial <> 99999 and conteudo_xml is not null "
                       "order by data desc, hora desc, sequencial desc"));
    envios->Bind(chave.Parametros());
    envios->Open();
    std::vector<TEnvioGerado> gerados;
    while (envios->Next()) {
        TEnvioGerado envio;
        envio.sequencial = envios->Value(0).toInt();
        // The time is stored as six digits, 143005 for 14:30:05. One that cannot be read becomes
        // midnight, so the file stays in the list with its date.
        const QTime hora = QTime::fromString(envios->Value(2).toString().trimmed(), QStringLiteral("HHmmss"));
        envio.geradoEm = QDateTime(envios->Value(1).toDate(), hora.isValid() ? hora : QTime(0, 0));
        envio.nomeArquivo = envios->Value(3).toString().trimmed();
        gerados.push_back(envio);
    }
    return gerados;
}

qint64 AlteradosDesdeUltimoArquivo(const TChaveRegistro &chave, const QDateTime &geradoEm, const QDateTime &alteradoEm)
{
    // Skips the costly comparison when the last change is clearly older than the file. Equal times
    // still go through it, since a change in the same second may have come after the file, and so
    // does a missing time.
    if (alteradoEm.isValid() && geradoEm.isValid() && alteradoEm < geradoEm)
        return 0;
    return static_cast<qint64>(Comparar(chave, TOrigemArquivo::Envio()).linhas.size());
}

// The pointers refer to rows inside comparacao, so it has to outlive the result and its rows must
// not be added to or removed meanwhile.
std::vector<const TLinhaComparacao *> Filtrar(const TComparacao &comparacao, const TFiltroComparacao &filtro)
{
    std::vector<const TLinhaComparacao *> linhas;
    for (const TLinhaComparacao &linha : comparacao.linhas)
        if (filtro.Aceita(linha))
            linhas.push_back(&linha);
    return linhas;
}

std::pair<TFigurasComparadas, TFigurasComparadas> Somar(const std::vector<const TLinhaComparacao *> &linhas)
{
    // A sum of no row is zero on both sides, not a side without the item.
    std::pair<TFigurasComparadas, TFigurasComparadas> soma;
    soma.first.presente = true;
    soma.second.presente = true;
    for (const TLinhaComparacao *linha : linhas) {
        // The pairs hold pointers so that the additions land in soma itself; one body then serves
        // the earlier and the later side. Figures are added row by row as they stand, whatever the
        // UF or item.
        for (auto [lado, figuras] : {std::pair{&soma.first, &linha->antes}, std::pair{&soma.second, &linha->depois}}) {
            lado->eventos += figuras->eventos;
            lado->beneficiarios += figuras->beneficiarios;
            lado->despesa += figuras->despesa;
        }
    }
    return soma;
}

}  // namespace Comparacao
}  // namespace vela

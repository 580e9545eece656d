#include "import/MovimentoImportado.h"

#include "db/DBConnection.h"
#include "db/ZNData.h"
#include "import/ImportaMovimentoValidacao.h"

#include <algorithm>

namespace vela {
namespace {

// Every so many rows the caller hears of the progress (and may cancel).
constexpr qsizetype kIntervaloProgresso = 256;

const QString kColunas = QStringLiteral(
    "insert into assistencial_uf (id_operadora, id_trimestre, id_tipo_contratacao, id_segmentacao, "
    "id_trimestre_ocorrencia, id_uf, id_item, id_sequencia, total_evento_ocorrido, total_beneficiario_fora_perio, "
    "total_despesa_liquida) values ");

// The parameters of one row of a statement: c tipo, s segmentação, q ocorrência, u UF,
// i item, x sequência, e eventos, b beneficiários, d despesa.
struct TNomesLinha {
    QString c, s, q, u, i, x, e, b, d;
    explicit TNomesLinha(int r)
    {
        const QString n = QString::number(r);
        c = QStringLiteral("c") + n;
        s = QStringLiteral("s") + n;
        q = QStringLiteral("q") + n;
        u = QStringLiteral("u") + n;
        i = QStringLiteral("i") + n;
        x = QStringLiteral("x") + n;
        e = QStringLiteral("e") + n;
        b = QStringLiteral("b") + n;
        d = QStringLiteral("d") + n;
    }
};

// One statement for `linhas` rows: a block whose inputs are the rows' values (its body
// names them without ":", which the driver would take for placeholders).
QString ComandoEmBloco(int linhas)
{
    QString entradas = QStringLiteral("po varchar(6) = :po, pt varchar(6) = :pt");
    QString corpo;
    for (int r = 0; r < linhas; ++r) {
        const TNomesLinha n(r);
        entradas += QStringLiteral(", %1 integer = :%1, %2 integer = :%2, %3 varchar(6) = :%3, %4 varchar(2) = :%4")
                        .arg(n.c, n.s, n.q, n.u);
        entradas += QStringLiteral(", %1 varchar(30) = :%1, %2 varchar(20) = :%2, %3 integer = :%3")
                        .arg(n.i, n.x, n.e);
        entradas += QStringLiteral(", %1 decimal(15,2) = :%1, %2 decimal(15,2) = :%2").arg(n.b, n.d);
        corpo += kColunas + QStringLiteral("(po, pt, %1, %2, %3, %4, %5, %6, %7, %8, %9);\n")
                                .arg(n.c, n.s, n.q, n.u, n.i, n.x, n.e, n.b, n.d);
    }
    return QStringLiteral("execute block (") + entradas + QStringLiteral(")\nas\nbegin\n") + corpo +
           QStringLiteral("end");
}

}  // namespace

void TMovimentoImportado::Carregar(TZNConnection &connection)
{
    FSequencias.clear();
    auto itens = ZNData::CreateQuery(QStringLiteral("select id_item, id_sequencia from tb_item"), &connection, true);
    while (itens->Next())
        FSequencias.insert(itens->Value(0).toString().trimmed(), itens->Value(1).toString().trimmed());
    Limpar();
}

void TMovimentoImportado::Limpar()
{
    FItens.clear();
    FOcorrencias.clear();
    FUFs.clear();
    FIndiceItem.clear();
    FIndiceOcorrencia.clear();
    FIndiceUF.clear();
    FPorChave.clear();
    FLinhas.clear();
    FLinhas.shrink_to_fit();
}

int TMovimentoImportado::Indice(QHash<QString, int> &indices, QStringList &nomes, const QString &nome)
{
    const auto found = indices.constFind(nome);
    if (found != indices.constEnd())
        return found.value();
    nomes << nome;
    indices.insert(nome, static_cast<int>(nomes.size() - 1));
    return static_cast<int>(nomes.size() - 1);
}

void TMovimentoImportado::Adicionar(const TLinhaImportada &linha)
{
    static const QStringList semFiguras = {QStringLiteral("CONSULTASMEDICAS"), QStringLiteral("TIPOINTERNACAO"),
                                           QStringLiteral("REGIMEINTERNACAO")};
    if (semFiguras.contains(linha.Item->toUpper()))
        return;
    TLinha nova;
    nova.tipo = static_cast<quint8>(*linha.TipoContratacao);
    nova.segmentacao = static_cast<quint8>(*linha.Segmentacao);
    nova.item = static_cast<quint16>(Indice(FIndiceItem, FItens, *linha.Item));
    nova.ocorrencia = static_cast<quint16>(Indice(FIndiceOcorrencia, FOcorrencias, *linha.TrimestreOcorrencia));
    nova.uf = static_cast<quint8>(Indice(FIndiceUF, FUFs, *linha.UF));
    nova.eventos = *linha.Eventos;
    nova.beneficiarios = *linha.Beneficiarios;
    nova.despesa = *linha.Despesa;
    const quint64 chave = (quint64(nova.tipo) << 56) | (quint64(nova.segmentacao) << 48) | (quint64(nova.item) << 32) |
                          (quint64(nova.ocorrencia) << 16) | nova.uf;
    const auto found = FPorChave.constFind(chave);
    if (found == FPorChave.constEnd()) {
        FPorChave.insert(chave, static_cast<qsizetype>(FLinhas.size()));
        FLinhas.push_back(nova);
        return;
    }
    TLinha &somada = FLinhas[static_cast<size_t>(found.value())];
    somada.eventos += nova.eventos;
    somada.despesa += nova.despesa;
    somada.beneficiarios = std::min(somada.beneficiarios, nova.beneficiarios);
}

bool TMovimentoImportado::Gravar(TZNConnection &connection, const TChaveRegistro &chave,
                                 const std::function<bool(qsizetype)> &progresso) const
{
    std::vector<TNomesLinha> nomes;
    for (int r = 0; r < kLinhasPorComando; ++r)
        nomes.emplace_back(r);
    TZNQuery bloco(&connection);
    bloco.SetSQL(ComandoEmBloco(kLinhasPorComando));
    TZNQuery uma(&connection);
    uma.SetSQL(ComandoEmBloco(1));
    for (TZNQuery *q : {&bloco, &uma}) {
        q->Bind(QStringLiteral("po"), chave.operadora);
        q->Bind(QStringLiteral("pt"), chave.trimestre);
    }
    const auto vincular = [&](TZNQuery &q, const TNomesLinha &n, const TLinha &l) {
        q.Bind(n.c, l.tipo);
        q.Bind(n.s, l.segmentacao);
        q.Bind(n.q, FOcorrencias.at(l.ocorrencia));
        q.Bind(n.u, FUFs.at(l.uf));
        const QString &item = FItens.at(l.item);
        q.Bind(n.i, item);
        q.Bind(n.x, FSequencias.value(item));
        q.Bind(n.e, l.eventos);
        q.BindCents(n.b, l.beneficiarios * 100);
        q.BindCents(n.d, l.despesa);
    };
    const qsizetype total = static_cast<qsizetype>(FLinhas.size());
    qsizetype feitas = 0;
    while (feitas < total) {
        if (feitas % kIntervaloProgresso == 0 && progresso(feitas))
            return false;
        if (total - feitas >= kLinhasPorComando) {
            for (int r = 0; r < kLinhasPorComando; ++r)
                vincular(bloco, nomes[static_cast<size_t>(r)], FLinhas[static_cast<size_t>(feitas + r)]);
            bloco.ExecSQL();
            feitas += kLinhasPorComando;
        } else {
            vincular(uma, nomes.front(), FLinhas[static_cast<size_t>(feitas)]);
            uma.ExecSQL();
            ++feitas;
        }
    }
    return !progresso(feitas);
}

}  // namespace vela

/*
 * Generates reproducible movement rows and writes them in the import layout. ProfileByName fixes
 * the dimensions, LoadItems reads the items of one contract type and segmentation from the open
 * data file, and GenerateMovement crosses them with quarters and UFs. Figures come from random
 * streams keyed by what the row stands for, and are added up from sub-item to parent within each
 * block. WriteImportFile then turns the rows into text through ImportLine.
 */
#include "MovementProfile.h"

#include "db/ZNData.h"
#include "framework/Errors.h"
#include "sip/ItemCatalogo.h"

#include <QHash>
#include <QSaveFile>
#include <map>
#include <random>

namespace vela::bench {
namespace {

// One row of ASSISTENCIAL. Three flags say which figures the item takes; `aceita` decides whether
// it gets a movement row at all.
struct CatalogueItem {
    QString item;
    QString sequencia;
    bool eventos;
    bool beneficiarios;
    bool despesa;
    bool aceita;
};

// The sums handed from sub-items to their parent. Beneficiaries are left out because they are
// drawn per item and never added up.
struct Figures {
    qint64 eventos = 0;
    Cents despesa = 0;
};

// A stable random stream per key, so that any row can be regenerated on its own.
// FNV-1a over the key's UTF-16 units: the same stream in every process (qHash is
// salted per process, which made two runs generate different figures).
quint64 StableHash(const QString &key)
{
    // The multiplication wraps modulo 2^64, which the hash relies on. Another constant or another
    // order of the two steps would change the generated figures.
    quint64 hash = 14695981039346656037ULL;
    for (const QChar unit : key) {
        hash ^= unit.unicode();
        hash *= 1099511628211ULL;
    }
    return hash;
}

// The seed shifts all streams together and the key tells them apart. The C++ standard fixes the
// output of mt19937_64, so figures taken from it with % repeat with any standard library.
std::mt19937_64 Stream(quint64 seed, const QString &key) { return std::mt19937_64(seed ^ StableHash(key)); }

std::vector<CatalogueItem> LoadItems(const QString &operadora, const QString &trimestre, int tipo, int segmentacao)
{
    std::vector<CatalogueItem> items;
    // The order matters: GenerateMovement walks this list backwards and counts on sub-items
    // standing after their parent.
    auto query = ZNData::CreateQuery(
        QStringLiteral("SELECT ID_ITEM, ID_SEQUENCIA, PREENCHE_EVENTO_OCORRIDO, PREENCHE_BENEFICIARIO, "
                       "PREENCHE_DESPESA_LIQUIDA, ACEITA_APONTAMENTO FROM ASSISTENCIAL WHERE ID_OPERADORA = :pop AND "
                       "ID_TRIMESTRE = :ptri AND ID_TIPO_CONTRATACAO = :ptipo AND ID_SEGMENTACAO = :pseg "
                       "ORDER BY ID_SEQUENCIA"));
    query->Bind(QStringLiteral("pop"), operadora);
    query->Bind(QStringLiteral("ptri"), trimestre);
    query->Bind(QStringLiteral("ptipo"), tipo);
    query->Bind(QStringLiteral("pseg"), segmentacao);
    query->Open();
    while (query->Next()) {
        items.push_back({query->Value(0).toString(), query->Value(1).toString(), query->Value(2).toInt() != 0,
                         query->Value(3).toInt() != 0, query->Value(4).toInt() != 0, query->Value(5).toInt() != 0});
    }
    if (items.empty())
        throw Error(QStringLiteral("A operadora de teste não tem a estrutura do trimestre."));
    return items;
}

QString Money(Cents cents)
{
    // The import layout has a decimal comma: 1234.56 becomes 1234,56.
    QString text = CentsToDecimalText(cents);
    return text.replace(QLatin1Char('.'), QLatin1Char(','));
}

}  // namespace

Profile ProfileByName(const QString &name)
{
    // These values hold for each profile unless its branch replaces them; an unknown name throws.
    Profile profile;
    profile.name = name;
    profile.tipos = {1, 2, 3};
    profile.segmentacoes = {1, 3, 4};
    profile.trimestre = QStringLiteral("201404");
    if (name == QLatin1String("pequeno")) {
        profile.tipoApontamento = QStringLiteral("Agregada-nacional");
        // A single entry, so an item that accepts entries yields one row per quarter of
        // occurrence.
        profile.ufs = {QStringLiteral("NC")};
        profile.trimestresOcorrencia = 3;
    } else if (name == QLatin1String("referencia")) {
        profile.tipoApontamento = QStringLiteral("Por UF");
        profile.ufs = ZNData::GetListUF();
        profile.trimestresOcorrencia = 10;
    } else if (name == QLatin1String("grande")) {
        // The largest operators: every segmentation, per UF, nine years of occurrence.
        profile.tipoApontamento = QStringLiteral("Por UF");
        profile.ufs = ZNData::GetListUF();
        profile.segmentacoes = {1, 2, 3, 4};
        // Nine years and one quarter: from 200504 up to 201404.
        profile.trimestresOcorrencia = 37;
    } else {
        throw Error(QStringLiteral("Perfil desconhecido: ") + name +
                    QStringLiteral(" (use referencia, grande ou pequeno)"));
    }
    return profile;
}

QStringList QuartersEndingAt(const QString &trimestre, int count)
{
    // Counts back from the given quarter and prepends, which leaves the oldest first: 201402 with
    // a count of 3 gives 201304, 201401, 201402. A count of 0 gives an empty list.
    int year = trimestre.left(4).toInt();
    int quarter = trimestre.right(2).toInt();
    QStringList quarters;
    for (int i = 0; i < count; ++i) {
        quarters.prepend(QStringLiteral("%1%2").arg(year).arg(quarter, 2, 10, QLatin1Char('0')));
        if (--quarter == 0) {
            quarter = 4;
            --year;
        }
    }
    return quarters;
}

std::vector<MovementRow> GenerateMovement(const Profile &profile, const QString &operadora)
{
    // Rows come out by contract type, segmentation, quarter, UF and item. With 27 UFs the
    // reference profile makes 3 x 3 x 10 x 27 = 2430 blocks, each holding the accepting items of
    // its type and segmentation.
    std::vector<MovementRow> rows;
    const QStringList quarters = QuartersEndingAt(profile.trimestre, profile.trimestresOcorrencia);
    for (int tipo : profile.tipos) {
        for (int segmentacao : profile.segmentacoes) {
            const std::vector<CatalogueItem> items = LoadItems(operadora, profile.trimestre, tipo, segmentacao);
            for (const QString &ocorrencia : quarters) {
                // Beneficiaries: one national figure per item and quarter, the same in every UF.
                QHash<QString, qint64> beneficiarios;
                for (const CatalogueItem &item : items) {
                    // The key leaves out the UF, which is what makes the figure equal in all of
                    // them. Its first letter keeps this stream apart from the one for events and
                    // expense.
                    auto random =
                        Stream(profile.seed,
                               QStringLiteral("b|%1|%2|%3|%4").arg(tipo).arg(segmentacao).arg(item.item, ocorrencia));
                    // Gives 50 to 999, or 0 for an item that takes no beneficiaries.
                    beneficiarios.insert(item.item, item.beneficiarios ? 50 + static_cast<qint64>(random() % 950) : 0);
                }
                for (const QString &uf : profile.ufs) {
                    // Deepest items first, so that a parent adds up its children.
                    std::map<QString, Figures> children;
                    std::vector<MovementRow> block;
                    for (auto it = items.rbegin(); it != items.rend(); ++it) {
                        auto random = Stream(profile.seed, QStringLiteral("f|%1|%2|%3|%4|%5")
                                                               .arg(tipo)
                                                               .arg(segmentacao)
                                                               .arg(it->item, ocorrencia, uf));
                        // Events run from 10 to 499 and the expense from 10000 to 5009999 cents.
                        // Braces evaluate from left to right, so the first draw always goes to the
                        // events.
                        Figures own{10 + static_cast<qint64>(random() % 490),
                                    static_cast<Cents>(10000 + random() % 5000000)};
                        // What the sub-items have added so far; a leaf gets a new entry of zeros.
                        // With 25 events of its own and sub-items of 40 and 60, an item that takes
                        // events totals 125.
                        const Figures sub = children[it->sequencia];
                        // A figure the item does not take is 0 and also goes up to the parent as
                        // 0.
                        Figures total{it->eventos ? own.eventos + sub.eventos : 0,
                                      it->despesa ? own.despesa + sub.despesa : 0};
                        Figures &parent = children[TVELALib::SequenciaPai(it->sequencia)];
                        parent.eventos += total.eventos;
                        parent.despesa += total.despesa;
                        // Skipped only after the parent has been credited, so an item without a
                        // row still passes its figures up.
                        if (!it->aceita)
                            continue;
                        MovementRow row;
                        row.tipo = tipo;
                        row.segmentacao = segmentacao;
                        row.item = it->item;
                        row.sequencia = it->sequencia;
                        row.uf = uf;
                        row.ocorrencia = ocorrencia;
                        row.eventos = total.eventos;
                        row.beneficiarios = beneficiarios.value(it->item);
                        row.despesa = total.despesa;
                        row.preencheEventos = it->eventos;
                        row.preencheBeneficiarios = it->beneficiarios;
                        row.preencheDespesa = it->despesa;
                        block.push_back(row);
                    }
                    // The block was filled from the last item to the first; reading it in reverse
                    // restores the order of the structure.
                    rows.insert(rows.end(), block.rbegin(), block.rend());
                }
            }
        }
    }
    return rows;
}

QString ImportLine(const MovementRow &row)
{
    // A figure the item does not take becomes an empty field, not a 0. An item X with only 120
    // beneficiaries gives 1;3;X;SP;201404;;120; and ends in the separator.
    return QStringLiteral("%1;%2;%3;%4;%5;%6;%7;%8")
        .arg(row.tipo)
        .arg(row.segmentacao)
        .arg(row.item, row.uf, row.ocorrencia)
        .arg(row.preencheEventos ? QString::number(row.eventos) : QString())
        .arg(row.preencheBeneficiarios ? QString::number(row.beneficiarios) : QString())
        .arg(row.preencheDespesa ? Money(row.despesa) : QString());
}

void WriteImportFile(const std::vector<MovementRow> &rows, const QString &path)
{
    // QSaveFile writes to a temporary file and puts it in place on commit, so a failure leaves an
    // earlier file at `path` as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw Error(file.errorString());
    for (const MovementRow &row : rows)
        file.write((ImportLine(row) + QStringLiteral("\r\n")).toUtf8());
    // Also reports a failed write from the loop, because QSaveFile remembers it and then refuses
    // to commit.
    if (!file.commit())
        throw Error(file.errorString());
}

}  // namespace vela::bench

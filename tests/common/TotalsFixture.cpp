/*
 * Writes movement rows with SQL on the default connection, runs the roll-up after them and reads
 * rows and totals back as typed values or as text. Statements on a movement row share one set of
 * key parameters, whose quarter comes from the session, so CriarTrimestre has to run before a row
 * is saved or read. Gravar and Excluir read the old figures, change the row and hand old and new
 * figures to TVELALib::TotalizaItem in one transaction, while Inserir leaves the roll-up out.
 * Retrato and Totais flatten the tables into maps that a test can compare whole, before and after
 * or between two ways of totalling.
 */
#include "common/TotalsFixture.h"

#include "db/DBConnection.h"
#include "db/Sessao.h"
#include "db/ZNData.h"
#include "totals/TotalizaItem.h"

#include <QSqlRecord>
#include <cmath>

namespace vela::test {
namespace {

// The quarter is read from the session at each call and is not part of the key, so the same
// TChaveLinha addresses another row once another quarter is opened. The names must stay in step
// with the markers in kWhere and in Inserir's statement.
QVariantMap Params(const TChaveLinha &key)
{
    return {{QStringLiteral("pop"), kOperadora},       {QStringLiteral("ptri"), TSessao::Instance().Chave().trimestre},
            {QStringLiteral("ptipo"), key.tipo},       {QStringLiteral("pseg"), key.segmentacao},
            {QStringLiteral("pocor"), key.ocorrencia}, {QStringLiteral("puf"), key.uf},
            {QStringLiteral("pitem"), key.item}};
}

// Constrains all seven key columns, so an update or delete ending with it cannot reach rows of
// another UF or quarter. The leading space is needed because it is appended directly to the
// statement text.
const QString kWhere = QStringLiteral(
    " where id_operadora = :pop and id_trimestre = :ptri and id_tipo_contratacao = :ptipo and id_segmentacao = :pseg "
    "and id_trimestre_ocorrencia = :pocor and id_uf = :puf and id_item = :pitem");

// Null stays apart from a stored zero. The value goes through double and is rounded, not cut: a
// column value arriving as 39.9999 gives 40, where a plain integer cast would give 39.
std::optional<qint64> Whole(const QVariant &value)
{
    return value.isNull() ? std::nullopt : std::optional<qint64>(std::llround(value.toDouble()));
}

// Null is tested first because toLongLong turns a null variant into 0, which a test could not tell
// from a saved zero.
std::optional<qint64> Integer(const QVariant &value)
{
    return value.isNull() ? std::nullopt : std::optional<qint64>(value.toLongLong());
}

// The expense in cents, with a null column kept as no value.
std::optional<Cents> Amount(const QVariant &value)
{
    return value.isNull() ? std::nullopt : std::optional<Cents>(CentsFromVariant(value));
}

// An absent figure becomes an invalid QVariant, Qt's form of null, which is how Inserir can leave
// a figure empty instead of zero.
QVariant Bound(const std::optional<qint64> &value) { return value ? QVariant(*value) : QVariant(); }

// The amount is bound as decimal text, not as a double, so no binary fraction comes between the
// cents and the column.
QVariant BoundCents(const std::optional<Cents> &value)
{
    return value ? QVariant(CentsToDecimalText(*value)) : QVariant();
}

}  // namespace

// Only the data file is made here. The test or a derived fixture calls CriarTrimestre itself and
// so chooses the quarter, or creates several.
void TotalsTest::SetUp() { OpenFreshDataFile(); }

// Builds the operator row first, then one copy of the item structure for each contract type, so
// that item rows exist before any movement is saved. Their totals are not named in the insert and
// start at whatever the table gives them.
void TotalsTest::CriarTrimestre(const QString &trimestre)
{
    const QVariantMap key{{QStringLiteral("pop"), kOperadora}, {QStringLiteral("ptri"), trimestre}};
    // Entry is per UF, which fits the SP that TChaveLinha takes by default.
    ZNData::Execute(QStringLiteral("insert into operadora (id_operadora, id_trimestre, nome, tipo_apontamento) values "
                                   "(:pop, :ptri, \"OPERADORA DE TESTE\", \"Por UF\")"),
                    key);
    for (int tipo = 1; tipo <= 2; ++tipo) {
        QVariantMap params = key;
        params.insert(QStringLiteral("ptipo"), tipo);
        // The select supplies operator, quarter and contract type as constants and takes the rest
        // from tb_assistencial, so one statement makes a row for every segmentation and item of
        // the template.
        ZNData::Execute(
            QStringLiteral(
                "insert into assistencial (id_operadora, id_trimestre, id_tipo_contratacao, id_segmentacao, "
                "id_item, id_sequencia, descricao, id_grupo, preenche_evento_ocorrido, preenche_beneficiario, "
                "preenche_despesa_liquida, aceita_apontamento, id_ajuda) select :pop, :ptri, :ptipo, "
                "id_segmentacao, id_item, id_sequencia, descricao, id_grupo, preenche_evento_ocorrido, "
                "preenche_beneficiario, preenche_despesa_liquida, aceita_apontamento, id_ajuda from "
                "tb_assistencial"),
            params);
    }
    // Params and TotalItem take the quarter from here. A second call with another quarter
    // therefore moves all later saves and reads to that one.
    TSessao::Instance().Abrir({kOperadora, trimestre});
}

// There is no where clause: quarters already registered are all changed, and one created later is
// not. Call it after the last CriarTrimestre that needs it.
void TotalsTest::OferecerIndividualEEmpresarial()
{
    ZNData::Execute(QStringLiteral("update operadora set individual_familiar = 1, coletivo_empresarial = 1, "
                                   "individual_familiar_segmentacao = \"SNNN\", coletivo_empresarial_segmentaca "
                                   "= \"SNNN\""));
}

// The sequence number comes from tb_item through an insert-select, so an item code unknown to
// tb_item inserts no row and raises no SQL error. The si and tt columns are not written.
void TotalsTest::Inserir(const TChaveLinha &key, std::optional<qint64> eventos, std::optional<qint64> beneficiarios,
                         std::optional<Cents> despesa)
{
    QVariantMap params = Params(key);
    params.insert(QStringLiteral("pev"), Bound(eventos));
    params.insert(QStringLiteral("pbenef"), Bound(beneficiarios));
    params.insert(QStringLiteral("pdesp"), BoundCents(despesa));
    ZNData::Execute(
        QStringLiteral("insert into assistencial_uf (id_operadora, id_trimestre, id_tipo_contratacao, "
                       "id_segmentacao, id_trimestre_ocorrencia, id_uf, id_item, id_sequencia, "
                       "total_evento_ocorrido, total_beneficiario_fora_perio, total_despesa_liquida) select "
                       ":pop, :ptri, :ptipo, :pseg, :pocor, :puf, :pitem, id_sequencia, :pev, :pbenef, "
                       ":pdesp from tb_item where id_item = :pitem"),
        params);
}

// The old figures are read before the write because the roll-up takes both states, and after the
// update they would be gone. A missing row and a null figure both count as 0 on the old side.
void TotalsTest::Gravar(const TChaveLinha &key, qint64 eventos, qint64 beneficiarios, Cents despesa)
{
    TZNTransaction transaction(*TZNDBConnection::GetInstance().GetConnection());
    const std::optional<TLinha> old = Linha(key);
    // An existing row is updated in place, which keeps its si and tt columns for the roll-up to
    // work on; a new row starts with its own figures only.
    if (old) {
        QVariantMap params = Params(key);
        params.insert(QStringLiteral("pev"), eventos);
        params.insert(QStringLiteral("pbenef"), beneficiarios);
        params.insert(QStringLiteral("pdesp"), CentsToDecimalText(despesa));
        ZNData::Execute(QStringLiteral("update assistencial_uf set total_evento_ocorrido = :pev, "
                                       "total_beneficiario_fora_perio = :pbenef, total_despesa_liquida = :pdesp") +
                            kWhere,
                        params);
    } else {
        Inserir(key, eventos, beneficiarios, despesa);
    }
    // Saving 7 events at a new key passes 0 as old and 7 as new; saving 12 there afterwards passes
    // 7 and 12. The last argument is false because the row remains, where Excluir passes true.
    TVELALib::TotalizaItem(Registro(), key.tipo, key.segmentacao, key.ocorrencia, key.uf, key.item,
                           old ? old->eventos.value_or(0) : 0, old ? old->beneficiarios.value_or(0) : 0,
                           old ? old->despesa.value_or(0) : 0, eventos, beneficiarios, despesa, false);
    transaction.Commit();
}

// The counterpart of Gravar: the figures are kept before the delete, then passed as the old state
// with zeros as the new one.
void TotalsTest::Excluir(const TChaveLinha &key)
{
    TZNTransaction transaction(*TZNDBConnection::GetInstance().GetConnection());
    const std::optional<TLinha> old = Linha(key);
    // A missing row fails the test and leaves this function before the delete, the roll-up and the
    // commit. The calling test body still goes on, as a fatal assertion returns only from the
    // function it stands in.
    ASSERT_TRUE(old.has_value());
    ZNData::Execute(QStringLiteral("delete from assistencial_uf") + kWhere, Params(key));
    TVELALib::TotalizaItem(Registro(), key.tipo, key.segmentacao, key.ocorrencia, key.uf, key.item,
                           old->eventos.value_or(0), old->beneficiarios.value_or(0), old->despesa.value_or(0), 0, 0, 0,
                           true);
    transaction.Commit();
}

// Pairs the row, which may be absent, with a text of its key, so a failure on a missing row can
// say which one was wanted. The two numbers fill %1 and %2 first; the last call then fills %3 to
// %5 in one pass.
TLinhaEsperada<TLinha> TotalsTest::Linha(const TChaveLinha &key) const
{
    return {LinhaGravada(key), QStringLiteral("tipo %1, segmentacao %2, ocorrencia %3, uf %4, item %5")
                                   .arg(key.tipo)
                                   .arg(key.segmentacao)
                                   .arg(key.ocorrencia, key.uf, key.item)};
}

// No value at all means that no row has this key; a row with empty columns comes back as a TLinha
// whose fields hold no value.
std::optional<TLinha> TotalsTest::LinhaGravada(const TChaveLinha &key) const
{
    auto query = ZNData::CreateQuery(
        QStringLiteral("select total_evento_ocorrido, total_beneficiario_fora_perio, total_despesa_liquida, "
                       "sitotal_evento_ocorrido, sitotal_despesa_liquida, tttotal_evento_ocorrido, "
                       "tttotal_despesa_liquida, tttotal_beneficiario_fora_per from assistencial_uf") +
        kWhere);
    const QVariantMap params = Params(key);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        query->Bind(it.key(), it.value());
    query->Open();
    if (!query->Next())
        return std::nullopt;
    // TLinha is filled by position, so the select list and the order of its fields have to change
    // together.
    return TLinha{Integer(query->Value(0)), Whole(query->Value(1)),  Amount(query->Value(2)),
                  Integer(query->Value(3)), Amount(query->Value(4)), Integer(query->Value(5)),
                  Amount(query->Value(6)),  Integer(query->Value(7))};
}

// Reads the item table, whose key has neither UF nor quarter of occurrence. A missing item row is
// reported with EXPECT because a function that returns a value cannot use ASSERT. Null counts read
// as 0 here, unlike in LinhaGravada.
TTotalItem TotalsTest::TotalItem(int tipo, int segmentacao, const QString &item) const
{
    auto query = ZNData::CreateQuery(QStringLiteral(
        "select total_evento_ocorrido, total_beneficiario_fora_periodo, total_despesa_liquida from assistencial "
        "where id_operadora = :pop and id_trimestre = :ptri and id_tipo_contratacao = :ptipo and id_segmentacao = "
        ":pseg and id_item = :pitem"));
    query->Bind(QStringLiteral("pop"), kOperadora);
    query->Bind(QStringLiteral("ptri"), TSessao::Instance().Chave().trimestre);
    query->Bind(QStringLiteral("ptipo"), tipo);
    query->Bind(QStringLiteral("pseg"), segmentacao);
    query->Bind(QStringLiteral("pitem"), item);
    query->Open();
    EXPECT_TRUE(query->Next()) << item.toStdString();
    return {query->Value(0).toLongLong(), query->Value(1).toLongLong(), CentsFromVariant(query->Value(2))};
}

// Takes every column of the movement table, the si and tt ones included, so a change in any of
// them shows up. No filter is applied: rows of all quarters in the file enter. Null is written as
// a word, which keeps it distinct from 0 and from empty text.
std::map<QString, QString> TotalsTest::Retrato() const
{
    std::map<QString, QString> rows;
    auto movement = ZNData::CreateQuery(QStringLiteral("select * from assistencial_uf"), nullptr, true);
    // The driver reads column metadata from the catalogue on every record() call: once.
    const int columns = movement->Raw().record().count();
    while (movement->Next()) {
        QStringList values;
        for (int i = 0; i < columns; ++i)
            values << (movement->Value(i).isNull() ? QStringLiteral("null") : movement->Value(i).toString());
        // The first seven columns become the map key and the others the value. This relies on the
        // table declaring its seven key columns first, since the select uses a star.
        rows[QStringLiteral("uf ") + values.mid(0, 7).join(QLatin1Char('|'))] = values.mid(7).join(QLatin1Char('|'));
    }
    auto items = ZNData::CreateQuery(QStringLiteral("select id_operadora, id_trimestre, id_tipo_contratacao, "
                                                    "id_segmentacao, id_item, total_evento_ocorrido, "
                                                    "total_beneficiario_fora_periodo, total_despesa_liquida from "
                                                    "assistencial"),
                                     nullptr, true);
    while (items->Next()) {
        QStringList values;
        for (int i = 0; i < 8; ++i)
            values << (items->Value(i).isNull() ? QStringLiteral("null") : items->Value(i).toString());
        // The prefix keeps the two tables apart in one map. Angiologia in contract type 1 and
        // segmentation 1 gets the key "item 123456|201402|1|1|angiologia", with its three totals
        // as the value.
        rows[QStringLiteral("item ") + values.mid(0, 5).join(QLatin1Char('|'))] = values.mid(5).join(QLatin1Char('|'));
    }
    return rows;
}

// Nulls count as 0 and movement rows whose tt events and tt expense are both zero are left out, so
// a missing row and an empty one compare as equal. Beneficiaries do not enter. The keys carry
// neither operator nor quarter, which assumes a single registered quarter in the file.
std::map<QString, QString> TotalsTest::Totais() const
{
    std::map<QString, QString> rows;
    auto movement = ZNData::CreateQuery(
        QStringLiteral("select id_tipo_contratacao, id_segmentacao, id_trimestre_ocorrencia, id_uf, id_item, "
                       "coalesce(total_evento_ocorrido, 0), coalesce(total_despesa_liquida, 0), "
                       "coalesce(sitotal_evento_ocorrido, 0), coalesce(sitotal_despesa_liquida, 0), "
                       "coalesce(tttotal_evento_ocorrido, 0), coalesce(tttotal_despesa_liquida, 0) from "
                       "assistencial_uf where coalesce(tttotal_evento_ocorrido, 0) <> 0 or "
                       "coalesce(tttotal_despesa_liquida, 0) <> 0"),
        nullptr, true);
    while (movement->Next()) {
        QStringList key;
        QStringList values;
        for (int i = 0; i < 5; ++i)
            key << movement->Value(i).toString();
        // Expenses are turned into cents before they become text, so the comparison depends on the
        // amount and not on how the driver formats it.
        values << movement->Value(5).toString() << QString::number(CentsFromVariant(movement->Value(6)))
               << movement->Value(7).toString() << QString::number(CentsFromVariant(movement->Value(8)))
               << movement->Value(9).toString() << QString::number(CentsFromVariant(movement->Value(10)));
        rows[QStringLiteral("uf ") + key.join(QLatin1Char('|'))] = values.join(QLatin1Char('|'));
    }
    auto items = ZNData::CreateQuery(QStringLiteral("select id_tipo_contratacao, id_segmentacao, id_item, "
                                                    "coalesce(total_evento_ocorrido, 0), "
                                                    "coalesce(total_despesa_liquida, 0) from assistencial"),
                                     nullptr, true);
    // Item rows are kept even at zero: they come from the structure, not from the movement.
    while (items->Next()) {
        rows[QStringLiteral("item ") + items->Value(0).toString() + QLatin1Char('|') + items->Value(1).toString() +
             QLatin1Char('|') + items->Value(2).toString()] =
            items->Value(3).toString() + QLatin1Char('|') + QString::number(CentsFromVariant(items->Value(4)));
    }
    return rows;
}

}  // namespace vela::test

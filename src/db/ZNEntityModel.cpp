/*
 * Moves values between entity models and database rows by matching Qt property names with column
 * names. Properties describes each property of a model: its plain type, its kind and, for a
 * std::optional, how to open and close it. ToColumn and FromColumn convert by kind, and the two
 * dataset functions apply them to a whole record. InsertEntity and UpdateEntity start from the
 * table's empty record, fill it from the model, and build a statement with one parameter per
 * written column.
 */
#include "db/ZNEntityModel.h"

#include "db/DBConnection.h"
#include "db/Faixas.h"
#include "db/ZNData.h"
#include "framework/Errors.h"
#include "framework/ZNString.h"

#include <QMetaProperty>
#include <QSqlField>
#include <array>
#include <optional>

namespace vela {
namespace {

// The kind picks the conversion. Properties of kind Other take no part in reading or writing rows.
enum class TPropertyKind { Text, Boolean, Integer, Float, Date, Other };

// A nullable property is a std::optional of a plain type; this table knows how to open
// and close each one the models may use.
struct TNullableType {
    QMetaType optional;
    QMetaType plain;
    QVariant (*unwrap)(const QVariant &value);
    QVariant (*wrap)(const QVariant &inner);
};

// Builds the table entry for one T. Both functions work on QVariant, so the rest of the code can
// treat a property without knowing its T.
template <typename T> TNullableType Nullable()
{
    return {QMetaType::fromType<std::optional<T>>(), QMetaType::fromType<T>(),
            [](const QVariant &value) {
                const auto inner = value.value<std::optional<T>>();
                return inner ? QVariant::fromValue(*inner) : QVariant();
            },
            [](const QVariant &inner) {
                // Even the empty case is a variant of the optional type, the type the property is
                // declared with.
                return inner.isNull() ? QVariant::fromValue(std::optional<T>())
                                      : QVariant::fromValue(std::optional<T>(inner.value<T>()));
            }};
}

const TNullableType *FindNullable(QMetaType type)
{
    // Another std::optional, such as one of float, is not found here; its type then falls to kind
    // Other and the property is skipped. The array is static, so the pointers handed out stay
    // valid.
    static const std::array<TNullableType, 7> types = {Nullable<QString>(),  Nullable<bool>(),   Nullable<int>(),
                                                       Nullable<qint64>(),   Nullable<double>(), Nullable<QDate>(),
                                                       Nullable<QDateTime>()};
    for (const TNullableType &nullable : types) {
        if (nullable.optional == type)
            return &nullable;
    }
    return nullptr;
}

TPropertyKind KindOf(QMetaType type)
{
    switch (type.id()) {
    case QMetaType::QString:
        return TPropertyKind::Text;
    case QMetaType::Bool:
        return TPropertyKind::Boolean;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return TPropertyKind::Integer;
    case QMetaType::Double:
    case QMetaType::Float:
        return TPropertyKind::Float;
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        return TPropertyKind::Date;
    default:
        return TPropertyKind::Other;
    }
}

// What the conversions need about one property. For a nullable one, plain and kind describe the
// type inside the optional; otherwise nullable is null and plain is the declared type.
struct TPropertyInfo {
    QMetaProperty property;
    const TNullableType *nullable;
    QMetaType plain;
    TPropertyKind kind;
};

// Starts at index 0, so inherited properties are included, base classes first.
std::vector<TPropertyInfo> Properties(const TZNEntityModel &object)
{
    const QMetaObject &meta = object.EntityMetaObject();
    std::vector<TPropertyInfo> list;
    for (int i = 0; i < meta.propertyCount(); ++i) {
        const QMetaProperty property = meta.property(i);
        const TNullableType *nullable = FindNullable(property.metaType());
        const QMetaType plain = nullable ? nullable->plain : property.metaType();
        list.push_back({property, nullable, plain, KindOf(plain)});
    }
    return list;
}

bool DateIsEmpty(const QVariant &value)
{
    // A QDateTime is judged as a whole, since its date part alone may be valid while the time is
    // not.
    if (value.metaType().id() == QMetaType::QDateTime)
        return !value.toDateTime().isValid();
    return !value.toDate().isValid();
}

// The column value for a plain property value; a null QVariant clears the column.
QVariant ToColumn(TPropertyKind kind, const QVariant &value)
{
    switch (kind) {
    case TPropertyKind::Boolean:
        return ZNString::FromBoolean(value.toBool());
    case TPropertyKind::Text:
        // An empty text is written as an empty text, never as null.
        return value.toString().isNull() ? QStringLiteral("") : value.toString();
    case TPropertyKind::Integer:
        return value.toLongLong();
    case TPropertyKind::Float:
        return value.toDouble();
    case TPropertyKind::Date:
        return DateIsEmpty(value) ? QVariant() : value;
    case TPropertyKind::Other:
        break;
    }
    return value;
}

// A whole number from text, refused when it is not one or does not fit the property (the
// conversion of QVariant would cut "99999999999" to 32 bits).
QVariant InteiroDoTexto(const TPropertyInfo &info, const QString &text)
{
    const QString name = QString::fromLatin1(info.property.name());
    bool ok = false;
    // Surrounding blanks are accepted: " 42 " gives 42, while "12a" and an empty text are refused.
    const qint64 value = text.trimmed().toLongLong(&ok);
    if (!ok)
        throw DatabaseError(QStringLiteral("'%1' não é um valor válido para o campo %2.").arg(text, name));
    const bool narrow = info.plain.id() == QMetaType::Int || info.plain.id() == QMetaType::UInt;
    // "99999999999" is refused for an int property but accepted for a qint64 one.
    if (narrow && !CabeEmInteiro(value))
        throw DatabaseError(MensagemInteiroForaDaFaixa(name, text.trimmed()));
    QVariant converted(value);
    // The caller needs the property's own type, not the qint64 used for parsing.
    converted.convert(info.plain);
    return converted;
}

// The plain property value for a column value (a null column gives the empty value).
QVariant FromColumn(const TPropertyInfo &info, const QVariant &column)
{
    switch (info.kind) {
    case TPropertyKind::Text:
        return column.isNull() ? QString() : column.toString();
    case TPropertyKind::Boolean:
        return ZNString::ToBoolean(column.toString());
    case TPropertyKind::Integer:
    case TPropertyKind::Float:
    case TPropertyKind::Date: {
        // A null variant of the plain type still holds that type's default, so an int property
        // receives 0 and a date property an invalid date.
        if (column.isNull())
            return QVariant(info.plain);
        if (info.kind == TPropertyKind::Integer && column.metaType().id() == QMetaType::QString)
            return InteiroDoTexto(info, column.toString());
        QVariant converted = column;
        // A failed conversion, such as "abc" for a double, is raised with the field's name instead
        // of leaving a default value in the model.
        if (!converted.convert(info.plain))
            throw DatabaseError(QStringLiteral("'%1' não é um valor válido para o campo %2.")
                                    .arg(column.toString(), QString::fromLatin1(info.property.name())));
        return converted;
    }
    case TPropertyKind::Other:
        break;
    }
    return column;
}

}  // namespace

QVariant TZNEntityModel::PropertyValue(const QString &name) const
{
    const QMetaObject &meta = EntityMetaObject();
    // Property names match with exact case here, unlike column lookups in a QSqlRecord; an unknown
    // name gives an invalid QVariant.
    const int index = meta.indexOfProperty(name.toLatin1().constData());
    return index < 0 ? QVariant() : meta.property(index).readOnGadget(Gadget());
}

// Writes the value as given, without the column conversions of GetValuesFromDataset, and ignores
// an unknown name.
void TZNEntityModel::SetPropertyValue(const QString &name, const QVariant &value)
{
    const QMetaObject &meta = EntityMetaObject();
    const int index = meta.indexOfProperty(name.toLatin1().constData());
    if (index >= 0)
        meta.property(index).writeOnGadget(Gadget(), value);
}

const TZNFieldList &TZNEntityModel::GetFieldList() const
{
    // Built at the first request and kept in the object, so later calls return the same list.
    if (!FFieldList) {
        FFieldList = std::make_shared<TZNFieldList>();
        BuildFieldList(*FFieldList);
    }
    return *FFieldList;
}

void TZNEntityModel::GetValuesFromDataset(const QSqlRecord &dataset) { ZNData::GetValuesFromDataset(dataset, *this); }

void TZNEntityModel::SetValuesToDataset(QSqlRecord &dataset) const { ZNData::SetValuesToDataset(*this, dataset); }

namespace ZNData {

// Fills only the columns that have a matching property; the others keep what the record already
// held.
void SetValuesToDataset(const TZNEntityModel &object, QSqlRecord &dataset)
{
    for (const TPropertyInfo &info : Properties(object)) {
        const int column = dataset.indexOf(QString::fromLatin1(info.property.name()));
        if (column < 0 || info.kind == TPropertyKind::Other || dataset.field(column).isReadOnly())
            continue;
        QVariant value = info.property.readOnGadget(object.Gadget());
        if (info.nullable)
            value = info.nullable->unwrap(value);
        // Only an empty optional is turned to null here. A plain property goes through ToColumn,
        // where a null text becomes an empty one and an invalid date becomes null.
        dataset.setValue(column, value.isNull() && info.nullable ? QVariant() : ToColumn(info.kind, value));
    }
}

void GetValuesFromDataset(const QSqlRecord &dataset, TZNEntityModel &object)
{
    for (const TPropertyInfo &info : Properties(object)) {
        const int column = dataset.indexOf(QString::fromLatin1(info.property.name()));
        // Read-only columns are accepted here, though SetValuesToDataset skips them: they can be
        // read but not written.
        if (column < 0 || info.kind == TPropertyKind::Other)
            continue;
        const QVariant cell = dataset.value(column);
        QVariant value;
        // For a nullable property the null test comes before FromColumn, which would turn a null
        // text into an empty one and lose the difference.
        if (!info.nullable)
            value = FromColumn(info, cell);
        else
            value = info.nullable->wrap(cell.isNull() ? QVariant() : FromColumn(info, cell));
        info.property.writeOnGadget(object.Gadget(), value);
    }
}

QSqlRecord TableRecord(const QString &table, TZNConnection *connection)
{
    // The name is put in upper case because Firebird stores unquoted names that way.
    TZNConnection *target = connection ? connection : TZNDBConnection::GetInstance().GetConnection();
    QSqlRecord record = target->Database_().record(table.toUpper());
    if (record.isEmpty())
        throw DatabaseError(QStringLiteral("Tabela não encontrada: ") + table);
    return record;
}

namespace {

// Columns of the row that a model writes: those with a same-named property.
QStringList WrittenColumns(const TZNEntityModel &object, const QSqlRecord &record)
{
    QStringList columns;
    // The conditions must stay those of SetValuesToDataset: a column accepted here but not filled
    // there would be sent as null.
    for (const TPropertyInfo &info : Properties(object)) {
        const int column = record.indexOf(QString::fromLatin1(info.property.name()));
        if (column >= 0 && info.kind != TPropertyKind::Other && !record.field(column).isReadOnly())
            columns << record.fieldName(column);
    }
    return columns;
}

void BindColumns(TZNQuery &query, const QSqlRecord &record, const QStringList &columns)
{
    // The ":p" prefix must agree with the statement texts built below; MensagemTruncamento strips
    // it again to name the field.
    for (const QString &column : columns)
        query.Bind(QStringLiteral(":p") + column, record.value(column));
}

}  // namespace

// Column names come from the table's own description, never from outside input.
void InsertEntity(const TZNEntityModel &object, TZNConnection *connection)
{
    QSqlRecord record = TableRecord(object.TableName(), connection);
    object.SetValuesToDataset(record);
    // With columns ID and NOME the statement is "insert into T (ID, NOME) values (:pID, :pNOME)".
    // Columns without a property are left out and get the engine's default, while an empty
    // property sends an explicit null.
    const QStringList columns = WrittenColumns(object, record);
    QStringList params;
    for (const QString &column : columns)
        params << QStringLiteral(":p") + column;
    TZNQuery query(connection);
    query.SetSQL(QStringLiteral("insert into %1 (%2) values (%3)")
                     .arg(object.TableName(), columns.join(QStringLiteral(", ")), params.join(QStringLiteral(", "))));
    BindColumns(query, record, columns);
    query.ExecSQL();
}

int UpdateEntity(const TZNEntityModel &object, TZNConnection *connection)
{
    QSqlRecord record = TableRecord(object.TableName(), connection);
    object.SetValuesToDataset(record);
    const QStringList columns = WrittenColumns(object, record);
    QStringList sets;
    QStringList where;
    for (const QString &column : columns) {
        // Key columns select the row and the rest are assigned: with key ID, "set NOME = :pNOME
        // where ID = :pID". The key value is the object's current one, so changing it in the model
        // addresses another row instead of renaming this one.
        const bool key = object.KeyProperties().contains(column, Qt::CaseInsensitive);
        (key ? where : sets) << QStringLiteral("%1 = :p%1").arg(column);
    }
    // Without a condition the update would change every row of the table.
    if (where.isEmpty())
        throw DatabaseError(QStringLiteral("Tabela sem chave: ") + object.TableName());
    TZNQuery query(connection);
    query.SetSQL(QStringLiteral("update %1 set %2 where %3")
                     .arg(object.TableName(), sets.join(QStringLiteral(", ")), where.join(QStringLiteral(" and "))));
    BindColumns(query, record, columns);
    query.ExecSQL();
    // 0 means that no row has this key; it is not raised as an error, so the caller has to check.
    return query.RowsAffected();
}

}  // namespace ZNData
}  // namespace vela

/*
 * Stores a column's cells in one array chosen by the first valid value, and falls back to
 * QVariants when a value of another type arrives. Append and Set both go through Choose, Fits and
 * ToVariants before writing, and Put fills the typed array. FStates marks the cells whose array
 * entry means nothing; it stays empty until one is needed and is not used with Variant storage.
 * Outside None storage, the array in use holds FSize entries, and so does FStates when it is not
 * empty.
 */
#include "reports/ReportColumn.h"

#include <QDate>
#include <algorithm>
#include <numeric>
#include <stdexcept>

namespace vela {

TReportColumn::TStorage TReportColumn::StorageFor(QMetaType type)
{
    switch (type.id()) {
    case QMetaType::Int:
    case QMetaType::Bool:
        // Bool shares the array of Int; FType remembers which of the two Value must give back.
        return TStorage::Int32;
    case QMetaType::LongLong:
    case QMetaType::UInt:
        // UInt needs the wider array: 4294967295 does not fit a qint32.
        return TStorage::Int64;
    case QMetaType::Double:
        return TStorage::Double;
    case QMetaType::QDate:
        return TStorage::Date;
    case QMetaType::QString:
        return TStorage::Text;
    default:
        // Other types keep their exact value as QVariants, at the price that SortKeys refuses the
        // column.
        return TStorage::Variant;
    }
}

QVariant TReportColumn::Value(int row) const
{
    if (row < 0 || row >= FSize)
        throw std::out_of_range("report column row");
    const auto index = static_cast<size_t>(row);
    if (FStorage == TStorage::None)
        return QVariant();
    if (FStorage == TStorage::Variant)
        return FVariants[index];
    // The state is tested before the array, since a null or empty cell may still hold 0 or the
    // value it had before.
    if (!FStates.empty() && FStates[index] != Plain)
        return FStates[index] == TypedNull ? QVariant(FType) : QVariant();
    switch (FStorage) {
    case TStorage::Int32:
        return FType.id() == QMetaType::Bool ? QVariant(FInt32[index] != 0) : QVariant(FInt32[index]);
    case TStorage::Int64:
        return FType.id() == QMetaType::UInt ? QVariant(static_cast<uint>(FInt64[index]))
                                             : QVariant(static_cast<qlonglong>(FInt64[index]));
    case TStorage::Double:
        return QVariant(FDouble[index]);
    case TStorage::Date:
        return QVariant(QDate::fromJulianDay(FInt64[index]));
    case TStorage::Text:
        return FText[index] == kNullText ? QVariant(QString()) : QVariant(FTexts[FText[index]]);
    default:
        return QVariant();
    }
}

bool TReportColumn::Fits(const QVariant &value) const
{
    // The type must match exactly: a LongLong does not fit an Int column, even when its number
    // would.
    return FStorage != TStorage::Variant && value.metaType() == FType;
}

// Called while FStorage is None, with FSize cells already counted but not stored. After two empty
// cells, a first Int 7 makes FInt32 {0, 0} and FStates {Invalid, Invalid}; Append then adds the
// third entry.
void TReportColumn::Choose(QMetaType type)
{
    FStorage = StorageFor(type);
    FType = type;
    const auto size = static_cast<size_t>(FSize);
    switch (FStorage) {
    case TStorage::Variant:
        FVariants.assign(size, QVariant());
        // QVariants carry their own empty state, so FStates is left unused.
        return;
    case TStorage::Int32:
        FInt32.assign(size, 0);
        break;
    case TStorage::Int64:
    case TStorage::Date:
        FInt64.assign(size, 0);
        break;
    case TStorage::Double:
        FDouble.assign(size, 0);
        break;
    case TStorage::Text:
        FText.assign(size, kNullText);
        break;
    case TStorage::None:
        break;
    }
    // The cells before the first value were empty.
    if (size > 0)
        FStates.assign(size, Invalid);
}

void TReportColumn::ToVariants()
{
    // The cells are read through Value while the typed storage is still in place; clearing the
    // arrays or changing FStorage earlier would lose them.
    std::vector<QVariant> cells;
    cells.reserve(static_cast<size_t>(FSize));
    for (int row = 0; row < FSize; ++row)
        cells.push_back(Value(row));
    FStates = {};
    FInt32 = {};
    FInt64 = {};
    FDouble = {};
    FText = {};
    FTexts = {};
    FTextIndex = {};
    FSharedText = {};
    FStorage = TStorage::Variant;
    FVariants = std::move(cells);
}

void TReportColumn::SetState(size_t row, TState state)
{
    // A column of plain values never allocates states. The first other state creates one entry per
    // counted cell, so FSize must already include `row`.
    if (FStates.empty()) {
        if (state == Plain)
            return;
        FStates.assign(static_cast<size_t>(FSize), Plain);
    }
    FStates[row] = state;
}

quint32 TReportColumn::TextIndex(const QString &text)
{
    if (text.isNull())
        return kNullText;
    // The rows of a report mostly share their texts with each other: known by their address,
    // they are found without hashing them. The column's own copy keeps those characters as
    // they are (a shared block is never written; literals and raw data must outlive copies).
    const auto shared = FSharedText.constFind(text.constData());
    // The size is compared too because two strings can start at the same address with different
    // lengths.
    if (shared != FSharedText.cend() && FTexts[shared.value()].size() == text.size())
        return shared.value();
    const auto found = FTextIndex.constFind(text);
    if (found != FTextIndex.cend())
        return found.value();
    const auto index = static_cast<quint32>(FTexts.size());
    FTexts.push_back(text);
    FTextIndex.insert(text, index);
    // The address is that of the text just stored, whose characters stay alive in FTexts and so
    // cannot be reused by another string. A text found by its content is not added here, since
    // nothing would keep its block alive.
    if (!FSharedText.contains(text.constData()))
        FSharedText.insert(text.constData(), index);
    return index;
}

void TReportColumn::Put(size_t row, const QVariant &value)
{
    // Only the state changes; the old array entry stays behind it, unread.
    if (value.isNull()) {
        SetState(row, TypedNull);
        return;
    }
    switch (FStorage) {
    case TStorage::Int32:
        FInt32[row] = value.toInt();
        break;
    case TStorage::Int64:
        FInt64[row] = value.toLongLong();
        break;
    case TStorage::Double:
        FDouble[row] = value.toDouble();
        break;
    case TStorage::Date:
        FInt64[row] = value.toDate().toJulianDay();
        break;
    case TStorage::Text:
        // The value is a QString (it fits the column): read in place, without a copy.
        FText[row] = TextIndex(*static_cast<const QString *>(value.constData()));
        break;
    case TStorage::None:
    case TStorage::Variant:
        return;
    }
    // Clears a TypedNull or Invalid mark left by the cell's former content.
    SetState(row, Plain);
}

void TReportColumn::Append(const QVariant &value)
{
    // An invalid value never decides or changes the storage, so empty cells can precede or
    // interrupt a typed column.
    if (value.isValid()) {
        if (FStorage == TStorage::None)
            Choose(value.metaType());
        else if (!Fits(value))
            ToVariants();
    }
    const auto row = static_cast<size_t>(FSize);
    switch (FStorage) {
    case TStorage::None:
        ++FSize;  // every cell so far is empty
        return;
    case TStorage::Variant:
        FVariants.push_back(value);
        ++FSize;
        return;
    case TStorage::Int32:
        FInt32.push_back(0);
        break;
    case TStorage::Int64:
    case TStorage::Date:
        FInt64.push_back(0);
        break;
    case TStorage::Double:
        FDouble.push_back(0);
        break;
    case TStorage::Text:
        FText.push_back(kNullText);
        break;
    }
    // The states grow with the array, and FSize is raised before Put or SetState, which may create
    // FStates with FSize entries.
    if (!FStates.empty())
        FStates.push_back(Plain);
    ++FSize;
    if (value.isValid())
        Put(row, value);
    else
        SetState(row, Invalid);
}

void TReportColumn::Set(int row, const QVariant &value)
{
    if (row < 0 || row >= FSize)
        throw std::out_of_range("report column row");
    const auto index = static_cast<size_t>(row);
    if (!value.isValid()) {
        // In a None column the cell is empty already, so nothing is written.
        if (FStorage == TStorage::Variant)
            FVariants[index] = value;
        else if (FStorage != TStorage::None)
            SetState(index, Invalid);
        return;
    }
    if (FStorage == TStorage::None)
        Choose(value.metaType());
    else if (!Fits(value))
        ToVariants();
    if (FStorage == TStorage::Variant)
        FVariants[index] = value;
    else
        Put(index, value);
}

bool TReportColumn::SortKeys(const std::vector<int> &rows, std::vector<qint64> &keys) const
{
    // Doubles and QVariants have no exact qint64 key here, and a None column has no values to
    // order.
    if (FStorage != TStorage::Int32 && FStorage != TStorage::Int64 && FStorage != TStorage::Date &&
        FStorage != TStorage::Text)
        return false;
    // A null or empty cell among the chosen rows has no key; such cells in other rows do no harm.
    if (!FStates.empty() && std::any_of(rows.cbegin(), rows.cend(),
                                        [this](int row) { return FStates.at(static_cast<size_t>(row)) != Plain; }))
        return false;
    std::vector<qint64> result(rows.size());
    if (FStorage == TStorage::Text) {
        // Each distinct text's rank among them, in QString's order (the order QVariant compares texts in).
        std::vector<quint32> order(FTexts.size());
        std::iota(order.begin(), order.end(), 0u);
        std::sort(order.begin(), order.end(), [this](quint32 a, quint32 b) { return FTexts[a] < FTexts[b]; });
        // For FTexts {"b", "a", "c"}, `order` becomes {1, 0, 2} and `rank` {1, 0, 2}, so rows
        // holding "b", "a" and "c" get the keys 1, 0 and 2. Texts no longer used by a row take a
        // rank too, without disturbing the order.
        std::vector<qint64> rank(FTexts.size());
        for (size_t i = 0; i < order.size(); ++i)
            rank[order[i]] = static_cast<qint64>(i);
        // QString() equals "" (the least text there is) and comes before any other text.
        const qint64 nullRank = !order.empty() && FTexts[order.front()].isEmpty() ? 0 : -1;
        for (size_t i = 0; i < rows.size(); ++i) {
            const quint32 text = FText.at(static_cast<size_t>(rows[i]));
            result[i] = text == kNullText ? nullRank : rank[text];
        }
    } else {
        for (size_t i = 0; i < rows.size(); ++i) {
            const auto row = static_cast<size_t>(rows[i]);
            result[i] = FStorage == TStorage::Int32 ? FInt32.at(row) : FInt64.at(row);
        }
    }
    // Assigned last, so that an exception from at() on a bad row number also leaves the caller's
    // keys as they were.
    keys = std::move(result);
    return true;
}

}  // namespace vela

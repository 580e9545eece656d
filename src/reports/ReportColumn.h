#pragma once
// One column of a report's table, stored by the type of its cells: integers, amounts in
// cents and dates in plain arrays, texts as indexes into the column's list of distinct
// texts, any other type as QVariant. A cell is built as a QVariant when it is read, of the
// type it was given (a typed null stays a typed null, an empty cell an invalid QVariant).
#include <QHash>
#include <QMetaType>
#include <QString>
#include <QVariant>
#include <vector>

namespace vela {

class TReportColumn {
public:
    int Size() const { return FSize; }
    QVariant Value(int row) const;
    void Append(const QVariant &value);
    void Set(int row, const QVariant &value);

    // Fills `keys` with one key per row of `rows` whose order is the order QVariant::compare
    // gives the cells, when the column allows one (every cell a value of one integer, date
    // or text type). Returns false, leaving `keys` alone, when it does not.
    bool SortKeys(const std::vector<int> &rows, std::vector<qint64> &keys) const;

private:
    enum class TStorage : quint8 { None, Int32, Int64, Double, Date, Text, Variant };
    enum TState : quint8 { Plain, TypedNull, Invalid };

    static TStorage StorageFor(QMetaType type);
    bool Fits(const QVariant &value) const;
    void Choose(QMetaType type);
    void ToVariants();
    void Put(size_t row, const QVariant &value);
    void SetState(size_t row, TState state);
    quint32 TextIndex(const QString &text);

    static constexpr quint32 kNullText = 0xFFFFFFFFu;  // QString(), kept apart from ""

    TStorage FStorage = TStorage::None;
    QMetaType FType;  // the type of every value in a typed array
    int FSize = 0;
    std::vector<quint8> FStates;  // empty while every cell is a plain value
    std::vector<qint32> FInt32;
    std::vector<qint64> FInt64;  // also dates, as Julian days
    std::vector<double> FDouble;
    std::vector<quint32> FText;
    std::vector<QString> FTexts;  // the distinct texts
    QHash<QString, quint32> FTextIndex;
    QHash<const QChar *, quint32> FSharedText;  // the distinct texts by the address of their characters
    std::vector<QVariant> FVariants;
};

}  // namespace vela

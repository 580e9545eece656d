#pragma once
// Entity objects: one model per table whose properties carry the column values. Values
// move between a model and a dataset row (a QSqlRecord) by matching property names with
// column names, ignoring case; the property's type decides the conversion.
#include <QDate>
#include <QMetaObject>
#include <QMetaProperty>
#include <QMetaType>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

namespace vela {

class TZNConnection;

// Describes one column of a list or grid: name, type, size, label, width, mask, visibility.
struct TZNField {
    QString FieldName;
    QMetaType::Type DataType = QMetaType::QString;
    int Size = 0;
    QString DisplayLabel;
    int DisplayWidth = 0;
    QString EditMask;
    bool Visible = true;
};

using TZNFieldList = std::vector<TZNField>;

// Base of every model. A concrete model is a Q_GADGET whose Q_PROPERTYs are its columns.
class TZNEntityModel {
public:
    TZNEntityModel() = default;
    TZNEntityModel(const TZNEntityModel &) = default;
    TZNEntityModel &operator=(const TZNEntityModel &) = default;
    virtual ~TZNEntityModel() = default;

    // The meta-object of the concrete model (its staticMetaObject).
    virtual const QMetaObject &EntityMetaObject() const = 0;
    // The table the model stands for and its key properties.
    virtual QString TableName() const = 0;
    virtual QStringList KeyProperties() const = 0;

    QVariant PropertyValue(const QString &name) const;
    void SetPropertyValue(const QString &name, const QVariant &value);

    // Descriptors of the model's fields, built on first request.
    const TZNFieldList &GetFieldList() const;

    void GetValuesFromDataset(const QSqlRecord &dataset);
    void SetValuesToDataset(QSqlRecord &dataset) const;

    // The address the concrete class's generated property accessors expect (`this` of the
    // concrete class).
    virtual const void *Gadget() const = 0;
    virtual void *Gadget() = 0;

protected:
    virtual void BuildFieldList(TZNFieldList &list) const = 0;

private:
    mutable std::shared_ptr<TZNFieldList> FFieldList;
};

namespace ZNData {

// Writes every property that has a modifiable same-named column into the row.
void SetValuesToDataset(const TZNEntityModel &object, QSqlRecord &dataset);
// Reads every property that has a same-named column from the row.
void GetValuesFromDataset(const QSqlRecord &dataset, TZNEntityModel &object);

// The table's columns as an empty row (names and types from the database).
QSqlRecord TableRecord(const QString &table, TZNConnection *connection = nullptr);
// Inserts the model as a new row of its table.
void InsertEntity(const TZNEntityModel &object, TZNConnection *connection = nullptr);
// Updates the row of the model's key; returns the rows changed.
int UpdateEntity(const TZNEntityModel &object, TZNConnection *connection = nullptr);

}  // namespace ZNData

}  // namespace vela

// Copying between entity models and dataset rows, by property name.
#include "common/TestSupport.h"

#include "db/OperadoraBLL.h"
#include "db/OperadoraModel.h"
#include "db/ZNEntityModel.h"
#include "framework/Errors.h"

#include <QSqlField>
#include <optional>

using namespace vela;

namespace {

// A model with every kind of property the copy routines convert.
class TSampleModel : public TZNEntityModel {
    // Q_GADGET gives the class a meta object without making it a QObject, and MEMBER lets the copy
    // routines reach each field by name. As the class lives in a .cpp file, the moc output has to
    // be included at the end of the file.
    Q_GADGET
    Q_PROPERTY(QString Texto MEMBER Texto)
    Q_PROPERTY(bool Ativo MEMBER Ativo)
    Q_PROPERTY(int Quantidade MEMBER Quantidade)
    Q_PROPERTY(double Valor MEMBER Valor)
    Q_PROPERTY(QDate Data MEMBER Data)
    Q_PROPERTY(std::optional<int> Opcional MEMBER Opcional)
    Q_PROPERTY(std::optional<QString> TextoOpcional MEMBER TextoOpcional)

public:
    QString Texto;
    bool Ativo = false;
    int Quantidade = 0;
    double Valor = 0;
    QDate Data;
    std::optional<int> Opcional;
    std::optional<QString> TextoOpcional;

    const QMetaObject &EntityMetaObject() const override { return staticMetaObject; }
    QString TableName() const override { return QStringLiteral("Amostra"); }
    QStringList KeyProperties() const override { return {QStringLiteral("Texto")}; }
    // Returned from the derived class so that the address is that of the object staticMetaObject
    // describes; property access on a gadget works on such an untyped pointer.
    const void *Gadget() const override { return this; }
    void *Gadget() override { return this; }

protected:
    // Left empty because the copy tests work from the properties and do not ask for the field
    // list.
    void BuildFieldList(TZNFieldList &) const override {}
};

// Every column is a text column and starts null, whatever the property's type. Conversions
// therefore have to follow the property, and a row that gets no values serves as the all-null
// case.
QSqlRecord Row(const QStringList &columns)
{
    QSqlRecord record;
    for (const QString &column : columns)
        record.append(QSqlField(column, QMetaType(QMetaType::QString)));
    return record;
}

// The property names in upper case; the copy has to find Texto under TEXTO.
const QStringList kSampleColumns = {
    QStringLiteral("TEXTO"), QStringLiteral("ATIVO"),    QStringLiteral("QUANTIDADE"),   QStringLiteral("VALOR"),
    QStringLiteral("DATA"),  QStringLiteral("OPCIONAL"), QStringLiteral("TEXTOOPCIONAL")};

}  // namespace

TEST(EntityCopy, WritesEachPropertyByItsOwnType)
{
    TSampleModel model;
    model.Texto = QStringLiteral("abc");
    model.Ativo = true;
    model.Quantidade = 42;
    model.Valor = 2.5;
    model.Data = QDate(2014, 12, 31);
    model.Opcional = 7;
    QSqlRecord row = Row(kSampleColumns);
    model.SetValuesToDataset(row);

    EXPECT_EQ(row.value(QStringLiteral("TEXTO")).toString(), QStringLiteral("abc"));
    // A bool is stored as the letter S or N, not as 1 or 0.
    EXPECT_EQ(row.value(QStringLiteral("ATIVO")).toString(), QStringLiteral("S"));
    EXPECT_EQ(row.value(QStringLiteral("QUANTIDADE")).toLongLong(), 42);
    EXPECT_DOUBLE_EQ(row.value(QStringLiteral("VALOR")).toDouble(), 2.5);
    EXPECT_EQ(row.value(QStringLiteral("DATA")).toDate(), QDate(2014, 12, 31));
    EXPECT_EQ(row.value(QStringLiteral("OPCIONAL")).toInt(), 7);
    // TextoOpcional was never set, and an optional without a value is written as null.
    EXPECT_TRUE(row.isNull(QStringLiteral("TEXTOOPCIONAL")));

    // The second copy goes into the same row, which still holds 2014-12-31 and 7. An invalid date
    // and a reset optional must overwrite these with null; skipping them would leave the old
    // values behind.
    model.Ativo = false;
    model.Data = QDate();
    model.Opcional.reset();
    model.Texto.clear();
    model.SetValuesToDataset(row);
    EXPECT_EQ(row.value(QStringLiteral("ATIVO")).toString(), QStringLiteral("N"));
    EXPECT_TRUE(row.isNull(QStringLiteral("DATA")));
    EXPECT_TRUE(row.isNull(QStringLiteral("OPCIONAL")));
    // A plain QString has no "no value" state, so a cleared one is written as empty text. Only the
    // optional one becomes null.
    EXPECT_FALSE(row.isNull(QStringLiteral("TEXTO")));
    EXPECT_EQ(row.value(QStringLiteral("TEXTO")).toString(), QString());
}

TEST(EntityCopy, SkipsMissingAndReadOnlyColumns)
{
    TSampleModel model;
    model.Texto = QStringLiteral("novo");
    model.Quantidade = 5;
    // Lower-case names this time, with SOBRA matching no property and several properties having no
    // column. Neither side may cause an error.
    QSqlRecord row = Row({QStringLiteral("texto"), QStringLiteral("quantidade"), QStringLiteral("SOBRA")});
    // field() returns a copy, so the changed field has to be put back with replace(). The value is
    // set before the read-only flag because QSqlField ignores setValue() once it is read-only.
    QSqlField locked = row.field(1);
    locked.setValue(99);
    locked.setReadOnly(true);
    row.replace(1, locked);
    row.setValue(2, QStringLiteral("intacta"));

    model.SetValuesToDataset(row);
    EXPECT_EQ(row.value(0).toString(), QStringLiteral("novo"));
    // The model holds 5, but the read-only column keeps its 99.
    EXPECT_EQ(row.value(1).toInt(), 99);
    EXPECT_EQ(row.value(2).toString(), QStringLiteral("intacta"));
}

TEST(EntityCopy, ReadsBooleansFromTheirTextForms)
{
    struct Case {
        QString text;
        bool expected;
    };
    // S, SIM and true count as true, and the lower-case "s" does too. Other text is false,
    // including "1", and so is a null string.
    const Case cases[] = {{QStringLiteral("S"), true},   {QStringLiteral("s"), true},
                          {QStringLiteral("SIM"), true}, {QStringLiteral("true"), true},
                          {QStringLiteral("N"), false},  {QStringLiteral("NAO"), false},
                          {QStringLiteral("1"), false},  {QString(), false}};
    for (const Case &c : cases) {
        QSqlRecord row = Row({QStringLiteral("ATIVO")});
        row.setValue(0, c.text);
        TSampleModel model;
        // Starting from the opposite value makes the test fail if the copy leaves the property
        // untouched.
        model.Ativo = !c.expected;
        model.GetValuesFromDataset(row);
        EXPECT_EQ(model.Ativo, c.expected) << c.text.toStdString();
    }
}

TEST(EntityCopy, ReadsNullColumnsAsEmptyOrNoValue)
{
    TSampleModel model;
    // The fields get non-default values first, so the checks below prove that null columns
    // overwrite them and are not just skipped.
    model.Texto = QStringLiteral("x");
    model.Quantidade = 3;
    model.Data = QDate(2020, 1, 1);
    model.Opcional = 1;
    model.TextoOpcional = QStringLiteral("y");
    QSqlRecord row = Row(kSampleColumns);
    // The one column with a value: the text "1.25" has to be parsed into the double.
    row.setValue(QStringLiteral("VALOR"), QStringLiteral("1.25"));
    model.GetValuesFromDataset(row);
    EXPECT_TRUE(model.Texto.isEmpty());
    // A null column turns a plain int into 0 and empties an optional, so only the optional can
    // tell "no value" from zero.
    EXPECT_EQ(model.Quantidade, 0);
    EXPECT_FALSE(model.Data.isValid());
    EXPECT_FALSE(model.Opcional.has_value());
    EXPECT_FALSE(model.TextoOpcional.has_value());
    EXPECT_DOUBLE_EQ(model.Valor, 1.25);

    row.setValue(QStringLiteral("OPCIONAL"), QStringLiteral("12"));
    row.setValue(QStringLiteral("TEXTOOPCIONAL"), QStringLiteral("z"));
    model.GetValuesFromDataset(row);
    EXPECT_EQ(model.Opcional, std::optional<int>(12));
    EXPECT_EQ(model.TextoOpcional, std::optional<QString>(QStringLiteral("z")));
}

TEST(EntityCopy, ConversionErrorReachesTheCaller)
{
    QSqlRecord row = Row({QStringLiteral("QUANTIDADE")});
    // Text that is not a number must raise DatabaseError and not quietly become 0.
    row.setValue(0, QStringLiteral("doze"));
    TSampleModel model;
    EXPECT_THROW(model.GetValuesFromDataset(row), DatabaseError);
}

TEST(OperadoraModel, DefaultValuesAndDescriptors)
{
    TOperadoraModel model;
    TOperadoraBLL().GetDefaultValues(model);
    EXPECT_EQ(model.Tipo_Plano, QStringLiteral("Assistência médico-hospitalar"));
    EXPECT_EQ(model.Tipo_Apontamento, QStringLiteral("Agregada-nacional"));
    EXPECT_TRUE(model.Nome.isEmpty());
    EXPECT_TRUE(model.Id_Operadora.isEmpty());
    EXPECT_EQ(model.Quantidade_Beneficiarios, 0);
    EXPECT_EQ(model.Coletivo_Por_Adesao, 0);

    const TZNFieldList &fields = model.GetFieldList();
    // The sizes have to agree before the loop pairs field i with property i; the field list must
    // keep the order in which the properties are declared.
    ASSERT_EQ(static_cast<int>(fields.size()), model.EntityMetaObject().propertyCount());
    for (size_t i = 0; i < fields.size(); ++i)
        EXPECT_EQ(fields[i].FieldName,
                  QString::fromLatin1(model.EntityMetaObject().property(static_cast<int>(i)).name()));
    // These indexes are positions in the property order, so a property inserted earlier in the
    // model shifts which fields are checked here.
    EXPECT_EQ(fields[2].Size, 60);
    EXPECT_EQ(fields[12].Size, 4);
    // Compares addresses: a second call must hand back the same list, not a rebuilt one.
    EXPECT_EQ(&fields, &model.GetFieldList());
}

#include "TestOperadoraEntity.moc"

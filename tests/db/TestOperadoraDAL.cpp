// Reads, writes and checks of operator registrations on a fresh data file.
#include "common/TestSupport.h"

#include "db/OperadoraBLL.h"
#include "db/OperadoraDAL.h"
#include "db/ZNData.h"

#include <QMetaProperty>

using namespace vela;

namespace {

// SetUp runs before each test body and opens a new data file, so the tests can expect exact counts
// and lists without removing rows that another test inserted.
class OperadoraDALTest : public test::DataFileTest {
protected:
    void SetUp() override { OpenFreshDataFile(); }

    // GetDefaultValues runs first so that the assignments after it win over the defaults. The name
    // is built from the id, so "123456" gives "OPERADORA 123456", the text the update test later
    // expects on the row it did not change.
    static TOperadoraModel Registro(const QString &id, const QString &trimestre, const QString &cnpj)
    {
        TOperadoraModel model;
        TOperadoraBLL().GetDefaultValues(model);
        model.Id_Operadora = id;
        model.Id_Trimestre = trimestre;
        model.CNPJ = cnpj;
        model.Nome = QStringLiteral("OPERADORA ") + id;
        model.Quantidade_Beneficiarios = 1500;
        model.Individual_Familiar = 1;
        model.Individual_Familiar_Segmentacao = QStringLiteral("SNNN");
        return model;
    }

    TOperadoraDAL dal;
};

}  // namespace

TEST_F(OperadoraDALTest, InsertThenGetGivesBackEveryColumn)
{
    const TOperadoraModel saved =
        Registro(QStringLiteral("123456"), QStringLiteral("201404"), QStringLiteral("11222333000181"));
    dal.Insert(saved);
    const auto read = dal.Get(QStringLiteral("123456"), QStringLiteral("201404"));
    ASSERT_TRUE(read.has_value());
    // Walking the meta object compares every declared property, so a property added to the model
    // is checked here without editing the test. The name is streamed into the message because a
    // bare mismatch would not tell which column failed.
    const QMetaObject &meta = saved.EntityMetaObject();
    for (int i = 0; i < meta.propertyCount(); ++i) {
        const QString name = QString::fromLatin1(meta.property(i).name());
        EXPECT_EQ(read->PropertyValue(name), saved.PropertyValue(name)) << name.toStdString();
    }
    // Same operator, other quarter: Get has to match both parts of the key, and an absent row
    // comes back as an empty optional.
    EXPECT_FALSE(dal.Get(QStringLiteral("123456"), QStringLiteral("201403")).has_value());
}

TEST_F(OperadoraDALTest, EmptyTextIsStoredAsEmptyNotNull)
{
    // QString() and clear() both leave a null QString, which could reach the database as NULL if
    // it were bound as it stands.
    TOperadoraModel model = Registro(QStringLiteral("000019"), QStringLiteral("201401"), QString());
    model.Tipo_Plano.clear();
    dal.Insert(model);
    // In SQL a comparison with NULL is not true, so a NULL in either column would make this count
    // 0 instead of 1.
    EXPECT_EQ(ZNData::Scalar(QStringLiteral("select count(*) from operadora where tipo_plano = \"\" and cnpj = \"\""))
                  .toInt(),
              1);
    EXPECT_EQ(ZNData::Scalar(QStringLiteral("select count(*) from operadora where tipo_plano is null")).toInt(), 0);
}

TEST_F(OperadoraDALTest, UpdateAndDeleteTouchOnlyTheirKey)
{
    // The two rows differ only in the quarter, so an Update or Delete that filtered by operator
    // alone would touch both and fail the checks below.
    dal.Insert(Registro(QStringLiteral("123456"), QStringLiteral("201403"), QStringLiteral("1")));
    dal.Insert(Registro(QStringLiteral("123456"), QStringLiteral("201404"), QStringLiteral("1")));
    TOperadoraModel changed = *dal.Get(QStringLiteral("123456"), QStringLiteral("201404"));
    changed.Nome = QStringLiteral("NOVO NOME");
    changed.Coletivo_Empresarial_Segmentaca = QStringLiteral("NSNN");
    EXPECT_TRUE(dal.Update(changed));
    EXPECT_EQ(dal.Get(QStringLiteral("123456"), QStringLiteral("201404"))->Nome, QStringLiteral("NOVO NOME"));
    EXPECT_EQ(dal.Get(QStringLiteral("123456"), QStringLiteral("201403"))->Nome, QStringLiteral("OPERADORA 123456"));

    // No row was inserted for 201101, so Update finds nothing to change and returns false; it does
    // not insert the row.
    changed.Id_Trimestre = QStringLiteral("201101");
    EXPECT_FALSE(dal.Update(changed));

    EXPECT_TRUE(dal.Delete(QStringLiteral("123456"), QStringLiteral("201403")));
    // The first Delete removed the row, so repeating it returns false.
    EXPECT_FALSE(dal.Delete(QStringLiteral("123456"), QStringLiteral("201403")));
    const auto rest = dal.ListarPorOperadora(QStringLiteral("123456"));
    // An ASSERT, because front() on an empty list is undefined.
    ASSERT_EQ(rest.size(), 1u);
    EXPECT_EQ(rest.front().Id_Trimestre, QStringLiteral("201404"));
}

TEST_F(OperadoraDALTest, ListsAnOperatorsQuartersOldestFirst)
{
    // Inserted out of order so that insertion order cannot pass for sorting. Year followed by a
    // two-digit quarter sorts the same as text and as time: 201304, 201401, 201402.
    for (const char *quarter : {"201402", "201304", "201401"})
        dal.Insert(Registro(QStringLiteral("333333"), QString::fromLatin1(quarter), QStringLiteral("9")));
    // Another operator's row, which must stay out of the list for 333333.
    dal.Insert(Registro(QStringLiteral("444444"), QStringLiteral("201403"), QStringLiteral("9")));
    QStringList quarters;
    for (const TOperadoraModel &model : dal.ListarPorOperadora(QStringLiteral("333333")))
        quarters << model.Id_Trimestre;
    EXPECT_EQ(quarters, (QStringList{QStringLiteral("201304"), QStringLiteral("201401"), QStringLiteral("201402")}));
}

TEST_F(OperadoraDALTest, DuplicateChecksLookAtTheQuarter)
{
    dal.Insert(Registro(QStringLiteral("111111"), QStringLiteral("201404"), QStringLiteral("11222333000181")));
    struct Case {
        const char *operadora;
        const char *cnpj;
        const char *trimestre;
        bool idExists;
        bool cnpjExists;
    };
    // Only 111111 with CNPJ 11222333000181 in 201404 is stored. The second and fourth cases change
    // one value each, which shows that the two checks are independent. The third repeats both
    // values in 201403 and expects false twice, since a match in another quarter is no duplicate.
    const Case cases[] = {
        {"111111", "11222333000181", "201404", true, true},
        {"222222", "11222333000181", "201404", false, true},
        {"111111", "11222333000181", "201403", false, false},
        {"111111", "99888777000166", "201404", true, false},
    };
    for (const Case &c : cases) {
        const QString trimestre = QString::fromLatin1(c.trimestre);
        SCOPED_TRACE(std::string(c.operadora) + " " + c.cnpj + " " + c.trimestre);
        EXPECT_EQ(dal.OperadoraIDeTrimestreJaExistem(QString::fromLatin1(c.operadora), trimestre), c.idExists);
        EXPECT_EQ(dal.CNPJeTrimestreJaExistem(QString::fromLatin1(c.cnpj), trimestre), c.cnpjExists);
    }
}

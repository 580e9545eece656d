/*
 * Checks that the connection registry finds ids whatever their case and refuses to delete an
 * unknown one, and that double-quoted text in SQL becomes single-quoted.
 */
#include "common/TestSupport.h"

#include "db/DBConnection.h"
#include "db/ZNData.h"

using namespace vela;

TEST(ConnectionRegistry, IdsAreCaseInsensitive)
{
    TZNDBConnection &registry = TZNDBConnection::GetInstance();
    EXPECT_EQ(registry.GetConnection(QStringLiteral("DEFAULT")), registry.GetConnection());
    EXPECT_NE(registry.GetConnection(), nullptr);
    // Counted after the lookups, so just the refused deletion could change it.
    const int before = registry.GetConnectionCount();
    EXPECT_FALSE(registry.DeleteConnection(QStringLiteral("nao-registrada")));
    EXPECT_EQ(registry.GetConnectionCount(), before);
}

TEST(ZNDataQuoteRule, DoubleQuotesBecomeSingleQuotes)
{
    EXPECT_EQ(ZNData::ApplyQuoteRule(QStringLiteral("select * from tb_item where totalizador = \"N\"")),
              QStringLiteral("select * from tb_item where totalizador = 'N'"));
}

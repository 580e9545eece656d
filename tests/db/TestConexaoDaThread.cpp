// A worker thread's own connection is the default one of that thread only.
#include "common/TestSupport.h"

#include "db/DBConnection.h"
#include "db/ZNData.h"

#include <thread>

using namespace vela;
using namespace vela::test;

namespace {

class ConexaoDaThreadTest : public DataFileTest {};

TEST_F(ConexaoDaThreadTest, QueriesOnTheWorkerUseItsOwnConnection)
{
    OpenFreshDataFile();
    TZNConnection *padrao = TZNDBConnection::GetInstance().GetConnection();
    TZNConnection *vistaNoTrabalho = nullptr;
    TZNConnection *propria = nullptr;
    // A start value no count can give, so a query that did not run cannot look like an empty
    // table.
    qint64 itens = -1;
    QString erro;
    std::thread trabalho([&] {
        // An exception leaving a thread function would end the whole test program, so its text is
        // carried out and checked after the join.
        try {
            TZNConnection conexao(QStringLiteral("trabalho"));
            conexao.AssignSettings(*padrao);
            conexao.Connect();
            propria = &conexao;
            {
                // The inner block ends the scope while conexao still exists, so the next check
                // sees the default connection return on this same thread.
                const TZNDBConnection::TConexaoDaThread escopo(conexao);
                vistaNoTrabalho = TZNDBConnection::GetInstance().GetConnection();
                itens = ZNData::Scalar(QStringLiteral("select count(*) from tb_item")).toLongLong();
            }
            EXPECT_EQ(TZNDBConnection::GetInstance().GetConnection(), padrao) << "the scope ended";
        } catch (const std::exception &error) {
            erro = QString::fromUtf8(error.what());
        }
    });
    trabalho.join();
    ASSERT_TRUE(erro.isEmpty()) << erro.toStdString();
    // The worker's connection is gone by now; the two addresses are compared and not followed.
    EXPECT_EQ(vistaNoTrabalho, propria);
    EXPECT_NE(vistaNoTrabalho, padrao);
    EXPECT_EQ(TZNDBConnection::GetInstance().GetConnection(), padrao) << "the window's thread keeps the default";
    EXPECT_EQ(itens, ZNData::Scalar(QStringLiteral("select count(*) from tb_item")).toLongLong());
    // Rules out two equal but empty counts.
    EXPECT_GT(itens, 100);
}

}  // namespace

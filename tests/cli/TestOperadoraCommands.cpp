// `vela operadora incluir` and `vela operadora alterar`, run as a user would run them.
#include "common/TestSupport.h"

#include "db/DBConnection.h"
#include "db/ZNData.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace vela;
using test::CliRun;
using test::RunVela;

namespace {

class OperadoraCommands : public test::DataFileTest {
protected:
    void SetUp() override
    {
        path = OpenFreshDataFile();
        Fechar();
    }

    static void Fechar() { TZNDBConnection::GetInstance().GetConnection()->Disconnect(); }

    void Abrir()
    {
        TZNConnection *connection = TZNDBConnection::GetInstance().GetConnection();
        connection->Database = path;
        connection->Connect();
    }

    CliRun Vela(const QStringList &arguments)
    {
        return RunVela(home, QStringList{QStringLiteral("--banco"), path} + arguments);
    }

    CliRun Incluir(const QString &trimestre, const QStringList &contratacoes = {QStringLiteral("1=SNNN")})
    {
        QStringList arguments{QStringLiteral("--trimestre"),     trimestre,
                              QStringLiteral("operadora"),       QStringLiteral("incluir"),
                              QStringLiteral("--registro"),      QStringLiteral("999997"),
                              QStringLiteral("--cnpj"),          QStringLiteral("11222333000181"),
                              QStringLiteral("--nome"),          QStringLiteral("OPERADORA DE TESTE"),
                              QStringLiteral("--beneficiarios"), QStringLiteral("1000")};
        for (const QString &contratacao : contratacoes)
            arguments << QStringLiteral("--contratacao") << contratacao;
        return Vela(arguments);
    }

    // The quarter marked as the open one by `operadora listar`; empty when none is.
    QString Aberto()
    {
        const CliRun lista = Vela({QStringLiteral("--json"), QStringLiteral("operadora"), QStringLiteral("listar"),
                                   QStringLiteral("--ultimos"), QStringLiteral("todos")});
        EXPECT_EQ(lista.status, 0) << lista.err.toStdString();
        for (const QJsonValue &row : QJsonDocument::fromJson(lista.out.toUtf8()).array()) {
            if (row[QStringLiteral("atual")].toBool())
                return row[QStringLiteral("trimestre")].toString();
        }
        return {};
    }

    QString path;
};

TEST_F(OperadoraCommands, IncluirSelectsTheFirstRegistrationAndTellsHowToSelectTheOthers)
{
    EXPECT_EQ(Aberto(), QString());
    const CliRun primeiro = Incluir(QStringLiteral("2014/04"));
    ASSERT_EQ(primeiro.status, 0) << primeiro.err.toStdString();
    EXPECT_TRUE(primeiro.out.contains(QStringLiteral("Selecionado: 99999-7 2014/04 OPERADORA DE TESTE")))
        << primeiro.out.toStdString();
    EXPECT_EQ(Aberto(), QStringLiteral("201404"));

    const CliRun segundo = Incluir(QStringLiteral("2014/03"));
    ASSERT_EQ(segundo.status, 0) << segundo.err.toStdString();
    const QString comando = QStringLiteral("vela operadora selecionar 99999-7 2014/03");
    EXPECT_TRUE(segundo.out.contains(QStringLiteral("não foram selecionados")) && segundo.out.contains(comando))
        << segundo.out.toStdString();
    EXPECT_FALSE(segundo.out.contains(QStringLiteral("Selecionado:")));
    EXPECT_EQ(Aberto(), QStringLiteral("201404"));

    // The command the output names does select it.
    const CliRun selecionar = Vela(comando.split(QLatin1Char(' ')).mid(1));
    EXPECT_EQ(selecionar.status, 0) << selecionar.err.toStdString();
    EXPECT_EQ(Aberto(), QStringLiteral("201403"));

    // Quiet: selected all the same, nothing printed.
    Abrir();
    ZNData::Execute(QStringLiteral("delete from opcao"));
    Fechar();
    const CliRun quieto = Vela(
        {QStringLiteral("--silencioso"), QStringLiteral("--trimestre"), QStringLiteral("2014/02"),
         QStringLiteral("operadora"), QStringLiteral("incluir"), QStringLiteral("--registro"), QStringLiteral("999997"),
         QStringLiteral("--cnpj"), QStringLiteral("11222333000181"), QStringLiteral("--nome"),
         QStringLiteral("OPERADORA DE TESTE"), QStringLiteral("--beneficiarios"), QStringLiteral("1000")});
    EXPECT_EQ(quieto.status, 0) << quieto.err.toStdString();
    EXPECT_EQ(quieto.out, QString());
    EXPECT_EQ(Aberto(), QStringLiteral("201402"));
}

// Unticking a contract type with movement removes it and rebuilds the totals with the
// automatic variant, which drops rows carrying only beneficiaries even when the option
// keeps them (a full run would keep them).
TEST_F(OperadoraCommands, AlterarRebuildsTheTotalsWithTheAutomaticVariant)
{
    ASSERT_EQ(Incluir(QStringLiteral("2014/04"), {QStringLiteral("1=SSNN"), QStringLiteral("2=SNNN")}).status, 0);
    Abrir();
    ZNData::Execute(QStringLiteral("update or insert into opcao (opcaoid, gerarexpostos) values (1, \"S\") matching "
                                   "(opcaoid)"));
    const auto inserir = [](int tipo, int segmentacao, const QString &item, int eventos, int beneficiarios) {
        ZNData::Execute(QStringLiteral("insert into assistencial_uf (id_operadora, id_trimestre, id_tipo_contratacao, "
                                       "id_segmentacao, id_trimestre_ocorrencia, id_uf, id_item, id_sequencia, "
                                       "total_evento_ocorrido, total_beneficiario_fora_perio, total_despesa_liquida) "
                                       "select \"999997\", \"201404\", :ptipo, :pseg, \"201401\", \"NC\", :pitem, "
                                       "id_sequencia, :pev, :pbenef, 0 from tb_item where id_item = :pitem"),
                        {{QStringLiteral("ptipo"), tipo},
                         {QStringLiteral("pseg"), segmentacao},
                         {QStringLiteral("pitem"), item},
                         {QStringLiteral("pev"), eventos},
                         {QStringLiteral("pbenef"), beneficiarios}});
    };
    inserir(1, 2, QStringLiteral("hospitalar"), 0, 40);
    inserir(1, 2, QStringLiteral("domiciliar"), 2, 40);
    inserir(2, 1, QStringLiteral("angiologia"), 5, 0);
    Fechar();

    const QStringList alterar{QStringLiteral("operadora"), QStringLiteral("alterar"), QStringLiteral("--contratacao"),
                              QStringLiteral("1=SSNN")};
    const CliRun pergunta = Vela(alterar);
    EXPECT_EQ(pergunta.status, 1) << pergunta.err.toStdString();
    EXPECT_TRUE(pergunta.err.contains(QStringLiteral("--confirmar")));

    const CliRun alterado = Vela(alterar + QStringList{QStringLiteral("--confirmar")});
    ASSERT_EQ(alterado.status, 0) << alterado.err.toStdString();
    Abrir();
    const auto linhas = [](const QString &condicao) {
        return ZNData::Scalar(QStringLiteral("select count(*) from assistencial_uf where ") + condicao).toInt();
    };
    EXPECT_EQ(linhas(QStringLiteral("id_tipo_contratacao = 2")), 0);
    EXPECT_EQ(linhas(QStringLiteral("id_item = \"hospitalar\"")), 0);
    EXPECT_EQ(linhas(QStringLiteral("id_item = \"domiciliar\"")), 1);
    Fechar();
}

}  // namespace

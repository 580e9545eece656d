#pragma once
// The server tests' fixture: one Firebird server of the tests' own for each test suite, started
// before its first test and stopped after its last; a test fails at once, with the reason, when
// the server did not start. After each test the data file is closed and the engine password
// leaves the environment.
#include "server/ServidorFirebird.h"

#include "BenchFile.h"
#include "db/KRMain.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

namespace vela::test {

class ServidorDaSuiteTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        try {
            servidor = std::make_unique<ServidorFirebird>();
        } catch (const std::exception &error) {
            erro = QString::fromUtf8(error.what());
        }
    }
    static void TearDownTestSuite() { servidor.reset(); }

    void SetUp() override { ASSERT_TRUE(servidor != nullptr) << "servidor Firebird: " << erro.toStdString(); }
    void TearDown() override
    {
        TKRMain().FecharArquivo();
        qunsetenv("VELA_DB_PASSWORD");
    }

    // `vela`'s arguments that register the small profile's operator for 2014/04 under this name:
    // national entry, every contract type with segmentations 1, 3 and 4 (those of its movement).
    static QStringList IncluirOperadora(const QString &nome)
    {
        QStringList incluir{QStringLiteral("--trimestre"),     QStringLiteral("2014/04"),
                            QStringLiteral("operadora"),       QStringLiteral("incluir"),
                            QStringLiteral("--registro"),      bench::kOperadora,
                            QStringLiteral("--cnpj"),          QStringLiteral("11222333000181"),
                            QStringLiteral("--nome"),          nome,
                            QStringLiteral("--beneficiarios"), QStringLiteral("1000"),
                            QStringLiteral("--apontamento"),   QStringLiteral("Agregada-nacional")};
        for (const char *contratacao : {"1=SNSS", "2=SNSS", "3=SNSS"})
            incluir << QStringLiteral("--contratacao") << QString::fromLatin1(contratacao);
        return incluir;
    }

    static inline std::unique_ptr<ServidorFirebird> servidor;
    static inline QString erro;
};

}  // namespace vela::test

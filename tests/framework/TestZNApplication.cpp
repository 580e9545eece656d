/*
 * Checks the values that the TZNApplication singleton keeps for the whole program, and the names
 * and file dialog filters of TKRAppInfo. GetInstance hands out one shared object, so what a test
 * sets is still there for the next one. The identity test therefore expects the initial names
 * first, and ends by setting the usual name and key and the saved login again.
 */
#include "framework/Errors.h"
#include "db/KRAppInfo.h"
#include "framework/ZNApplication.h"

#include <gtest/gtest.h>

using namespace vela;

TEST(ApplicationVariables, NamesAreTrimmedAndCaseInsensitive)
{
    TZNApplication &app = TZNApplication::GetInstance();
    app.SetVar(QStringLiteral("id_operadora"), QStringLiteral("123456"));
    EXPECT_EQ(app.GetVar(QStringLiteral("ID_OPERADORA")).toString(), QStringLiteral("123456"));
    EXPECT_EQ(app.GetVar(QStringLiteral("  Id_Operadora ")).toString(), QStringLiteral("123456"));
    // Another spelling of the name replaces the same entry and does not add a second one.
    app.SetVar(QStringLiteral("ID_Operadora"), QStringLiteral("654321"));
    EXPECT_EQ(app.GetVar(QStringLiteral("id_operadora")).toString(), QStringLiteral("654321"));
    try {
        app.GetVar(QStringLiteral("nunca_definida"));
        ADD_FAILURE() << "no error";
    } catch (const Error &error) {
        EXPECT_EQ(error.message(), QStringLiteral("A variável de Aplicativo 'nunca_definida' não existe."));
    }
}

TEST(ApplicationIdentity, ProductNameAndKey)
{
    TZNApplication &app = TZNApplication::GetInstance();
    EXPECT_EQ(app.ProductName(), QStringLiteral("MERIDA SIP"));
    EXPECT_EQ(app.ProductKey(), QStringLiteral("vela"));
    // A name that already has the prefix does not get it twice, while "Teste" below lacks it and
    // becomes "MERIDA Teste".
    app.SetProductName(QStringLiteral("MERIDA SIP"));
    EXPECT_EQ(app.ProductName(), QStringLiteral("MERIDA SIP"));
    app.SetProductName(QStringLiteral("Teste"));
    EXPECT_EQ(app.ProductName(), QStringLiteral("MERIDA Teste"));
    app.SetProductName(QStringLiteral("SIP"));
    app.SetProductKey(QStringLiteral("VELA"));
    EXPECT_EQ(app.ProductKey(), QStringLiteral("vela"));

    const QString saved = app.UserLogin();
    // The argument after /USUARIO is taken as the login and trimmed, and the file name before it
    // does not disturb the search.
    app.ReadCommandLine({QStringLiteral("arquivo.sipd"), QStringLiteral("/USUARIO"), QStringLiteral(" joana ")});
    EXPECT_EQ(app.UserLogin(), QStringLiteral("joana"));
    app.SetUserLogin(saved);
}

TEST(ApplicationKind, DialogFilters)
{
    const TKRAppInfo info(TKRAppKey::krkSIP);
    EXPECT_EQ(info.FAppKeySTR, QStringLiteral("vela"));
    EXPECT_EQ(info.FAppName, QStringLiteral("SIP"));
    EXPECT_EQ(info.FCompetenciaTexto, QStringLiteral("Trimestre"));
    EXPECT_EQ(info.GetFilterDBDialog(), QStringLiteral("SIP (*.sipd)|*.sipd"));
    EXPECT_EQ(info.GetFilterDBDefault(), QStringLiteral("SIP (*.sipd)|*.sipd"));
    EXPECT_EQ(info.GetFilterBKDialog(), QStringLiteral("SIP sipk|*.sipk"));
    EXPECT_EQ(info.GetFilterBKDefault(), QStringLiteral("SIP (*.sipk)|*.sipk"));
}

#pragma once
// A data file made by `vela` itself, with the registration 99999-7 2014/04 (per UF,
// contract type 1 with the ambulatory segmentation) open, for tests that run the program.
#include "common/TestSupport.h"

namespace vela::test {

inline QStringList ComBanco(const QString &dataFile, const QStringList &arguments)
{
    return QStringList{QStringLiteral("--banco"),     dataFile,
                       QStringLiteral("--operadora"), QStringLiteral("999997"),
                       QStringLiteral("--trimestre"), QStringLiteral("2014/04")} +
           arguments;
}

// Creates the data file and the registration; returns the path of the data file.
inline QString CriarBancoComRegistro(const TempHome &home)
{
    const QString dataFile = home.Path(QStringLiteral("dados.sipd"));
    const CliRun criado =
        RunVela(home, {QStringLiteral("banco"), QStringLiteral("criar"), dataFile, QStringLiteral("--silencioso")});
    EXPECT_EQ(criado.status, 0) << criado.err.toStdString();
    const CliRun incluido = RunVela(
        home,
        ComBanco(dataFile, {QStringLiteral("operadora"), QStringLiteral("incluir"), QStringLiteral("--registro"),
                            QStringLiteral("999997"), QStringLiteral("--cnpj"), QStringLiteral("11222333000181"),
                            QStringLiteral("--nome"), QStringLiteral("OPERADORA DE TESTE"),
                            QStringLiteral("--beneficiarios"), QStringLiteral("1000"), QStringLiteral("--apontamento"),
                            QStringLiteral("Por UF"), QStringLiteral("--contratacao"), QStringLiteral("1=SNNN")}));
    EXPECT_EQ(incluido.status, 0) << incluido.err.toStdString();
    return dataFile;
}

}  // namespace vela::test

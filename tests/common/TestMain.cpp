// Shared test entry: a Qt application object (SQL drivers and screens need one), the
// program's identity and formats, then GoogleTest.
#include "framework/RegionalFormats.h"
#include "framework/TraducaoQt.h"
#include "framework/ZNApplication.h"

#include <gtest/gtest.h>

#ifdef VELA_TEST_WIDGETS
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    vela::RegionalFormats::Apply();
    TestApplication app(argc, argv);
    vela::InitialiseProductIdentity();
    // As the programs do: Qt's own texts in Portuguese.
    vela::TraducaoQt::Carregar();
    return RUN_ALL_TESTS();
}

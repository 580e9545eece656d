#pragma once
// Fixtures shared by the tests: a private home folder and fresh data files.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace vela::test {

// Points VELA_HOME at a new temporary folder for the life of the object.
class TempHome {
public:
    TempHome();
    ~TempHome();
    QString Path(const QString &name) const;
    const QTemporaryDir &Dir() const { return FDir; }

private:
    QTemporaryDir FDir;
    QByteArray FPrevious;
};

// A test with its own home folder; closes the default connection at the end.
class DataFileTest : public ::testing::Test {
protected:
    void TearDown() override;
    // Writes the template to home/name and opens it (which upgrades it) on the default
    // connection. Returns the path.
    QString OpenFreshDataFile(const QString &name = QStringLiteral("teste.sipd"));
    // Writes the template without opening it.
    QString WriteTemplateFile(const QString &name);

    TempHome home;
};

QByteArray FileBytes(const QString &path);

// The `vela` program of the build that holds this test program (<build>/tests/...).
QString VelaProgram();

// How a run of `vela` ended and what it printed.
struct CliRun {
    int status = -1;
    QString out;
    QString err;
};

// Runs `vela` with VELA_HOME at `home` and `input` on its standard input, and waits for it.
// The engine serves a data file to one process at a time: callers close theirs first.
CliRun RunVela(const TempHome &home, const QStringList &arguments, const QByteArray &input = {});

}  // namespace vela::test

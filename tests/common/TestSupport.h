#pragma once
// Fixtures shared by the tests: a private home folder and fresh data files.
#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>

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

// An operator and quarter registered through the editor, as a user would (its checks apply),
// in the data file of the default connection.
struct TOperadoraDeTeste {
    TOperadoraDeTeste(const QString &registro, const QString &trimestre, QDate hoje = QDate(2014, 12, 10))
        : registro(registro), trimestre(trimestre), hoje(hoje)
    {
    }
    QString registro;
    QString trimestre;
    QDate hoje;  // the editor's today: which quarters it offers
    qint64 beneficiarios = 1000;
    QString apontamento;  // empty: the editor's choice for the number of beneficiaries
    // Each contract type with its segmentations 1-4 marked S or N ("SNNN": ambulatorial only).
    std::map<int, QString> segmentacoes{{1, QStringLiteral("SNNN")}};
};
void RegistrarOperadora(const TOperadoraDeTeste &operadora);
// An operator and quarter written straight into its table (individual plans, ambulatorial, national
// entry, 1,000 beneficiaries), without the editor's checks and without the item structure.
void InserirOperadora(const QString &registro, const QString &trimestre, const QString &nome,
                      const QString &cnpj = QStringLiteral("11222333000181"));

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

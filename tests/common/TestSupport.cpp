/*
 * Gives tests a data folder and data file of their own, and two ways to put an operator in it:
 * RegistrarOperadora goes through the edit rules, InserirOperadora straight to the data layer.
 * OpenFreshDataFile writes a template under the temporary home and opens it through the session,
 * and TearDown closes what was opened. RunVela starts the command line program as a separate
 * process on the same home.
 */
#include "common/TestSupport.h"

#include "db/DBConnection.h"
#include "db/Template.h"
#include "db/KRMain.h"
#include "db/OperadoraDAL.h"
#include "db/Sessao.h"
#include "framework/ZNApplication.h"
#include "operators/CompetenciaEdit.h"
#include "operators/RegrasOperadora.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QProcess>

namespace vela::test {

// FPrevious is filled before the body runs, so the old value is kept before it is replaced. The
// destructor treats an empty old value as not set.
TempHome::TempHome() : FPrevious(qgetenv("VELA_HOME")) { qputenv("VELA_HOME", QFile::encodeName(FDir.path())); }

TempHome::~TempHome()
{
    if (FPrevious.isEmpty())
        qunsetenv("VELA_HOME");
    else
        qputenv("VELA_HOME", FPrevious);
}

QString TempHome::Path(const QString &name) const { return QDir(FDir.path()).filePath(name); }

void DataFileTest::TearDown()
{
    // The session is closed first, while its connection is still there; the connection may be
    // null.
    TSessao::Instance().Fechar();
    if (TZNConnection *connection = TZNDBConnection::GetInstance().GetConnection())
        connection->Disconnect();
}

QString DataFileTest::WriteTemplateFile(const QString &name)
{
    const QString path = home.Path(name);
    WriteTemplate(path);
    return path;
}

QString DataFileTest::OpenFreshDataFile(const QString &name)
{
    const QString path = WriteTemplateFile(name);
    // The path must be set first, since AbrirBancoDados takes none.
    TSessao::Instance().DefinirBancoDados(path);
    TKRMain main;
    EXPECT_TRUE(main.AbrirBancoDados());
    return path;
}

QString VelaProgram()
{
    // The path is relative to the folder of the running test program: from /b/tests it leads to
    // /b/src/cli/vela. Moving either program in the build tree breaks it.
    return QFileInfo(QCoreApplication::applicationDirPath() + QStringLiteral("/../src/cli/vela")).absoluteFilePath();
}

CliRun RunVela(const TempHome &home, const QStringList &arguments, const QByteArray &input)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("VELA_HOME"), home.Dir().path());
    process.setProcessEnvironment(environment);
    process.start(VelaProgram(), arguments);
    process.write(input);
    // Closing the channel gives the program an end of input, so a read from it does not wait
    // forever.
    process.closeWriteChannel();
    EXPECT_TRUE(process.waitForFinished(120000)) << process.errorString().toStdString();
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

void RegistrarOperadora(const TOperadoraDeTeste &operadora)
{
    TCompetenciaEdit edit;
    edit.Carregar(TChaveRegistro{}, operadora.hoje);
    TOperadoraModel &model = edit.Model();
    model.Id_Trimestre = operadora.trimestre;
    model.Id_Operadora = operadora.registro;
    model.CNPJ = QStringLiteral("11222333000181");
    model.Nome = QStringLiteral("Saúde Boa Ltda");
    model.Quantidade_Beneficiarios = operadora.beneficiarios;
    // An empty value keeps the one the model got from Carregar.
    if (!operadora.apontamento.isEmpty())
        model.Tipo_Apontamento = operadora.apontamento;
    for (const auto &[tipo, segmentacoes] : operadora.segmentacoes) {
        RegrasOperadora::MarcarContratacao(model, tipo, true);
        // Each text holds one letter per segment, at position segmentacao - 1: "SNNN" marks 1 and
        // clears 2 to 4. It needs at least four letters.
        for (int segmentacao = 1; segmentacao <= 4; ++segmentacao)
            RegrasOperadora::MarcarSegmentacao(model, tipo, segmentacao,
                                               segmentacoes.at(segmentacao - 1) == QLatin1Char('S'));
    }
    // A failed check returns here, before SalvarNovo, so nothing is saved; the caller still goes
    // on.
    ASSERT_TRUE(edit.Verificar()) << edit.Alertas().ToStringMessage().toStdString();
    edit.SalvarNovo();
}

// No Verificar runs here, so the values given are not checked by the edit rules.
void InserirOperadora(const QString &registro, const QString &trimestre, const QString &nome, const QString &cnpj)
{
    TOperadoraModel model;
    model.Id_Operadora = registro;
    model.Id_Trimestre = trimestre;
    model.Nome = nome;
    model.CNPJ = cnpj;
    model.Tipo_Plano = QStringLiteral("Assistência médico-hospitalar");
    model.Tipo_Apontamento = QStringLiteral("Agregada-nacional");
    model.Quantidade_Beneficiarios = 1000;
    model.Individual_Familiar = 1;
    model.Individual_Familiar_Segmentacao = QStringLiteral("SNNN");
    model.Coletivo_Empresarial_Segmentaca = QStringLiteral("NNNN");
    model.Coletivo_Por_Adesao_Segmentacao = QStringLiteral("NNNN");
    TOperadoraDAL().Insert(model);
}

QByteArray FileBytes(const QString &path)
{
    QFile file(path);
    // An unreadable file and an empty one give the same empty result.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

}  // namespace vela::test

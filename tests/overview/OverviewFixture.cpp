/*
 * Fills a fresh data file for each test through the program's own data layer and editor, not with
 * ready-made totals. Registrations come before entries, because an entry is saved into a quarter
 * whose item structure must already exist. Everything works on one shared connection, so Validar
 * has to run before Fechar, which lets go of the file for another process.
 */
#include "OverviewFixture.h"

#include "db/DBConnection.h"
#include "db/OperadoraBLL.h"
#include "db/OperadoraDAL.h"
#include "db/ZNData.h"
#include "entry/LancamentoEdit.h"
#include "sip/CriarTrimestre.h"
#include "validation/TabelaErros.h"
#include "validation/ValidaMovimento.h"

namespace vela::test {

void OverviewTest::SetUp()
{
    path = OpenFreshDataFile();
    Registrar(QStringLiteral("201403"));
    Registrar(QStringLiteral("201404"));
    // Points the options row at 201404, the quarter shown when a command names none. Other columns
    // are left unset, so their defaults apply.
    ZNData::Execute(QStringLiteral("insert into opcao (opcaoid, id_operadora, id_trimestre) values (1, :pop, :ptri)"),
                    {{QStringLiteral("pop"), kOperadoraResumo}, {QStringLiteral("ptri"), QStringLiteral("201404")}});
    // Expenses are in cents: 50000 here and 100000 in the next quarter are 500.00 and 1000.00, a
    // rise of 100%.
    Lancar(QStringLiteral("201403"), 1, 1, QStringLiteral("consultaMedProntSoc"), 4, 3, 50000);
    Lancar(QStringLiteral("201404"), 1, 1, QStringLiteral("consultaMedProntSoc"), 10, 7, 100000);
    Lancar(QStringLiteral("201404"), 1, 1, QStringLiteral("angiologia"), 5);
    Lancar(QStringLiteral("201404"), 2, 4, QStringLiteral("consultasOdontoInic"), 8, 6, 12345);
}

void OverviewTest::Registrar(const QString &trimestre)
{
    TOperadoraModel model;
    // The defaults go in first, or they would overwrite the values set below.
    TOperadoraBLL().GetDefaultValues(model);
    model.Id_Operadora = kOperadoraResumo;
    model.Id_Trimestre = trimestre;
    model.Nome = QStringLiteral("OPERADORA DE TESTE");
    model.CNPJ = QStringLiteral("11222333000181");
    model.Quantidade_Beneficiarios = 5000;
    model.Tipo_Apontamento = QStringLiteral("Por UF");
    model.Individual_Familiar = 1;
    model.Individual_Familiar_Segmentacao = QStringLiteral("SNNN");
    model.Coletivo_Empresarial = 1;
    model.Coletivo_Empresarial_Segmentaca = QStringLiteral("NNNS");
    model.Coletivo_Por_Adesao = 0;
    TOperadoraDAL().Insert(model);
    TVELALib::CriarTrimestre(model.Id_Operadora, model.Id_Trimestre);
}

void OverviewTest::Lancar(const QString &trimestre, int tipo, int segmentacao, const QString &item, qint64 eventos,
                          std::optional<qint64> beneficiarios, std::optional<Cents> despesa)
{
    TLancamentoEdit edit(Registro(trimestre), tipo, segmentacao, item);
    TLancamentoLinha linha;
    linha.ocorrencia = trimestre;
    linha.uf = QStringLiteral("SP");
    linha.eventos = eventos;
    linha.beneficiarios = beneficiarios;
    linha.despesa = despesa;
    const std::optional<TRecusa> recusa = edit.Gravar(edit.Linha(linha.ocorrencia, linha.uf), linha);
    // ASSERT returns from Lancar alone; SetUp would go on to its next entry.
    ASSERT_FALSE(recusa.has_value()) << recusa->texto.toStdString();
}

int OverviewTest::Validar(const TChaveRegistro &chave)
{
    TTabelaErros tabela;
    TValidaMovimento validacao(chave, tabela);
    validacao.Validar();
    // A validation that broke off could also report zero errors, so its failure is checked apart
    // from the count.
    EXPECT_FALSE(validacao.OcorreuErro()) << validacao.MensagemErro().toStdString();
    return validacao.QtdErros();
}

void OverviewTest::Fechar() { TZNDBConnection::GetInstance().GetConnection()->Disconnect(); }

}  // namespace vela::test

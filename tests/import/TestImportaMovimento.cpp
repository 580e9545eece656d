// A whole import: transfer into the movement, replace and continuation, headings, line
// ends and encodings, the "subtract" choice, refusal and cancel.
#include "import/ImportaMovimentoFixture.h"

#include "db/ZNData.h"
#include "framework/Subject.h"
#include "framework/ZNString.h"
#include "import/ImportaMovimento.h"
#include "db/OpcaoDAL.h"
#include "totals/RecalculaTotais.h"

#include <algorithm>

using namespace vela;
using namespace vela::test;

namespace {

const QStringList kArquivoBom = {
    QStringLiteral("1;1;consultasMedicasAmb;SP;201401;10;5;1.234,56"),
    QStringLiteral("1;1;consultasMedicasAmb;RJ;201401;3;5;0,07"),
    QStringLiteral("1;1;alergiaImunologia;SP;201401;4;0;0"),
    // The same seven keys twice: events and expenses add up.
    QStringLiteral("2;1;consultasMedicasAmb;SP;201304;2;8;100,10"),
    QStringLiteral("2;1;consultasMedicasAmb;SP;201304;1;8;0,90"),
    // Items that receive no figures of their own are not transferred.
    QStringLiteral("1;1;consultasMedicas;SP;201401;1;0;0"),
};

// Cancels when the run reaches the given stage of the import (GlobalPosition), or at
// the first notification of the recalculation.
class Cancelador : public IObserver {
public:
    explicit Cancelador(int etapa, bool noRecalculo = false) : FEtapa(etapa), FNoRecalculo(noRecalculo) {}
    void Update(const TSubject &subject) override
    {
        const bool recalculo = dynamic_cast<const TRecalculaTotais *>(&subject) != nullptr;
        FCancelar = recalculo ? FNoRecalculo : (!FNoRecalculo && subject.FSubjectInfo.GlobalPosition >= FEtapa);
        ++FAvisos;
    }
    bool UserCanceled() override { return FCancelar; }
    int FAvisos = 0;

private:
    int FEtapa;
    bool FNoRecalculo;
    bool FCancelar = false;
};

TEST_F(ImportaMovimentoTest, GoodFileReplacesTheMovementWithExactCents)
{
    Inserir(Em(QStringLiteral("angiologia")), 99, 0, 999);
    ASSERT_EQ(Importar(Arquivo(kArquivoBom)), TResultadoImportacao::Concluida);
    EXPECT_FALSE(Linha(Em(QStringLiteral("angiologia"))).has_value());
    const auto sp = Linha(Em(QStringLiteral("consultasMedicasAmb")));
    ASSERT_TRUE(sp.has_value());
    EXPECT_EQ(sp->eventos, 10);
    EXPECT_EQ(sp->beneficiarios, 5);
    EXPECT_EQ(sp->despesa, 123456);
    EXPECT_EQ(Linha(Em(QStringLiteral("consultasMedicasAmb"), QStringLiteral("RJ")))->despesa, 7);
    const auto somada =
        Linha(Em(QStringLiteral("consultasMedicasAmb"), QStringLiteral("SP"), QStringLiteral("201304"), 1, 2));
    ASSERT_TRUE(somada.has_value());
    EXPECT_EQ(somada->eventos, 3);
    EXPECT_EQ(somada->beneficiarios, 8);
    EXPECT_EQ(somada->despesa, 10100);
    // The totals were recalculated: item rows follow the new movement.
    EXPECT_EQ(TotalItem(1, 1, QStringLiteral("alergiaImunologia")).eventos, 4);
    EXPECT_EQ(TotalItem(1, 1, QStringLiteral("angiologia")).eventos, 0);
    // The transfer alone (before any recalculation) leaves out items without figures of their own.
    TImportaMovimento importador(Registro());
    ASSERT_TRUE(importador.Importar(Arquivo(kArquivoBom)));
    EXPECT_FALSE(Linha(Em(QStringLiteral("consultasMedicas"))).has_value());
    EXPECT_EQ(Linha(Em(QStringLiteral("consultasMedicasAmb")))->despesa, 123456);
}

TEST_F(ImportaMovimentoTest, ImportingTwiceReplacesAndContinuationAdds)
{
    const QString arquivo = Arquivo(kArquivoBom);
    ASSERT_EQ(Importar(arquivo), TResultadoImportacao::Concluida);
    const auto uma = Retrato();
    ASSERT_EQ(Importar(arquivo), TResultadoImportacao::Concluida);
    EXPECT_EQ(Retrato(), uma);

    ASSERT_EQ(Importar(arquivo, true), TResultadoImportacao::Concluida);
    const auto sp = Linha(Em(QStringLiteral("consultasMedicasAmb")));
    EXPECT_EQ(sp->eventos, 20);
    EXPECT_EQ(sp->beneficiarios, 5);
    EXPECT_EQ(sp->despesa, 246912);
    const auto somada =
        Linha(Em(QStringLiteral("consultasMedicasAmb"), QStringLiteral("SP"), QStringLiteral("201304"), 1, 2));
    EXPECT_EQ(somada->eventos, 6);
    EXPECT_EQ(somada->beneficiarios, 8);
    EXPECT_EQ(somada->despesa, 20200);
}

// A continuation line whose UF has no row of its item stores its beneficiary count: in a UF
// without any row, and in one where only the recalculation's row (made for the sub-items, with
// no figures of its own) stands. A row that already carries a count keeps it.
TEST_F(ImportaMovimentoTest, ContinuationStoresTheBeneficiariesOfANewRow)
{
    ASSERT_EQ(Importar(Arquivo({QStringLiteral("1;1;consultasMedicasAmb;SP;201401;10;5;1,00"),
                                QStringLiteral("1;1;consultasMedicasAmb;RJ;201401;3;5;2,00"),
                                QStringLiteral("1;1;alergiaImunologia;BA;201401;4;0;0")})),
              TResultadoImportacao::Concluida);
    ASSERT_TRUE(Linha(Em(QStringLiteral("consultasMedicasAmb"), QStringLiteral("BA"))).has_value());
    struct Caso {
        const char *nome;
        QString linha;
        TChave chave;
        qint64 beneficiarios;
        qint64 eventos;
    };
    const Caso casos[] = {
        {"a UF without rows", QStringLiteral("1;1;consultasMedicasAmb;MG;201401;2;5;0,50"),
         Em(QStringLiteral("consultasMedicasAmb"), QStringLiteral("MG")), 5, 2},
        {"only the recalculation's row", QStringLiteral("1;1;consultasMedicasAmb;BA;201401;6;5;0,50"),
         Em(QStringLiteral("consultasMedicasAmb"), QStringLiteral("BA")), 5, 6},
        {"a row with its count", QStringLiteral("1;1;consultasMedicasAmb;SP;201401;1;7;0,50"),
         Em(QStringLiteral("consultasMedicasAmb")), 5, 11},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        ASSERT_EQ(Importar(Arquivo({caso.linha}), true), TResultadoImportacao::Concluida);
        const auto linha = Linha(caso.chave);
        ASSERT_TRUE(linha.has_value());
        EXPECT_EQ(linha->beneficiarios, caso.beneficiarios);
        EXPECT_EQ(linha->eventos, caso.eventos);
    }
    // Every UF row of the quarter of occurrence carries the one national count.
    EXPECT_EQ(ZNData::Scalar(QStringLiteral("select count(distinct total_beneficiario_fora_perio) from assistencial_uf "
                                            "where id_item = \"consultasMedicasAmb\""))
                  .toInt(),
              1);
}

// Headings, blank lines and lines of only ";" are skipped but counted; CR LF and
// Windows-1252 files read as well as UTF-8 ones.
TEST_F(ImportaMovimentoTest, HeadingBlankLinesLineEndsAndEncodings)
{
    const QStringList linhas = {QStringLiteral("Tipo;Segmentação;Ítem;UF;Trimestre;Eventos;Beneficiários;Despesa"),
                                QString(), QStringLiteral(";;;;"),
                                QStringLiteral("1;1;consultasMedicasAmb;SP;201401;10;5;1,50"),
                                QStringLiteral("1;1;cardiologiá;SP;201401;1;0;0")};
    struct Caso {
        QString fim;
        bool ansi;
    };
    for (const Caso &caso : {Caso{QStringLiteral("\r\n"), true}, Caso{QStringLiteral("\n"), false}}) {
        SCOPED_TRACE(caso.ansi ? "windows-1252 crlf" : "utf-8 lf");
        EXPECT_EQ(Importar(Arquivo(linhas, caso.fim, caso.ansi), false, false, true), TResultadoImportacao::Recusada);
        const auto trabalho = Trabalho();
        ASSERT_EQ(trabalho.size(), 2u);
        EXPECT_EQ(trabalho[0].linha, 4);
        EXPECT_TRUE(trabalho[0].erros.isEmpty());
        EXPECT_EQ(trabalho[1].linha, 5);
        ASSERT_FALSE(trabalho[1].erros.isEmpty());
        EXPECT_EQ(trabalho[1].erros[0], QStringLiteral("O ítem informado 'cardiologiá' não existe para o SIP XML."));
    }
    // Without the heading option the heading is a line with errors.
    EXPECT_EQ(Importar(Arquivo(linhas.mid(0, 4))), TResultadoImportacao::Recusada);
    ASSERT_EQ(Trabalho().size(), 2u);
    EXPECT_EQ(Trabalho()[0].linha, 1);
    EXPECT_EQ(Trabalho()[0].imagem, 1);
    EXPECT_EQ(Trabalho()[1].imagem, 2);
}

TEST_F(ImportaMovimentoTest, RefusedFileLeavesTheMovementAndKeepsTheReview)
{
    ASSERT_EQ(Importar(Arquivo(kArquivoBom)), TResultadoImportacao::Concluida);
    const auto antes = Retrato();
    QStringList ruim = kArquivoBom;
    ruim[1] = QStringLiteral("1;1;consultasMedicasAmb;XX;201401;3;5;0,07");
    ruim << QStringLiteral("1;1;consultasMedicasAmb;MG;201401;3;5;-1,00");
    TImportacaoExecucao execucao(Registro(), {Arquivo(ruim)});
    EXPECT_EQ(execucao.Executar(), TResultadoImportacao::Recusada);
    EXPECT_EQ(execucao.TotalErros(), 2);
    EXPECT_EQ(Retrato(), antes);
    EXPECT_EQ(TImportacaoExecucao::ContarImagem(1), 2);
    EXPECT_EQ(TImportacaoExecucao::ContarImagem(2), static_cast<int>(ruim.size()) - 2);
    const auto erros = TImportacaoExecucao::Revisao(TImportacaoExecucao::TFiltro::SomenteErros);
    ASSERT_EQ(erros.size(), 2u);
    EXPECT_EQ(erros[0].Linha, 2);
    EXPECT_EQ(erros[0].ConteudoOriginal, ruim[1]);
    EXPECT_EQ(erros[0].Erro, QStringLiteral("A UF informada 'XX' não existe."));
    EXPECT_EQ(erros[1].Linha, 7);
}

// A cancel at any point of the run leaves the data file exactly as it was.
// Follows the transfer of an import (stage 2): its records, and a cancel at its second one.
class TransferenciaObservada : public IObserver {
public:
    explicit TransferenciaObservada(int cancelarNa = 0) : FCancelarNa(cancelarNa) {}
    void Update(const TSubject &subject) override
    {
        if (dynamic_cast<const TRecalculaTotais *>(&subject) || subject.FSubjectInfo.GlobalPosition != 2)
            return;
        FRegistros.push_back(subject.FSubjectInfo);
    }
    bool UserCanceled() override { return FCancelarNa > 0 && static_cast<int>(FRegistros.size()) >= FCancelarNa; }
    std::vector<TSubjectInfo> FRegistros;

private:
    int FCancelarNa;
};

// A continuation's transfer tells how far it is: the number of work rows as the stage's
// size and the rows done, as it goes (it showed nothing until its end); a cancel in the
// middle leaves the movement as it was.
TEST_F(ImportaMovimentoTest, ContinuationTransferShowsTheRowsDoneAndStopsOnCancel)
{
    // A third contract type and segmentation (the parts of the transfer).
    QStringList linhasArquivo = kArquivoBom;
    for (const char *trimestre : {"201301", "201302", "201303"})
        linhasArquivo << QStringLiteral("1;3;demaisDespMedHosp;SP;%1;0;0;10,00").arg(QLatin1String(trimestre));
    const QString arquivo = Arquivo(linhasArquivo);
    ASSERT_EQ(Importar(arquivo), TResultadoImportacao::Concluida);
    const auto antes = Retrato();
    TransferenciaObservada observada;
    ASSERT_EQ(Importar(arquivo, true, false, false, &observada), TResultadoImportacao::Concluida);
    const qint32 linhas = static_cast<qint32>(Trabalho().size());
    ASSERT_GT(linhas, 2);
    std::vector<qint32> posicoes;
    for (const TSubjectInfo &info : observada.FRegistros) {
        if (info.Max != linhas)
            continue;
        EXPECT_EQ(info.VarText, ZNNumber::FormatInteger(QStringLiteral("###,###,###,##0"), info.Position));
        if (posicoes.empty() || posicoes.back() != info.Position)
            posicoes.push_back(info.Position);
    }
    ASSERT_GE(posicoes.size(), 3u) << "the rows done did not move during the transfer";
    EXPECT_TRUE(std::is_sorted(posicoes.begin(), posicoes.end()));
    EXPECT_EQ(posicoes.front(), 0);
    EXPECT_LT(posicoes[1], linhas) << "no figure between the start and the end";

    const auto depois = Retrato();
    TransferenciaObservada cancelada(3);
    EXPECT_EQ(Importar(arquivo, true, false, false, &cancelada), TResultadoImportacao::Cancelada);
    EXPECT_EQ(Retrato(), depois);
    EXPECT_NE(depois, antes);
}

TEST_F(ImportaMovimentoTest, CancelAnywhereRollsEverythingBack)
{
    ASSERT_EQ(Importar(Arquivo(kArquivoBom)), TResultadoImportacao::Concluida);
    QStringList outro = kArquivoBom;
    outro[0] = QStringLiteral("1;1;consultasMedicasAmb;SP;201401;77;5;7,00");
    const QString arquivo = Arquivo(outro, QStringLiteral("\n"), false, QStringLiteral("outro.csv"));
    const auto antes = Retrato();
    const auto opcaoAntes = TOpcaoDAL().GetSubtrairTotal(Registro());
    struct Caso {
        const char *nome;
        int etapa;
        bool noRecalculo;
    };
    for (const Caso &caso : {Caso{"reading", 0, false}, Caso{"check", 2, false}, Caso{"transfer", 3, false},
                             Caso{"recalculation", 0, true}}) {
        SCOPED_TRACE(caso.nome);
        Cancelador cancelador(caso.etapa, caso.noRecalculo);
        EXPECT_EQ(Importar(arquivo, false, !opcaoAntes, false, &cancelador), TResultadoImportacao::Cancelada);
        EXPECT_GT(cancelador.FAvisos, 0);
        EXPECT_EQ(Retrato(), antes);
        EXPECT_EQ(TOpcaoDAL().GetSubtrairTotal(Registro()), opcaoAntes);
    }
    ASSERT_EQ(Importar(arquivo), TResultadoImportacao::Concluida);
    EXPECT_NE(Retrato(), antes);
}

// The run recalculates with the "subtract" choice and keeps that choice as the option.
TEST_F(ImportaMovimentoTest, SubtractChoiceIsAppliedAndStored)
{
    const QString arquivo = Arquivo(kArquivoBom);
    ASSERT_EQ(Importar(arquivo, false, false), TResultadoImportacao::Concluida);
    EXPECT_FALSE(TOpcaoDAL().GetSubtrairTotal(Registro()));
    const auto semSubtrair = Retrato();
    // What an import followed by a recalculation that subtracts gives.
    TRecalculaTotais recalculo(Registro());
    recalculo.FAbaterTotais = true;
    ASSERT_TRUE(recalculo.Recalcular());
    const auto esperado = Retrato();
    ASSERT_NE(esperado, semSubtrair);

    ASSERT_EQ(Importar(arquivo, false, true), TResultadoImportacao::Concluida);
    EXPECT_TRUE(TOpcaoDAL().GetSubtrairTotal(Registro()));
    EXPECT_EQ(Retrato(), esperado);
}

TEST_F(ImportaMovimentoTest, MissingFileRaisesTheReadersMessage)
{
    const QString arquivo = home.Path(QStringLiteral("nada.csv"));
    try {
        Importar(arquivo);
        ADD_FAILURE() << "no error";
    } catch (const Error &erro) {
        EXPECT_EQ(erro.message(), QStringLiteral("O arquivo não existe ") + arquivo);
    }
}

// A file without a single movement line would only wipe the stored movement: it is refused.
TEST_F(ImportaMovimentoTest, EmptyFilesAreRefusedAndKeepTheMovement)
{
    Inserir(Em(QStringLiteral("angiologia")), 99, 0, 999);
    for (const QStringList &linhas : {QStringList(), QStringList({QString(), QStringLiteral(";;;;;;;"), QString()})}) {
        TPedidoImportacao pedido;
        pedido.arquivo = Arquivo(linhas);
        pedido.continuacao = false;
        TImportacaoExecucao execucao(Registro(), pedido);
        ASSERT_EQ(execucao.Executar(), TResultadoImportacao::ArquivoInvalido);
        EXPECT_EQ(execucao.Mensagens(), QStringList({TImportaMovimento::MensagemArquivoVazio()}));
        EXPECT_TRUE(Trabalho().empty());
        ASSERT_TRUE(Linha(Em(QStringLiteral("angiologia"))).has_value());
        EXPECT_EQ(Linha(Em(QStringLiteral("angiologia")))->eventos, 99);
    }
}

}  // namespace

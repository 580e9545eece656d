// One quarter, one set of totals: the import with its recalculation, a recalculation run again,
// the automatic run at a quarter's first opening and the entry editor's roll-up all leave the
// same movement and item totals. The quarter covers contract types 1 to 3 and segmentations
// 1 to 4, reported per UF and as national, with rows missing at some keys (so that the
// structure repair creates them) and lines that carry only beneficiaries.
#include "common/TotalsFixture.h"

#include "db/ZNData.h"
#include "import/ImportacaoExecucao.h"
#include "sip/CriarTrimestre.h"
#include "totals/RecalculaTotais.h"
#include "totals/RecalculoAutomatico.h"

#include <QFile>
#include <set>

using namespace vela;
using namespace vela::test;

namespace {

const QStringList kOcorrencias = {QStringLiteral("201401"), QStringLiteral("201402")};

// A stable pseudo-random figure per key, so that a run makes the same file every time.
quint32 Figura(const QString &key)
{
    quint32 hash = 2166136261u;
    for (const QChar unit : key) {
        hash ^= unit.unicode();
        hash *= 16777619u;
    }
    return hash;
}

class UmConjuntoDeTotaisTest : public TotalsTest {
protected:
    void Registrar(const QString &apontamento)
    {
        ZNData::Execute(
            QStringLiteral("insert into operadora (id_operadora, id_trimestre, nome, cnpj, tipo_plano, "
                           "quantidade_beneficiarios, tipo_apontamento, individual_familiar, coletivo_empresarial, "
                           "coletivo_por_adesao, individual_familiar_segmentacao, coletivo_empresarial_segmentaca, "
                           "coletivo_por_adesao_segmentacao) values (:pop, :ptri, \"OPERADORA DE TESTE\", "
                           "\"11222333000181\", \"Assistência médico-hospitalar\", 250000, :papont, 1, 1, 1, "
                           "\"SSNS\", \"SNSS\", \"SSNS\")"),
            {{QStringLiteral("pop"), kOperadora},
             {QStringLiteral("ptri"), kTrimestre},
             {QStringLiteral("papont"), apontamento}});
        ASSERT_TRUE(TVELALib::CriarTrimestre(kOperadora, kTrimestre));
        TSessao::Instance().Abrir({kOperadora, kTrimestre});
    }

    // Every item that takes figures, in every contract type and segmentation, quarter of
    // occurrence and UF, but one key in five left out; beneficiaries one national figure per
    // item and quarter of occurrence; every seventh line with only its beneficiaries.
    QString Arquivo(const QStringList &ufs)
    {
        auto itens = ZNData::CreateQuery(
            QStringLiteral("select id_tipo_contratacao, id_segmentacao, id_item, preenche_evento_ocorrido, "
                           "preenche_beneficiario, preenche_despesa_liquida from assistencial where id_operadora = "
                           ":pop and id_trimestre = :ptri and aceita_apontamento = 1 order by 1, 2, id_sequencia"));
        itens->Bind(QStringLiteral("pop"), kOperadora);
        itens->Bind(QStringLiteral("ptri"), kTrimestre);
        itens->Open();
        QStringList linhas;
        while (itens->Next()) {
            const QString base = itens->Value(0).toString() + QLatin1Char(';') + itens->Value(1).toString() +
                                 QLatin1Char(';') + itens->Value(2).toString().trimmed();
            const bool eventos = itens->Value(3).toInt() != 0;
            const bool beneficiarios = itens->Value(4).toInt() != 0;
            const bool despesa = itens->Value(5).toInt() != 0;
            for (const QString &ocorrencia : kOcorrencias) {
                const quint32 nacional = 10 + Figura(base + ocorrencia) % 900;
                for (const QString &uf : ufs) {
                    const QString chave = base + uf + ocorrencia;
                    const quint32 sorte = Figura(chave);
                    if (sorte % 5 == 0)
                        continue;
                    const bool soBeneficiario = beneficiarios && sorte % 7 == 0;
                    linhas << base + QLatin1Char(';') + uf + QLatin1Char(';') + ocorrencia + QLatin1Char(';') +
                                  (eventos && !soBeneficiario ? QString::number(1 + sorte % 400) : QString()) +
                                  QLatin1Char(';') + (beneficiarios ? QString::number(nacional) : QString()) +
                                  QLatin1Char(';') +
                                  (despesa && !soBeneficiario ? QStringLiteral("%1,%2")
                                                                    .arg(sorte % 90000)
                                                                    .arg(sorte % 100, 2, 10, QLatin1Char('0'))
                                                              : QString());
                }
            }
        }
        const QString path = home.Path(QStringLiteral("movimento.csv"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write((linhas.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
        return path;
    }

    void Importar(const QString &arquivo, bool subtrair)
    {
        TPedidoImportacao pedido;
        pedido.arquivo = arquivo;
        pedido.subtrair = subtrair;
        TImportacaoExecucao execucao(Registro(), pedido);
        ASSERT_EQ(execucao.Executar(), TResultadoImportacao::Concluida)
            << execucao.Mensagens().join(QLatin1Char(' ')).toStdString() << " erros " << execucao.TotalErros();
    }

    void Recalcular(bool automatico)
    {
        TRecalculaTotais engine(Registro());
        engine.FAutomatico = automatico;
        ASSERT_TRUE(engine.Recalcular(true));
    }

    void GerarExpostos(bool value)
    {
        ZNData::Execute(QStringLiteral("update or insert into opcao (opcaoid, gerarexpostos) values (1, :pvalor) "
                                       "matching (opcaoid)"),
                        {{QStringLiteral("pvalor"), value ? QStringLiteral("S") : QStringLiteral("N")}});
    }

    // Item rows whose total of beneficiaries is not what the movement gives: for an item that
    // reports them, its national figure (the one of its UF rows) summed over its quarters of
    // occurrence; otherwise none.
    static QStringList TotaisDeBeneficiariosDivergentes()
    {
        std::map<QString, qint64> esperado;
        auto movimento = ZNData::CreateQuery(
            QStringLiteral("select u.id_tipo_contratacao, u.id_segmentacao, u.id_item, u.id_trimestre_ocorrencia, "
                           "max(coalesce(u.total_beneficiario_fora_perio, 0)) from assistencial_uf u join "
                           "assistencial a on a.id_operadora = u.id_operadora and a.id_trimestre = u.id_trimestre "
                           "and a.id_tipo_contratacao = u.id_tipo_contratacao and a.id_segmentacao = "
                           "u.id_segmentacao and a.id_item = u.id_item where a.preenche_beneficiario = 1 group by "
                           "1, 2, 3, 4"),
            nullptr, true);
        while (movimento->Next())
            esperado[QStringLiteral("%1/%2 %3")
                         .arg(movimento->Value(0).toInt())
                         .arg(movimento->Value(1).toInt())
                         .arg(movimento->Value(2).toString().trimmed())] +=
                std::llround(movimento->Value(4).toDouble());
        QStringList divergentes;
        auto itens = ZNData::CreateQuery(QStringLiteral("select id_tipo_contratacao, id_segmentacao, id_item, "
                                                        "total_beneficiario_fora_periodo from assistencial"),
                                         nullptr, true);
        int comFigura = 0;
        while (itens->Next()) {
            const QString key = QStringLiteral("%1/%2 %3")
                                    .arg(itens->Value(0).toInt())
                                    .arg(itens->Value(1).toInt())
                                    .arg(itens->Value(2).toString().trimmed());
            const qint64 stored = itens->Value(3).toLongLong();
            const qint64 expected = esperado.contains(key) ? esperado.at(key) : 0;
            comFigura += stored > 0 ? 1 : 0;
            if (stored != expected)
                divergentes << key + QStringLiteral(": ") + QString::number(stored) + QStringLiteral(" instead of ") +
                                   QString::number(expected);
        }
        EXPECT_GT(comFigura, 20);
        return divergentes;
    }

    static std::map<QString, QString> SoItens(const std::map<QString, QString> &retrato)
    {
        std::map<QString, QString> itens;
        for (const auto &[key, value] : retrato) {
            if (key.startsWith(QLatin1String("item ")))
                itens.emplace(key, value);
        }
        return itens;
    }

    // Item, quarter of occurrence and contract type/segmentation whose UF rows carry more
    // than one beneficiary figure.
    static QStringList FigurasDivergentes()
    {
        QStringList keys;
        auto query = ZNData::CreateQuery(
            QStringLiteral("select id_tipo_contratacao, id_segmentacao, id_trimestre_ocorrencia, id_item from "
                           "assistencial_uf group by 1, 2, 3, 4 having count(distinct "
                           "coalesce(total_beneficiario_fora_perio, 0)) > 1"),
            nullptr, true);
        while (query->Next())
            keys << QStringLiteral("%1/%2 %3 %4")
                        .arg(query->Value(0).toInt())
                        .arg(query->Value(1).toInt())
                        .arg(query->Value(2).toString(), query->Value(3).toString().trimmed());
        return keys;
    }
};

struct Caso {
    const char *nome;
    QStringList ufs;
    bool gerarExpostos;
    bool subtrair;
};

const Caso kCasos[] = {
    {"per UF", {QStringLiteral("SP"), QStringLiteral("RJ"), QStringLiteral("MG")}, false, false},
    {"per UF, rows with only beneficiaries kept", {QStringLiteral("SP"), QStringLiteral("RJ")}, true, false},
    {"per UF, with the subtraction", {QStringLiteral("SP"), QStringLiteral("BA")}, false, true},
    {"national", {QStringLiteral("NC")}, false, false},
    {"national, rows with only beneficiaries kept", {QStringLiteral("NC")}, true, false},
};

}  // namespace

// Import -> recalculation -> recalculation -> automatic run leaves every movement row and item
// total byte for byte as the import left it; the figures are those the definition gives.
TEST_F(UmConjuntoDeTotaisTest, EveryRecalculationLeavesTheImportedQuarterAsItIs)
{
    for (const Caso &caso : kCasos) {
        SCOPED_TRACE(caso.nome);
        ZNData::Execute(QStringLiteral("delete from envio"));
        ZNData::Execute(QStringLiteral("delete from assistencial_uf"));
        ZNData::Execute(QStringLiteral("delete from assistencial"));
        ZNData::Execute(QStringLiteral("delete from operadora"));
        Registrar(caso.ufs.contains(QStringLiteral("NC")) ? QStringLiteral("Agregada-nacional")
                                                          : QStringLiteral("Por UF"));
        GerarExpostos(caso.gerarExpostos);
        Importar(Arquivo(caso.ufs), caso.subtrair);
        const auto importado = Retrato();
        ASSERT_GT(importado.size(), 1000u);

        Recalcular(false);
        EXPECT_EQ(Retrato(), importado) << "first recalculation";
        Recalcular(false);
        EXPECT_EQ(Retrato(), importado) << "second recalculation";
        Recalcular(true);
        EXPECT_EQ(Retrato(), importado) << "automatic run";
        EXPECT_TRUE(recalcularTotais(Registro()));
        EXPECT_EQ(Retrato(), importado) << "first opening";

        // One national figure per item and quarter of occurrence, in every UF row, created
        // rows included; the item totals count it once per quarter of occurrence.
        EXPECT_EQ(FigurasDivergentes(), QStringList());
        EXPECT_EQ(TotaisDeBeneficiariosDivergentes(), QStringList());
    }
}

// The entry editor's roll-up keeps the totals the recalculation would give: after saves and a
// delete on the imported quarter, a recalculation changes no item total and no figure.
TEST_F(UmConjuntoDeTotaisTest, TheEditorsRollUpGivesTheRecalculationsTotals)
{
    for (const Caso &caso : kCasos) {
        if (caso.subtrair || caso.gerarExpostos)
            continue;
        SCOPED_TRACE(caso.nome);
        ZNData::Execute(QStringLiteral("delete from assistencial_uf"));
        ZNData::Execute(QStringLiteral("delete from assistencial"));
        ZNData::Execute(QStringLiteral("delete from operadora"));
        Registrar(caso.ufs.contains(QStringLiteral("NC")) ? QStringLiteral("Agregada-nacional")
                                                          : QStringLiteral("Por UF"));
        Importar(Arquivo(caso.ufs), false);
        const QString uf = caso.ufs.constFirst();
        const QString outra = caso.ufs.constLast();
        const auto nacional = [](const QString &item, int segmentacao, const QString &ocorrencia) {
            return ZNData::Scalar(QStringLiteral("select coalesce(max(total_beneficiario_fora_perio), 0) from "
                                                 "assistencial_uf where id_tipo_contratacao = 1 and id_segmentacao = "
                                                 ":pseg and id_item = :pitem and id_trimestre_ocorrencia = :pocor"),
                                  {{QStringLiteral("pseg"), segmentacao},
                                   {QStringLiteral("pitem"), item},
                                   {QStringLiteral("pocor"), ocorrencia}})
                .toLongLong();
        };
        // A leaf changed where it is, one saved in a quarter of occurrence and UF where its
        // ancestors may lack rows, a beneficiary figure saved again, and a leaf deleted.
        Gravar(Em(QStringLiteral("angiologia"), uf), 77, 0, 12345);
        Gravar(Em(QStringLiteral("mamografia50a69"), outra, QStringLiteral("201402")), 3,
               nacional(QStringLiteral("mamografia50a69"), 1, QStringLiteral("201402")), 0);
        Gravar(Em(QStringLiteral("hospitalar"), outra, QStringLiteral("201401"), 3), 5,
               nacional(QStringLiteral("hospitalar"), 3, QStringLiteral("201401")), 0);
        const QString nova = uf == QLatin1String("NC") ? uf : QStringLiteral("AC");
        Gravar(Em(QStringLiteral("alergiaImunologia"), nova, QStringLiteral("201402")), 4, 0, 100);
        if (Linha(Em(QStringLiteral("cardiologia"), uf)))
            Excluir(Em(QStringLiteral("cardiologia"), uf));
        const auto editado = SoItens(Retrato());
        const auto figuras = Totais();
        EXPECT_EQ(FigurasDivergentes(), QStringList());

        Recalcular(false);
        EXPECT_EQ(SoItens(Retrato()), editado);
        EXPECT_EQ(Totais(), figuras);
        EXPECT_EQ(FigurasDivergentes(), QStringList());
    }
}

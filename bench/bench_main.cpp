// The pipeline benchmark. On fresh copies of a data file with the benchmark operator
// registered, it times the engine floor F (the profile's rows inserted into the movement
// table in one transaction through our connection layer), the physical floor N (the same
// rows through Firebird's own API, on a copy of its own), reading them back, and each step
// of the pipeline, and prints medians, the ratios to F and to N, the time per line and each
// step's peak memory. The last step times single saves through the entry service on the
// loaded quarter.
//
// usage: vela_bench [--perfil referencia|grande|pequeno] [--repeticoes N] [--passos P1,P2,...]
// Steps: ler, excluir, importacao, recalculo, validacao, xml, comparacao, backup, gravacao. F and N are
// always timed; a step the chosen ones need (the import, the recalculation) runs untimed.
// --despejo ARQUIVO writes the movement and item totals after the recalculation, sorted,
// so that two builds of the engine can be compared.
#include "Medidas.h"
#include "BenchFile.h"
#include "MovementProfile.h"
#include "NativeInsert.h"

#include "backup/ZNBackup.h"
#include "comparison/Comparacao.h"
#include "db/DBConnection.h"
#include "db/Sessao.h"
#include "db/ZNData.h"
#include "entry/LancamentoEdit.h"
#include "framework/Errors.h"
#include "framework/RegionalFormats.h"
#include "framework/ZNApplication.h"
#include "import/ImportaMovimento.h"
#include "submission/GeraXml.h"
#include "totals/RecalculaTotais.h"
#include "validation/ValidaMovimento.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QSet>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <thread>

using namespace vela;
using bench::Median;

namespace {

struct Measurement {
    std::vector<double> seconds;
    long peakMiB = 0;
};

class Bench {
public:
    Bench(bench::Profile profile, QString folder, QSet<QString> steps, QString dump)
        : FProfile(std::move(profile)), FFolder(std::move(folder)), FSteps(std::move(steps)), FDump(std::move(dump))
    {
    }

    void Prepare()
    {
        FBase = FFolder + QStringLiteral("/base.sipd");
        bench::CreateBenchDataFile(FBase, FProfile);
        FRows = bench::GenerateMovement(FProfile, bench::kOperadora);
        FRowCount = static_cast<qint64>(FRows.size());
        bench::CloseDataFile();
        FImportFile = FFolder + QStringLiteral("/movimento.txt");
        bench::WriteImportFile(FRows, FImportFile);
    }

    void Run(int repetition)
    {
        const QString file = FFolder + QStringLiteral("/rodada-%1.sipd").arg(repetition);
        const QString native = FFolder + QStringLiteral("/nativo-%1.sipd").arg(repetition);
        for (const QString &copy : {file, native}) {
            QFile::remove(copy);
            if (!QFile::copy(FBase, copy))
                throw Error(QStringLiteral("Não foi possível copiar ") + FBase);
        }
        bench::OpenBenchDataFile(file, FProfile);
        // The rows are held only for the floors: the pipeline's memory is its own.
        if (FRows.empty())
            FRows = bench::GenerateMovement(FProfile, bench::kOperadora);

        Time(kPisoF, [&] { bench::InsertMovement(FRows, FProfile.trimestre); });
        bench::ResetPeakMemory();
        Record(kPisoNativo, bench::InsertMovementNative(native, FRows, FProfile.trimestre));
        QFile::remove(native);
        FRows = {};
        Step(QStringLiteral("ler"), QStringLiteral("ler todas as linhas"), [&] {
            if (bench::ReadMovement() != FRowCount)
                throw Error(QStringLiteral("Leitura incompleta"));
        });
        // Every later step starts from an empty movement table.
        Step(QStringLiteral("excluir"), QStringLiteral("excluir"), [] { bench::DeleteMovement(); });
        // The engine cleans the deleted rows on the next full read: untimed here, so that the
        // import starts on a clean table as F does, instead of paying for the step above.
        if (Selected(QStringLiteral("excluir")) || Needed(QStringLiteral("excluir")))
            bench::ReadMovement();

        // Pipeline. As in the wizard and `vela importar`, the import's transfer and the
        // recalculation are one transaction, committed at the end of the recalculation: the
        // recalculation then rewrites rows of its own transaction in place, and leaves no old
        // versions for the next reader to clean.
        std::optional<TZNTransaction> transfer;
        Step(QStringLiteral("importacao"), QStringLiteral("importação"), [&] {
            TImportaMovimento importer(TSessao::Instance().Chave());
            const bool lido = importer.Ler(FImportFile);
            if (lido)
                transfer.emplace(*TZNDBConnection::GetInstance().GetConnection());
            if (!lido || !importer.Transferir() || importer.TotalErros() > 0)
                throw Error(QStringLiteral("Importação recusada: %1 linhas com erro").arg(importer.TotalErros()));
        });
        Step(QStringLiteral("recalculo"), QStringLiteral("recálculo"), [&] {
            TRecalculaTotais engine(TSessao::Instance().Chave());
            engine.FAbaterTotais = true;
            if (!engine.Recalcular(true))
                throw Error(QStringLiteral("Recálculo cancelado"));
            if (transfer) {
                transfer->Commit();
                transfer.reset();
            }
        });
        if (transfer) {
            transfer->Commit();
            transfer.reset();
        }
        if (!FDump.isEmpty() && (Selected(QStringLiteral("recalculo")) || Needed(QStringLiteral("recalculo"))))
            Dump();
        Step(QStringLiteral("validacao"), QStringLiteral("validação"), [] {
            TTabelaErros tabela;
            TValidaMovimento validacao(TSessao::Instance().Chave(), tabela);
            validacao.Validar();
            if (validacao.OcorreuErro())
                throw Error(validacao.MensagemErro());
        });
        Step(QStringLiteral("xml"), QStringLiteral("geração do XML"), [&] {
            TGeraXml generation(TSessao::Instance().Chave(),
                                FFolder + QStringLiteral("/rodada-%1.xsip").arg(repetition), repetition);
            if (generation.GerarArquivo() != TResultadoGeracao::Gerado)
                throw Error(QStringLiteral("Geração cancelada"));
        });
        // The quarter against its own file, as `vela comparar` reads it: the send kept in ENVIO
        // in pieces, and the file on disk.
        const auto comparar = [&](const TOrigemArquivo &origem) {
            const TComparacao comparacao = Comparacao::Comparar(TSessao::Instance().Chave(), origem);
            if (!comparacao.Igual() || comparacao.itensAntes == 0)
                throw Error(QStringLiteral("A comparação achou %1 diferenças").arg(comparacao.linhas.size()));
        };
        Step(QStringLiteral("comparacao"), QStringLiteral("comparação com o último arquivo (ENVIO)"),
             [&] { comparar(TOrigemArquivo::Envio()); });
        Step(QStringLiteral("comparacao"), QStringLiteral("comparação com o arquivo em disco"),
             [&] { comparar(TOrigemArquivo::Arquivo(FFolder + QStringLiteral("/rodada-%1.xsip").arg(repetition))); });
        Step(QStringLiteral("backup"), QStringLiteral("backup"), [&] {
            TZNBackup backup(file, FFolder + QStringLiteral("/rodada-%1.sipk").arg(repetition),
                             *TZNDBConnection::GetInstance().GetConnection());
            if (!backup.Backup())
                throw Error(QStringLiteral("Backup cancelado"));
        });
        if (Selected(QStringLiteral("gravacao"))) {
            // The backup closes the data file and opens it again without the registration.
            if (!TSessao::Instance().Abrir({bench::kOperadora, FProfile.trimestre}))
                throw Error(QStringLiteral("Operadora não encontrada"));
            TimeSaves();
        }
        bench::CloseDataFile();
        QFile::remove(file);
    }

    void Print(QTextStream &out) const
    {
        const double floor = Median(FResults.value(kPisoF).seconds);
        const double nativo = Median(FResults.value(kPisoNativo).seconds);
        out << QStringLiteral("perfil %1: %2 linhas, %3 repetições, %4 núcleos, %5\n\n")
                   .arg(FProfile.name)
                   .arg(FRowCount)
                   .arg(FResults.value(kPisoF).seconds.size())
                   .arg(std::thread::hardware_concurrency())
                   .arg(QDate::currentDate().toString(Qt::ISODate));
        out << QStringLiteral("| etapa | mediana (s) | razão a F | razão a N | µs por linha | memória máxima (MiB) |\n"
                              "|---|---|---|---|---|---|\n");
        const auto linha = [&](const QString &step, double median, long peak) {
            out << QStringLiteral("| %1 | %2 | %3 | %4 | %5 | %6 |\n")
                       .arg(step)
                       .arg(median, 0, 'f', 3)
                       .arg(median / floor, 0, 'f', 2)
                       .arg(median / nativo, 0, 'f', 2)
                       .arg(median * 1e6 / static_cast<double>(std::max<qint64>(1, FRowCount)), 0, 'f', 1)
                       .arg(peak);
        };
        const QStringList pipeline = {QStringLiteral("importação"), QStringLiteral("recálculo"),
                                      QStringLiteral("validação"), QStringLiteral("geração do XML")};
        double pipelineTotal = 0;
        long pipelinePeak = 0;
        for (const QString &step : FOrder) {
            const Measurement &m = FResults.value(step);
            const double median = Median(m.seconds);
            if (pipeline.contains(step)) {
                pipelineTotal += median;
                pipelinePeak = std::max(pipelinePeak, m.peakMiB);
            }
            linha(step, median, m.peakMiB);
        }
        for (const QString &step : pipeline) {
            if (!FResults.contains(step) && FSteps.isEmpty())
                out << QStringLiteral("| %1 | não disponível | | | | |\n").arg(step);
        }
        linha(QStringLiteral("pipeline (importação, recálculo, validação, XML)"), pipelineTotal, pipelinePeak);
        if (!FSaves.empty()) {
            out << QStringLiteral("\numa gravação no serviço de lançamentos (%1 gravações, %2): mediana %3 ms, "
                                  "máxima %4 ms\n")
                       .arg(FSaves.size())
                       .arg(FSaveTarget)
                       .arg(Median(FSaves) * 1000, 0, 'f', 1)
                       .arg(*std::max_element(FSaves.begin(), FSaves.end()) * 1000, 0, 'f', 1);
        }
        out.flush();
    }

private:
    bool Selected(const QString &key) const { return FSteps.isEmpty() || FSteps.contains(key); }

    // Whether a chosen step comes after `key` and needs its result.
    bool Needed(const QString &key) const
    {
        static const QStringList order = {QStringLiteral("excluir"),   QStringLiteral("importacao"),
                                          QStringLiteral("recalculo"), QStringLiteral("validacao"),
                                          QStringLiteral("xml"),       QStringLiteral("gravacao"),
                                          QStringLiteral("comparacao")};
        const qsizetype from = order.indexOf(key);
        for (qsizetype i = from + 1; i < order.size(); ++i) {
            if (FSteps.contains(order.at(i)))
                return true;
        }
        return false;
    }

    // Times the step when chosen; runs it untimed when a chosen step needs it.
    void Step(const QString &key, const QString &name, const std::function<void()> &work)
    {
        if (Selected(key))
            Time(name, work);
        else if (Needed(key))
            work();
    }

    void Dump() const
    {
        QFile file(FDump);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw Error(QStringLiteral("Não foi possível gravar ") + FDump);
        QTextStream out(&file);
        const QStringList statements = {
            QStringLiteral("select * from assistencial_uf order by id_operadora, id_trimestre, id_tipo_contratacao, "
                           "id_segmentacao, id_trimestre_ocorrencia, id_uf, id_item"),
            QStringLiteral("select id_tipo_contratacao, id_segmentacao, id_item, total_evento_ocorrido, "
                           "total_beneficiario_fora_periodo, total_despesa_liquida from assistencial order by "
                           "id_tipo_contratacao, id_segmentacao, id_item")};
        for (const QString &sql : statements) {
            auto query = ZNData::CreateQuery(sql, nullptr, true);
            const int columns = query->Raw().record().count();
            while (query->Next()) {
                QStringList values;
                for (int i = 0; i < columns; ++i) {
                    const QVariant value = query->Value(i);
                    values << (value.isNull() ? QStringLiteral("null") : value.toString());
                }
                out << values.join(QLatin1Char(';')) << '\n';
            }
        }
    }

    // 100 saves of one row of a leaf item deep in the tree, each its own transaction with its
    // roll-up, as the entry editor does them.
    void TimeSaves()
    {
        const QString item = QStringLiteral("angiologia");
        const QString uf = FProfile.ufs.size() > 1 ? QStringLiteral("SP") : FProfile.ufs.value(0);
        TLancamentoEdit edit(TSessao::Instance().Chave(), FProfile.tipos.value(0), FProfile.segmentacoes.value(0),
                             item);
        std::optional<TLancamentoLinha> antiga = edit.Linha(FProfile.trimestre, uf);
        FSaveTarget =
            QStringLiteral("%1 em %2 %3, %4 linhas no trimestre").arg(item, uf, FProfile.trimestre).arg(FRowCount);
        for (int i = 0; i < 100; ++i) {
            TLancamentoLinha nova = antiga ? *antiga : edit.NovaLinha();
            nova.ocorrencia = FProfile.trimestre;
            nova.uf = uf;
            nova.eventos = nova.eventos.value_or(0) + (i % 2 ? -1 : 1) + (antiga ? 0 : 10);
            QElapsedTimer timer;
            timer.start();
            if (const auto recusa = edit.Gravar(antiga, nova))
                throw Error(QStringLiteral("Gravação recusada: ") + recusa->texto);
            FSaves.push_back(timer.nsecsElapsed() / 1e9);
            antiga = edit.Linha(FProfile.trimestre, uf);
        }
        std::fprintf(stderr, "  gravação: mediana %.1f ms\n", Median(FSaves) * 1000);
    }

    void Time(const QString &step, const std::function<void()> &work)
    {
        bench::ResetPeakMemory();
        QElapsedTimer timer;
        timer.start();
        work();
        Record(step, timer.nsecsElapsed() / 1e9);
    }

    void Record(const QString &step, double seconds)
    {
        Measurement &m = FResults[step];
        m.seconds.push_back(seconds);
        m.peakMiB = std::max(m.peakMiB, bench::PeakMemoryMiB());
        if (!FOrder.contains(step))
            FOrder << step;
        std::fprintf(stderr, "  %s: %.3f s\n", qPrintable(step), m.seconds.back());
    }

    const QString kPisoF = QStringLiteral("F: inserir");
    const QString kPisoNativo = QStringLiteral("N: inserir pela API nativa");

    bench::Profile FProfile;
    QString FFolder;
    QString FBase;
    QString FImportFile;
    std::vector<bench::MovementRow> FRows;
    qint64 FRowCount = 0;
    QSet<QString> FSteps;  // empty: every step
    QString FDump;
    QMap<QString, Measurement> FResults;
    QStringList FOrder;
    std::vector<double> FSaves;
    QString FSaveTarget;
};

}  // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    RegionalFormats::Apply();
    InitialiseProductIdentity();
    QTextStream out(stdout);

    QString perfil = QStringLiteral("referencia");
    int repetitions = 3;
    QSet<QString> steps;
    QString dump;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args.at(i) == QLatin1String("--perfil"))
            perfil = args.at(i + 1);
        else if (args.at(i) == QLatin1String("--repeticoes"))
            repetitions = std::max(1, args.at(i + 1).toInt());
        else if (args.at(i) == QLatin1String("--despejo"))
            dump = args.at(i + 1);
        else if (args.at(i) == QLatin1String("--passos"))
            for (const QString &step : args.at(i + 1).split(QLatin1Char(','), Qt::SkipEmptyParts))
                steps.insert(step.trimmed());
    }
    static const QSet<QString> known = {
        QStringLiteral("ler"),       QStringLiteral("excluir"),   QStringLiteral("importacao"),
        QStringLiteral("recalculo"), QStringLiteral("validacao"), QStringLiteral("xml"),
        QStringLiteral("backup"),    QStringLiteral("gravacao"),  QStringLiteral("comparacao")};
    for (const QString &step : steps) {
        if (!known.contains(step)) {
            std::fprintf(stderr, "passo desconhecido: %s\n", qPrintable(step));
            return 2;
        }
    }
    try {
        QTemporaryDir temp;
        qputenv("VELA_HOME", QFile::encodeName(temp.path()));
        Bench bench(bench::ProfileByName(perfil), temp.path(), steps, dump);
        bench.Prepare();
        for (int i = 1; i <= repetitions; ++i) {
            std::fprintf(stderr, "rodada %d de %d\n", i, repetitions);
            bench.Run(i);
        }
        bench.Print(out);
    } catch (const std::exception &error) {
        std::fprintf(stderr, "%s\n", qPrintable(ErrorMessage(error)));
        return 3;
    }
    return 0;
}

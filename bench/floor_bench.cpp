// The engine floor: on a fresh data file with one operator's item structure, insert N
// movement rows (ASSISTENCIAL_UF) in one transaction through our connection layer, read
// them back, delete them. Later speed targets are stated against the insert time.
//
// usage: vela_bench_floor [--linhas N] [--arquivo PATH]
#include "db/DBConnection.h"
#include "db/Template.h"
#include "db/ZNData.h"
#include "framework/Errors.h"
#include "framework/KRMain.h"
#include "framework/RegionalFormats.h"
#include "framework/ZNApplication.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>
#include <cstdio>
#include <sys/resource.h>

using namespace vela;

namespace {

// One line of the operator's item structure, holding the values that the movement insert binds for
// it.
struct ItemKey {
    int tipo;
    int segmentacao;
    QString item;
    QString sequencia;
};

// Linux reports ru_maxrss in KiB, so 204800 becomes 200 MiB. It is the peak of the whole process
// since its start, including the creation of the data file.
long PeakMemoryMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

// Inserts the operator, copies the item tree once for each contract type, then reads the keys back
// from the table. The keys are therefore exactly the items the movement rows can refer to.
std::vector<ItemKey> CreateStructure(TZNConnection &connection)
{
    TZNTransaction transaction(connection);
    ZNData::Execute(QStringLiteral("INSERT INTO OPERADORA (ID_OPERADORA, ID_TRIMESTRE, NOME, CNPJ, TIPO_APONTAMENTO) "
                                   "VALUES (\"999999\", \"201404\", \"OPERADORA DE TESTE\", \"00000000000191\", \"Por UF\")"),
                    {}, &connection);
    // Each pass copies the whole of TB_ASSISTENCIAL under another contract type, so 100 template
    // items would give 300 keys.
    for (int tipo = 1; tipo <= 3; ++tipo) {
        ZNData::Execute(QStringLiteral(
                            "INSERT INTO ASSISTENCIAL (ID_OPERADORA, ID_TRIMESTRE, ID_TIPO_CONTRATACAO, ID_SEGMENTACAO, "
                            "ID_ITEM, ID_SEQUENCIA, DESCRICAO, ID_GRUPO, PREENCHE_EVENTO_OCORRIDO, PREENCHE_BENEFICIARIO, "
                            "PREENCHE_DESPESA_LIQUIDA, ACEITA_APONTAMENTO, ID_AJUDA) "
                            "SELECT \"999999\", \"201404\", :ptipo, ID_SEGMENTACAO, ID_ITEM, ID_SEQUENCIA, DESCRICAO, "
                            "ID_GRUPO, PREENCHE_EVENTO_OCORRIDO, PREENCHE_BENEFICIARIO, PREENCHE_DESPESA_LIQUIDA, "
                            "ACEITA_APONTAMENTO, ID_AJUDA FROM TB_ASSISTENCIAL"),
                        {{QStringLiteral("ptipo"), tipo}}, &connection);
    }
    transaction.Commit();
    std::vector<ItemKey> keys;
    // The order is by position: contract type, segmentation, then sequence. It settles which items
    // get rows when fewer rows than the capacity are asked for.
    auto query = ZNData::CreateQuery(
        QStringLiteral("SELECT ID_TIPO_CONTRATACAO, ID_SEGMENTACAO, ID_ITEM, ID_SEQUENCIA FROM ASSISTENCIAL "
                       "ORDER BY 1, 2, 4"),
        &connection, true);
    while (query->Next())
        keys.push_back({query->Value(0).toInt(), query->Value(1).toInt(), query->Value(2).toString(),
                        query->Value(3).toString()});
    return keys;
}

}  // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    RegionalFormats::Apply();
    InitialiseProductIdentity();
    QTextStream out(stdout);

    int rows = 99000;
    QString file;
    const QStringList args = app.arguments();
    // Options are read in pairs, so a last option without a value is ignored. Text that is not a
    // number makes toInt return 0, and then no row is inserted.
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args.at(i) == QLatin1String("--linhas"))
            rows = args.at(i + 1).toInt();
        else if (args.at(i) == QLatin1String("--arquivo"))
            file = args.at(i + 1);
    }
    QTemporaryDir temp;
    qputenv("VELA_HOME", QFile::encodeName(temp.path()));
    if (file.isEmpty())
        file = temp.filePath(QStringLiteral("bench.sipd"));

    try {
        // The order matters: the file is written, its path is put in the variable, the main object
        // opens it, and only then is the connection asked for.
        WriteTemplate(file);
        TZNApplication::GetInstance().SetVar(QStringLiteral("nome_banco_dados"), file);
        TKRMain main;
        if (!main.AbrirBancoDados())
            throw Error(main.RefusalText);
        TZNConnection &connection = *TZNDBConnection::GetInstance().GetConnection();
        const std::vector<ItemKey> items = CreateStructure(connection);
        const QStringList ufs = ZNData::GetListUF();
        const int quarters = 10;
        // Each quarter, state and item combination is used at most once, so this product is the
        // largest possible number of rows. With 300 items, 27 states and 10 quarters it is 81000,
        // and a request for 99000 is lowered to that. The product is computed in 64 bits before
        // the comparison.
        const qint64 capacity = static_cast<qint64>(items.size()) * ufs.size() * quarters;
        if (rows > capacity)
            rows = static_cast<int>(capacity);

        // The clock starts before the transaction and the statement are created and is read after
        // the commit, so the insert time includes both.
        QElapsedTimer timer;
        timer.start();
        {
            TZNTransaction transaction(connection);
            // One statement object serves every row; only its bound values change between
            // executions.
            auto insert = ZNData::CreateQuery(
                QStringLiteral("INSERT INTO ASSISTENCIAL_UF (ID_OPERADORA, ID_TRIMESTRE, ID_TIPO_CONTRATACAO, "
                               "ID_SEGMENTACAO, ID_TRIMESTRE_OCORRENCIA, ID_UF, ID_ITEM, ID_SEQUENCIA, "
                               "TOTAL_EVENTO_OCORRIDO, TOTAL_BENEFICIARIO_FORA_PERIO, TOTAL_DESPESA_LIQUIDA) VALUES "
                               "(\"999999\", \"201404\", :ptipo, :pseg, :pocorrencia, :puf, :pitem, :pseq, :peventos, "
                               ":pbenef, :pdespesa)"),
                &connection);
            int written = 0;
            for (int q = 0; q < quarters && written < rows; ++q) {
                // Counts back from the fourth quarter of 2014, oldest first. For q = 0, 9 / 4 is 2
                // and 9 % 4 is 1, giving 201203; q = 1 gives 201204, q = 2 gives 201301 and q = 9
                // gives 201404.
                const int year = 2014 - (9 - q) / 4;
                const int quarter = 4 - (9 - q) % 4;
                const QString ocorrencia = QString::number(year) + QStringLiteral("0") + QString::number(quarter);
                for (const QString &uf : ufs) {
                    for (const ItemKey &item : items) {
                        // This leaves only the item loop. The remaining states each stop at their
                        // first item, and the quarter loop then ends by its own condition.
                        if (written >= rows)
                            break;
                        insert->Bind(QStringLiteral("ptipo"), item.tipo);
                        insert->Bind(QStringLiteral("pseg"), item.segmentacao);
                        insert->Bind(QStringLiteral("pocorrencia"), ocorrencia);
                        insert->Bind(QStringLiteral("puf"), uf);
                        insert->Bind(QStringLiteral("pitem"), item.item);
                        insert->Bind(QStringLiteral("pseq"), item.sequencia);
                        // The values are derived from the row number, so every run writes the same
                        // data: events run from 10 to 99 and start again.
                        insert->Bind(QStringLiteral("peventos"), 10 + written % 90);
                        insert->BindCents(QStringLiteral("pbenef"), 100 * (5 + written % 7));
                        // The amount grows by one cent per row, so the sum read back can be
                        // checked: three rows give 12345 + 12346 + 12347 = 37038.
                        insert->BindCents(QStringLiteral("pdespesa"), 12345 + written);
                        insert->ExecSQL();
                        ++written;
                    }
                }
            }
            transaction.Commit();
        }
        const double insertSeconds = timer.nsecsElapsed() / 1e9;

        timer.restart();
        qint64 read = 0;
        Cents total = 0;
        {
            // The block ends the query before the delete starts. Summing the amounts makes the
            // loop fetch and convert a value from each row, not just count rows.
            auto select = ZNData::CreateQuery(
                QStringLiteral("SELECT ID_ITEM, TOTAL_EVENTO_OCORRIDO, TOTAL_DESPESA_LIQUIDA FROM ASSISTENCIAL_UF"),
                &connection, true);
            while (select->Next()) {
                total += CentsFromVariant(select->Value(2));
                ++read;
            }
        }
        const double readSeconds = timer.nsecsElapsed() / 1e9;

        timer.restart();
        {
            TZNTransaction transaction(connection);
            // There is no condition, so the table is emptied; a file named with --arquivo is left
            // with its structure but no movement.
            ZNData::Execute(QStringLiteral("DELETE FROM ASSISTENCIAL_UF"), {}, &connection);
            transaction.Commit();
        }
        const double deleteSeconds = timer.nsecsElapsed() / 1e9;

        out << "linhas " << rows << '\n';
        // The rate uses the row count after any lowering to the capacity.
        out << QStringLiteral("inserir (piso F)  %1 s  (%2 linhas/s)\n")
                   .arg(insertSeconds, 0, 'f', 3)
                   .arg(rows / insertSeconds, 0, 'f', 0);
        out << QStringLiteral("ler               %1 s  (%2 linhas, soma %3 centavos)\n")
                   .arg(readSeconds, 0, 'f', 3)
                   .arg(read)
                   .arg(total);
        out << QStringLiteral("excluir           %1 s\n").arg(deleteSeconds, 0, 'f', 3);
        out << QStringLiteral("memória máxima    %1 MiB\n").arg(PeakMemoryMiB());
        main.FecharArquivo();
    } catch (const std::exception &error) {
        std::fprintf(stderr, "%s\n", qPrintable(ErrorMessage(error)));
        return 3;
    }
    return 0;
}

// The progress bar of the long commands on a terminal, and Ctrl-C during an import.
#include "cli/TerminalRun.h"

#include "db/DBConnection.h"
#include "db/OperadoraBLL.h"
#include "db/OperadoraDAL.h"
#include "db/ZNData.h"
#include "sip/CriarTrimestre.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <csignal>

using namespace vela;
using test::CliRun;

namespace {

// The operator and quarter that the set-up creates and the queries below select. The insert into
// opcao in SetUp repeats both values as literals, so they must be changed together.
const QString kOperadora = QStringLiteral("123456");
const QString kTrimestre = QStringLiteral("201404");
// Six consecutive quarters of occurrence ending at the quarter above. They multiply the size of a
// movement file: items times 6 times the number of states.
const QStringList kOcorrencias{QStringLiteral("201303"), QStringLiteral("201304"), QStringLiteral("201401"),
                               QStringLiteral("201402"), QStringLiteral("201403"), QStringLiteral("201404")};

// Prepares a data file through this process's own connection and then runs `vela` on it. A test
// first writes its movement files, which needs the connection, then calls Fechar, and only then
// starts `vela`, which would be refused while the file is open here.
class CommandProgress : public test::DataFileTest {
protected:
    void SetUp() override
    {
        path = OpenFreshDataFile();
        TOperadoraModel model;
        // The defaults are filled in first so that the fields set below keep the values given to
        // them.
        TOperadoraBLL().GetDefaultValues(model);
        model.Id_Operadora = kOperadora;
        model.Id_Trimestre = kTrimestre;
        model.Tipo_Apontamento = QStringLiteral("Por UF");
        model.Individual_Familiar = 1;
        model.Individual_Familiar_Segmentacao = QStringLiteral("SNNN");
        TOperadoraDAL().Insert(model);
        // The operator is inserted before its quarter is created. Movimento later reads the items
        // of this quarter from the table assistencial.
        TVELALib::CriarTrimestre(kOperadora, kTrimestre);
        ZNData::Execute(QStringLiteral("insert into opcao (opcaoid, id_operadora, id_trimestre) values "
                                       "(1, \"123456\", \"201404\")"));
    }

    // Disconnects this process so that the commands can open the file. Movimento must not be
    // called after it.
    static void Fechar() { TZNDBConnection::GetInstance().GetConnection()->Disconnect(); }

    // Every accepting item of contract type 1, segmentation 1, in every UF given and every
    // quarter of occurrence, with the figures its flags allow (the file stays open).
    QString Movimento(const QString &name, const QStringList &ufs)
    {
        auto query = ZNData::CreateQuery(QStringLiteral(
            "select id_item, preenche_evento_ocorrido, preenche_beneficiario, preenche_despesa_liquida from "
            "assistencial where id_operadora = :pop and id_trimestre = :ptri and id_tipo_contratacao = 1 and "
            "id_segmentacao = 1 and aceita_apontamento = 1"));
        query->Bind(QStringLiteral("pop"), kOperadora);
        query->Bind(QStringLiteral("ptri"), kTrimestre);
        query->Open();
        QStringList lines;
        while (query->Next()) {
            // trimmed() drops the blanks that pad a fixed-width column, which would otherwise end
            // up in the file.
            const QString item = query->Value(0).toString().trimmed();
            for (const QString &ocorrencia : kOcorrencias) {
                for (const QString &uf : ufs) {
                    // A figure that the item's flags do not allow is left empty, but its semicolon
                    // stays, so the later columns keep their places. With the three flags set, an
                    // item X in SP for 201401 gives "1;1;X;SP;201401;5;100;1.234,56", the 5 being
                    // the two letters of the state plus 3.
                    lines << QStringLiteral("1;1;%1;%2;%3;%4;%5;%6")
                                 .arg(item, uf, ocorrencia,
                                      query->Value(1).toInt() ? QString::number(uf.size() + 3) : QString(),
                                      query->Value(2).toInt() ? QStringLiteral("100") : QString(),
                                      query->Value(3).toInt() ? QStringLiteral("1.234,56") : QString());
                }
            }
        }
        QFile file(home.Path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(lines.join(QStringLiteral("\r\n")).toUtf8());
        // The file object is destroyed on return, which flushes and closes it, so `vela` finds the
        // complete content.
        return file.fileName();
    }

    // The stored movement as the program shows it: every item total of the quarter and the
    // row count of every table. Read by `vela` itself, so that this process keeps the data
    // file closed while the command runs and after it.
    QStringList Retrato()
    {
        const CliRun info =
            test::RunVela(home, Banco({QStringLiteral("--json"), QStringLiteral("banco"), QStringLiteral("info")}));
        // Contract type 1 and segmentation 1 are the ones Movimento writes, so the imported
        // figures show in this output.
        const CliRun itens = test::RunVela(
            home, Banco({QStringLiteral("--json"), QStringLiteral("itens"), QStringLiteral("--contratacao"),
                         QStringLiteral("1"), QStringLiteral("--segmentacao"), QStringLiteral("1")}));
        EXPECT_EQ(info.status, 0) << info.err.toStdString();
        EXPECT_EQ(itens.status, 0) << itens.err.toStdString();
        // The work table of the import keeps the lines it read, for the review: not movement.
        QStringList retrato{itens.out};
        // Adds one "name=count" entry per table, to notice rows gained or lost outside the item
        // totals. Tables starting with TMP_ are left out: an interrupted import may leave other
        // lines there.
        for (const QJsonValue &tabela :
             QJsonDocument::fromJson(info.out.toUtf8())[QStringLiteral("tabelas")].toArray()) {
            const QString nome = tabela[QStringLiteral("tabela")].toString();
            if (!nome.startsWith(QLatin1String("TMP_")))
                retrato << nome + QLatin1Char('=') + QString::number(tabela[QStringLiteral("registros")].toInteger());
        }
        return retrato;
    }

    QStringList Banco(const QStringList &arguments) const
    {
        return QStringList{QStringLiteral("--banco"), path} + arguments;
    }

    QString path;
};

// Looks for the terminal sequence that erases to the end of the line, which is sent when the bar
// is redrawn and so serves as its mark in the captured text.
bool MostraBarra(const QString &terminal) { return terminal.contains(QStringLiteral("\x1b[K")); }

TEST_F(CommandProgress, LongCommandsDrawTheBarOnATerminalOnly)
{
    // Written before Fechar because the items are read through this process's connection.
    const QString arquivo = Movimento(QStringLiteral("pequeno.csv"), {QStringLiteral("SP"), QStringLiteral("RJ")});
    Fechar();
    // A long command, and the text of one step that must appear on the terminal while it runs.
    struct Caso {
        QStringList comando;
        QString passo;  // a step the bar shows
    };
    const Caso casos[] = {
        {{QStringLiteral("importar"), arquivo}, QStringLiteral("Zerando Totais...")},
        {{QStringLiteral("recalcular")}, QStringLiteral("Calculando Totais Assistencial...")},
        {{QStringLiteral("validar")}, QStringLiteral("Regra 1")},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.comando.join(QLatin1Char(' ')).toStdString());
        const CliRun tela = test::RunVelaOnTerminal(home, Banco(caso.comando));
        // Status 0 or 1 is accepted, as the subject here is the bar and not the command's verdict;
        // wrong usage (2) or a file that cannot be opened (3) still fails.
        EXPECT_LE(tela.status, 1) << tela.err.toStdString();
        EXPECT_TRUE(MostraBarra(tela.err)) << tela.err.toStdString();
        EXPECT_TRUE(tela.err.contains(caso.passo)) << tela.err.toStdString();
        // Standard output is a pipe of its own, and the bar must not leak into it, or it would
        // spoil output that is saved or passed on.
        EXPECT_FALSE(MostraBarra(tela.out));

        // Both options must silence the bar even on a terminal. They are global, so they go before
        // --banco and the command.
        for (const QString &quieto : {QStringLiteral("--json"), QStringLiteral("--silencioso")}) {
            const CliRun semBarra = test::RunVelaOnTerminal(home, QStringList{quieto} + Banco(caso.comando));
            // Hiding the bar must not change how the command ends.
            EXPECT_EQ(semBarra.status, tela.status) << semBarra.err.toStdString();
            EXPECT_FALSE(MostraBarra(semBarra.err)) << quieto.toStdString() << semBarra.err.toStdString();
            EXPECT_FALSE(semBarra.err.contains(caso.passo));
        }
        // Not on a terminal: no bar either.
        const CliRun pipe = test::RunVela(home, Banco(caso.comando));
        EXPECT_FALSE(MostraBarra(pipe.err)) << pipe.err.toStdString();
    }
}

TEST_F(CommandProgress, TheBarTakesTheTerminalsWidth)
{
    const QString arquivo = Movimento(QStringLiteral("pequeno.csv"), {QStringLiteral("SP"), QStringLiteral("RJ")});
    Fechar();
    // One width below the usual 80 columns and one above, so a bar of fixed length would fail at
    // least one of them.
    for (const unsigned short colunas : {50, 132}) {
        SCOPED_TRACE(colunas);
        const CliRun tela = test::RunVelaOnTerminal(home, Banco({QStringLiteral("importar"), arquivo}), {}, colunas);
        ASSERT_EQ(tela.status, 0) << tela.err.toStdString();
        int barras = 0;
        // Each redraw starts with a carriage return and the erase sequence, so splitting there
        // gives one piece per line drawn. `linha` is a copy because it is cleaned before being
        // measured.
        for (QString linha : tela.err.split(QStringLiteral("\r\x1b[K"), Qt::SkipEmptyParts)) {
            // Leftover carriage returns and line feeds take no column on the screen and must not
            // count towards the length.
            linha.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
            // Every line fits, leaving the last column free; a bar fills the width exactly.
            EXPECT_LE(linha.size(), colunas - 1) << linha.toStdString();
            // A line ending in "%" is taken for a bar and must be exactly one short of the width:
            // 49 characters at 50 columns, 131 at 132. Other lines, such as messages, just have to
            // fit.
            if (linha.endsWith(QLatin1Char('%'))) {
                ++barras;
                EXPECT_EQ(linha.size(), colunas - 1) << linha.toStdString();
            }
        }
        // Without this, a run that drew no bar at all would pass the loop above.
        EXPECT_GT(barras, 0) << tela.err.toStdString();
    }
}

TEST_F(CommandProgress, CtrlCOrEndRequestDuringAnImportLeavesTheMovementAsItWas)
{
    const QString pequeno = Movimento(QStringLiteral("pequeno.csv"), {QStringLiteral("SP")});
    // Covers all the states that GetListUF returns, so the import has far more lines than the
    // small one and its result differs from `antes`.
    const QString grande = Movimento(QStringLiteral("grande.csv"), ZNData::GetListUF());
    Fechar();
    // The portrait before any import, needed to show that the small import really changes
    // something.
    const QStringList vazio = Retrato();
    const CliRun primeiro = test::RunVela(home, Banco({QStringLiteral("importar"), pequeno}));
    ASSERT_EQ(primeiro.status, 0) << primeiro.err.toStdString() << primeiro.out.toStdString();
    const QStringList antes = Retrato();
    // If the portrait did not react to an import, finding it unchanged after an interruption would
    // prove nothing.
    ASSERT_NE(antes, vazio);

    // Ctrl-C, kill's SIGTERM and a lost terminal's SIGHUP, each sent once the import has
    // replaced the movement and the totals are being rebuilt.
    for (const int sinal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(sinal);
        // The watch is called again whenever text arrives and is given the whole text so far, so
        // the step's name is still there in later calls. The flag makes sure the signal is sent
        // once.
        bool enviado = false;
        const CliRun interrompido = test::RunVelaOnTerminal(home, Banco({QStringLiteral("importar"), grande}),
                                                            [&](pid_t pid, const QByteArray &tela) {
                                                                // Waiting for this step places the signal after the
                                                                // old movement has been replaced, where leaving the
                                                                // data as it was requires undoing work already done.
                                                                if (!enviado && tela.contains("Zerando Totais")) {
                                                                    enviado = true;
                                                                    kill(pid, sinal);
                                                                }
                                                            });
        // Had the step not appeared, no signal would have been sent and the import would have run
        // to its end, so the checks below would not be about an interruption.
        ASSERT_TRUE(enviado) << interrompido.err.toStdString();
        // Status 1 together with the message shows that the program handled the signal and ended
        // in its own way, instead of being killed by it.
        EXPECT_EQ(interrompido.status, 1) << interrompido.err.toStdString();
        EXPECT_TRUE(interrompido.err.contains(QStringLiteral("O Processo de importação foi Cancelado !")))
            << interrompido.err.toStdString();
        // Reading the portrait also shows that the data file can be opened again right after the
        // interruption.
        const QStringList depois = Retrato();
        // Joined into one text so that a failure prints the lines that differ. `antes` serves for
        // all three signals, as each interrupted run must come back to the same state.
        EXPECT_EQ(depois.join(QLatin1Char('\n')).toStdString(), antes.join(QLatin1Char('\n')).toStdString());
    }

    // The same import without Ctrl-C goes through, so the file itself was sound.
    const CliRun completo = test::RunVela(home, Banco({QStringLiteral("importar"), grande}));
    EXPECT_EQ(completo.status, 0) << completo.err.toStdString() << completo.out.toStdString();
    // The complete import must change the portrait; otherwise the equality after each signal could
    // come from a file that alters nothing.
    EXPECT_NE(Retrato(), antes);
}

}  // namespace

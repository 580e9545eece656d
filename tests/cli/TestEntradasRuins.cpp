// Bad input to the commands: numbers beyond what the data file holds are refused with the
// field named (never stored cut to 32 bits), registrations outside the editor's lists are
// refused, unknown items are named, and special files are refused before anything opens.
#include "RegistroDeTeste.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <sys/stat.h>

using namespace Qt::StringLiterals;
using vela::test::CliRun;

namespace {

// GoogleTest builds a new fixture for every test, so each starts with its own home folder and a
// fresh data file, and what one test stores is not seen by the next. Within a test the runs share
// `home` and `dataFile`; the order of the calls matters there.
class EntradasRuins : public ::testing::Test {
protected:
    void SetUp() override { dataFile = vela::test::CriarBancoComRegistro(home); }

    // Runs one command against the fixture's data file. Tests that need another file, or an option
    // placed before the command by hand, call RunVela directly.
    CliRun Vela(const QStringList &arguments)
    {
        return vela::test::RunVela(home, vela::test::ComBanco(dataFile, arguments));
    }

    // Writes to a fixed place, SP in 2014/01, which is where Eventos looks. `extra` goes at the
    // end of the line and carries the values under test.
    CliRun Gravar(const QString &item, const QStringList &extra, const QString &contratacao = u"1"_s,
                  const QString &segmentacao = u"1"_s)
    {
        return Vela(QStringList{u"lancamento"_s, u"gravar"_s, u"--contratacao"_s, contratacao, u"--segmentacao"_s,
                                segmentacao, u"--item"_s, item, u"--uf"_s, u"SP"_s, u"--ocorrencia"_s, u"2014/01"_s} +
                    extra);
    }

    // The events stored for an item at SP 2014/01 (-1 when there is no row).
    qint64 Eventos(const QString &item, const QString &campo = u"eventos"_s)
    {
        // The listing is not narrowed to a quarter and the first SP row wins. That is enough as
        // long as the tests calling this write SP rows for 2014/01 only; a test with more quarters
        // would need a stricter match.
        const CliRun lista = Vela({u"--json"_s, u"lancamento"_s, u"listar"_s, u"--contratacao"_s, u"1"_s,
                                   u"--segmentacao"_s, u"1"_s, u"--item"_s, item});
        EXPECT_EQ(lista.status, 0) << lista.err.toStdString();
        for (const QJsonValue &row : QJsonDocument::fromJson(lista.out.toUtf8())[u"lancamentos"_s].toArray()) {
            // toInteger returns 64 bits, so a number past the 32-bit limit would show as it is.
            // `campo` picks the JSON field, for instance `eventosTotal` for a total that includes
            // the sub-items.
            if (row[u"uf"_s].toString() == u"SP"_s)
                return row[campo].toInteger();
        }
        return -1;
    }

    // Each call truncates and rewrites the same file, so a path from an earlier call then leads to
    // the new lines. The local QFile closes on return, which puts the lines on disk before a
    // command reads them.
    QString Movimento(const QByteArray &linhas)
    {
        const QString path = home.Path(u"movimento.txt"_s);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(linhas);
        return path;
    }

    vela::test::TempHome home;
    QString dataFile;
};

}  // namespace

TEST_F(EntradasRuins, CountsAreCheckedAgainstTheirColumns)
{
    // 2147483647 is the largest signed 32-bit number and must be accepted. The stored row is also
    // the starting point of the `angiologia` case below: with the ancestors' total already at the
    // limit, one more event makes 2147483648.
    const CliRun maximo = Gravar(u"alergiaImunologia"_s, {u"--eventos"_s, u"2147483647"_s});
    ASSERT_EQ(maximo.status, 0) << maximo.err.toStdString();
    const QString acima = u"O total de Evento Ocorrido não pode ser maior que 2.147.483.647."_s;
    // The values sit just past an edge: 2147483648 is one above the 32-bit maximum, -2147483649
    // one below its minimum, and 9223372036854775808 one above the 64-bit maximum, where a plain
    // 64-bit conversion fails as well.
    const struct {
        QString item;
        QStringList extra;
        QString mensagem;
    } casos[] = {
        {u"alergiaImunologia"_s, {u"--eventos"_s, u"2147483648"_s}, acima},
        {u"alergiaImunologia"_s, {u"--eventos"_s, u"9223372036854775808"_s}, acima},
        {u"alergiaImunologia"_s, {u"--eventos"_s, u"99999999999999999"_s}, acima},
        {u"alergiaImunologia"_s,
         {u"--eventos"_s, u"-2147483649"_s},
         u"O total de Evento Ocorrido não pode ser menor que 0."_s},
        // One more event in a sibling would take the ancestors' totals past the column.
        {u"angiologia"_s,
         {u"--eventos"_s, u"1"_s},
         u"O valor 2.147.483.648 do campo Total de Eventos Ocorridos do ítem 'consultasMedicasAmb' não cabe no banco "
         "de dados (máximo 2.147.483.647)."_s},
        {u"alergiaImunologia"_s,
         {u"--despesa"_s, u"55,00"_s},
         u"O Ítem 'alergiaImunologia' não aceita lançamentos para Total de Despesa Líquida. Valor Informado: 55,00"_s},
    };
    // The cases run in order on the same data file and each must be refused, so the stored maximum
    // is still in place for the next one.
    for (const auto &c : casos) {
        SCOPED_TRACE(QString(c.item + u' ' + c.extra.join(u' ')).toStdString());
        const CliRun run = Gravar(c.item, c.extra);
        EXPECT_EQ(run.status, 1);
        EXPECT_TRUE(run.err.contains(c.mensagem)) << run.err.toStdString();
    }
    // After the refusals the first count stands, the sibling has no row at all, and the ancestor's
    // total did not move. A row stored before its ancestors were checked would show here.
    EXPECT_EQ(Eventos(u"alergiaImunologia"_s), 2147483647);
    EXPECT_EQ(Eventos(u"angiologia"_s), -1);
    EXPECT_EQ(Eventos(u"consultasMedicasAmb"_s, u"eventosTotal"_s), 2147483647);

    // A count as the lists print it ("1.234") is the same count.
    const CliRun agrupado = Gravar(u"alergiaImunologia"_s, {u"--eventos"_s, u"1.234"_s});
    ASSERT_EQ(agrupado.status, 0) << agrupado.err.toStdString();
    EXPECT_EQ(Eventos(u"alergiaImunologia"_s), 1234);
    // A point is taken only as a thousands mark: `1.234` is 1234, `12.34` is a usage error. The
    // status is what tells them apart, because dropping the point from `12.34` would also give
    // 1234 and leave the next check content.
    EXPECT_EQ(Gravar(u"alergiaImunologia"_s, {u"--eventos"_s, u"12.34"_s}).status, 2);
    EXPECT_EQ(Eventos(u"alergiaImunologia"_s), 1234);
}

TEST_F(EntradasRuins, UnknownItemsSayWhatIsUnknown)
{
    // Each row spoils one thing and keeps the rest plausible: the item, the contract type, the
    // segmentation, and last an item that is refused for its combination with the other two.
    const struct {
        QString item;
        QString contratacao;
        QString segmentacao;
        QString mensagem;
    } casos[] = {
        {u"naoExiste"_s, u"1"_s, u"1"_s, u"O ítem informado 'naoExiste' não existe para o SIP XML."_s},
        {u"alergiaImunologia"_s, u"4"_s, u"1"_s, u"O Tipo de Contratação '4' não é válido."_s},
        {u"alergiaImunologia"_s, u"1"_s, u"7"_s, u"A Segmentação '7' não é válida."_s},
        {u"clinica"_s, u"1"_s, u"2"_s, u"não está disponível para o Tipo de Contratação"_s},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.mensagem.toStdString());
        const CliRun run = Gravar(c.item, {u"--eventos"_s, u"1"_s}, c.contratacao, c.segmentacao);
        EXPECT_EQ(run.status, 1);
        EXPECT_TRUE(run.err.contains(c.mensagem)) << run.err.toStdString();
        // An empty pair of quotes would mean that the message was built without the name it should
        // show.
        EXPECT_FALSE(run.err.contains(u"\"\""_s)) << run.err.toStdString();
    }
}

TEST_F(EntradasRuins, ImportSumsThatWouldNotFitRefuseTheFile)
{
    // 2000000000 fits by itself, so no single line is at fault. Two of them make 4000000000, past
    // 2147483647; in the first case they meet in one row, in the second in the total of a common
    // ancestor.
    const struct {
        QByteArray linhas;
        QString mensagem;
    } casos[] = {
        // Two lines of one movement row are added together.
        {"1;1;alergiaImunologia;SP;201401;2000000000;0;0\n1;1;alergiaImunologia;SP;201401;2000000000;0;0\n",
         u"Total de Eventos Ocorridos (soma das linhas do ítem 'alergiaImunologia', UF SP"_s},
        // Two rows of sub-items add up in their ancestors.
        {"1;1;alergiaImunologia;SP;201401;2000000000;0;0\n1;1;angiologia;SP;201401;2000000000;0;0\n",
         u"O valor 4.000.000.000 do campo Quantidade nos Subítens do ítem 'consultasMedicas'"_s},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.mensagem.toStdString());
        const CliRun run = Vela({u"importar"_s, Movimento(c.linhas)});
        EXPECT_EQ(run.status, 1);
        EXPECT_TRUE(run.err.contains(c.mensagem)) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(u"não cabe no banco de dados (máximo 2.147.483.647)"_s)) << run.err.toStdString();
        // The first line would be valid alone, so -1 shows that the file is refused whole and not
        // stored up to the line that fails.
        EXPECT_EQ(Eventos(u"alergiaImunologia"_s), -1);
    }
    const CliRun itens = Vela({u"itens"_s, u"--contratacao"_s, u"1"_s, u"--segmentacao"_s, u"1"_s});
    EXPECT_EQ(itens.status, 0) << itens.err.toStdString();
    // A sum cut to 32 bits would turn negative: 4000000000 - 4294967296 = -294967296. The pattern
    // looks for a minus sign before a digit after white space, which is how such a number would
    // appear in the list.
    EXPECT_FALSE(itens.out.contains(QRegularExpression(u"\\s-\\d"_s))) << itens.out.toStdString();
}

TEST_F(EntradasRuins, OptionsAndRegistrationsStayInTheirRanges)
{
    const CliRun porta = Vela({u"opcoes"_s, u"SMTPPorta"_s, u"99999999999"_s});
    EXPECT_EQ(porta.status, 2);
    EXPECT_TRUE(porta.err.contains(u"O valor 99999999999 do campo SMTPPorta não cabe no banco de dados"_s))
        << porta.err.toStdString();
    // Reading the option back prints nothing, so the refused number was not stored, neither whole
    // nor cut.
    EXPECT_EQ(Vela({u"opcoes"_s, u"SMTPPorta"_s}).out.trimmed(), QString());

    const QString trimestre =
        u"O Trimestre Reconhecimento informado não é válido: deve estar entre 2010/01 e 2030/04."_s;
    // A quarter that is not one at all is a usage error; one outside the editor's range its refusal.
    const QString malformado = u"Trimestre inválido em --trimestre"_s;
    // `status` defaults to 1, the answer for a value that is well formed but not allowed. Rows
    // that cannot be parsed give 2 explicitly.
    const struct {
        QString trimestre;
        QStringList opcoes;
        QString mensagem;
        int status = 1;
    } casos[] = {
        {u"2014/05"_s, {}, malformado, 2},
        {u"2014/4"_s, {}, malformado, 2},
        {u"14/04"_s, {}, malformado, 2},
        {u"abc"_s, {}, malformado, 2},
        {u"1800/01"_s, {}, trimestre},
        {u"9999/04"_s, {}, trimestre},
        {u"2014/03"_s,
         {u"--apontamento"_s, u"bogus"_s},
         u"O Tipo de Apontamento informado não é válido. Valores válidos: Agregada-nacional, Por UF."_s},
        {u"2014/03"_s, {u"--tipo-plano"_s, u"Outro"_s}, u"O Tipo Plano Assistência informado não é válido."_s},
        // A count with a decimal point is not read as another count ("12.34" was 1234).
        {u"2014/03"_s, {u"--beneficiarios"_s, u"12.34"_s}, u"Valor inválido para --beneficiarios: 12.34"_s, 2},
        {u"2014/03"_s, {u"--beneficiarios"_s, u"1.5"_s}, u"Valor inválido para --beneficiarios: 1.5"_s, 2},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(QString(c.trimestre + u' ' + c.opcoes.join(u' ')).toStdString());
        // Built by hand because `--trimestre` goes before the command. The case's options come
        // last, so the `--beneficiarios` rows give that option twice, first 10 and then the bad
        // value, and the message has to quote the second.
        const CliRun run = vela::test::RunVela(
            home, QStringList{u"--banco"_s, dataFile, u"--trimestre"_s, c.trimestre, u"operadora"_s, u"incluir"_s,
                              u"--registro"_s, u"999997"_s, u"--cnpj"_s, u"11222333000181"_s, u"--nome"_s,
                              u"OPERADORA DE TESTE"_s, u"--beneficiarios"_s, u"10"_s, u"--contratacao"_s, u"1=SNNN"_s} +
                      c.opcoes);
        EXPECT_EQ(run.status, c.status);
        EXPECT_TRUE(run.err.contains(c.mensagem)) << run.err.toStdString();
    }
    // Still one registration, the one made by SetUp: none of the refused commands left a record
    // behind.
    const CliRun lista = Vela({u"--json"_s, u"operadora"_s, u"listar"_s, u"--ultimos"_s, u"todos"_s});
    EXPECT_EQ(QJsonDocument::fromJson(lista.out.toUtf8())[u"registros"_s].toArray().size(), 1)
        << lista.out.toStdString();
    // The lower-case spelling of a list value is taken in the list's spelling.
    const CliRun minusculas = vela::test::RunVela(
        home, {u"--banco"_s, dataFile, u"--trimestre"_s, u"2014/03"_s, u"operadora"_s, u"incluir"_s, u"--registro"_s,
               u"999997"_s, u"--cnpj"_s, u"11222333000181"_s, u"--nome"_s, u"OPERADORA DE TESTE"_s,
               u"--beneficiarios"_s, u"10"_s, u"--contratacao"_s, u"1=SNNN"_s, u"--apontamento"_s, u"por uf"_s});
    // This run uses the same base arguments as the table and succeeds in 2014/03, so the refusals
    // above come from the value each case changed and not from the rest of the line.
    EXPECT_EQ(minusculas.status, 0) << minusculas.err.toStdString();
}

TEST_F(EntradasRuins, SpecialFilesAndLongValuesGetClearMessages)
{
    // Opening a named pipe for reading blocks until somebody opens the other end, and nobody does
    // here. A command that opened it before checking its type would hang instead of answering.
    const QString pipe = home.Path(u"pipe"_s);
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    // A second pipe under the `.sipk` ending, for the `restaurar` case.
    const QString restoPipe = home.Path(u"pipe.sipk"_s);
    ASSERT_EQ(::mkfifo(QFile::encodeName(restoPipe).constData(), 0600), 0);
    QDir(home.Dir().path()).mkdir(u"pasta"_s);
    // Type problems answer with status 3, the malformed quarter with 2. The last row names no file
    // and checks that the message repeats the whole text typed, without cutting it.
    const struct {
        QStringList arguments;
        int status;
        QString mensagem;
    } casos[] = {
        {{u"importar"_s, pipe}, 3, u"\" não pode ser lido: é um pipe nomeado, não um arquivo comum."_s},
        {{u"importar"_s, home.Path(u"pasta"_s)}, 3, u"\" não pode ser lido: é uma pasta, não um arquivo comum."_s},
        {{u"cabecalho-xml"_s, pipe}, 3, u"é um pipe nomeado"_s},
        {{u"restaurar"_s, restoPipe, u"--confirmar"_s}, 3, u"é um pipe nomeado"_s},
        // A malformed quarter is refused before anything opens.
        {{u"--trimestre"_s, u"2014/04-um-texto-longo"_s, u"itens"_s, u"--contratacao"_s, u"1"_s, u"--segmentacao"_s,
          u"1"_s},
         2,
         u"Trimestre inválido em --trimestre: \"2014/04-um-texto-longo\""_s},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        const CliRun run = Vela(c.arguments);
        EXPECT_EQ(run.status, c.status);
        EXPECT_TRUE(run.err.contains(c.mensagem)) << run.err.toStdString();
    }
}

// A word left over on the command line (a value whose option was not typed, an amount split by
// a blank, a registration typed as for selecionar) is refused, and nothing is changed.
TEST_F(EntradasRuins, AWordLeftOverIsRefusedAndNothingChanges)
{
    // The stored 7 is the mark for the whole test: a command that ran in spite of its extra word
    // would change it to another count or delete the row.
    ASSERT_EQ(Gravar(u"consultasMedicasAmb"_s, {u"--eventos"_s, u"7"_s}).status, 0);
    // Asks the program again on every call, so it gives the name stored at that moment and not a
    // remembered one.
    const auto nome = [this] {
        const CliRun lista = Vela({u"--json"_s, u"operadora"_s, u"listar"_s});
        return QJsonDocument::fromJson(lista.out.toUtf8())[u"registros"_s][0][u"nome"_s].toString();
    };
    const QString nomeAntes = nome();
    // With an empty name the comparisons in the loop could pass without proving anything, for
    // instance when the listing itself fails.
    ASSERT_FALSE(nomeAntes.isEmpty());
    const QStringList alvo{
        u"--contratacao"_s, u"1"_s,  u"--segmentacao"_s, u"1"_s,      u"--item"_s, u"consultasMedicasAmb"_s,
        u"--uf"_s,          u"SP"_s, u"--ocorrencia"_s,  u"2014/01"_s};
    // `sobra` is what remains after the options took their values. In `--despesa 1 234,56` the
    // option takes 1 and `234,56` is left. Several words left over are reported together, joined
    // by a blank, as in `000019 2014/04`.
    const struct {
        QStringList argumentos;
        QString sobra;
    } casos[] = {
        {QStringList{u"lancamento"_s, u"gravar"_s} + alvo + QStringList{u"--despesa"_s, u"1"_s, u"234,56"_s},
         u"234,56"_s},
        {QStringList{u"lancamento"_s, u"gravar"_s} + alvo + QStringList{u"--eventos"_s, u"9"_s, u"12"_s}, u"12"_s},
        {QStringList{u"lancamento"_s, u"excluir"_s} + alvo + QStringList{u"SP"_s}, u"SP"_s},
        {{u"lancamento"_s, u"listar"_s, u"--contratacao"_s, u"1"_s, u"--segmentacao"_s, u"1"_s, u"--item"_s,
          u"consultasMedicasAmb"_s, u"angiologia"_s},
         u"angiologia"_s},
        {{u"operadora"_s, u"alterar"_s, u"000019"_s, u"2014/04"_s, u"--nome"_s, u"OUTRA OPERADORA"_s},
         u"000019 2014/04"_s},
        {{u"operadora"_s, u"incluir"_s, u"--registro"_s, u"000019"_s, u"--cnpj"_s, u"11444777000161"_s, u"--nome"_s,
          u"OUTRA"_s, u"OPERADORA"_s, u"--beneficiarios"_s, u"10"_s},
         u"OPERADORA"_s},
        {{u"operadora"_s, u"listar"_s, u"000019"_s}, u"000019"_s},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.argumentos.join(u' ').toStdString());
        const CliRun run = Vela(c.argumentos);
        EXPECT_EQ(run.status, 2);
        EXPECT_TRUE(run.err.contains(u"Argumento inesperado: "_s + c.sobra)) << run.err.toStdString();
        // Checked after each case, so a change is pinned to the command that made it: 9 would come
        // from the second `gravar`, -1 from `excluir`.
        EXPECT_EQ(Eventos(u"consultasMedicasAmb"_s), 7);
        EXPECT_EQ(nome(), nomeAntes);
    }
    // The `incluir` case would have added a second registration; the count shows that it did not.
    const CliRun lista = Vela({u"--json"_s, u"operadora"_s, u"listar"_s, u"--ultimos"_s, u"todos"_s});
    EXPECT_EQ(QJsonDocument::fromJson(lista.out.toUtf8())[u"registros"_s].toArray().size(), 1)
        << lista.out.toStdString();
}

// A report named onto the data file it reads (by its name or through a link) is refused in
// every format, and the data file keeps its movement.
TEST_F(EntradasRuins, AReportIsNeverWrittenOverTheOpenDataFile)
{
    ASSERT_EQ(Gravar(u"consultasMedicasAmb"_s, {u"--eventos"_s, u"7"_s}).status, 0);
    const QString link = home.Path(u"atalho.sipd"_s);
    // On Unix QFile::link makes a symbolic link, so the same data file can be reached by a second
    // name. Comparing the typed path alone would not notice that.
    ASSERT_TRUE(QFile::link(dataFile, link));
    for (const QString &saida : {dataFile, link}) {
        for (const QString &formato : {u"pdf"_s, u"html"_s, u"xls"_s, u"doc"_s}) {
            SCOPED_TRACE(QString(saida + u' ' + formato).toStdString());
            const CliRun run = Vela({u"relatorio"_s, u"resumo"_s, u"--formato"_s, formato, u"--saida"_s, saida});
            EXPECT_EQ(run.status, 3);
            EXPECT_TRUE(run.err.contains(u"é o banco de dados aberto. Informe outro nome de arquivo."_s))
                << run.err.toStdString();
            // Reading the count through the program shows two things at once: the file still opens
            // as a data file and its row is still there.
            EXPECT_EQ(Eventos(u"consultasMedicasAmb"_s), 7);
        }
    }
    // The link must survive as well. A report that replaced the link with a file of its own would
    // leave the data file whole and pass the checks in the loop.
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), QFileInfo(dataFile).absoluteFilePath());
}

// A named pipe wherever a command opens a file: every command answers with the message and its
// exit status at once (a run still going after the time limit is killed and fails the case), and
// the pipe is still a pipe afterwards.
TEST_F(EntradasRuins, ANamedPipeIsRefusedByEveryCommandThatWouldOpenIt)
{
    const QString pipe = home.Path(u"pipe.sipd"_s);
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    // The schema and the document are good files, so in the two `validar-xml` cases the pipe is
    // the one thing that can be refused. The inner blocks close them before a command reads them.
    const QString schema = home.Path(u"esquema.xsd"_s);
    {
        QFile file(schema);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<?xml version=\"1.0\"?><xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">"
                   "<xs:element name=\"a\"/></xs:schema>");
    }
    const QString xml = home.Path(u"documento.xml"_s);
    {
        QFile file(xml);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<a/>");
    }
    const QString backup = home.Path(u"dados.sipk"_s);
    // A real backup, made before the table runs. In the `restaurar` case it leaves the pipe given
    // as `--banco` as the reason for the refusal.
    ASSERT_EQ(Vela({u"backup"_s, u"--saida"_s, backup}).status, 0);
    const struct {
        QStringList argumentos;
        int status;
    } casos[] = {
        {{u"--banco"_s, pipe, u"itens"_s, u"--contratacao"_s, u"1"_s, u"--segmentacao"_s, u"1"_s}, 3},
        {{u"--banco"_s, pipe, u"backup"_s, u"--saida"_s, home.Path(u"copia.sipk"_s)}, 3},
        {{u"banco"_s, u"info"_s, pipe}, 3},
        {{u"banco"_s, u"atualizar"_s, pipe}, 3},
        // The command answers every failed copy with status 1.
        {{u"--banco"_s, dataFile, u"banco"_s, u"salvar-como"_s, pipe}, 1},
        {{u"banco"_s, u"criar"_s, pipe, u"--substituir"_s}, 3},
        {{u"validar-xml"_s, pipe, u"--schema"_s, schema}, 3},
        {{u"validar-xml"_s, xml, u"--schema"_s, pipe}, 3},
        {{u"--banco"_s, dataFile, u"importar"_s, pipe}, 3},
        {{u"--banco"_s, dataFile, u"cabecalho-xml"_s, pipe}, 3},
        {{u"--banco"_s, pipe, u"restaurar"_s, backup, u"--confirmar"_s}, 3},
        // Written, not read: the report never replaces the pipe.
        {{u"--banco"_s, dataFile, u"relatorio"_s, u"resumo"_s, u"--formato"_s, u"pdf"_s, u"--saida"_s, pipe}, 3},
        {{u"--banco"_s, dataFile, u"relatorio"_s, u"resumo"_s, u"--formato"_s, u"html"_s, u"--saida"_s, pipe}, 3},
        {{u"--banco"_s, dataFile, u"comparar"_s, u"--arquivo"_s, pipe}, 3},
    };
    for (const auto &[argumentos, status] : casos) {
        SCOPED_TRACE(argumentos.join(u' ').toStdString());
        // The process is driven directly because the test needs its own time limit and has to kill
        // a run that hangs.
        QProcess vela;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"VELA_HOME"_s, home.Dir().path());
        vela.setProcessEnvironment(environment);
        vela.start(vela::test::VelaProgram(), argumentos);
        // Closes the standard input of the command, so a read from it meets the end of file and
        // does not wait for the test.
        vela.closeWriteChannel();
        if (!vela.waitForFinished(30000)) {
            vela.kill();
            // kill only asks for the end; this wait lets the process go before the QProcess is
            // destroyed. The failure is not fatal, so the remaining commands still get their turn.
            vela.waitForFinished(5000);
            ADD_FAILURE() << "still waiting after 30 s";
            continue;
        }
        const QString err = QString::fromUtf8(vela.readAllStandardError());
        EXPECT_EQ(vela.exitCode(), status) << err.toStdString();
        EXPECT_TRUE(err.contains(u"é um pipe nomeado, não um arquivo comum."_s)) << err.toStdString();
        struct stat info {};
        // stat looks at the entry without opening it, so the check cannot block on the pipe. A
        // command that replaced the pipe with a regular file would fail the next line.
        ASSERT_EQ(::stat(QFile::encodeName(pipe).constData(), &info), 0);
        EXPECT_TRUE(S_ISFIFO(info.st_mode));
    }
}

// A data file cut short (its movement included) is named damaged, and its bytes stay as they
// were: the next opening says the same.
TEST_F(EntradasRuins, ADamagedDataFileIsNamedAndTheRepairSuggested)
{
    QByteArray linhas;
    // Eight items, 27 UFs and 4 quarters make 864 lines, enough to give the file movement to lose.
    // The first item is told apart by its pointer, which works because `item` is taken from this
    // same array; its first line is `1;1;consultasMedicasAmb;AC;201401;3;7;12,34`.
    const char *itens[] = {"consultasMedicasAmb", "alergiaImunologia", "angiologia",   "cardiologia",
                           "cirurgiaGeral",       "clinicaMedica",     "dermatologia", "endocrinologia"};
    for (const char *uf : {"AC", "AL", "AM", "AP", "BA", "CE", "DF", "ES", "GO", "MA", "MG", "MS", "MT", "PA",
                           "PB", "PE", "PI", "PR", "RJ", "RN", "RO", "RR", "RS", "SC", "SE", "SP", "TO"}) {
        for (const char *trimestre : {"201401", "201402", "201403", "201404"}) {
            // The sub-items take events only.
            for (const char *item : itens)
                linhas += QByteArray("1;1;") + item + ';' + uf + ';' + trimestre +
                          (item == itens[0] ? ";3;7;12,34\r\n" : ";3;0;0\r\n");
        }
    }
    const CliRun importado = Vela({u"importar"_s, Movimento(linhas)});
    ASSERT_EQ(importado.status, 0) << importado.err.toStdString();
    // Taken after the import has ended, so the cuts are measured on the file with its movement.
    const qint64 inteiro = QFileInfo(dataFile).size();
    // Half, five eighths (the identity table's pages gone, the catalogue's still there) and 100 KB.
    for (const qint64 tamanho : {inteiro / 2, inteiro / 4096 * 5 / 8 * 4096, qint64{100 * 1024}}) {
        SCOPED_TRACE(tamanho);
        const QString copia = home.Path(u"cortado.sipd"_s);
        // QFile::copy refuses to write over an existing file, so the copy of the previous round
        // has to go first. The cuts are made on copies and `dataFile` stays whole for the next
        // size.
        QFile::remove(copia);
        ASSERT_TRUE(QFile::copy(dataFile, copia));
        QFile file(copia);
        // ReadWrite keeps the contents; WriteOnly alone would empty the file, and resize would
        // then grow it with new bytes instead of cutting it.
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.resize(tamanho));
        file.close();
        // Read after the cut, so the comparison below is with the damaged file and not with the
        // whole one.
        const QByteArray antes = vela::test::FileBytes(copia);
        // The second round shows that the first opening did not change the file or the answer. The
        // bytes are compared after each run, so a command that wrote to the file before giving up
        // would be caught.
        for (int vez = 0; vez < 2; ++vez) {
            const CliRun run = vela::test::RunVela(home, {u"banco"_s, u"info"_s, copia});
            EXPECT_EQ(run.status, 3);
            EXPECT_TRUE(
                run.err.contains(u"O banco de dados \""_s + copia + u"\" está danificado e não pôde ser aberto."_s))
                << run.err.toStdString();
            EXPECT_TRUE(run.err.contains(u"vela manutencao reparar"_s)) << run.err.toStdString();
            EXPECT_EQ(vela::test::FileBytes(copia), antes);
        }
    }
}

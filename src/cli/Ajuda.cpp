/*
 * Builds the usage list, the help of a command, the manual pages and the bash completion script,
 * mostly from two tables: Commands() and OpcoesGlobais(). Much hangs on the form of a command's
 * usage string, which Separar cuts into synopsis and sentence; regular expressions then read the
 * options and their placeholders out of the synopsis. A changed usage string therefore changes
 * help, manual and completion together, while the prose of the manual pages is fixed roff text
 * that has to be kept in step by hand.
 */
#include "cli/Ajuda.h"

#include "cli/Cli.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <map>

namespace vela::cli {
namespace {

// A command's usage line: its synopsis, then (after three blanks) an optional sentence.
struct Uso {
    QString sinopse;
    QString descricao;
};

// The first run of three blanks is the border, so a synopsis must not contain one itself. For
// example "importar ARQUIVO   lê o movimento" gives "importar ARQUIVO" and "lê o movimento"; a
// wider gap is trimmed away, and without a gap the whole text is the synopsis and the sentence
// stays empty.
Uso Separar(const QString &usage)
{
    const qsizetype gap = usage.indexOf(QStringLiteral("   "));
    if (gap < 0)
        return {usage.trimmed(), {}};
    return {usage.left(gap).trimmed(), usage.mid(gap).trimmed()};
}

// Text as roff reads it: backslashes and hyphens escaped, no line taken for a request.
QString Roff(QString text)
{
    // Backslashes go first: done the other way round, the backslash put before each hyphen would
    // itself be escaped. "--json" becomes "\-\-json".
    text.replace(QLatin1Char('\\'), QStringLiteral("\\e")).replace(QLatin1Char('-'), QStringLiteral("\\-"));
    // A line starting with a dot or an apostrophe would be read as a request; the zero-width "\&"
    // in front prevents it. Only the start of the text is tested, so callers pass a single line.
    if (text.startsWith(QLatin1Char('.')) || text.startsWith(QLatin1Char('\'')))
        text.prepend(QStringLiteral("\\&"));
    return text;
}

// Lists the options named in the synopsis, each once and in order of appearance: "[--saida DIR]
// [--confirmar]" gives --saida and --confirmar. The sentence after the gap is not searched, so an
// option mentioned only there is not offered by the completion.
QStringList OpcoesDoComando(const QString &usage)
{
    static const QRegularExpression option(QStringLiteral("--[a-z][a-z-]*"));
    QStringList options;
    for (auto it = option.globalMatch(Separar(usage).sinopse); it.hasNext();) {
        const QString name = it.next().captured();
        if (!options.contains(name))
            options << name;
    }
    return options;
}

// Wraps each option in brackets with its value, as in " [--banco ARQUIVO]", and leaves out those
// whose noUso is false, such as --ajuda and --versao. TextoDeUso cuts the options back out of this
// line by the leading "vela " and the trailing " COMANDO", so a change to either end must be made
// there too.
QString LinhaDeUso()
{
    QString line = QStringLiteral("vela");
    for (const OpcaoGlobal &opcao : OpcoesGlobais()) {
        if (!opcao.noUso)
            continue;
        line += QStringLiteral(" [") + opcao.nome;
        if (!opcao.valor.isEmpty())
            line += QLatin1Char(' ') + opcao.valor;
        line += QLatin1Char(']');
    }
    return line + QStringLiteral(" COMANDO ...");
}

// Goes into the page as it stands, without passing through Roff, so hyphens and backslashes are
// escaped by hand. It opens with a request and ends with a line break, because the heading that
// ManualVela adds next is only recognised at the start of a line. A closing parenthesis followed
// directly by a double quote would end the raw string.
const char kManualVela[] = R"(.SH DESCRIÇÃO
\fBvela\fR é a linha de comando do VelaDesk, sobre o mesmo núcleo do programa de mesa
\fBveladesk\fR(1): cria e abre arquivos de dados, cadastra operadoras e trimestres, importa o
movimento, recalcula os totais, valida, gera o arquivo XML do SIP, emite relatórios e faz
backup, restauração e manutenção.
.PP
Um arquivo de dados é um caminho local (o motor embutido, um processo por vez) ou, para
vários usuários, um arquivo num servidor Firebird: \fIhost\fR\fB:\fR\fI/caminho/arquivo.sipd\fR
ou \fIhost\fR\fB/\fR\fIporta\fR\fB:\fR\fI/caminho/arquivo.sipd\fR.
.PP
Num servidor, cada analista entra com o seu próprio usuário do Firebird (\fBVELA_DB_USER\fR ou
\fBvela banco senha \-\-usuario\fR \fINOME\fR); o administrador cria os usuários e lhes dá acesso ao
arquivo de dados com \fBvela banco conceder\fR \fIUSUARIO\fR.
.PP
Uma pergunta que a tela faria é respondida por \fB\-\-confirmar\fR; sem ele o comando mostra a
pergunta e não faz nada. \fBvela\fR \fICOMANDO\fR \fB\-\-ajuda\fR (ou \fB\-h\fR, \fBvela help\fR
\fICOMANDO\fR) mostra o uso de um comando.
)";

// Ready-made roff as well. The .nf and .fi pair keeps the line breaks of the JSON sample, which
// would otherwise be filled into a paragraph. The status values and JSON keys described here are
// plain text, so a change in the commands does not reach them by itself.
const char kManualVelaFim[] = R"(.SH "SAÍDA JSON"
Com \fB\-\-json\fR todo comando, também uma recusa ou uma falha, escreve um único documento JSON
na saída padrão e nada na saída de erros:
.PP
.nf
{
  "comando": "banco info",
  "status": 0,
  "mensagem": "...",
  "alertas": [ { "tipo": "erro", "texto": "...", "solucao": "..." } ],
  ...
}
.fi
.TP
.B comando
o comando executado (\(lqversao\(rq e \(lqajuda\(rq para \fB\-\-versao\fR e \fB\-\-ajuda\fR)
.TP
.B status
o status de saída (abaixo)
.TP
.B mensagem
todas as linhas que o comando escreveria sem \fB\-\-json\fR, separadas por quebras de linha
.TP
.B alertas
só nos comandos com lista de alertas (\fBoperadora incluir\fR, \fBoperadora alterar\fR,
\fBopcoes\fR): cada alerta com \fBtipo\fR (\(lqerro\(rq ou \(lqaviso\(rq), \fBtexto\fR e, quando há,
\fBsolucao\fR
.PP
As demais chaves são os dados do próprio comando (por exemplo \fBtabelas\fR de \fBbanco info\fR,
\fBitens\fR de \fBitens\fR, \fBregistros\fR de \fBoperadora listar\fR, \fBachados\fR de
\fBvalidar\fR). Todas as chaves seguem o mesmo estilo (camelCase: \fBidItem\fR, \fBbackupBytes\fR,
\fBregistroAns\fR); datas e horas em ISO 8601 (\fB2014\-12\-10\fR, \fB14:30:00\fR,
\fB2014\-12\-10T14:30:00\fR); valores em reais como texto decimal (\fB1234.56\fR); trimestres
como no programa (\fB2014/04\fR ou \fB201404\fR).
.SH "STATUS DE SAÍDA"
.TP
.B 0
concluído
.TP
.B 1
a operação recusou ou encontrou erros (uma pergunta que precisa de \fB\-\-confirmar\fR, erros de validação)
.TP
.B 2
uso errado
.TP
.B 3
falha (arquivo ausente, erro do banco de dados, arquivo em uso)
.SH AMBIENTE
.TP
.B VELA_DB_USER
o usuário do servidor Firebird; sem ele, o guardado por \fBvela banco senha \-\-usuario\fR, ou SYSDBA
.TP
.B VELA_DB_PASSWORD
a senha desse usuário no servidor Firebird; sem ela, a guardada por \fBvela banco senha\fR
.TP
.B VELA_HOME
a pasta do arquivo de configurações e do arquivo de dados padrão
.TP
.B VELA_FIREBIRD_DIR
a pasta da instalação do Firebird
.SH ARQUIVOS
.TP
.I ~/.config/veladesk/vela.ini
as configurações: o último arquivo de dados usado, o usuário do servidor e a sua senha, protegida
.TP
.I ~/.local/share/veladesk/vela.sipd
o arquivo de dados padrão
.SH "VEJA TAMBÉM"
\fBveladesk\fR(1)
)";

// Holds the whole page below the heading line, name and synopsis included, since PaginaManual adds
// only Cabecalho to it; for vela those two sections are written by ManualVela.
const char kManualVeladesk[] = R"(.SH NOME
veladesk \- prepara o envio trimestral do SIP à ANS
.SH SINOPSE
.B veladesk
[\fIARQUIVO\fB.sipd\fR | \fIARQUIVO\fB.xsip\fR | \fIARQUIVO\fB.sipk\fR] [\fB/usuario\fR \fINOME\fR]
.SH DESCRIÇÃO
\fBveladesk\fR é o programa de mesa do VelaDesk. Abre o arquivo de dados dado como primeiro
argumento (um caminho local ou \fIhost\fR\fB/\fR\fIporta\fR\fB:\fR\fI/caminho\fR num servidor
Firebird) ou, sem argumento, o último usado; na primeira execução cria o arquivo de dados
padrão a partir do modelo. Num servidor, pede o usuário e a senha do Firebird quando nenhum
está guardado (veja \fBvela\fR(1), \fBVELA_DB_USER\fR).
Um arquivo XML do SIP (\fB.xsip\fR) abre, depois do último arquivo de
dados, em "Validar Arquivo XML..."; um backup (\fB.sipk\fR), no assistente "Restaurar Backup...".
.PP
O guia do usuário, em HTML, está em \fI/usr/share/doc/veladesk/guia/index.html\fR; no programa,
\fBF1\fR abre a página da janela que está na frente.
.TP
.BI /usuario " NOME"
o nome do usuário mostrado na barra de status
.PP
Todas as operações do programa estão também na linha de comando: \fBvela\fR(1).
.SH ARQUIVOS
.TP
.I ~/.config/veladesk/vela.ini
as configurações
.TP
.I ~/.local/share/veladesk/vela.sipd
o arquivo de dados padrão
.SH "VEJA TAMBÉM"
\fBvela\fR(1)
)";

// The .TH line takes title, section, date, source and manual name; the date is left empty, so the
// page does not change from one build to the next for that reason. Hyphenation is turned off and
// text aligned left, which keeps command names from being split or stretched apart. VELA_VERSION
// must be a string literal for QStringLiteral to accept it.
QString Cabecalho(const QString &programa)
{
    return QStringLiteral(".TH ") + programa.toUpper() + QStringLiteral(" 1 \"\" \"VelaDesk ") +
           QStringLiteral(VELA_VERSION) + QStringLiteral("\" \"VelaDesk\"\n.nh\n.ad l\n");
}

// Puts the page together in reading order: heading, name, synopsis, description, the two generated
// lists and the closing sections. Each piece ends with a line break so that the next request
// starts its own line.
QString ManualVela()
{
    QString page = Cabecalho(QStringLiteral("vela"));
    page += QStringLiteral(".SH NOME\nvela \\- linha de comando do VelaDesk: o envio trimestral do SIP à ANS\n");
    page += QStringLiteral(".SH SINOPSE\n") + Roff(LinhaDeUso()) + QLatin1Char('\n');
    page += QString::fromUtf8(kManualVela);
    page += QStringLiteral(".SH OPÇÕES\n");
    for (const OpcaoGlobal &opcao : OpcoesGlobais()) {
        // After .TP the first line is the tag and the following text its indented body. Roff is
        // applied to the bare name before the font codes are added, as it would otherwise escape
        // their backslashes.
        page += QStringLiteral(".TP\n\\fB") + Roff(opcao.nome) + QStringLiteral("\\fR");
        if (!opcao.valor.isEmpty())
            page += QStringLiteral(" \\fI") + Roff(opcao.valor) + QStringLiteral("\\fR");
        page += QLatin1Char('\n') + Roff(opcao.descricao) + QLatin1Char('\n');
    }
    page += QStringLiteral(".SH COMANDOS\n");
    for (const Command &command : Commands()) {
        const Uso uso = Separar(command.usage);
        page += QStringLiteral(".TP\n\\fB") + Roff(uso.sinopse) + QStringLiteral("\\fR\n");
        // A command without a sentence still needs a body line under its tag; "\&" prints nothing,
        // whereas an empty line would add vertical space.
        page += (uso.descricao.isEmpty() ? QStringLiteral("\\&") : Roff(uso.descricao)) + QLatin1Char('\n');
    }
    return page + QString::fromUtf8(kManualVelaFim);
}

}  // namespace

// The table is built on the first call and lives until the program ends, so the reference stays
// valid. A non-empty value means that the option takes an argument: LinhaDeUso and the manual
// print it, and CompletarBash skips the word after such an option. Aliases such as -h appear only
// in the descriptions, so they are not completed.
const std::vector<OpcaoGlobal> &OpcoesGlobais()
{
    static const std::vector<OpcaoGlobal> opcoes{
        {QStringLiteral("--banco"), QStringLiteral("ARQUIVO"),
         QStringLiteral("o arquivo de dados (padrão: o último usado, guardado nas configurações)")},
        {QStringLiteral("--operadora"), QStringLiteral("REGISTRO"),
         QStringLiteral("a operadora aberta (padrão: a lembrada no arquivo de dados)")},
        {QStringLiteral("--trimestre"), QStringLiteral("AAAA/TT"),
         QStringLiteral("o trimestre aberto (padrão: o lembrado no arquivo de dados)")},
        {QStringLiteral("--json"), QString(), QStringLiteral("a saída em JSON, para scripts")},
        {QStringLiteral("--silencioso"), QString(), QStringLiteral("sem barra de progresso nem avisos")},
        {QStringLiteral("--ajuda"), QString(),
         QStringLiteral("mostra os comandos e as opções; depois de um comando, o uso desse comando (também -h, "
                        "--help e vela help COMANDO)"),
         false},
        {QStringLiteral("--versao"), QString(), QStringLiteral("mostra a versão do programa (também --version e -V)"),
         false},
    };
    return opcoes;
}

void EscreverUso(QTextStream &stream)
{
    stream << "uso: " << LinhaDeUso() << "\n\ncomandos:\n";
    // The list gives each synopsis; a command's own usage adds its sentence.
    for (const Command &command : Commands())
        stream << "  " << Separar(command.usage).sinopse << '\n';
    // QTextStream may hold text back when it writes to a device, so it is pushed out before
    // returning.
    stream.flush();
}

namespace {

// One command gets its synopsis and sentence; several get one synopsis line each, without
// sentences. The list is not empty here, as EscreverAjuda deals with that case before calling.
QString TextoDeUso(const std::vector<const Command *> &commands)
{
    QString text;
    if (commands.size() == 1) {
        const Uso uso = Separar(commands.front()->usage);
        text = QStringLiteral("uso: vela [OPÇÕES GLOBAIS] ") + uso.sinopse + QLatin1Char('\n');
        if (!uso.descricao.isEmpty())
            text += QStringLiteral("\n  ") + uso.descricao + QLatin1Char('\n');
    } else {
        text = QStringLiteral("uso:\n");
        for (const Command *command : commands)
            text += QStringLiteral("  vela [OPÇÕES GLOBAIS] ") + Separar(command->usage).sinopse + QLatin1Char('\n');
    }
    // mid(5) drops "vela " and section keeps what stands before " COMANDO", which leaves just the
    // bracketed options, from "[--banco ARQUIVO]" on.
    text += QStringLiteral("\nopções globais: ") + LinhaDeUso().mid(5).section(QStringLiteral(" COMANDO"), 0, 0) +
            QStringLiteral("\n(vela --ajuda lista todos os comandos)");
    return text;
}

}  // namespace

// Answers in one of three ways: the usage of one command, the synopses of a group, or the full
// list when no words are given. pedida matters for the full list only: requested help is printed
// and returns Done, while help shown because the command was missing goes to Error and returns
// Usage.
int EscreverAjuda(const Context &context, const QStringList &words, bool pedida)
{
    QJsonArray list;
    std::vector<const Command *> chosen;
    // FindCommand works on a copy, so words stays whole for the group test and the error text
    // below.
    QStringList rest = words;
    if (const Command *command = FindCommand(rest))
        chosen.push_back(command);
    else if (!words.isEmpty()) {
        // A group: "vela banco --ajuda" shows every "banco" command.
        for (const Command &command : Commands()) {
            // Just the first word is compared, so "banco" followed by an unknown second word also
            // lists the whole banco group.
            if (command.name.split(QLatin1Char(' ')).first() == words.first())
                chosen.push_back(&command);
        }
    }
    // Has to come before the next test for an empty selection, which would otherwise answer an
    // unknown word with the general list.
    if (!words.isEmpty() && chosen.empty()) {
        context.Error(QStringLiteral("Comando desconhecido: ") + words.join(QLatin1Char(' ')));
        return Usage;
    }
    const auto json = [&list](const Command &command) {
        list.append(QJsonObject{{QStringLiteral("nome"), command.name}, {QStringLiteral("uso"), command.usage}});
    };
    if (chosen.empty()) {
        QString text;
        QTextStream stream(&text);
        EscreverUso(stream);
        for (const Command &command : Commands())
            json(command);
        context.PrintJson({{QStringLiteral("comandos"), list}});
        // Removes the line break after the last command, so that this text ends without one, as
        // TextoDeUso's does.
        text.chop(1);
        // With JSON the text goes through Print even when help was not requested, in keeping with
        // the manual's rule that nothing is written to the error output; the status returned is
        // still Usage.
        if (pedida || context.json)
            context.Print(text);
        else
            context.Error(text);
        return pedida ? Done : Usage;
    }
    for (const Command *command : chosen)
        json(*command);
    context.PrintJson({{QStringLiteral("comandos"), list}});
    context.Print(TextoDeUso(chosen));
    return Done;
}

QString Versao() { return QStringLiteral("vela ") + QStringLiteral(VELA_VERSION); }

// Any name other than "veladesk", an empty one included, gives the page of vela.
QString PaginaManual(const QString &programa)
{
    if (programa == QLatin1String("veladesk"))
        return Cabecalho(programa) + QString::fromUtf8(kManualVeladesk);
    return ManualVela();
}

namespace {

// What follows an option in the synopses: a list of values ("pdf|xls|html|doc"), a file
// (ARQUIVO, XSD), a folder (DIR), or something to type (empty).
struct ValorOpcao {
    QString opcao;
    QString valores;  // "pdf xls html doc", "-f" for files, "-d" for folders
};

// The words of a list of choices ("4|8|todos"), without the placeholders ("R|todos": todos).
QStringList Escolhas(const QString &lista)
{
    QStringList escolhas;
    for (const QString &escolha : lista.split(QLatin1Char('|'))) {
        if (escolha != escolha.toUpper())
            escolhas << escolha;
    }
    return escolhas;
}

// Works out for each option what the completion should offer after it. An option is matched
// together with the word after a single blank, up to a blank or bracket, so "[--saida DIR]" yields
// --saida and DIR. The first entry found for an option wins, which lets the preset ones below
// override the synopses. --banco is preset because it belongs to the global table, which this scan
// does not read.
std::vector<ValorOpcao> ValoresDasOpcoes()
{
    static const QRegularExpression optionValue(QStringLiteral("--([a-z][a-z-]*) ([^ \\]\\[]+)"));
    // Codes that the synopses name by a letter.
    std::vector<ValorOpcao> valores{{QStringLiteral("--contratacao"), QStringLiteral("1 2 3")},
                                    {QStringLiteral("--segmentacao"), QStringLiteral("1 2 3 4")},
                                    {QStringLiteral("--banco"), QStringLiteral("-f")}};
    const auto known = [&valores](const QString &opcao) {
        return std::any_of(valores.begin(), valores.end(), [&](const ValorOpcao &v) { return v.opcao == opcao; });
    };
    for (const Command &command : Commands()) {
        for (auto it = optionValue.globalMatch(Separar(command.usage).sinopse); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            const QString opcao = QStringLiteral("--") + match.captured(1);
            const QString valor = match.captured(2);
            // The same option may appear in several commands; a second entry would only add a
            // branch to the script's case that is never reached.
            if (known(opcao))
                continue;
            // For instance "pdf|xls|html|doc" is stored as "pdf xls html doc", ready for compgen
            // -W. A placeholder that fits none of these branches stores nothing, so a later
            // command can still supply a usable one.
            if (valor.contains(QLatin1Char('|')))
                valores.push_back({opcao, Escolhas(valor).join(QLatin1Char(' '))});
            else if (valor == QLatin1String("ARQUIVO") || valor == QLatin1String("XSD"))
                valores.push_back({opcao, QStringLiteral("-f")});
            else if (valor == QLatin1String("DIR"))
                valores.push_back({opcao, QStringLiteral("-d")});
        }
    }
    return valores;
}

// Whether the command takes a file as a positional argument ("importar ARQUIVO").
bool TomaArquivo(const Command &command)
{
    static const QRegularExpression positional(QStringLiteral("(^|[ \\[])(ARQUIVO|XSD)\\b"));
    static const QRegularExpression optionValue(QStringLiteral("--[a-z-]+ (ARQUIVO|XSD)"));
    QString sinopse = Separar(command.usage).sinopse;
    // Option values are taken out first, since "[--saida ARQUIVO]" would otherwise pass for a
    // positional file. In "importar ARQUIVO" nothing is removed and the word is found.
    sinopse.remove(optionValue);
    return positional.match(sinopse).hasMatch();
}

}  // namespace

// Writes the script in the order bash will run it: the value of the preceding option, then the
// command words typed so far, then the candidates for that command. The loops first collect the
// opening words, the second words of each group, and the commands themselves.
QString CompletarBash()
{
    QStringList primeiras;
    std::map<QString, QStringList> segundas;
    std::vector<const Command *> longestFirst;
    for (const Command &command : Commands()) {
        const QStringList words = command.name.split(QLatin1Char(' '));
        if (!primeiras.contains(words.first()))
            primeiras << words.first();
        if (words.size() > 1)
            segundas[words.first()] << words.at(1);
        longestFirst.push_back(&command);
    }
    // A bash case takes the first pattern that matches, and a pattern such as "banco "* would also
    // catch "banco info". Names with more words therefore go first; the stable sort keeps the
    // table's order among equals.
    std::stable_sort(longestFirst.begin(), longestFirst.end(), [](const Command *a, const Command *b) {
        return a->name.count(QLatin1Char(' ')) > b->name.count(QLatin1Char(' '));
    });
    QStringList globais;
    QStringList comValor;
    for (const OpcaoGlobal &opcao : OpcoesGlobais()) {
        globais << opcao.nome;
        // These are the options whose next word is a value and must not count as part of the
        // command. In "vela --banco x.sipd banco info" the script's loop steps over x.sipd and
        // arrives at "banco info".
        if (!opcao.valor.isEmpty())
            comValor << opcao.nome;
    }

    QString script = QStringLiteral("# bash completion for vela; written by `vela --completar-bash`\n"
                                    "_vela()\n{\n"
                                    "    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}\n"
                                    "    # The value of an option: its list, a file or a folder.\n"
                                    "    case $prev in\n");
    // Each branch returns at once, so an option's value takes precedence over the candidates for
    // the command. compopt makes bash treat the results as file names, and its errors are
    // discarded for shells that do not have it.
    for (const ValorOpcao &valor : ValoresDasOpcoes()) {
        script += QStringLiteral("        ") + valor.opcao + QStringLiteral(") ");
        if (valor.valores == QLatin1String("-f"))
            script +=
                QStringLiteral("compopt -o filenames 2>/dev/null; COMPREPLY=($(compgen -f -- \"$cur\")); return ;;\n");
        else if (valor.valores == QLatin1String("-d"))
            script +=
                QStringLiteral("compopt -o filenames 2>/dev/null; COMPREPLY=($(compgen -d -- \"$cur\")); return ;;\n");
        else
            script += QStringLiteral("COMPREPLY=($(compgen -W \"") + valor.valores +
                      QStringLiteral("\" -- \"$cur\")); return ;;\n");
    }
    // These two take a typed value, so the script proposes none. The branch follows the generated
    // ones, so a list found in the synopses would be used instead.
    script += QStringLiteral("        --operadora|--trimestre) return ;;\n"
                             "    esac\n"
                             "    # The command typed so far: the words that are neither options nor their values.\n"
                             "    local i cmd=\n"
                             "    for ((i = 1; i < COMP_CWORD; i++)); do\n"
                             "        case ${COMP_WORDS[i]} in\n"
                             "            ") +
              comValor.join(QLatin1Char('|')) +
              QStringLiteral(") ((i++)) ;;\n"
                             "            -*) ;;\n"
                             "            *) cmd=\"$cmd${cmd:+ }${COMP_WORDS[i]}\" ;;\n"
                             "        esac\n"
                             "    done\n"
                             "    local words files=\n"
                             "    case \"$cmd\" in\n");
    // Before any command word the first words and the global options are offered together; the
    // command branches below list only what each synopsis names.
    script += QStringLiteral("        \"\") words=\"") + primeiras.join(QLatin1Char(' ')) + QLatin1Char(' ') +
              globais.join(QLatin1Char(' ')) + QStringLiteral("\" ;;\n");
    for (const Command *command : longestFirst) {
        // A choice right after the command's name ("relatorio resumo|totais|...") is offered too.
        const QString primeira =
            Separar(command->usage).sinopse.mid(command->name.size()).trimmed().section(QLatin1Char(' '), 0, 0);
        // The cut above relies on the synopsis beginning with the command's name. For "relatorio
        // resumo|totais" it leaves "resumo|totais"; a next word without a bar is an argument or an
        // option and gives no choices.
        QStringList palavras = primeira.contains(QLatin1Char('|')) ? Escolhas(primeira) : QStringList();
        palavras += OpcoesDoComando(command->usage);
        // Two patterns per command: the bare name, and the name with a blank and further words, so
        // that completion goes on after an argument has been typed. files=1 lets the end of the
        // script offer file names.
        script += QStringLiteral("        \"") + command->name + QStringLiteral("\"|\"") + command->name +
                  QStringLiteral(" \"*) words=\"") + palavras.join(QLatin1Char(' ')) + QLatin1Char('"') +
                  (TomaArquivo(*command) ? QStringLiteral(" files=1") : QString()) + QStringLiteral(" ;;\n");
    }
    // A group's first word alone, such as "banco", offers its second words. These branches come
    // after the commands, so a command with the same name as a group keeps its own.
    for (const auto &[primeira, lista] : segundas)
        script += QStringLiteral("        \"") + primeira + QStringLiteral("\") words=\"") +
                  lista.join(QLatin1Char(' ')) + QStringLiteral("\" ;;\n");
    // A word starting with a hyphen gets the option list even where a file is expected. With -o
    // default, bash falls back on its usual file name completion when the function gives no
    // candidates.
    script += QStringLiteral("    esac\n"
                             "    # A file argument: file names, unless an option is being typed.\n"
                             "    if [[ -n $files && $cur != -* ]]; then\n"
                             "        compopt -o filenames 2>/dev/null\n"
                             "        COMPREPLY=($(compgen -f -- \"$cur\"))\n"
                             "        return\n"
                             "    fi\n"
                             "    COMPREPLY=($(compgen -W \"$words\" -- \"$cur\"))\n"
                             "}\n"
                             "complete -o default -F _vela vela\n");
    return script;
}

}  // namespace vela::cli

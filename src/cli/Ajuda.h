#pragma once
// Everything `vela` says about its own use comes from two tables: the global options below
// and the registered commands (Commands()). `--ajuda`, the manual pages and the bash
// completion are all written from them, so they cannot drift apart.
#include <QString>
#include <QTextStream>
#include <vector>

namespace vela::cli {

struct OpcaoGlobal {
    QString nome;   // "--banco"
    QString valor;  // "ARQUIVO"; empty for a switch
    QString descricao;
    bool noUso = true;  // shown in the usage line
};

const std::vector<OpcaoGlobal> &OpcoesGlobais();

struct Context;

// What `vela --ajuda` prints.
void EscreverUso(QTextStream &stream);
// `vela [COMANDO] --ajuda` (or -h, --help, `vela help [COMANDO]`): the usage of the command
// named by `words`, of the commands of a group ("banco"), or the whole list. Without
// `pedida` (no command given at all) the list goes to stderr as a usage error.
int EscreverAjuda(const Context &context, const QStringList &words, bool pedida);
// The manual page (roff) of `vela` or, for "veladesk", of the desktop program.
QString PaginaManual(const QString &programa);
// A bash completion script for `vela`.
QString CompletarBash();
// "vela 1.2.3.4"
QString Versao();

}  // namespace vela::cli

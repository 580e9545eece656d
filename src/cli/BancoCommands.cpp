// banco criar | info | atualizar | salvar-como | senha
#include "cli/Cli.h"

#include "db/AcessoServidor.h"
#include "db/BancoServidor.h"
#include "db/CredencialServidor.h"
#include "db/DBConnection.h"
#include "db/DataFileInfo.h"
#include "framework/Errors.h"
#include "db/KRMain.h"
#include "framework/ZNApplication.h"
#include "db/Sessao.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>

namespace vela::cli {
namespace {

// Without `required`, a missing argument gives an empty text, which OpenDataFile() takes to mean
// the file from --banco or from the settings. Options must have been taken before, because
// Positionals() throws on any that remain.
QString SinglePath(Args &args, bool required)
{
    const QStringList positionals = args.Positionals();
    if (positionals.size() > 1 || (required && positionals.isEmpty()))
        throw UsageError(QStringLiteral("Informe um arquivo de banco de dados."));
    return positionals.value(0);
}

// Needs an open connection, so it is called only after OpenDataFile() has returned Done.
int PrintInfo(const Context &context)
{
    const TDataFileInfo info = ReadDataFileInfo(*TZNDBConnection::GetInstance().GetConnection());
    const QString path = TSessao::Instance().NomeBancoDados();
    // Returns before the text lines, which would otherwise be repeated in "mensagem".
    if (context.json) {
        QJsonArray tables;
        for (const auto &[name, rows] : info.tables)
            tables.append(QJsonObject{{QStringLiteral("tabela"), name}, {QStringLiteral("registros"), rows}});
        context.PrintJson(QJsonObject{{QStringLiteral("arquivo"), path},
                                      {QStringLiteral("versao"), info.version},
                                      {QStringLiteral("appKey"), info.appKey},
                                      {QStringLiteral("tabelas"), tables}});
        return Done;
    }
    context.Print(QStringLiteral("Arquivo: ") + path);
    context.Print(QStringLiteral("Versão: ") + info.version);
    context.Print(QStringLiteral("APPKEY: ") + info.appKey);
    context.Print(QStringLiteral("Tabelas:"));
    // The width -28 pads the name on the right: "OPCAO" is followed by 23 spaces, so the counts
    // line up. A name longer than 28 characters is not cut; it only pushes its count to the right.
    for (const auto &[name, rows] : info.tables)
        context.Print(QStringLiteral("  %1 %2").arg(name, -28).arg(rows));
    return Done;
}

// Creates the file, opens it as a test and only then stores it in the settings. An existing file
// is left alone unless --substituir is given.
int Criar(Context &context, Args &args)
{
    const bool replace = args.TakeFlag(QStringLiteral("--substituir"));
    const QString path = CaminhoCompleto(SinglePath(args, true));
    // A server path names a file on the server: only the server can say whether it is there.
    const bool server = EhCaminhoServidor(path);
    // With --substituir the test stops at `!replace`, so the server is not even asked whether the
    // file exists.
    if (!replace && (server ? BancoServidorExiste(path) : QFileInfo::exists(path))) {
        context.Error(QStringLiteral("O arquivo \"") + path + QStringLiteral("\" já existe. Substitui ?") +
                      QStringLiteral("\n(use --substituir para substituí-lo)"));
        return Refused;
    }
    // A folder also counts as existing, so without --substituir it was already refused above. This
    // catches the case where --substituir is given and the path is a folder, which cannot be
    // replaced by a data file.
    if (!server && QFileInfo(path).isDir()) {
        context.Error(QStringLiteral("Não foi possível criar o Banco de Dados \"") + path +
                      QStringLiteral("\".\r\nO caminho é uma pasta."));
        return Failure;
    }
    TKRMain main;
    main.CriarBancoDados(path);
    // OpenDataFile() works with a TKRMain of its own; what the two objects have in common is the
    // session and the connection. If opening fails, SalvarINI() is not reached and the settings
    // keep the previous file.
    const int opened = context.OpenDataFile(path);
    if (opened != Done)
        return opened;
    // The new file is the one the next command, and the desktop, work on.
    main.SalvarINI();
    if (!context.silencioso)
        context.Print(QStringLiteral("Banco de dados criado: ") + path);
    // Silent mode drops the details only on the terminal; with --json they are still collected,
    // since the document is the command's result.
    return context.silencioso && !context.json ? Done : PrintInfo(context);
}

// A file that does not open has already been reported by OpenDataFile(), so its status is simply
// passed on.
int Info(Context &context, Args &args)
{
    const int opened = context.OpenDataFile(SinglePath(args, false));
    return opened == Done ? PrintInfo(context) : opened;
}

// All the work is left to OpenDataFile(). What remains here is to read the version back from the
// open file, so the number reported is the one the file really holds.
int Atualizar(Context &context, Args &args)
{
    const int opened = context.OpenDataFile(SinglePath(args, false));
    if (opened != Done)
        return opened;
    const TDataFileInfo info = ReadDataFileInfo(*TZNDBConnection::GetInstance().GetConnection());
    context.PrintJson(
        {{QStringLiteral("arquivo"), TSessao::Instance().NomeBancoDados()}, {QStringLiteral("versao"), info.version}});
    context.Print(QStringLiteral("Banco de dados na versão ") + info.version);
    return Done;
}

int SalvarComo(Context &context, Args &args)
{
    // Taken before the data file is opened, so a wrong command line ends as a usage error without
    // touching it.
    const QString target = SinglePath(args, true);
    const int opened = context.OpenDataFile();
    if (opened != Done)
        return opened;
    try {
        TKRMain main;
        // An exception here gives Refused, not the Failure that OpenDataFile() returns for one.
        // The name reported afterwards is read from the session after the save, not copied from
        // the argument.
        main.SalvarComo(CaminhoCompleto(target));
    } catch (const std::exception &error) {
        context.Error(ErrorMessage(error));
        return Refused;
    }
    context.PrintJson({{QStringLiteral("arquivo"), TSessao::Instance().NomeBancoDados()}});
    context.Print(QStringLiteral("Banco de dados salvo como ") + TSessao::Instance().NomeBancoDados());
    return Done;
}

// The password is read from standard input, never from the command line (where `ps` shows it).
int Senha(Context &context, Args &args)
{
    // No data file is opened in this command, so the credential can be stored before any
    // connection to the server works.
    const QString usuario = args.Take(QStringLiteral("--usuario")).trimmed();
    if (!args.Positionals().isEmpty())
        throw UsageError(QStringLiteral("uso: vela banco senha [--usuario NOME] < ARQUIVO_COM_A_SENHA"));
    // Only the first line counts, and readLine() drops its line ending, so the newline an editor
    // leaves at the end does not become part of the password. Empty input gives an empty password,
    // which is reported below as a removal.
    QTextStream input(stdin);
    const QString senha = input.readLine();
    TKRMain main;
    main.LerINI();
    main.GravarCredencialServidor(usuario, senha);
    // The user name is read back after storing, because --usuario may have been left out. The
    // password itself is never printed, and a removal leaves "usuario" empty.
    context.PrintJson({{QStringLiteral("usuario"), senha.isEmpty() ? QString() : CredencialServidor().usuario}});
    if (senha.isEmpty())
        context.Print(QStringLiteral("Usuário e senha do servidor removidos das configurações."));
    else
        context.Print(QStringLiteral("Senha do usuário ") + CredencialServidor().usuario +
                      QStringLiteral(" do servidor gravada nas configurações."));
    return Done;
}

// Run by the server's administrator (the owner of the data file, or SYSDBA): gives an
// analyst's Firebird user every right on the tables of the data file, or takes them away.
int Conceder(Context &context, Args &args)
{
    const bool revogar = args.TakeFlag(QStringLiteral("--revogar"));
    const QStringList positionals = args.Positionals();
    if (positionals.size() != 1)
        throw UsageError(QStringLiteral("uso: vela --banco SERVIDOR:/CAMINHO banco conceder USUARIO [--revogar]"));
    // The name is checked before the data file is opened, and an empty result marks it as invalid.
    // From here on the returned name is used, not the text as typed.
    const QString usuario = NomeUsuarioServidor(positionals.first());
    if (usuario.isEmpty())
        throw UsageError(QStringLiteral("Nome de usuário inválido: \"") + positionals.first() +
                         QStringLiteral("\". Use letras, dígitos e \"_\", começando por uma letra."));
    if (const int opened = context.OpenDataFile(); opened != Done)
        return opened;
    // Nothing here catches an exception from this call, so the success report below is reached
    // only when it returns normally.
    ConcederAcesso(*TZNDBConnection::GetInstance().GetConnection(), usuario, revogar);
    context.PrintJson({{QStringLiteral("usuario"), usuario},
                       {QStringLiteral("arquivo"), TSessao::Instance().NomeBancoDados()},
                       {QStringLiteral("revogado"), revogar}});
    // Both texts use %1 for the user and %2 for the file, so one arg() call serves either. Passing
    // the two values together replaces them in a single pass, so a "%1" inside the path stays as
    // it is.
    context.Print((revogar ? QStringLiteral("Acesso do usuário %1 ao arquivo de dados revogado: %2")
                           : QStringLiteral("Acesso ao arquivo de dados concedido ao usuário %1: %2"))
                      .arg(usuario, TSessao::Instance().NomeBancoDados()));
    return Done;
}

}  // namespace

// Names of two words work because FindCommand() compares word by word and removes both from the
// line, leaving only the arguments.
VELA_CLI_COMMAND(QStringLiteral("banco criar"), QStringLiteral("banco criar ARQUIVO [--substituir]"), Criar);
VELA_CLI_COMMAND(QStringLiteral("banco info"), QStringLiteral("banco info [ARQUIVO]"), Info);
VELA_CLI_COMMAND(QStringLiteral("banco atualizar"), QStringLiteral("banco atualizar [ARQUIVO]"), Atualizar);
VELA_CLI_COMMAND(QStringLiteral("banco salvar-como"), QStringLiteral("banco salvar-como ARQUIVO"), SalvarComo);
VELA_CLI_COMMAND(QStringLiteral("banco senha"),
                 QStringLiteral("banco senha [--usuario NOME]   lê da entrada padrão a senha do usuário do servidor "
                                "Firebird (padrão SYSDBA) e a guarda, protegida"),
                 Senha);
VELA_CLI_COMMAND(QStringLiteral("banco conceder"),
                 QStringLiteral("banco conceder USUARIO [--revogar]   dá ao usuário do servidor Firebird (ou lhe tira) "
                                "o acesso às tabelas do arquivo de dados; feito pelo administrador"),
                 Conceder);

}  // namespace vela::cli

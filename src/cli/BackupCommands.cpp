// backup | restaurar | backup-config
#include "cli/Cli.h"
#include "cli/CliProgress.h"
#include "cli/InterruptGuard.h"

#include "backup/BackupAssistente.h"
#include "backup/KRBackupConfig.h"
#include "backup/KRBackupConfirma.h"
#include "backup/KRBackupLib.h"
#include "backup/ZNBackup.h"
#include "db/ArquivoComum.h"
#include "db/BancoServidor.h"
#include "db/Sessao.h"
#include "db/ZNData.h"
#include "framework/Errors.h"
#include "db/KRMain.h"
#include "framework/RegionalFormats.h"
#include "framework/ZNApplication.h"

#include <QFileInfo>
#include <QJsonObject>

namespace vela::cli {
namespace {

// Read afresh on each call, so Restaurar() asks for it only after LerINI() and DefinirBancoDados()
// have settled which file the session points to.
QString DataFile() { return TSessao::Instance().NomeBancoDados(); }

// The operator whose settings are used: --operadora, else the one remembered in OPCAO.
QString DefinirOperadora(const Context &context)
{
    QString operadora = context.operadora;
    if (operadora.isEmpty())
        operadora = TSessao::ChaveLembrada().operadora;
    return operadora;
}

// A cancelled run ends as Refused, so a script can tell it from a real error, which ends as
// Failure.
int Cancelado(const Context &context, const QString &text)
{
    context.Error(text);
    return Refused;
}

// The caller picks the status because the same kind of notice serves for a refusal before the work
// starts and for a failure during it.
int PrintAviso(const Context &context, const TBackupAviso &aviso, int status)
{
    context.Error(aviso.FTitulo + QStringLiteral(": ") + aviso.FTexto);
    return status;
}

// Checks the target, copies the open data file to it, stores the folder used and reports both
// files. Failed checks and cancellation give Refused, an exception during the copy gives Failure.
int Backup(Context &context, Args &args)
{
    // Options have to be taken before Positionals() is called, since that throws on whatever still
    // starts with "--".
    QString target = args.Take(QStringLiteral("--saida"));
    if (!args.Positionals().isEmpty())
        throw UsageError(QStringLiteral("uso: vela backup [--saida ARQUIVO]"));
    // Opening also settles the session's file, which DataFile() reads below.
    const int opened = context.OpenDataFile();
    if (opened != Done)
        return opened;
    TKRBackupLib lib(DefinirOperadora(context));
    // A relative --saida is resolved against the current directory here, so the check, the copy,
    // the stored folder and the report all use the same full path.
    target = target.isEmpty() ? BackupAssistente::ArquivoProposto(lib) : QFileInfo(target).absoluteFilePath();
    if (const auto aviso = BackupAssistente::VerificarArquivoBackup(target))
        return PrintAviso(context, *aviso, Refused);

    const QString source = DataFile();
    try {
        TZNBackup backup(source, target, context.Conexao());
        // Guard and progress live only inside this block. Both are gone before the final messages
        // are printed and, when an exception unwinds, before the catch block writes its notice.
        InterruptGuard guard;
        CliProgress progress(context);
        backup.AddObserver(&progress);
        // A false result means cancelled; errors arrive as exceptions and take the other way out.
        if (!backup.Backup())
            return Cancelado(context, QStringLiteral("O backup foi cancelado: nenhum arquivo foi gerado."));
        // Reached only after a complete copy, so a cancelled or failed run leaves the stored
        // backup data as it was. An error while storing is reported through ErroBackup() too,
        // although the backup file already exists by then.
        lib.SalvarDadosBackup(QFileInfo(target).absolutePath());
    } catch (const std::exception &error) {
        return PrintAviso(context, BackupAssistente::ErroBackup(ErrorMessage(error)), Failure);
    }
    const qint64 size = QFileInfo(target).size();
    const bool podeEnviar = BackupAssistente::PodeEnviarSuporte(size);
    // No test for --json is needed: these fields are only collected, and Terminar() writes them
    // out in JSON mode alone. The Print() lines that follow go to the terminal or, in JSON mode,
    // into "mensagem".
    context.PrintJson(QJsonObject{{QStringLiteral("origem"), source},
                                  {QStringLiteral("origemBytes"), QFileInfo(source).size()},
                                  {QStringLiteral("backup"), target},
                                  {QStringLiteral("backupBytes"), size},
                                  {QStringLiteral("enviarSuporte"), podeEnviar}});
    context.Print(QStringLiteral("O Arquivo de backup foi gerado com sucesso"));
    context.Print(QStringLiteral("Nome do arquivo de Origem: ") + BackupAssistente::DescricaoArquivo(source));
    context.Print(QStringLiteral("Nome do arquivo Backup: ") + BackupAssistente::DescricaoArquivo(target));
    if (!podeEnviar)
        context.Print(BackupAssistente::kAvisoTamanhoAnexo);
    return Done;
}

// Validates the backup, asks for --confirmar, replaces the data file and then opens the result.
// Nothing is written before the confirmation test has passed.
int Restaurar(Context &context, Args &args)
{
    const bool confirmed = args.TakeFlag(QStringLiteral("--confirmar"));
    const QStringList positionals = args.Positionals();
    if (positionals.size() != 1)
        throw UsageError(QStringLiteral("uso: vela restaurar ARQUIVO [--confirmar]"));
    const QString source = QFileInfo(positionals.first()).absoluteFilePath();
    // An empty message means there is no objection. This comes before the check of the backup
    // itself, so a path of the wrong kind stops here.
    if (const QString naoComum = MensagemArquivoNaoComum(source); !naoComum.isEmpty()) {
        context.Error(naoComum);
        return Failure;
    }
    // A file that exists but is not accepted counts as Refused; a missing one counts as Failure.
    if (const auto aviso = BackupAssistente::VerificarArquivoRestauracao(source))
        return PrintAviso(context, *aviso, QFileInfo::exists(source) ? Refused : Failure);

    // The data file is not opened first: a damaged one must still be restorable.
    TKRMain main;
    // The settings are read first and --banco is applied over them; in the other order the stored
    // file could take the place of the one asked for. OpenDataFile() keeps the same order.
    main.LerINI();
    if (!context.banco.isEmpty())
        TSessao::Instance().DefinirBancoDados(CaminhoCompleto(context.banco));
    const QString target = DataFile();
    // Comes after the checks on the backup, so a bad file is reported even without --confirmar,
    // and the text can name the exact file that would be replaced.
    if (!confirmed) {
        context.Error(QStringLiteral("O banco de dados \"") + target +
                      QStringLiteral("\" será substituído pelo conteúdo do backup.") +
                      QStringLiteral("\n(use --confirmar para restaurar)"));
        return Refused;
    }
    try {
        // The arguments run from origin to destination: here the backup is the origin and the data
        // file the destination, the reverse of Backup().
        TZNBackup backup(source, target, context.Conexao());
        InterruptGuard guard;
        CliProgress progress(context);
        backup.AddObserver(&progress);
        if (!backup.Restore())
            return Cancelado(context,
                             QStringLiteral("A restauração foi cancelada: o banco de dados não foi alterado."));
    } catch (const std::exception &error) {
        return PrintAviso(context, BackupAssistente::ErroRestauracao(ErrorMessage(error)), Failure);
    }
    // The restored file must also open before success is reported. If it does not, the status of
    // the opening is returned, although the restore itself has finished.
    const int opened = context.OpenDataFile(target);
    if (opened != Done)
        return opened;
    const TBackupAviso done = BackupAssistente::BackupRestaurado(source, target);
    context.PrintJson(QJsonObject{{QStringLiteral("backup"), source}, {QStringLiteral("restaurado"), target}});
    // Print() converts line breaks only in JSON mode, so they are converted here for the terminal.
    context.Print(QString(done.FTexto).replace(kLineBreak, QStringLiteral("\n")));
    return Done;
}

QString DateText(const QDate &date) { return date.isValid() ? RegionalFormats::FormatDate(date) : QString(); }

// Shows the settings either as JSON fields or as text, never both: the JSON branch returns early,
// which keeps the text lines out of "mensagem".
void PrintConfig(const Context &context, const TBackupConfig &config, const QString &lembrete)
{
    // The time is stored as six digits without separators: "143005" is cut into "14", "30" and
    // "05" and shown as "14:30:05". An empty value stays empty instead of becoming "::".
    const QString hora = config.FHoraUltimoBackup.isEmpty() ? QString()
                                                            : config.FHoraUltimoBackup.left(2) + QLatin1Char(':') +
                                                                  config.FHoraUltimoBackup.mid(2, 2) +
                                                                  QLatin1Char(':') + config.FHoraUltimoBackup.mid(4, 2);
    if (context.json) {
        // ISO 8601 dates and time for scripts.
        const auto iso = [](const QDate &date) { return date.isValid() ? date.toString(Qt::ISODate) : QString(); };
        context.PrintJson(QJsonObject{{QStringLiteral("operadora"), config.FOperadoraID},
                                      {QStringLiteral("automatico"), config.Automatico()},
                                      {QStringLiteral("dias"), config.FDiasBackup},
                                      {QStringLiteral("dataBase"), iso(config.FDataStart)},
                                      {QStringLiteral("dataPrevista"), iso(config.FDataPrevista)},
                                      {QStringLiteral("pasta"), config.FPasta},
                                      {QStringLiteral("ultimoBackupData"), iso(config.FDataUltimoBackup)},
                                      {QStringLiteral("ultimoBackupHora"), hora},
                                      {QStringLiteral("lembrete"), lembrete}});
        return;
    }
    context.Print(QStringLiteral("Executar o Backup automaticamenete a cada ") +
                  (config.Automatico() ? QString::number(config.FDiasBackup) + QStringLiteral(" dia(s)")
                                       : QStringLiteral("(desligado)")));
    context.Print(QStringLiteral("Data Base: ") + DateText(config.FDataStart));
    context.Print(QStringLiteral("Data Prevista: ") + DateText(config.FDataPrevista));
    context.Print(QStringLiteral("Pasta Padrão: ") + config.FPasta);
    context.Print(QStringLiteral("Último Backup: Data: ") + DateText(config.FDataUltimoBackup) +
                  QStringLiteral(" Hora: ") + hora);
    // The advice is added only to the terminal text; the JSON field carries the reminder alone,
    // and is empty when there is none.
    if (!lembrete.isEmpty())
        context.Print(lembrete + TKRBackupConfirma::kConselho);
}

// Without options it only shows the settings. With any of them it changes the named ones, has
// Confirmar() accept the result and then shows the settings as they stand.
int BackupConfig(Context &context, Args &args)
{
    // Take() returns an empty text both for an absent option and for an empty value, so these
    // flags record whether the option was really given.
    bool automatico = false;
    bool pasta = false;
    const QString dias = args.Take(QStringLiteral("--automatico"), &automatico);
    const bool desligar = args.TakeFlag(QStringLiteral("--desligar"));
    const QString folder = args.Take(QStringLiteral("--pasta"), &pasta);
    if (!args.Positionals().isEmpty() || (automatico && desligar))
        throw UsageError(QStringLiteral("uso: vela backup-config [--automatico DIAS | --desligar] [--pasta DIR]"));
    const int opened = context.OpenDataFile();
    if (opened != Done)
        return opened;
    TKRBackupLib lib(DefinirOperadora(context));
    TKRBackupConfig config(lib);
    config.Abrir();
    if (automatico || desligar || pasta) {
        // With --desligar, `automatico` is false, so the same call switches the backup off. With
        // --pasta alone the switch is not touched.
        if (automatico || desligar)
            config.SetAutomatico(automatico);
        if (automatico)
            config.SetDias(dias);
        // Stored as a full path, since a relative one would mean another folder when a later run
        // starts elsewhere.
        if (pasta)
            config.SetPasta(QFileInfo(folder).absoluteFilePath());
        if (const auto aviso = config.Confirmar())
            return PrintAviso(context, *aviso, Refused);
    }
    TKRBackupConfirma lembrete(lib);
    PrintConfig(context, config.Config(), lib.VerificarDTBackupAutomatico() ? lembrete.Texto() : QString());
    return Done;
}

}  // namespace

// The usage texts here repeat those thrown as UsageError in the functions above; a new option has
// to be added in both places.
VELA_CLI_COMMAND(QStringLiteral("backup"), QStringLiteral("backup [--saida ARQUIVO]"), Backup);
VELA_CLI_COMMAND(QStringLiteral("restaurar"), QStringLiteral("restaurar ARQUIVO [--confirmar]"), Restaurar);
VELA_CLI_COMMAND(QStringLiteral("backup-config"),
                 QStringLiteral("backup-config [--automatico DIAS | --desligar] [--pasta DIR]"), BackupConfig);

}  // namespace vela::cli

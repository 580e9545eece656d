/*
 * Checks the paths typed in the backup and restore wizards and builds the texts shown or mailed
 * about a backup. Each check stops at its first failure and returns that warning, so the order of
 * the tests decides what the user reads; an empty optional means the path passed. Both checks
 * share one extension rule, whose value comes from TKRAppDBInfo. Nothing here writes to disk or
 * keeps state between calls, and BackupSuporte takes its subject and body from here.
 */
#include "backup/BackupAssistente.h"

#include "backup/KRBackupLib.h"
#include "framework/AppPaths.h"
#include "framework/Errors.h"
#include "db/KRAppInfo.h"
#include "framework/RegionalFormats.h"
#include "framework/ZNApplication.h"
#include "framework/ZNString.h"

#include <QFileInfo>

namespace vela::BackupAssistente {
namespace {

QString Quoted(const QString &text) { return QLatin1Char('"') + text + QLatin1Char('"'); }

// Held without its point: callers add the point themselves.
QString Extensao() { return TKRAppDBInfo().FBKDefaultExtension; }

// The extension with its point ("" when the name has none), like the wizard shows it.
QString ExtensaoDoNome(const QString &name)
{
    // The last point counts: "a.b.c" gives ".c", and "a." gives just ".".
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot);
}

// Ignores case. With "abc" as the extension, "x.ABC" passes, while "x.abc.zip" fails on ".zip" and
// "x" fails on the empty text.
bool ExtensaoValida(const QString &name)
{
    return ExtensaoDoNome(name).compare(QLatin1Char('.') + Extensao(), Qt::CaseInsensitive) == 0;
}

}  // namespace

QString PastaPadrao(const QString &pasta)
{
    // A setting made only of blanks counts as empty.
    QString folder = pasta.trimmed().isEmpty() ? AppPaths::DataFolder() : pasta.trimmed();
    // ArquivoProposto appends the file name directly, so the folder must end in exactly this
    // separator: "/a" becomes "/a/", and "/a/" stays as it is.
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

QString ArquivoProposto(TKRBackupLib &lib) { return PastaPadrao(lib.GetPasta()) + lib.GetNomeArquivoBackup(); }

std::optional<TBackupAviso> VerificarArquivoBackup(const QString &path)
{
    const QString text = path.trimmed();
    // "/d/x.abc" splits into "/d/" and "x.abc". Without a slash the index is -1, so the folder is
    // empty and the whole text is the name, which the first test refuses.
    const qsizetype slash = text.lastIndexOf(QLatin1Char('/'));
    // Keeping the slash makes a file in the root give "/" rather than an empty folder.
    const QString folder = slash < 0 ? QString() : text.left(slash + 1);
    const QString name = text.mid(slash + 1);
    if (folder.isEmpty())
        return TBackupAviso{QStringLiteral("Informe a pasta onde o arquivo de Backup deve ser gerado"),
                            QStringLiteral("Pasta Não Informada")};
    if (!QFileInfo(folder).isDir())
        return TBackupAviso{QStringLiteral("O nome da pasta informada não existe.") + Quoted(folder),
                            QStringLiteral("Pasta não existe")};
    static const QString invalid = QStringLiteral("\"*/:<>?\\|");
    // A path that ends in a slash has an empty name and is refused here. An existing file of that
    // name is no failure.
    const bool badName =
        name.isEmpty() || std::any_of(name.cbegin(), name.cend(), [](QChar c) { return invalid.contains(c); });
    if (badName)
        return TBackupAviso{QStringLiteral("O nome do arquivo é inválido.") + Quoted(name),
                            QStringLiteral("Arquivo inválido")};
    if (!ExtensaoValida(name))
        return TBackupAviso{QStringLiteral("A extensão informada é inválida(") + ExtensaoDoNome(name) +
                                QStringLiteral("). ") + QStringLiteral("Extensão válida(.") + Extensao() +
                                QStringLiteral(")."),
                            QStringLiteral("Extensão inválida")};
    return std::nullopt;
}

std::optional<TBackupAviso> VerificarArquivoRestauracao(const QString &path)
{
    // Unlike the backup check, a bare name is accepted here and is looked up in the working
    // directory.
    const QString text = path.trimmed();
    if (text.isEmpty())
        return TBackupAviso{QStringLiteral("O Nome do arquivo de Backup não foi informado."),
                            QStringLiteral("Arquivo não informado")};
    // Tested before existence, so a missing file with the wrong extension gets the extension
    // warning.
    if (!ExtensaoValida(QFileInfo(text).fileName()))
        return TBackupAviso{QStringLiteral("O arquivo ") + Quoted(text) +
                                QStringLiteral(" não possui uma extensão válida para arquivos de backup. "
                                               "Extensão válida.") +
                                Quoted(Extensao()),
                            QStringLiteral("Arquivo não encontrado")};
    // A folder whose name has the right extension fails too, since isFile() is false for it.
    if (!QFileInfo(text).isFile())
        return TBackupAviso{QStringLiteral("O Nome do arquivo não existe. ") + Quoted(text),
                            QStringLiteral("Arquivo inexistente")};
    return std::nullopt;
}

TBackupAviso ErroBackup(const QString &message)
{
    return {QStringLiteral("Erro ao gerar o Backup") + kLineBreak + message, QStringLiteral("Erro ao gerar Backup")};
}

TBackupAviso ErroRestauracao(const QString &message) { return {message, QStringLiteral("Erro ao Restaurar Backup")}; }

TBackupAviso BackupRestaurado(const QString &backup, const QString &dataFile)
{
    return {QStringLiteral("O arquivo de backup foi restaurado com sucesso.") + kLineBreak + kLineBreak +
                QStringLiteral("Backup: ") + backup + kLineBreak + kLineBreak + QStringLiteral("Restaurado: ") +
                dataFile,
            QStringLiteral("Backup Restaurado")};
}

// Counts in units of 1024: 1572864 bytes give 1.5. The format keeps a digit before the decimal
// mark, so half a megabyte shows a leading zero.
QString TamanhoMB(qint64 bytes)
{
    return ZNNumber::FormatFloat(QStringLiteral("##0.0"), static_cast<double>(bytes) / 1024.0 / 1024.0);
}

QString DescricaoArquivo(const QString &path)
{
    // QFileInfo reports 0 for a missing file, so that case also returns the path alone.
    const qint64 size = QFileInfo(path).size();
    return size > 0 ? path + QStringLiteral(" (") + TamanhoMB(size) + QStringLiteral("MB)") : path;
}

// The limit itself is allowed: 10485760 bytes pass and 10485761 do not.
bool PodeEnviarSuporte(qint64 bytes) { return bytes <= 10LL * 1024 * 1024; }

// The date is handed in, so the subject does not depend on the clock.
QString AssuntoSuporte(const QDate &hoje)
{
    return QStringLiteral("Backup ") + TZNApplication::GetInstance().ProductName() + QStringLiteral("  ") +
           RegionalFormats::FormatDate(hoje);
}

QString CorpoSuporte(const QString &registro, const QString &cnpj, const QString &nome)
{
    // The body is HTML: each line ends with a break tag as well as the message line break.
    const QString br = QStringLiteral("<br>") + kLineBreak;
    // The registration and CNPJ are masked for reading; the name goes in as given, with no break
    // after it.
    return QStringLiteral("Registro ANS: ") + ZNString::FormatMask(registro, TFormatMask::fmRegistroANS) + br +
           QStringLiteral("CNPJ: ") + ZNString::FormatMask(cnpj, TFormatMask::fmCNPJ) + br + QStringLiteral("Nome: ") +
           nome;
}

}  // namespace vela::BackupAssistente

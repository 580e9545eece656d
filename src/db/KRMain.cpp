#include "db/KRMain.h"

#include "db/AcessoServidor.h"
#include "db/ArquivoComum.h"
#include "db/BancoServidor.h"
#include "db/DBConnection.h"
#include "db/DBUpdate.h"
#include "db/DatabaseUpdate.h"
#include "db/ErroMotor.h"
#include "db/KRAppInfo.h"
#include "db/Sessao.h"
#include "db/Sobras.h"
#include "db/Template.h"
#include "db/UsoExclusivo.h"
#include "db/ZNData.h"
#include "framework/AppPaths.h"
#include "db/CredencialServidor.h"
#include "framework/Errors.h"
#include "framework/MarcasInicio.h"
#include "framework/ZNApplication.h"
#include "framework/ZNString.h"
#include "db/GeraXmlRecuperacao.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStorageInfo>
#include <QTemporaryFile>
#include <cerrno>
#include <filesystem>

namespace vela {
namespace {

TZNApplication &App() { return TZNApplication::GetInstance(); }

TZNConnection &Default() { return *TZNDBConnection::GetInstance().GetConnection(); }

QString Quoted(const QString &path) { return QLatin1Char('"') + path + QLatin1Char('"'); }

// The file begins with a Firebird header page (its type, a page size and an on-disk structure
// version of the engine): a data file, even when the rest of it is missing.
bool CabecalhoDeBancoFirebird(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray header = file.read(20);
    if (header.size() < 20 || header.at(0) != 1)
        return false;
    const auto word = [&header](int at) {
        return static_cast<unsigned>(static_cast<unsigned char>(header.at(at))) |
               static_cast<unsigned>(static_cast<unsigned char>(header.at(at + 1))) << 8;
    };
    const unsigned pageSize = word(16);
    const unsigned ods = word(18) & 0x7FFFu;
    return pageSize >= 1024 && pageSize <= 32768 && (pageSize & (pageSize - 1)) == 0 && ods >= 8 && ods <= 13;
}

// Why a write to `file` failed: Qt often says only "unknown error" for a full disk.
[[noreturn]] void FalhaDeEscrita(const QFileDevice &file, qint64 needed)
{
    const int error = errno;
    const QStorageInfo disk(QFileInfo(file.fileName()).absolutePath());
    if (error == ENOSPC || (disk.isValid() && disk.bytesAvailable() < needed))
        throw FileError(ExplicacaoErroMotor(TTipoErroMotor::DiscoCheio) + QStringLiteral(" (") + disk.rootPath() +
                        QStringLiteral(")"));
    throw FileError(file.errorString());
}

// A Firebird file (on-disk structure 12) shorter than the pages its first page inventory lists as
// allocated: cut short, so the engine would fail on the missing pages half-way through the opening.
// Returns what is missing, in words; empty when the file is whole or is not such a file.
QString PaginasFaltando(const QString &path)
{
    if (!CabecalhoDeBancoFirebird(path))
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray header = file.read(20);
    const auto word = [](const QByteArray &bytes, int at) {
        return static_cast<unsigned>(static_cast<unsigned char>(bytes.at(at))) |
               static_cast<unsigned>(static_cast<unsigned char>(bytes.at(at + 1))) << 8;
    };
    const unsigned pageSize = word(header, 16);
    if ((word(header, 18) & 0x7FFFu) != 12)
        return {};
    const qint64 paginas = file.size() / pageSize;
    // The inventory is page 1: its type, then the lowest free page, the lowest free extent and
    // the number of pages allocated from it.
    QByteArray inventario;
    if (file.seek(pageSize))
        inventario = file.read(28);
    quint32 alocadas = 2;
    if (inventario.size() == 28 && inventario.at(0) == 2)
        alocadas = static_cast<quint32>(word(inventario, 24)) | static_cast<quint32>(word(inventario, 26)) << 16;
    if (paginas >= alocadas && file.size() % pageSize == 0)
        return {};
    return QStringLiteral("o arquivo tem ") + QString::number(file.size()) +
           QStringLiteral(" bytes e o banco de dados ocupa ") + QString::number(qint64{alocadas} * pageSize) +
           QStringLiteral(" (") + QString::number(alocadas) + QStringLiteral(" páginas de ") +
           QString::number(pageSize) + QStringLiteral(" bytes).");
}

// Copies `source` to `target` through a temporary file beside the target.
void CopyReplacing(const QString &source, const QString &target)
{
    const QFileInfo targetInfo(target);
    QTemporaryFile temporary(Sobras::Modelo(targetInfo.absoluteFilePath(), QStringLiteral("copy")));
    if (!temporary.open())
        throw FileError(temporary.errorString());
    QFile input(source);
    if (!input.open(QIODevice::ReadOnly))
        throw FileError(input.errorString());
    while (!input.atEnd()) {
        const QByteArray block = input.read(1 << 20);
        if (block.isEmpty() || temporary.write(block) != block.size())
            FalhaDeEscrita(temporary, input.size() - temporary.pos() + block.size());
    }
    if (!temporary.flush())
        FalhaDeEscrita(temporary, input.size() - temporary.size());
    std::error_code error;
    std::filesystem::rename(QFile::encodeName(temporary.fileName()).toStdString(),
                            QFile::encodeName(targetInfo.absoluteFilePath()).toStdString(), error);
    if (error)
        throw FileError(QString::fromStdString(error.message()));
    temporary.setAutoRemove(false);
}

}  // namespace

TKRMain::TKRMain() = default;

bool TKRMain::MensagemIndicaArquivoDanificado(const QString &engineMessage)
{
    // A file that is not a database at all (a text file, a folder) keeps the opening's own message.
    static const char *const sinais[] = {"appears corrupt", "wrong page type", "database corrupted", "checksum error"};
    for (const char *sinal : sinais) {
        if (engineMessage.contains(QLatin1String(sinal), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

QString TKRMain::MensagemArquivoDanificado(const QString &path, const QString &detalhe)
{
    return QStringLiteral("O banco de dados ") + Quoted(path) +
           QStringLiteral(" está danificado e não pôde ser aberto.") + kLineBreak +
           QStringLiteral("Repare-o em \"Manutenção de Banco de Dados...\" (vela manutencao reparar) ou restaure um "
                          "backup.") +
           kLineBreak + kLineBreak + QStringLiteral("Detalhe: ") + detalhe.trimmed();
}

QString TKRMain::GetNomeArquivoIni() const
{
    return QDir(AppPaths::SettingsFolder()).filePath(App().ProductKey() + QStringLiteral(".ini"));
}

QString TKRMain::GetNomeBancoDadosPadrao() const
{
    const QString key = App().ProductKey();
    if (key.isEmpty())
        throw Error(QStringLiteral("Erro: Não foi possível obter o nome do Banco de Dados.\r\n") +
                    QStringLiteral("A chave do produto não foi definida."));
    return QDir(AppPaths::DataFolder()).filePath(key + QLatin1Char('.') + TKRAppDBInfo().FDBDefaultExtension);
}

void TKRMain::LerINI(const QStringList &arguments)
{
    const QString iniPath = GetNomeArquivoIni();
    App().SetVar(QStringLiteral("nome_arquivo_ini"), iniPath);
    TSessao::Instance().DefinirBancoDados(GetNomeBancoDadosPadrao());
    FPrimeiroAcesso = !QFileInfo::exists(iniPath);
    if (FPrimeiroAcesso)
        SalvarINI();

    FHasError = false;
    FErro.clear();
    try {
        QSettings ini(iniPath, QSettings::IniFormat);
        App().SetVar(QStringLiteral("AutoUpdate"),
                     ini.value(QStringLiteral("OPTIONS/AUTOUPDATE"), QStringLiteral("TRUE")));
        App().SetVar(QStringLiteral("APIHost"),
                     ini.value(QStringLiteral("OPTIONS/APIHOST"),
                               qEnvironmentVariable("VELA_API_HOST", QStringLiteral("https://api.merida.com.br"))));

        // "/usuario NAME" names the user, not a data file.
        QStringList files;
        for (int i = 0; i < arguments.size(); ++i) {
            if (arguments.at(i).trimmed().toLower().contains(QLatin1String("/usuario"))) {
                ++i;
                continue;
            }
            files << arguments.at(i);
        }
        QString path;
        if (files.isEmpty()) {
            path = ini.value(QStringLiteral("Database/Database"), TSessao::Instance().NomeBancoDados()).toString();
        } else {
            path = files.first();
            const QString extension = QFileInfo(path).suffix();
            if (!ZNString::Equals(extension, TKRAppDBInfo().FDBDefaultExtension)) {
                FErro = QStringLiteral("O arquivo de banco de dados informado não é válido para o ") +
                        App().ProductName() + QStringLiteral(".") + kLineBreak + kLineBreak +
                        QStringLiteral("Arquivo: ") + path;
                FHasError = true;
                return;
            }
            path = CaminhoCompleto(path);
        }
        TSessao::Instance().DefinirBancoDados(path);
    } catch (const std::exception &error) {
        throw Error(QStringLiteral("Erro:") + ErrorMessage(error));
    }
}

void TKRMain::SalvarINI()
{
    const QString iniPath = GetNomeArquivoIni();
    QSettings ini(iniPath, QSettings::IniFormat);
    ini.setValue(QStringLiteral("Database/Database"), TSessao::Instance().NomeBancoDados());
    ini.sync();
    if (ini.status() != QSettings::NoError)
        throw Error(QStringLiteral("Erro ao salvar arquivo ini (") + iniPath + QStringLiteral(")") + kLineBreak +
                    QStringLiteral("Não foi possível gravar o arquivo."));
}

void TKRMain::GravarCredencialServidor(const QString &usuario, const QString &senha)
{
    vela::GravarCredencialServidor(GetNomeArquivoIni(), {usuario, senha});
}

bool TKRMain::CriarBancoDados(const QString &path)
{
    try {
        if (EhCaminhoServidor(path)) {
            // The server refuses to replace a data file that someone has open.
            CriarBancoServidor(path);
        } else {
            // A data file another process has open is never replaced under it.
            TUsoExclusivo uso(path);
            WriteTemplate(path);
        }
    } catch (const ArquivoEmUsoError &) {
        throw;
    } catch (const ArquivoNaoComumError &) {
        throw;
    } catch (const std::exception &error) {
        throw Error(QStringLiteral("Não foi possível criar o Banco de Dados ") + Quoted(path) + QStringLiteral(".") +
                    kLineBreak + ErrorClassName(error) + QStringLiteral(" ") + kLineBreak + ErrorMessage(error));
    }
    return true;
}

bool TKRMain::Conectado() const { return Default().Connected(); }

bool TKRMain::FecharBancoDados()
{
    TSessao::Instance().FecharBancoDados();
    try {
        Default().Disconnect();
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

void TKRMain::FecharArquivo()
{
    TSessao::Instance().FecharBancoDados();
    if (Default().Connected())
        Default().Disconnect();
}

bool TKRMain::BancoPertenceAPP(const QString &appKey, const QString &path)
{
    Q_UNUSED(path);  // the default connection is open on it
    return BancoPertenceAPP(Default(), appKey);
}

bool TKRMain::BancoPertenceAPP(TZNConnection &connection, const QString &appKey)
{
    QString key;
    {
        TZNDBUpdate update(connection);
        key = update.LerAppKey();
    }
    if (key.trimmed().isEmpty())
        return ZNData::ExistTable(connection, QStringLiteral("ASSISTENCIAL"));
    return ZNString::Equals(key, appKey);
}

void TKRMain::ReabrirBancoDados(const QString &path)
{
    const QString aberto = TSessao::Instance().NomeBancoDados();
    if (aberto.isEmpty() || !MesmoBanco(aberto, path)) {
        Default().Connect();
        return;
    }
    if (!AbrirBancoDados())
        throw Error(RefusalText);
}

bool TKRMain::AbrirBancoDados()
{
    RefusalTitle.clear();
    RefusalText.clear();
    FecharArquivo();
    const QString path = TSessao::Instance().NomeBancoDados();
    // Nothing is written to a file before it has passed the checks: a file cut short is named
    // damaged before the engine attaches to it (an attachment writes its header page).
    if (!EhCaminhoServidor(path)) {
        if (const QString naoComum = MensagemArquivoNaoComum(path); !naoComum.isEmpty())
            throw ArquivoNaoComumError(QStringLiteral("Não foi possível abrir o Banco de Dados ") + Quoted(path) +
                                       QStringLiteral(".") + kLineBreak + QStringLiteral(" ") + kLineBreak + naoComum);
        if (const QString faltando = PaginasFaltando(path); !faltando.isEmpty())
            throw Error(MensagemArquivoDanificado(path, faltando));
    }
    try {
        TKRAppDBInfo().AddConnection(TZNDBConnection::GetInstance(), path);
        Default().Connect();
        MarcasInicio::Marcar("motor");
    } catch (const std::exception &error) {
        if (MensagemIndicaArquivoEmUso(ErrorMessage(error)))
            throw ArquivoEmUsoError(path);
        const QString message = ErrorMessage(error);
        if (MensagemIndicaArquivoDanificado(message) ||
            (message.contains(QLatin1String("I/O error during \"read\"")) && CabecalhoDeBancoFirebird(path)))
            throw Error(MensagemArquivoDanificado(path, message));
        // What the engine's words mean comes before them.
        throw Error(QStringLiteral("Não foi possível abrir o Banco de Dados ") + Quoted(path) + QStringLiteral(".") +
                    kLineBreak + QStringLiteral(" ") + kLineBreak + ComExplicacao(message));
    }

    // On a server, a user the administrator gave no rights reads nothing: say so, before any
    // check takes the refusals for a damaged file.
    if (QString motivo; EhCaminhoServidor(path) && !UsuarioTemAcesso(Default(), &motivo)) {
        Default().Disconnect();
        throw Error(QStringLiteral("Não foi possível abrir o Banco de Dados ") + Quoted(path) + QStringLiteral(".") +
                    kLineBreak + QStringLiteral(" ") + kLineBreak + ExplicacaoErroMotor(TTipoErroMotor::SemPermissao) +
                    QStringLiteral(" Usuário: ") + CredencialServidor().usuario + QStringLiteral(".") + kLineBreak +
                    motivo);
    }

    bool pertence = false;
    try {
        pertence = BancoPertenceAPP(App().ProductKey(), path);
    } catch (const std::exception &error) {
        // The engine attached, but the file's own tables cannot be read: a file cut short or
        // overwritten, which the repair (or a backup) mends. A file we may not write is not damaged.
        Default().Disconnect();
        if (ErrorMessage(error).contains(QLatin1String("read-only"), Qt::CaseInsensitive))
            throw;
        throw Error(MensagemArquivoDanificado(path, ErrorMessage(error)));
    }
    if (!pertence) {
        RefusalTitle = QStringLiteral("Banco inválido");
        RefusalText =
            QStringLiteral("O banco de dados não pertence ao aplicativo.") + kLineBreak +
            QStringLiteral("Verifique se o banco foi selecionado corretamente ou crie um novo banco de dados.") +
            kLineBreak + kLineBreak + QStringLiteral("Banco: ") + path;
        return false;
    }

    // While the file is open no other process works on it: what an interrupted run left beside it can go.
    FSobras = Sobras::Limpar(path, AppPaths::DataFolder());

    FTema.clear();
    try {
        const QVariant theme = ZNData::Scalar(QStringLiteral("Select Tema from Opcao"));
        FTema = theme.toString();
    } catch (const DatabaseError &) {
    }
    if (FTema.trimmed().isEmpty())
        FTema = QStringLiteral("Office2010blue");

    TDatabaseUpdate().Execute(Default());
    MarcasInicio::Marcar("esquema");
    // Generations a crash stopped: their temporary files, in the folders they were written to.
    const QVariant pastaXml = ZNData::Scalar(QStringLiteral("select pasta_xml from opcao where opcaoid = 1"));
    FSobras << GeraXmlRecuperacao::Concluir({QFileInfo(path).absolutePath(), pastaXml.toString()});
    return true;
}

void TKRMain::SalvarComo(QString path)
{
    const QString current = TSessao::Instance().NomeBancoDados();
    const QFileInfo currentInfo(current);
    if (ZNString::Equals(QFileInfo(path).fileName(), currentInfo.fileName()))
        throw Error(QStringLiteral("Não é possível salvar o banco de dados pois já existe um salvo com o mesmo nome"));
    if (QFileInfo(path).suffix().isEmpty())
        path += QLatin1Char('.') + currentInfo.suffix();

    // The engine may hold pages of the open file in memory: close it before copying.
    const bool wasOpen = Default().Connected();
    FecharArquivo();
    try {
        if (EhCaminhoServidor(current) || EhCaminhoServidor(path)) {
            CopiarBancoPorGbak(current, path);
        } else {
            // Neither the copy nor the file it replaces may be in another process's hands.
            TUsoExclusivo origem(current);
            TUsoExclusivo destino(QFileInfo(path).absoluteFilePath());
            CopyReplacing(current, path);
        }
    } catch (const ArquivoEmUsoError &) {
        if (wasOpen)
            Default().Connect();
        throw;
    } catch (const std::exception &error) {
        if (wasOpen)
            Default().Connect();
        // The reason follows, in our words first when the system's are known.
        throw Error(QStringLiteral("Erro ao tentar salvar o banco de dados") + kLineBreak + kLineBreak +
                    ComExplicacao(ErrorMessage(error)));
    }
    TSessao::Instance().DefinirBancoDados(CaminhoCompleto(path));
    // The work goes on in the copy, the next time too.
    if (AbrirBancoDados())
        SalvarINI();
}

}  // namespace vela

/*
 * Settles what interrupted generations left, working from the rows of ENVIO and the temporary
 * files on disk. Anunciar and Retirar write and delete the row that announces a generation.
 * Concluir first clears the announced generations that did not reach their send, then finishes or
 * tidies the files of recorded sends, and last sweeps the folders for leftovers. The middle pass
 * collects the names the sweep must spare, so that order matters. A file lock tells a live
 * generation from a dead one.
 */
#include "db/GeraXmlRecuperacao.h"

#include "db/DBConnection.h"
#include "db/ZNData.h"
#include "framework/Errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <unistd.h>
#include <vector>

namespace vela::GeraXmlRecuperacao {
namespace {

const QString kSufixo = QStringLiteral(".tmp");

// A file that cannot be opened reads as empty, so it does not match a record that has content.
QByteArray Conteudo(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString Aspas(const QString &path) { return QLatin1Char('"') + QDir::toNativeSeparators(path) + QLatin1Char('"'); }

QString Removido(const QString &path)
{
    return QStringLiteral("Removido o arquivo temporário ") + Aspas(path) +
           QStringLiteral(" de uma geração interrompida (o envio não foi registrado).");
}

// A generation holds the lock of its temporary file while it writes it.
bool EmUso(const QString &path)
{
    // O_NONBLOCK keeps the open from waiting should the path be a pipe. A file that cannot be
    // opened counts as not in use.
    const int descritor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descritor < 0)
        return false;
    // The lock is asked for without waiting, and a refusal counts as in use. An flock belongs to
    // the open file, so a generation in this same process is noticed too; closing the descriptor
    // gives up a lock won here.
    const bool livre = ::flock(descritor, LOCK_EX | LOCK_NB) == 0;
    ::close(descritor);
    return !livre;
}

// Callers pass the positive number: generation 7 is announced in row -7, which cannot collide with
// the row of send 7.
QVariantMap Parametros(const TChaveRegistro &chave, int sequencial)
{
    QVariantMap parametros = chave.Parametros();
    parametros.insert(QStringLiteral("psequencial"), -sequencial);
    return parametros;
}

const QString kOndeAnuncio = QStringLiteral(
    " where id_operadora = :pid_operadora and id_trimestre = :pid_trimestre and sequencial = :psequencial");

// The records of generations that never reached their send: their temporary files go.
QStringList RemoverAnunciados()
{
    QStringList feitos;
    // Rows are noted here and deleted after the loop, not while the query is still reading them.
    std::vector<std::pair<TChaveRegistro, int>> retirados;
    auto anuncios = ZNData::CreateQuery(QStringLiteral("select id_operadora, id_trimestre, sequencial, nome_arquivo "
                                                       "from envio where sequencial < 0"),
                                        nullptr, true);
    while (anuncios->Next()) {
        const QString temporario = anuncios->Value(3).toString().trimmed();
        const QFileInfo info(temporario);
        if (!temporario.isEmpty() && info.isFile()) {
            // A live generation keeps both its file and its row.
            if (EmUso(temporario))
                continue;
            if (QFile::remove(temporario))
                feitos << Removido(info.absoluteFilePath());
        }
        // Also reached when the temporary file does not exist, so a stop between the announcement
        // and the first write still clears the row. The sign is turned back because Parametros
        // negates it again: row -7 is passed on as 7.
        retirados.push_back({{anuncios->Value(0).toString().trimmed(), anuncios->Value(1).toString().trimmed()},
                             -anuncios->Value(2).toInt()});
    }
    if (retirados.empty())
        return feitos;
    try {
        TZNTransaction transaction(*TZNDBConnection::GetInstance().GetConnection());
        // With false, Retirar joins the transaction opened above, so the rows go together.
        for (const auto &[chave, sequencial] : retirados)
            Retirar(chave, sequencial, false);
        transaction.Commit();
    } catch (const DatabaseError &) {
        // A data file opened read-only keeps the records; their files are gone all the same.
    }
    return feitos;
}

}  // namespace

QString NomeTemporario(const QString &arquivo) { return arquivo + kSufixo; }

void Anunciar(const TChaveRegistro &chave, int sequencial, const QString &temporario)
{
    TZNTransaction transaction(*TZNDBConnection::GetInstance().GetConnection());
    // A row left by an earlier attempt at the same number would stand beside or clash with the new
    // one, so it goes in the same transaction as the insert.
    Retirar(chave, sequencial, false);
    QVariantMap parametros = Parametros(chave, sequencial);
    parametros.insert(QStringLiteral("parquivo"), temporario);
    ZNData::Execute(QStringLiteral("insert into envio (id_operadora, id_trimestre, sequencial, nome_arquivo) values "
                                   "(:pid_operadora, :pid_trimestre, :psequencial, :parquivo)"),
                    parametros);
    transaction.Commit();
}

void Retirar(const TChaveRegistro &chave, int sequencial, bool propria)
{
    // Stays empty when the caller already has a transaction; the delete then takes effect with the
    // caller's commit.
    std::optional<TZNTransaction> transaction;
    if (propria)
        transaction.emplace(*TZNDBConnection::GetInstance().GetConnection());
    ZNData::Execute(QStringLiteral("delete from envio") + kOndeAnuncio, Parametros(chave, sequencial));
    if (transaction)
        transaction->Commit();
}

QStringList Concluir(const QStringList &pastas)
{
    QStringList feitos = RemoverAnunciados();
    QSet<QString> conhecidos;
    auto envios =
        ZNData::CreateQuery(QStringLiteral("select nome_arquivo, conteudo_xml from envio where sequencial > 0 "
                                           "and sequencial <> 99999 and nome_arquivo is not null"),
                            nullptr, true);
    while (envios->Next()) {
        const QString arquivo = envios->Value(0).toString().trimmed();
        const QString temporario = NomeTemporario(arquivo);
        // Noted before the skips below, so the sweep spares the temporary file of a recorded send,
        // even one kept because its content differs.
        conhecidos.insert(QFileInfo(temporario).absoluteFilePath());
        if (arquivo.isEmpty() || !QFileInfo(temporario).isFile())
            continue;
        const QByteArray gravado = envios->Value(1).toByteArray();
        if (QFileInfo::exists(arquivo)) {
            // The temporary file goes only if the file in place has the recorded content;
            // otherwise both stay and no line is added.
            if (Conteudo(arquivo) == gravado && QFile::remove(temporario))
                feitos << QStringLiteral("Removido o arquivo temporário ") + Aspas(temporario) +
                              QStringLiteral(": o arquivo gerado já estava no lugar.");
            continue;
        }
        // Guards the rename: a partly written file must not receive the final name.
        if (Conteudo(temporario) != gravado) {
            feitos << QStringLiteral("O arquivo temporário ") + Aspas(temporario) +
                          QStringLiteral(" não confere com o envio registrado e foi mantido.");
            continue;
        }
        // Both names are in one folder, as they differ by the suffix alone, so the rename is a
        // single step and no partial file appears under the final name. If it fails, the temporary
        // file remains for the next run.
        if (std::rename(QFile::encodeName(temporario).constData(), QFile::encodeName(arquivo).constData()) == 0)
            feitos << QStringLiteral("O arquivo ") + Aspas(arquivo) +
                          QStringLiteral(" de uma geração interrompida foi concluído (o envio já estava registrado).");
    }
    // Only files named for an operator of this data file: another data file may share the folder.
    QStringList nomes;
    auto operadoras = ZNData::CreateQuery(QStringLiteral("select distinct id_operadora from operadora"), nullptr, true);
    // Operator 123456 gives the pattern "123456_*.xsip.tmp".
    while (operadoras->Next())
        nomes << operadoras->Value(0).toString().trimmed() + QStringLiteral("_*.xsip") + kSufixo;
    for (const QString &pasta : pastas) {
        // Both tests protect unrelated files: a blank path would make QDir use the current
        // directory, and an empty pattern list would match every file in the folder.
        if (pasta.trimmed().isEmpty() || nomes.isEmpty())
            continue;
        const QFileInfoList sobras = QDir(pasta).entryInfoList(nomes, QDir::Files | QDir::Hidden);
        for (const QFileInfo &sobra : sobras) {
            // Removal comes last in the condition, so it is tried just for a file that no recorded
            // send claims and no generation holds.
            if (!conhecidos.contains(sobra.absoluteFilePath()) && !EmUso(sobra.absoluteFilePath()) &&
                QFile::remove(sobra.absoluteFilePath()))
                feitos << Removido(sobra.absoluteFilePath());
        }
    }
    return feitos;
}

}  // namespace vela::GeraXmlRecuperacao

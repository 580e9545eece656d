/*
 * Settles the temporary files that interrupted generations left behind, taking ENVIO as the proof
 * of whether a send was recorded. The first pass walks the recorded sends and finishes or removes
 * the temporary of each one; the second sweeps the given folders for temporaries that no send
 * accounts for. The passes must run in this order, because the second spares the paths collected
 * by the first. The returned messages describe what was done or deliberately kept.
 */
#include "submission/GeraXmlRecuperacao.h"

#include "db/ZNData.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <cstdio>

namespace vela::GeraXmlRecuperacao {
namespace {

const QString kSufixo = QStringLiteral(".tmp");

// A file that cannot be opened reads as empty, so it does not match recorded content that has any
// bytes.
QByteArray Conteudo(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString Aspas(const QString &path) { return QLatin1Char('"') + QDir::toNativeSeparators(path) + QLatin1Char('"'); }

}  // namespace

QString NomeTemporario(const QString &arquivo) { return arquivo + kSufixo; }

QStringList Concluir(const QStringList &pastas)
{
    QStringList feitos;
    QSet<QString> conhecidos;
    auto envios = ZNData::CreateQuery(QStringLiteral("select nome_arquivo, conteudo_xml from envio where sequencial <> "
                                                     "99999 and nome_arquivo is not null"),
                                      nullptr, true);
    while (envios->Next()) {
        const QString arquivo = envios->Value(0).toString().trimmed();
        const QString temporario = NomeTemporario(arquivo);
        // Noted before any test below, so a temporary kept for a mismatch or a failed rename is
        // not deleted by the folder sweep. The absolute form is what the sweep compares.
        conhecidos.insert(QFileInfo(temporario).absoluteFilePath());
        if (arquivo.isEmpty() || !QFileInfo(temporario).isFile())
            continue;
        const QByteArray gravado = envios->Value(1).toByteArray();
        // The temporary is redundant only if the final file holds the recorded bytes; otherwise
        // both stay untouched.
        if (QFileInfo::exists(arquivo)) {
            if (Conteudo(arquivo) == gravado && QFile::remove(temporario))
                feitos << QStringLiteral("Removido o arquivo temporário ") + Aspas(temporario) +
                              QStringLiteral(": o arquivo gerado já estava no lugar.");
            continue;
        }
        if (Conteudo(temporario) != gravado) {
            feitos << QStringLiteral("O arquivo temporário ") + Aspas(temporario) +
                          QStringLiteral(" não confere com o envio registrado e foi mantido.");
            continue;
        }
        // The rename stays within one folder. If it fails nothing is reported and the temporary
        // remains for the next call to try again.
        if (std::rename(QFile::encodeName(temporario).constData(), QFile::encodeName(arquivo).constData()) == 0)
            feitos << QStringLiteral("O arquivo ") + Aspas(arquivo) +
                          QStringLiteral(" de uma geração interrompida foi concluído (o envio já estava registrado).");
    }
    // Only files named for an operator of this data file: another data file may share the folder.
    QStringList nomes;
    auto operadoras = ZNData::CreateQuery(QStringLiteral("select distinct id_operadora from operadora"), nullptr, true);
    // Operator 123456 gives the pattern 123456_*.xsip.tmp.
    while (operadoras->Next())
        nomes << operadoras->Value(0).toString().trimmed() + QStringLiteral("_*.xsip") + kSufixo;
    for (const QString &pasta : pastas) {
        // Both tests guard the deletion below: an empty path makes QDir use the current directory,
        // and an empty pattern list would match every file.
        if (pasta.trimmed().isEmpty() || nomes.isEmpty())
            continue;
        const QFileInfoList sobras = QDir(pasta).entryInfoList(nomes, QDir::Files | QDir::Hidden);
        for (const QFileInfo &sobra : sobras) {
            if (!conhecidos.contains(sobra.absoluteFilePath()) && QFile::remove(sobra.absoluteFilePath()))
                feitos << QStringLiteral("Removido o arquivo temporário ") + Aspas(sobra.absoluteFilePath()) +
                              QStringLiteral(" de uma geração interrompida (o envio não foi registrado).");
        }
    }
    return feitos;
}

}  // namespace vela::GeraXmlRecuperacao

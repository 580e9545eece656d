/*
 * Keeps the recent files list in the ini file, with no copy in memory: each operation reads the
 * keys through Ler, changes the list and hands it to Gravar, which rewrites the section. Lista and
 * Remover write only when an entry was dropped.
 */
#include "db/ArquivosRecentes.h"

#include "db/BancoServidor.h"
#include "framework/Errors.h"

#include <QFileInfo>
#include <QSettings>

namespace vela {

namespace {

const QString kSecao = QStringLiteral("Recentes");

// Keys count from 1: index 0 is Recentes/Arquivo1.
QString Chave(int index) { return kSecao + QStringLiteral("/Arquivo") + QString::number(index + 1); }

bool Existe(const QString &path) { return EhCaminhoServidor(path) || QFileInfo(path).isFile(); }

}  // namespace

TArquivosRecentes::TArquivosRecentes(QString iniPath) : FIniPath(std::move(iniPath)) {}

QStringList TArquivosRecentes::Ler() const
{
    QSettings ini(FIniPath, QSettings::IniFormat);
    QStringList paths;
    for (int i = 0; i < kMaximo; ++i) {
        const QString path = ini.value(Chave(i)).toString();
        if (!path.isEmpty())
            paths << path;
    }
    return paths;
}

void TArquivosRecentes::Gravar(const QStringList &paths) const
{
    QSettings ini(FIniPath, QSettings::IniFormat);
    // Clear the section first: going from eight files to five would otherwise leave Arquivo6 to
    // Arquivo8 behind.
    ini.remove(kSecao);
    for (int i = 0; i < paths.size() && i < kMaximo; ++i)
        ini.setValue(Chave(i), paths.at(i));
    // Forces the write now, so that status() reports its failure while it can still be raised.
    ini.sync();
    if (ini.status() != QSettings::NoError)
        throw Error(QStringLiteral("Erro ao salvar arquivo ini (") + FIniPath + QStringLiteral(")") + kLineBreak +
                    QStringLiteral("Não foi possível gravar o arquivo."));
}

QStringList TArquivosRecentes::Lista() const
{
    const QStringList lidos = Ler();
    QStringList existentes;
    for (const QString &path : lidos)
        if (Existe(path))
            existentes << path;
    // Because of this write, even reading the list can raise an ini error.
    if (existentes.size() != lidos.size())
        Gravar(existentes);
    return existentes;
}

void TArquivosRecentes::Adicionar(const QString &path) const
{
    const QString completo = CaminhoCompleto(path);
    QStringList paths = Ler();
    // Take out the old entry before prepending, so that reopening a file moves it to the front; a
    // ninth file pushes out the last.
    paths.removeIf([&](const QString &antigo) { return MesmoBanco(antigo, completo); });
    paths.prepend(completo);
    Gravar(paths.mid(0, kMaximo));
}

void TArquivosRecentes::Remover(const QString &path) const
{
    QStringList paths = Ler();
    if (paths.removeIf([&](const QString &antigo) { return MesmoBanco(antigo, path); }) > 0)
        Gravar(paths);
}

}  // namespace vela

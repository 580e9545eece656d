#pragma once
// The data files opened last, newest first, kept in the settings file (section "Recentes",
// keys Arquivo1 to Arquivo8) for the "Arquivo" menu. A local file that is no longer there
// is dropped when the list is read; a file on a server is kept (only the server can tell).
#include <QString>
#include <QStringList>

namespace vela {

class TArquivosRecentes {
public:
    static constexpr int kMaximo = 8;

    explicit TArquivosRecentes(QString iniPath);

    // The files that still exist, newest first; the settings file loses the missing ones.
    QStringList Lista() const;
    // Puts `path` first (once: the same file under another spelling counts as one) and
    // keeps at most kMaximo.
    void Adicionar(const QString &path) const;
    void Remover(const QString &path) const;

private:
    QStringList Ler() const;
    void Gravar(const QStringList &paths) const;

    QString FIniPath;
};

}  // namespace vela

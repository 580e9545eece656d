#pragma once
// The backup and maintenance screens' tests: the main window with a registration open, a
// movement row to bring back, and the wizards driven through their commands.
#include "common_ui/JanelaRegistrada.h"
#include "framework_ui/ScreenShot.h"

#include "backup/ui/KRFrmBackupAssistente.h"
#include "entry/LancamentoEdit.h"

#include <QAbstractButton>
#include <QFile>
#include <QLineEdit>
#include <QWizard>
#include <sys/stat.h>
#include <tuple>

namespace vela::test {

// Which file a path names (device and inode) and its size. Opening a data file rewrites its
// header page, so after a refusal the file's identity stands for its bytes: replacing it
// would have put another file in its place.
using Identidade = std::tuple<dev_t, ino_t, off_t>;
inline Identidade IdentidadeDe(const QString &path)
{
    struct stat info {};
    if (stat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    return {info.st_dev, info.st_ino, info.st_size};
}

class BackupUiTest : public JanelaRegistradaTest {
protected:
    // Saves one movement row of "angiologia" with these events.
    static void Lancar(qint64 eventos)
    {
        TLancamentoEdit edit(TSessao::Instance().Chave(), 1, 1, QStringLiteral("angiologia"));
        TLancamentoLinha row;
        row.ocorrencia = kTrimestre;
        row.uf = UF();
        row.eventos = eventos;
        const auto refusal = edit.Gravar(edit.Linha(row.ocorrencia, row.uf), row);
        ASSERT_FALSE(refusal) << refusal->texto.toStdString();
    }
    // The events of that row; -1 when there is none.
    static qint64 Eventos()
    {
        const auto row =
            TLancamentoEdit(TSessao::Instance().Chave(), 1, 1, QStringLiteral("angiologia")).Linha(kTrimestre, UF());
        return row && row->eventos ? *row->eventos : -1;
    }
    // On the file page: the path, then "Avançar". Returns the page reached.
    static int Avancar(QWizard &wizard, const QString &path)
    {
        wizard.findChild<QLineEdit *>(QStringLiteral("edtArquivo"))->setText(path);
        wizard.next();
        return wizard.currentId();
    }
    // "Concluir": runs the copy (the window pumps events until it ends).
    static void Concluir(QWizard &wizard) { wizard.button(QWizard::FinishButton)->click(); }

    // Runs the command; `script` drives the wizard of type W, `outros` every other window.
    template <class W>
    int Assistente(const char *action, const std::function<void(W &)> &script,
                   const std::function<int(QDialog &)> &outros = {})
    {
        int result = -1;
        roteiro = [&](QDialog &dialog) {
            if (auto *wizard = dynamic_cast<W *>(&dialog); wizard && result == -1) {
                result = -2;
                wizard->show();
                script(*wizard);
                result = wizard->result();
                wizard->hide();
                return result;
            }
            return outros ? outros(dialog) : int(QDialog::Rejected);
        };
        Comando(action);
        roteiro = {};
        return result;
    }
};

}  // namespace vela::test

/*
 * Opens the main window and a registration limited to the given contract types, then writes the
 * movement lines to a file and imports them, leaving the window shown and the message records
 * empty.
 */
#include "common_ui/ValidacaoUiFixture.h"

#include "db/Sessao.h"
#include "import/ImportacaoExecucao.h"

#include <QFile>

namespace vela::test {

void ValidacaoUiTest::Abrir(const QStringList &movimento, const QList<int> &contratacoes)
{
    Ativar();
    TPerfilRegistro perfil;
    perfil.segmentacoes.clear();
    for (const int tipo : contratacoes)
        perfil.segmentacoes[tipo] = QStringLiteral("SNNN");
    AbrirRegistro(Operadora(perfil));
    // A fatal assertion inside AbrirRegistro ends only that function; without this check the
    // import would go on with no registration open.
    if (HasFatalFailure())
        return;

    const QString arquivo = home.Path(QStringLiteral("movimento.txt"));
    QFile file(arquivo);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(movimento.join(QStringLiteral("\r\n")).toUtf8());
    // Closed before the import so that the buffered bytes are on disk when the file is read.
    file.close();
    TImportacaoExecucao importacao(TSessao::Instance().Chave(), {arquivo});
    ASSERT_EQ(importacao.Executar(), TResultadoImportacao::Concluida);
    window->show();
    TZNDialogSeam::ClearRecords();
}

}  // namespace vela::test

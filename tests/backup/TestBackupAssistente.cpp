/*
 * Feeds tables of paths to the checks behind the backup wizard, the restore wizard and the
 * maintenance window, and compares the warning text and title letter by letter. The three checks
 * share the signature "path in, optional warning out", so CheckCases can run each table with the
 * check passed in as a function. Files a case needs are created in a temporary home first, because
 * the checks look at the disk. The other tests compare the folder, size, mail and message texts
 * the wizards show.
 */
#include "backup/BackupAssistente.h"
#include "backup/KRManutencaoDB.h"
#include "common/TestSupport.h"
#include "framework/ZNApplication.h"

#include <QDir>
#include <QFile>

using namespace vela;
using namespace Qt::StringLiterals;

namespace {

// Sets the length without writing content, which is enough here because the checks under test look
// at name, existence and size. A failed ASSERT leaves only this helper; the calling test carries
// on.
void WriteFile(const QString &path, qint64 size)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_TRUE(file.resize(size));
}

struct Case {
    QString path;
    QString texto;  // empty: accepted
    QString titulo;
};

// A case that should be refused but is accepted ends the whole table, since ASSERT returns from
// this function before the missing warning is read. Other mismatches are recorded and the loop
// goes on. The title is not compared for accepted cases.
void CheckCases(const std::vector<Case> &cases,
                const std::function<std::optional<TBackupAviso>(const QString &)> &check)
{
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const auto aviso = check(c.path);
        if (c.texto.isEmpty()) {
            // The streamed part is evaluated only when the expectation fails, which is exactly
            // when aviso holds a value to read.
            EXPECT_FALSE(aviso.has_value()) << aviso->FTexto.toStdString();
            continue;
        }
        ASSERT_TRUE(aviso.has_value());
        EXPECT_EQ(aviso->FTexto, c.texto);
        EXPECT_EQ(aviso->FTitulo, c.titulo);
    }
}

}  // namespace

TEST(BackupAssistente, BackupWizardChecks)
{
    vela::test::TempHome home;
    const QString dir = home.Dir().path() + u"/"_s;
    // This folder is never created, so a path below it can fail only on the folder check.
    const QString missing = dir + u"falta/"_s;
    // The rows also fix the order of the checks. A blank path is reported as a missing folder, not
    // as a bad name, and a path ending in the slash has an empty name and is reported as an
    // invalid file, not as a missing extension. Only the last suffix counts, so b.sipk.bak is
    // judged by .bak. Outer spaces and letter case do not matter.
    CheckCases(
        {
            {u"backup.sipk"_s, u"Informe a pasta onde o arquivo de Backup deve ser gerado"_s, u"Pasta Não Informada"_s},
            {u"   "_s, u"Informe a pasta onde o arquivo de Backup deve ser gerado"_s, u"Pasta Não Informada"_s},
            {missing + u"b.sipk"_s, u"O nome da pasta informada não existe.\""_s + missing + u"\""_s,
             u"Pasta não existe"_s},
            {dir + u"a*b.sipk"_s, u"O nome do arquivo é inválido.\"a*b.sipk\""_s, u"Arquivo inválido"_s},
            {dir + u"a\"b.sipk"_s, u"O nome do arquivo é inválido.\"a\"b.sipk\""_s, u"Arquivo inválido"_s},
            {dir + u"a?b|c.sipk"_s, u"O nome do arquivo é inválido.\"a?b|c.sipk\""_s, u"Arquivo inválido"_s},
            {dir + u"a\\b.sipk"_s, u"O nome do arquivo é inválido.\"a\\b.sipk\""_s, u"Arquivo inválido"_s},
            {dir + u"<a>.sipk"_s, u"O nome do arquivo é inválido.\"<a>.sipk\""_s, u"Arquivo inválido"_s},
            {dir, u"O nome do arquivo é inválido.\"\""_s, u"Arquivo inválido"_s},
            {dir + u"b.txt"_s, u"A extensão informada é inválida(.txt). Extensão válida(.sipk)."_s,
             u"Extensão inválida"_s},
            {dir + u"b"_s, u"A extensão informada é inválida(). Extensão válida(.sipk)."_s, u"Extensão inválida"_s},
            {dir + u"b.sipk.bak"_s, u"A extensão informada é inválida(.bak). Extensão válida(.sipk)."_s,
             u"Extensão inválida"_s},
            {dir + u"b.sipk"_s, {}, {}},
            {dir + u"B.SIPK"_s, {}, {}},
            {u"  "_s + dir + u"123456_05032026_0907.SipK  "_s, {}, {}},
        },
        BackupAssistente::VerificarArquivoBackup);
}

// The accepted file holds 10 bytes that are no backup, so this check covers name and existence and
// leaves the content to the restore itself. copia.zip exists and fails on its extension alone,
// while falta.sipk has a good extension and fails on its absence alone.
TEST(BackupAssistente, RestoreWizardChecks)
{
    vela::test::TempHome home;
    WriteFile(home.Path(u"copia.SIPK"_s), 10);
    WriteFile(home.Path(u"copia.zip"_s), 10);
    CheckCases(
        {
            {u""_s, u"O Nome do arquivo de Backup não foi informado."_s, u"Arquivo não informado"_s},
            {u"  "_s, u"O Nome do arquivo de Backup não foi informado."_s, u"Arquivo não informado"_s},
            {home.Path(u"copia.zip"_s),
             u"O arquivo \""_s + home.Path(u"copia.zip"_s) +
                 u"\" não possui uma extensão válida para arquivos de backup. Extensão válida.\"sipk\""_s,
             u"Arquivo não encontrado"_s},
            {home.Path(u"falta.sipk"_s), u"O Nome do arquivo não existe. \""_s + home.Path(u"falta.sipk"_s) + u"\""_s,
             u"Arquivo inexistente"_s},
            {home.Path(u"copia.SIPK"_s), {}, {}},
        },
        BackupAssistente::VerificarArquivoRestauracao);
}

// The folder comes back with exactly one trailing slash, whether or not the configured value had
// one, so a file name can be appended directly. A null setting falls back to the temporary home.
TEST(BackupAssistente, DefaultFolderAndProposedPath)
{
    vela::test::TempHome home;
    EXPECT_EQ(BackupAssistente::PastaPadrao(u"/dados/bk"_s), u"/dados/bk/"_s);
    EXPECT_EQ(BackupAssistente::PastaPadrao(u"/dados/bk/"_s), u"/dados/bk/"_s);
    EXPECT_EQ(BackupAssistente::PastaPadrao(QString()), QDir(home.Dir().path()).absolutePath() + u"/"_s);
}

TEST(BackupAssistente, ResultWindowSizesAndSupportLimit)
{
    vela::test::TempHome home;
    const struct {
        qint64 bytes;
        QString description;  // after the path
        bool canSend;
    } cases[] = {
        {0, u""_s, true},
        {1, u" (0,0MB)"_s, true},
        {1196032, u" (1,1MB)"_s, true},
        {10LL * 1024 * 1024, u" (10,0MB)"_s, true},
        {10LL * 1024 * 1024 + 1, u" (10,0MB)"_s, false},
        {123456789, u" (117,7MB)"_s, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.bytes);
        const QString path = home.Path(u"f.sipk"_s);
        // The file must have its new length before the description is asked for, because
        // DescricaoArquivo gets only the path and reads the size from disk. PodeEnviarSuporte is
        // given the number.
        WriteFile(path, c.bytes);
        EXPECT_EQ(BackupAssistente::DescricaoArquivo(path), path + c.description);
        EXPECT_EQ(BackupAssistente::PodeEnviarSuporte(c.bytes), c.canSend);
    }
    // A file that does not exist is described by its path alone, like an empty one.
    EXPECT_EQ(BackupAssistente::DescricaoArquivo(home.Path(u"nao-existe.sipk"_s)), home.Path(u"nao-existe.sipk"_s));
}

TEST(BackupAssistente, SupportMailAndMessages)
{
    EXPECT_EQ(BackupAssistente::AssuntoSuporte(QDate(2026, 3, 5)),
              u"Backup "_s + TZNApplication::GetInstance().ProductName() + u"  05/03/2026"_s);
    // The body formats bare digits itself: 123456 becomes 12345-6 and 12345678000195 becomes
    // 12.345.678/0001-95. Each break is an HTML tag followed by CR LF.
    EXPECT_EQ(BackupAssistente::CorpoSuporte(u"123456"_s, u"12345678000195"_s, u"Operadora Exemplo"_s),
              u"Registro ANS: 12345-6<br>\r\nCNPJ: 12.345.678/0001-95<br>\r\nNome: Operadora Exemplo"_s);
    const TBackupAviso erro = BackupAssistente::ErroBackup(u"falhou"_s);
    EXPECT_EQ(erro.FTexto, u"Erro ao gerar o Backup\r\nfalhou"_s);
    EXPECT_EQ(erro.FTitulo, u"Erro ao gerar Backup"_s);
    const TBackupAviso feito = BackupAssistente::BackupRestaurado(u"/b/c.sipk"_s, u"/d/e.sipd"_s);
    EXPECT_EQ(
        feito.FTexto,
        u"O arquivo de backup foi restaurado com sucesso.\r\n\r\nBackup: /b/c.sipk\r\n\r\nRestaurado: /d/e.sipd"_s);
    EXPECT_EQ(feito.FTitulo, u"Backup Restaurado"_s);
}

// VerificarCaminho wants an existing regular file: a folder is refused with the same text as a
// missing path. Its content is not looked at, as the 10-byte dados.sipd passes.
TEST(ManutencaoDB, PathChecksAndQuestion)
{
    vela::test::TempHome home;
    WriteFile(home.Path(u"dados.sipd"_s), 10);
    CheckCases(
        {
            {u""_s, u"Deve ser informado o nome do banco de dados"_s, u"Atenção"_s},
            {u" "_s, u"Deve ser informado o nome do banco de dados"_s, u"Atenção"_s},
            {home.Path(u"falta.sipd"_s),
             u"O banco de dados informado é inválido. Informado:\r\n"_s + home.Path(u"falta.sipd"_s), u"Atenção"_s},
            {home.Dir().path(), u"O banco de dados informado é inválido. Informado:\r\n"_s + home.Dir().path(),
             u"Atenção"_s},
            {home.Path(u"dados.sipd"_s), {}, {}},
        },
        TKRManutencaoDB::VerificarCaminho);

    const QString aberto = home.Path(u"dados.sipd"_s);
    // A question comes back only when the chosen file is the one now open, passed as the third
    // argument. The operation changes just the verb and the title.
    const auto compactar =
        TKRManutencaoDB::Pergunta(home.Path(u"dados.sipd"_s), TManutencaoOperacao::Compactar, aberto);
    ASSERT_TRUE(compactar.has_value());
    EXPECT_EQ(compactar->FTexto,
              u"Para compactar o banco atual é necessário fechar o banco de dados\r\n\r\nConfirma?"_s);
    EXPECT_EQ(compactar->FTitulo, u"Compactar Banco"_s);
    const auto reparar = TKRManutencaoDB::Pergunta(home.Path(u"dados.sipd"_s), TManutencaoOperacao::Reparar, aberto);
    ASSERT_TRUE(reparar.has_value());
    EXPECT_EQ(reparar->FTexto, u"Para reparar o banco atual é necessário fechar o banco de dados\r\n\r\nConfirma?"_s);
    EXPECT_EQ(reparar->FTitulo, u"Reparar Banco"_s);
    // For a file other than the open one there is nothing to confirm, so no value is returned.
    EXPECT_FALSE(
        TKRManutencaoDB::Pergunta(home.Path(u"outro.sipd"_s), TManutencaoOperacao::Compactar, aberto).has_value());
    // With no data file open there is nothing to close first.
    EXPECT_FALSE(
        TKRManutencaoDB::Pergunta(home.Path(u"dados.sipd"_s), TManutencaoOperacao::Compactar, QString()).has_value());
}

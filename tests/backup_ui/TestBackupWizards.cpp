// "Fazer Backup..." and "Restaurar Backup..." from the main window: the file page and its
// checks, the copy, the result window, the data file and screen reopened, and restores that
// fail without touching the data file.
#include "BackupUiFixture.h"
#include "common/ServidorSmtp.h"

#include "backup/KRBackupLib.h"
#include "backup/ZNCompress.h"
#include "framework/ui/ZNFrmProgress.h"
#include "backup/ui/KRFrmBackupFazer.h"
#include "backup/ui/KRFrmBackupMensagem.h"
#include "backup/ui/KRFrmBackupRestaurar.h"
#include "db/KRMain.h"
#include "framework/AppPaths.h"
#include "framework/RegionalFormats.h"
#include "db/OpcaoDAL.h"
#include "reports/ui/FrmEnviarEmail.h"
#include "framework/ZNApplication.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <zlib.h>

using namespace vela;
using namespace vela::test;

namespace {

// Replaces whatever the file held. A failed open is a fatal failure, but ASSERT_TRUE returns just
// from this function, so the calling test still runs on.
void Gravar(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

class BackupWizardTest : public BackupUiTest {
protected:
    void TearDown() override
    {
        // The handler a test installs captures that test's locals by reference, so it is emptied
        // before they can be used after their end.
        TKRFrmBackupMensagem::SetAbrirLocal({});
        BackupUiTest::TearDown();
    }
    // Makes a backup through the wizard; the result window is closed with OK.
    int FazerBackup(const QString &path)
    {
        return Assistente<TKRFrmBackupFazer>(
            "acBackupFazer",
            [&](TKRFrmBackupFazer &wizard) {
                ASSERT_EQ(Avancar(wizard, path), TKRFrmBackupAssistente::kConcluir);
                Concluir(wizard);
            },
            [](QDialog &dialog) {
                return dynamic_cast<TKRFrmBackupMensagem *>(&dialog) ? QDialog::Accepted : QDialog::Rejected;
            });
    }
    int Restaurar(const QString &path)
    {
        // Concluir is pressed only when the page check lets the path through. With a refused path
        // the callback returns and the wizard has done no restore.
        return Assistente<TKRFrmBackupRestaurar>("acBackupRestaurar", [&](TKRFrmBackupRestaurar &wizard) {
            if (Avancar(wizard, path) == TKRFrmBackupAssistente::kConcluir)
                Concluir(wizard);
        });
    }
};

TEST_F(BackupWizardTest, FilePageProposesANameAndRefusesBadOnes)
{
    // Names are appended to this as they are, so they land inside the folder only if it ends with
    // a separator.
    const QString pasta = home.Path(QString());
    // The expected start is the data folder, the registration and the date without its slashes: a
    // date formatted as 05/03/2024 gives 05032024 between the two underscores. What follows is
    // left open, apart from the .sipk ending checked below.
    const QString proposto =
        QDir(AppPaths::DataFolder()).absolutePath() + QStringLiteral("/") + kRegistro + QLatin1Char('_') +
        RegionalFormats::FormatDate(QDate::currentDate()).remove(QLatin1Char('/')) + QLatin1Char('_');
    // The page number after each attempt is kept as text, so one comparison at the end shows the
    // whole sequence.
    QStringList paginas;
    const int result = Assistente<TKRFrmBackupFazer>("acBackupFazer", [&](TKRFrmBackupFazer &wizard) {
        EXPECT_EQ(wizard.windowTitle(), QStringLiteral("Fazer Backup"));
        EXPECT_TRUE(wizard.Arquivo().startsWith(proposto)) << wizard.Arquivo().toStdString();
        EXPECT_TRUE(wizard.Arquivo().endsWith(QStringLiteral(".sipk")));
        SaveScreen(&wizard, QStringLiteral("TKRFrmBackupFazer"));
        // One broken rule per path: no folder, a folder that does not exist, a forbidden character
        // in the name, a wrong extension. The order matches the titles expected at the end.
        for (const QString &path :
             QStringList{QStringLiteral("copia.sipk"), pasta + QStringLiteral("falta/copia.sipk"),
                         pasta + QStringLiteral("co?pia.sipk"), pasta + QStringLiteral("copia.zip")})
            paginas << QString::number(Avancar(wizard, path));
        // The button beside the field chooses the name in a save dialog with the backup filter.
        TZNDialogSeam::SetNextFileName(pasta + QStringLiteral("escolhido.sipk"));
        // The seam must hold its answer before the click, because the save dialog is asked for
        // while the click is handled.
        Controle<QToolButton>(wizard, "btnProcurar")->click();
        EXPECT_EQ(wizard.Arquivo(), pasta + QStringLiteral("escolhido.sipk"));
        paginas << QString::number(Avancar(wizard, pasta + QStringLiteral("COPIA.SIPK")));
        SaveScreen(&wizard, QStringLiteral("TKRFrmBackupFazer_Concluir"));
        wizard.reject();
    });
    EXPECT_EQ(result, QDialog::Rejected);
    // Four refusals stay on page 0. The fifth name ends in .SIPK and moves to page 1, so the
    // extension check ignores case.
    EXPECT_EQ(paginas, (Textos({"0", "0", "0", "0", "1"})));
    // Exact equality also proves that browsing and the accepted name raised no message of their
    // own.
    EXPECT_EQ(Titulos(),
              (Textos({"Pasta Não Informada", "Pasta não existe", "Arquivo inválido", "Extensão inválida"})));
    EXPECT_EQ(Mensagens().value(3), QStringLiteral("A extensão informada é inválida(.zip). Extensão válida(.sipk)."));
    // Reaching the last page writes nothing; the copy is made by Concluir, which this test does
    // not press.
    EXPECT_FALSE(QFileInfo::exists(pasta + QStringLiteral("COPIA.SIPK")));
    ASSERT_EQ(TZNDialogSeam::FileDialogs().size(), 1);
    EXPECT_TRUE(TZNDialogSeam::FileDialogs().first().save);
    EXPECT_TRUE(TZNDialogSeam::FileDialogs().first().filter.contains(QStringLiteral("*.sipk")))
        << TZNDialogSeam::FileDialogs().first().filter.toStdString();
}

// The data is made to differ from the backup: five events go into the copy, nine are in the file
// when it is restored, and five must be counted afterwards. Without the change in between, a
// restore that did nothing would pass.
TEST_F(BackupWizardTest, BackupThenRestoreBringsTheMovementBackAndReopensTheScreen)
{
    Lancar(5);
    const QString backup = home.Path(QStringLiteral("copia.sipk"));
    QUrl aberto;
    // Records the address instead of opening a folder on the desktop of the machine that runs the
    // test.
    TKRFrmBackupMensagem::SetAbrirLocal([&](const QUrl &url) { aberto = url; });
    bool resultadoVisto = false;
    const int feito = Assistente<TKRFrmBackupFazer>(
        "acBackupFazer",
        [&](TKRFrmBackupFazer &wizard) {
            // A failed ASSERT leaves only this lambda, so Concluir is skipped; the wizard's result
            // is checked again outside.
            ASSERT_EQ(Avancar(wizard, backup), TKRFrmBackupAssistente::kConcluir);
            Concluir(wizard);
        },
        [&](QDialog &dialog) {
            auto *mensagem = dynamic_cast<TKRFrmBackupMensagem *>(&dialog);
            // Other dialogs are turned down, so an unexpected one is not taken for the result
            // window.
            if (!mensagem)
                return int(QDialog::Rejected);
            resultadoVisto = true;
            // A child of a hidden window is never visible, so without show() the check on
            // lblAvisoAnexo would pass whatever the label's state.
            mensagem->show();
            EXPECT_EQ(mensagem->windowTitle(), QStringLiteral("Backup Concluído"));
            // The size between the parenthesis and MB depends on the data file, so just the text
            // around it is compared.
            EXPECT_TRUE(Controle<QLineEdit>(*mensagem, "edtBackup")->text().startsWith(backup + QStringLiteral(" (")));
            EXPECT_TRUE(Controle<QLineEdit>(*mensagem, "edtBackup")->text().endsWith(QStringLiteral("MB)")));
            EXPECT_TRUE(Controle<QPushButton>(*mensagem, "btnEnviarSuporte")->isEnabled());
            EXPECT_FALSE(Controle<QLabel>(*mensagem, "lblAvisoAnexo")->isVisible());
            SaveScreen(mensagem, QStringLiteral("TKRFrmBackupMensagem"));
            Controle<QPushButton>(*mensagem, "btnAbrirLocal")->click();
            return int(QDialog::Accepted);
        });
    ASSERT_EQ(feito, QDialog::Accepted) << Mensagens().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(resultadoVisto);
    // The button opens the folder that holds the backup, not the backup itself.
    EXPECT_EQ(aberto, QUrl::fromLocalFile(QFileInfo(backup).absolutePath()));
    ASSERT_TRUE(QFileInfo(backup).size() > 0);
    ASSERT_TRUE(window->TrimestreAberto());
    // A finished backup also stores its folder, date and time. They are read through a new
    // TKRBackupLib rather than from the wizard.
    const TBackupConfig config = TKRBackupLib(kRegistro).LerConfiguracao();
    EXPECT_EQ(config.FPasta, QFileInfo(backup).absolutePath());
    EXPECT_EQ(config.FDataUltimoBackup, QDate::currentDate());
    // The time of the run cannot be known beforehand, so the length stands in for the value.
    EXPECT_EQ(config.FHoraUltimoBackup.size(), 6);

    // Lancar sets the total and does not add to it: after 5 and then 9 the count is 9, not 14.
    Lancar(9);
    ASSERT_EQ(Eventos(), 9);
    // Selected so that the last check can tell whether the reopened screen comes back to the same
    // node.
    ASSERT_TRUE(window->SelecionarNo(QStringLiteral("Individual ou Familiar")));
    // Drops the records of the backup, so the title list below holds the restore's messages alone.
    TZNDialogSeam::ClearRecords();
    ASSERT_EQ(Assistente<TKRFrmBackupRestaurar>("acBackupRestaurar",
                                                [&](TKRFrmBackupRestaurar &wizard) {
                                                    EXPECT_EQ(wizard.windowTitle(), QStringLiteral("Restaurar Backup"));
                                                    SaveScreen(&wizard, QStringLiteral("TKRFrmBackupRestaurar"));
                                                    ASSERT_EQ(Avancar(wizard, backup),
                                                              TKRFrmBackupAssistente::kConcluir);
                                                    Concluir(wizard);
                                                }),
              QDialog::Accepted);
    EXPECT_EQ(Titulos(), QStringList{QStringLiteral("Backup Restaurado")});
    EXPECT_EQ(Mensagens().value(0), QStringLiteral("O arquivo de backup foi restaurado com sucesso.\r\n\r\nBackup: ") +
                                        backup + QStringLiteral("\r\n\r\nRestaurado: ") +
                                        TSessao::Instance().NomeBancoDados());
    EXPECT_TRUE(window->TrimestreAberto());
    EXPECT_EQ(Eventos(), 5);
    // Fatal, because the next line dereferences the item.
    ASSERT_TRUE(window->TreeView()->currentItem());
    EXPECT_EQ(window->TreeView()->currentItem()->text(0), QStringLiteral("Individual ou Familiar"));
}

TEST_F(BackupWizardTest, RestorePageRefusesMissingOrWrongFiles)
{
    // This file really exists, so its refusal as "Arquivo não encontrado" is not about absence.
    // falta.sipk has the right extension but is not there, and gets the other title, "Arquivo
    // inexistente".
    Gravar(home.Path(QStringLiteral("copia.zip")), "x");
    QStringList paginas;
    Assistente<TKRFrmBackupRestaurar>("acBackupRestaurar", [&](TKRFrmBackupRestaurar &wizard) {
        for (const QString &path :
             QStringList{QString(), home.Path(QStringLiteral("copia.zip")), home.Path(QStringLiteral("falta.sipk"))})
            paginas << QString::number(Avancar(wizard, path));
        wizard.reject();
    });
    EXPECT_EQ(paginas, (Textos({"0", "0", "0"})));
    EXPECT_EQ(Titulos(), (Textos({"Arquivo não informado", "Arquivo não encontrado", "Arquivo inexistente"})));
}

// Covers three kinds of bad input: a compressed stream cut in half, bytes that are no compressed
// stream, and a sound stream whose content is not a data file.
TEST_F(BackupWizardTest, FailedRestoreLeavesTheDataFileAsItWas)
{
    Lancar(5);
    const QString banco = TSessao::Instance().NomeBancoDados();
    const QString bom = home.Path(QStringLiteral("bom.sipk"));
    // Made with the library and not the wizard, since it serves just as raw material for the
    // truncated file.
    ZNCompress::CompactarArquivo(banco, bom);
    const QByteArray stream = FileBytes(bom);
    Gravar(home.Path(QStringLiteral("truncado.sipk")), stream.left(stream.size() / 2));
    Gravar(home.Path(QStringLiteral("texto.sipk")), "isto não é um backup");
    // 16 bytes repeated 4000 times give 64000 bytes of plain text. Compressed below, they unpack
    // without error, so the restore has to notice that the result is no data file.
    Gravar(home.Path(QStringLiteral("texto.txt")), QByteArray("apenas um texto\n").repeated(4000));
    ZNCompress::CompactarArquivo(home.Path(QStringLiteral("texto.txt")), home.Path(QStringLiteral("outro.sipk")));
    // Taken after the test files are written and with hidden entries included, so a temporary file
    // left by a failed restore shows up as a difference.
    const QStringList pasta = QDir(home.Path(QString())).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const char *nome : {"truncado.sipk", "texto.sipk", "outro.sipk"}) {
        SCOPED_TRACE(nome);
        TZNDialogSeam::ClearRecords();
        // Taken anew in each round, so that a change is charged to the backup that caused it.
        const Identidade antes = IdentidadeDe(banco);
        EXPECT_EQ(Restaurar(home.Path(QString::fromLatin1(nome))), QDialog::Rejected);
        EXPECT_EQ(Titulos(), QStringList{QStringLiteral("Erro ao Restaurar Backup")});
        // The main window is back on the data file, with the movement as it was.
        EXPECT_TRUE(window->TrimestreAberto());
        EXPECT_EQ(Eventos(), 5);
        EXPECT_EQ(IdentidadeDe(banco), antes);
        EXPECT_EQ(QDir(home.Path(QString())).entryList(QDir::Files | QDir::Hidden, QDir::Name), pasta);
    }
}

TEST_F(BackupWizardTest, CancelledRestoreStopsAndLeavesTheDataFile)
{
    Lancar(3);
    // A backup that inflates to 256 MB of zeros: long enough to be cancelled half-way.
    QByteArray stream;
    {
        z_stream z{};
        ASSERT_EQ(deflateInit(&z, 9), Z_OK);
        // One block of 1,048,576 zeros is fed 256 times, 268,435,456 bytes in all, without holding
        // them in memory together.
        const QByteArray zeros(1 << 20, '\0');
        char out[65536];
        for (int block = 0; block < 256; ++block) {
            // deflate advances next_in and uses up avail_in, so both are set again for every
            // block. The cast is needed as the zlib field is not const; deflate does not write to
            // its input.
            z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(zeros.constData()));
            z.avail_in = static_cast<uInt>(zeros.size());
            // Only block 255 finishes the stream. Without its end mark the restore could fail on a
            // truncated file instead of being cancelled.
            const int flush = block == 255 ? Z_FINISH : Z_NO_FLUSH;
            // A full output buffer means that more may be pending, so deflate is called until it
            // leaves room. If it leaves 65436 of the 65536 bytes free, the 100 written are
            // appended and the loop ends.
            do {
                z.next_out = reinterpret_cast<Bytef *>(out);
                z.avail_out = sizeof(out);
                deflate(&z, flush);
                stream.append(out, static_cast<qsizetype>(sizeof(out) - z.avail_out));
            } while (z.avail_out == 0);
        }
        deflateEnd(&z);
    }
    const QString longo = home.Path(QStringLiteral("longo.sipk"));
    Gravar(longo, stream);
    const QString banco = TSessao::Instance().NomeBancoDados();
    const Identidade antes = IdentidadeDe(banco);
    const QStringList pasta = QDir(home.Path(QString())).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    // Answers the "Cancelar" question, which comes up while Concluir is still running, so the
    // answer has to be ready before.
    TZNDialogSeam::SetNextAnswer(QMessageBox::Yes);
    bool ficou = false;
    const int result = Assistente<TKRFrmBackupRestaurar>("acBackupRestaurar", [&](TKRFrmBackupRestaurar &wizard) {
        ASSERT_EQ(Avancar(wizard, longo), TKRFrmBackupAssistente::kConcluir);
        QTimer cancelar;
        // Concluir does not return until the restore ends, so the cancel must come from a timer
        // that fires inside it. It looks every 5 ms because the progress window does not exist
        // until the work has begun.
        QObject::connect(&cancelar, &QTimer::timeout, [&] {
            if (wizard.Progresso()) {
                // Stopped before the click, so that events handled during the question cannot
                // press the button a second time.
                cancelar.stop();
                wizard.Progresso()->ButtonCancelar()->click();
            }
        });
        cancelar.start(5);
        Concluir(wizard);
        // Read between the end of Concluir and reject(): a cancelled restore leaves the wizard
        // open and idle, ready for another try.
        ficou = wizard.isVisible() && !wizard.Executando();
        wizard.reject();
    });
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_TRUE(ficou);
    EXPECT_EQ(Titulos(), (Textos({"Cancelar", "Cancelado"})));
    EXPECT_TRUE(window->TrimestreAberto());
    EXPECT_EQ(Eventos(), 3);
    EXPECT_EQ(IdentidadeDe(banco), antes);
    EXPECT_EQ(QDir(home.Path(QString())).entryList(QDir::Files | QDir::Hidden, QDir::Name), pasta);
}

// Builds the result window directly, with files of a chosen size in place of real backups.
TEST_F(BackupWizardTest, SupportMailIsRefusedForABackupOver10MB)
{
    const QString grande = home.Path(QStringLiteral("grande.sipk"));
    // 11 * 1024 * 1024 is 11,534,336 bytes, above the limit. The window shows it as 11,0MB, so its
    // megabyte is 1024 * 1024 bytes; dividing by a million would give 11,5MB.
    Gravar(grande, QByteArray(11 * 1024 * 1024, 'x'));
    TKRFrmBackupMensagem mensagem(TSessao::Instance().NomeBancoDados(), grande,
                                  {kRegistro, QStringLiteral("11222333000181"), QStringLiteral("Saúde Boa Ltda")});
    mensagem.show();
    EXPECT_FALSE(Controle<QPushButton>(mensagem, "btnEnviarSuporte")->isEnabled());
    EXPECT_TRUE(Controle<QLabel>(mensagem, "lblAvisoAnexo")->isVisible());
    EXPECT_EQ(Controle<QLabel>(mensagem, "lblAvisoAnexo")->text(),
              QStringLiteral("O tamanho máximo permitido para anexo é 10MB"));
    EXPECT_EQ(Controle<QLineEdit>(mensagem, "edtBackup")->text(), grande + QStringLiteral(" (11,0MB)"));
    SaveScreen(&mensagem, QStringLiteral("TKRFrmBackupMensagem_Grande"));

    // A small backup can go, but not without a mail server in the options.
    const QString pequeno = home.Path(QStringLiteral("pequeno.sipk"));
    Gravar(pequeno, QByteArray(1000, 'x'));
    TKRFrmBackupMensagem pronto(TSessao::Instance().NomeBancoDados(), pequeno, {kRegistro, QString(), QString()});
    ASSERT_TRUE(Controle<QPushButton>(pronto, "btnEnviarSuporte")->isEnabled());
    // The button is enabled on size alone. The missing server is noticed on the click, which ends
    // in a message before the mail form opens.
    Controle<QPushButton>(pronto, "btnEnviarSuporte")->click();
    EXPECT_EQ(Titulos(), QStringList{QStringLiteral("Servidor SMTP não configurado")});
    EXPECT_TRUE(dialogos.isEmpty());
}

TEST_F(BackupWizardTest, ResultWindowSendsTheBackupToTheSupportMailbox)
{
    // Comes first because the options below need the port on which this server listens.
    ServidorSmtp servidor(home.Path(QStringLiteral("smtp")));
    ASSERT_TRUE(servidor.Pronto()) << servidor.Erro().toStdString();
    TZNApplication::GetInstance().SetVar(QStringLiteral("email_suporte"), QStringLiteral("suporte@teste.local"));
    TOpcaoDAL dal;
    TOpcaoModel opcao = dal.GetOrCreate(TSessao::Instance().Chave());
    opcao.HabilitarSMTP = true;
    opcao.SMTPServidor = QStringLiteral("127.0.0.1");
    opcao.SMTPPorta = servidor.Porta();
    opcao.SMTPUsuario = QStringLiteral("sip");
    opcao.SMTPSenha = QStringLiteral("segredo");
    opcao.SMTPTipoConexao = QStringLiteral("SSL");
    opcao.SMTPNome = QStringLiteral("Operadora Teste");
    opcao.SMTPEmail = QStringLiteral("sip@operadora.com.br");
    // Saved before the wizard starts: the mail form gets no server settings from this test
    // directly.
    dal.Save(opcao);
    const QString backup = home.Path(QStringLiteral("suporte.sipk"));
    QString para;
    const int feito = Assistente<TKRFrmBackupFazer>(
        "acBackupFazer",
        [&](TKRFrmBackupFazer &wizard) {
            ASSERT_EQ(Avancar(wizard, backup), TKRFrmBackupAssistente::kConcluir);
            Concluir(wizard);
        },
        [&](QDialog &dialog) {
            // The click opens the mail form, which comes back into this same callback, so both
            // windows are told apart by type.
            if (auto *mensagem = dynamic_cast<TKRFrmBackupMensagem *>(&dialog)) {
                Controle<QPushButton>(*mensagem, "btnEnviarSuporte")->click();
                return int(QDialog::Accepted);
            }
            if (auto *mail = dynamic_cast<TFrmEnviarEmail *>(&dialog)) {
                mail->show();
                // value(0) gives an empty entry when there is no recipient, so that case fails in
                // the comparison below and does not crash.
                para = mail->Mensagem().FRecipients.value(0).address;
                SaveScreen(mail, QStringLiteral("TKRFrmBackupMensagem_Suporte"));
                mail->accept();
                // Returns what accept() left rather than a fixed Accepted, so a form that refused
                // to close is not reported as sent.
                return mail->result();
            }
            return int(QDialog::Rejected);
        });
    // Emptied before the assertions, since a failed ASSERT would leave the test with the address
    // still set in the shared application object.
    TZNApplication::GetInstance().SetVar(QStringLiteral("email_suporte"), QString());
    ASSERT_EQ(feito, QDialog::Accepted) << Mensagens().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(para, QStringLiteral("suporte@teste.local"));
    const QByteArrayList recebidas = servidor.Mensagens();
    // Fatal, because first() must not be called on an empty list.
    ASSERT_EQ(recebidas.size(), 1) << Mensagens().join(QLatin1Char('\n')).toStdString();
    // The subject has two spaces between the product name and the date.
    EXPECT_EQ(ServidorSmtp::Assunto(recebidas.first()),
              QStringLiteral("Backup ") + TZNApplication::GetInstance().ProductName() + QStringLiteral("  ") +
                  RegionalFormats::FormatDate(QDate::currentDate()));
    EXPECT_TRUE(recebidas.first().contains("filename=\"suporte.sipk\""));
    EXPECT_TRUE(recebidas.first().contains("suporte@teste.local"));
}

}  // namespace

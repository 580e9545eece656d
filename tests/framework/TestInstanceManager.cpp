// The single-instance guard: the first instance holds it; a later one sees it and can
// ask the first to raise its window.
#include "framework/InstanceManager.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <QUuid>
#include <gtest/gtest.h>

using namespace vela;

TEST(InstanceManager, SecondInstanceSeesTheFirstAndAsksItToRaise)
{
    // The random part gives each run a guard of its own, so an instance from another run cannot
    // turn up as the first. The capitals in the name and extension give ExeName something to
    // lower.
    const QString exe =
        QStringLiteral("/opt/VelaTeste-") + QUuid::createUuid().toString(QUuid::Id128) + QStringLiteral(".EXE");
    TZNInstanceManager first(exe);
    EXPECT_EQ(first.ExeName(), exe.section(QLatin1Char('/'), -1).toLower());
    EXPECT_FALSE(first.InstanceAlredyActive());
    int raised = 0;
    QObject::connect(&first, &TZNInstanceManager::raiseRequested, [&raised] { ++raised; });

    TZNInstanceManager second(exe);
    EXPECT_TRUE(second.InstanceAlredyActive());
    EXPECT_TRUE(second.ReloadInstance());
    // The request reaches the first instance through this thread's event loop, so events have to
    // be pumped until the signal comes. After 5 seconds the wait ends and the count below fails,
    // instead of the test hanging.
    QDeadlineTimer deadline(5000);
    while (raised == 0 && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(raised, 1);

    // Another executable name is another guard.
    TZNInstanceManager other(exe + QStringLiteral("-outro"));
    EXPECT_FALSE(other.InstanceAlredyActive());
    // No earlier instance holds this name, so there is nobody to raise and the request returns
    // false.
    EXPECT_FALSE(TZNInstanceManager(exe + QStringLiteral("-ninguem")).ReloadInstance());
}

TEST(InstanceManager, QuestionTexts)
{
    EXPECT_EQ(TZNInstanceManager::GetMsgAlert(QStringLiteral("MERIDA SIP")),
              QStringLiteral("Já existe uma instância do MERIDA SIP em execução\r\n\r\nDeseja abrir outra?"));
    EXPECT_EQ(TZNInstanceManager::GetTitleAlert(), QStringLiteral("Já existe uma instância em execução"));
}

namespace {

// Sets an environment variable for one scope.
class Ambiente {
public:
    // The old value is saved in the initializer list, before the body overwrites it. The name is
    // kept as a pointer, so its text must outlive the object, as a string literal does.
    Ambiente(const char *nome, const QString &valor)
        : FNome(nome), FAntes(qgetenv(nome)), FHavia(qEnvironmentVariableIsSet(nome))
    {
        qputenv(nome, valor.toLocal8Bit());
    }
    ~Ambiente()
    {
        // qgetenv gives an empty array both for an unset variable and for an empty one, so the
        // flag decides between restoring and unsetting.
        if (FHavia)
            qputenv(FNome, FAntes);
        else
            qunsetenv(FNome);
    }

private:
    const char *FNome;
    QByteArray FAntes;
    bool FHavia;
};

}  // namespace

TEST(InstanceManager, TheGuardBelongsToTheSessionsRuntimeFolderAndDisplay)
{
    QTemporaryDir sessao, outraSessao;
    ASSERT_TRUE(sessao.isValid() && outraSessao.isValid());
    const QString exe = QStringLiteral("/opt/veladesk-") + QUuid::createUuid().toString(QUuid::Id128);
    const Ambiente semWayland("WAYLAND_DISPLAY", QString());
    // Declared outside the block so that the first instance is still alive when the cases below
    // look for it, after its own environment has been put back.
    std::unique_ptr<TZNInstanceManager> primeira;
    {
        const Ambiente pasta("XDG_RUNTIME_DIR", sessao.path());
        const Ambiente tela("DISPLAY", QStringLiteral(":91"));
        primeira = std::make_unique<TZNInstanceManager>(exe);
        ASSERT_FALSE(primeira->InstanceAlredyActive());
        EXPECT_TRUE(primeira->ServerName().startsWith(sessao.path() + QLatin1Char('/')))
            << primeira->ServerName().toStdString();
    }
    struct Caso {
        const char *nome;
        QString pasta;
        QString tela;
        bool ativa;
    };
    const Caso casos[] = {
        {"the same session and display", sessao.path(), QStringLiteral(":91"), true},
        {"another display of the session", sessao.path(), QStringLiteral(":92"), false},
        {"another session on the same display number", outraSessao.path(), QStringLiteral(":91"), false},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        const Ambiente pasta("XDG_RUNTIME_DIR", caso.pasta);
        const Ambiente tela("DISPLAY", caso.tela);
        TZNInstanceManager outra(exe);
        EXPECT_EQ(outra.InstanceAlredyActive(), caso.ativa);
    }
}

/*
 * Runs the program with its error stream on a pseudo-terminal and its standard output on a pipe,
 * so a test can see what it prints for a person apart from its results. The caller's arguments
 * become C arrays, the child is spawned with its own VELA_HOME, and a poll loop collects both
 * streams until their writers are gone or the time is up. Then the child is reaped and its exit
 * code returned with both texts.
 */
#include "cli/TerminalRun.h"

#include <QDeadlineTimer>
#include <QProcessEnvironment>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace vela::test {
namespace {

std::vector<QByteArray> Words(const QStringList &arguments)
{
    std::vector<QByteArray> words{VelaProgram().toLocal8Bit()};
    for (const QString &argument : arguments)
        words.push_back(argument.toLocal8Bit());
    return words;
}

// The pointers lead into the given words, which must outlive them and stay unchanged. The closing
// null ends the array for posix_spawn.
std::vector<char *> Pointers(std::vector<QByteArray> &words)
{
    std::vector<char *> pointers;
    for (QByteArray &word : words)
        pointers.push_back(word.data());
    pointers.push_back(nullptr);
    return pointers;
}

// Started with posix_spawn, not fork: the database engine of this process must not see a
// fork (its fork handlers shut the engine's connections down).
pid_t Spawn(int terminal, int output, const TempHome &home, const QStringList &arguments)
{
    std::vector<QByteArray> words = Words(arguments);
    std::vector<QByteArray> environment;
    // An inherited VELA_HOME is dropped, so the child sees one value, the test's folder.
    for (const QString &entry : QProcessEnvironment::systemEnvironment().toStringList()) {
        if (!entry.startsWith(QLatin1String("VELA_HOME=")))
            environment.push_back(entry.toLocal8Bit());
    }
    environment.push_back("VELA_HOME=" + home.Dir().path().toLocal8Bit());
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, terminal, STDERR_FILENO);
    // Nothing else of this process (its open data file above all) reaches the program.
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    pid_t pid = -1;
    const int failed = posix_spawn(&pid, words.front().constData(), &actions, nullptr, Pointers(words).data(),
                                   Pointers(environment).data());
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns an error number and does not set errno; callers get -1 instead.
    return failed ? -1 : pid;
}

// Reads what is there; false once the writer side is gone.
bool Drain(int fd, QByteArray &into)
{
    char buffer[4096];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n > 0) {
        into.append(buffer, n);
        return true;
    }
    // An interrupted read is tried again. A zero from the pipe, or the error Linux gives on a
    // terminal whose other side is closed, ends the stream.
    return n < 0 && errno == EINTR;
}

}  // namespace

CliRun RunVelaOnTerminal(const TempHome &home, const QStringList &arguments, const TerminalWatch &watch,
                         unsigned short columns)
{
    int master = -1;
    int slave = -1;
    int pipeFds[2];
    winsize size{};
    size.ws_row = 24;
    size.ws_col = columns;
    if (openpty(&master, &slave, nullptr, nullptr, columns > 0 ? &size : nullptr) != 0 || pipe(pipeFds) != 0) {
        ADD_FAILURE() << "no pseudo-terminal";
        return {};
    }
    fcntl(master, F_SETFD, FD_CLOEXEC);
    fcntl(pipeFds[0], F_SETFD, FD_CLOEXEC);
    const pid_t pid = Spawn(slave, pipeFds[1], home, arguments);
    // The parent must drop its own copies of the writing ends, or the reads below would never see
    // the end of the streams.
    close(slave);
    close(pipeFds[1]);
    if (pid < 0) {
        ADD_FAILURE() << "vela did not start";
        close(master);
        close(pipeFds[0]);
        return {};
    }
    QByteArray terminal;
    QByteArray output;
    bool terminalOpen = true;
    bool outputOpen = true;
    const QDeadlineTimer deadline(180000);
    while ((terminalOpen || outputOpen) && !deadline.hasExpired()) {
        // poll skips negative descriptors, so a finished stream is left out without changing the
        // array.
        pollfd fds[2] = {{terminalOpen ? master : -1, POLLIN, 0}, {outputOpen ? pipeFds[0] : -1, POLLIN, 0}};
        if (poll(fds, 2, 500) <= 0)
            continue;
        // Tests for any event, since a hang-up can arrive without POLLIN.
        if (fds[0].revents != 0) {
            const qsizetype before = terminal.size();
            terminalOpen = Drain(master, terminal);
            // The watcher is called after new bytes and gets all the text so far, not just the
            // last piece.
            if (watch && terminal.size() > before)
                watch(pid, terminal);
        }
        if (fds[1].revents != 0)
            outputOpen = Drain(pipeFds[0], output);
    }
    if (deadline.hasExpired()) {
        ADD_FAILURE() << "vela did not end";
        // Killed before the wait, which would otherwise block on a program that hangs.
        kill(pid, SIGKILL);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    close(master);
    close(pipeFds[0]);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, QString::fromUtf8(output), QString::fromUtf8(terminal)};
}

}  // namespace vela::test

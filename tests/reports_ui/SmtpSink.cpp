/*
 * Plays the server side of one SMTP conversation on a background thread and records it. The
 * constructor listens on a free loopback port and starts Serve, which accepts a single client and
 * hands it to Session. Session splits the incoming bytes into command lines and message data,
 * stored under FMutex. The reading methods join the thread first, so they block until the
 * conversation is over and then return the complete record.
 */
#include "SmtpSink.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace vela::test {

namespace {

// Waits up to ten seconds in short steps so that the destructor can stop the sink.
bool WaitReadable(int socket, const std::atomic<bool> &stop)
{
    // 100 steps of 100 ms; a raised stop flag is noticed within about one step.
    for (int step = 0; step < 100 && !stop; ++step) {
        pollfd entry{socket, POLLIN, 0};
        if (poll(&entry, 1, 100) > 0)
            return true;
    }
    return false;
}

void Reply(int socket, const char *text)
{
    const QByteArray line = QByteArray(text) + "\r\n";
    // MSG_NOSIGNAL matters: writing to a client that has already closed would otherwise raise
    // SIGPIPE and end the whole test process.
    [[maybe_unused]] const ssize_t sent =
        send(socket, line.constData(), static_cast<size_t>(line.size()), MSG_NOSIGNAL);
}

}  // namespace

SmtpSink::SmtpSink()
{
    FListener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free port, which getsockname reads back. If any of these
    // calls fails, FPort stays 0 and Serve returns at once.
    address.sin_port = 0;
    socklen_t length = sizeof(address);
    if (bind(FListener, reinterpret_cast<sockaddr *>(&address), sizeof(address)) == 0 && listen(FListener, 1) == 0 &&
        getsockname(FListener, reinterpret_cast<sockaddr *>(&address), &length) == 0)
        FPort = ntohs(address.sin_port);
    // Started last, with the socket already listening, so a client may connect as soon as the
    // constructor returns.
    FThread = std::thread([this] { Serve(); });
}

SmtpSink::~SmtpSink()
{
    FStop = true;
    if (FThread.joinable())
        FThread.join();
    // Closed after the join, because the thread may still be polling or accepting on it.
    close(FListener);
}

void SmtpSink::Serve()
{
    if (FPort == 0 || !WaitReadable(FListener, FStop))
        return;
    const int client = accept(FListener, nullptr, nullptr);
    if (client < 0)
        return;
    {
        std::lock_guard lock(FMutex);
        ++FSessions;
    }
    Session(client);
    close(client);
}

void SmtpSink::Session(int client)
{
    Reply(client, "220 sink ESMTP");
    QByteArray buffer;
    bool inData = false;
    bool awaitingCredentials = false;
    char chunk[4096];
    while (WaitReadable(client, FStop)) {
        // 0 means the client closed the connection, a negative value an error; both end the
        // session.
        const ssize_t received = recv(client, chunk, sizeof(chunk), 0);
        if (received <= 0)
            return;
        buffer.append(chunk, received);
        // One chunk may hold several lines or half of one, so this loop uses up every complete
        // piece and leaves the remainder in the buffer for the next recv.
        for (;;) {
            if (inData) {
                const qsizetype end = buffer.indexOf("\r\n.\r\n");
                if (end < 0)
                    break;
                std::lock_guard lock(FMutex);
                // Keeps the last line's CRLF and drops the closing dot: for "Hi\r\n.\r\n" end is
                // 2, so 4 bytes are stored and 7 removed from the buffer. A second message
                // replaces the first.
                FData = buffer.left(end + 2);
                // A line the client began with a dot arrives with a second one (RFC 5321 4.5.2).
                if (FData.startsWith(".."))
                    FData.remove(0, 1);
                FData.replace("\r\n..", "\r\n.");
                buffer.remove(0, end + 5);
                inData = false;
                Reply(client, "250 queued");
                continue;
            }
            const qsizetype end = buffer.indexOf("\r\n");
            if (end < 0)
                break;
            const QByteArray line = buffer.left(end);
            buffer.remove(0, end + 2);
            {
                std::lock_guard lock(FMutex);
                FCommands << line;
            }
            const QByteArray verb = line.left(4).toUpper();
            // Tested before the verbs, since this line is encoded credentials and not a command.
            // It is already in FCommands by now.
            if (awaitingCredentials) {
                awaitingCredentials = false;
                Reply(client, "235 accepted");
            } else if (verb == "EHLO") {
                // The hyphen after 250 announces another reply line; the space in the next one
                // ends the reply.
                Reply(client, "250-sink");
                Reply(client, "250 AUTH PLAIN");
            } else if (verb == "AUTH") {
                // A bare "AUTH PLAIN" is answered with 334 and the credentials come on the next
                // line. With the credentials on the same line it is accepted straight away.
                awaitingCredentials = line.trimmed().toUpper() == "AUTH PLAIN";
                Reply(client, awaitingCredentials ? "334 " : "235 accepted");
            } else if (verb == "DATA") {
                inData = true;
                Reply(client, "354 go on");
            } else if (verb == "QUIT") {
                Reply(client, "221 bye");
                return;
            } else {
                Reply(client, "250 ok");
            }
        }
    }
}

void SmtpSink::Finish()
{
    FStop = true;
    if (FThread.joinable())
        FThread.join();
}

QByteArrayList SmtpSink::Commands()
{
    // After the first join the thread is no longer joinable, so repeated calls, in any order with
    // Data and Sessions, return without waiting.
    if (FThread.joinable())
        FThread.join();
    std::lock_guard lock(FMutex);
    return FCommands;
}

QByteArray SmtpSink::Data()
{
    if (FThread.joinable())
        FThread.join();
    std::lock_guard lock(FMutex);
    return FData;
}

int SmtpSink::Sessions()
{
    if (FThread.joinable())
        FThread.join();
    std::lock_guard lock(FMutex);
    return FSessions;
}

}  // namespace vela::test

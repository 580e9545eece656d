#pragma once
// A minimal SMTP server on 127.0.0.1 for one session: it accepts everything and keeps what
// the client said, so that a test can look at the delivered message.
#include <QByteArray>
#include <QByteArrayList>
#include <atomic>
#include <mutex>
#include <thread>

namespace vela::test {

class SmtpSink {
public:
    SmtpSink();
    ~SmtpSink();
    SmtpSink(const SmtpSink &) = delete;
    SmtpSink &operator=(const SmtpSink &) = delete;

    int Port() const { return FPort; }
    // Waits for the session to end (or the sink to give up) and returns what was received.
    QByteArrayList Commands();
    // Stops waiting for a client now.
    void Finish();
    QByteArray Data();
    int Sessions();

private:
    void Serve();
    void Session(int client);

    int FListener = -1;
    int FPort = 0;
    std::atomic<bool> FStop{false};
    std::mutex FMutex;
    QByteArrayList FCommands;
    QByteArray FData;
    int FSessions = 0;
    std::thread FThread;
};

}  // namespace vela::test

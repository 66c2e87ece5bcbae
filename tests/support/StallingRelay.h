#pragma once
// A relay on 127.0.0.1 between a test's database clients and a Firebird
// server (the host/port form of KORV_TEST_SERVER) that stops relaying when
// told: to the clients, a server that stopped answering (stopped, hung, or
// cut off behind a network that drops everything) while its host still
// takes connections. Its clients reach the server through name().

#include <QString>
#include <QtGlobal>

#include <atomic>
#include <thread>

class StallingRelay {
public:
    // Does nothing (name() empty) for an empty `server`.
    explicit StallingRelay(const QString& server);
    ~StallingRelay();
    StallingRelay(const StallingRelay&) = delete;
    StallingRelay& operator=(const StallingRelay&) = delete;

    QString name() const { return name_; }

    // Stops relaying in both directions, at once or once `bytes` have
    // passed from the server to the clients since the relay started.
    void stall() { stallAt(0); }
    void stallAt(qint64 bytes);
    // Relays again.
    void resume();
    bool stalled() const { return stalled_.load(); }
    // Waits up to `ms` for the relay to stall; whether it did.
    bool waitUntilStalled(int ms) const;

    // Bytes passed from the server to the clients so far.
    qint64 bytesFromServer() const { return fromServer_.load(); }

private:
    void run(quint16 serverPort);
    void wake();

    QString name_;
    int listener_ = -1;
    int wakeRead_ = -1;
    int wakeWrite_ = -1;
    std::atomic<bool> stopping_{false};
    std::atomic<bool> stalled_{false};
    std::atomic<qint64> stallAt_{-1};  // -1: no stall asked for
    std::atomic<qint64> fromServer_{0};
    std::thread thread_;
};

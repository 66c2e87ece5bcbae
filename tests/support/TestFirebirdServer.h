#pragma once
#include <QString>
#include <QTemporaryDir>

// A Firebird server of the test's own on 127.0.0.1 (scripts/firebird-server.sh
// on a private state folder), for a test that stops it; stopped when the
// object goes. name() is the host/port form, empty when it did not start.
class TestFirebirdServer {
public:
    TestFirebirdServer();
    ~TestFirebirdServer();
    TestFirebirdServer(const TestFirebirdServer&) = delete;
    TestFirebirdServer& operator=(const TestFirebirdServer&) = delete;

    QString name() const { return name_; }
    void stop();

private:
    QTemporaryDir state_;
    QString name_;
};

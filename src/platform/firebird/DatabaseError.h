#pragma once
#include <QString>
#include <stdexcept>

// An error of the database layer, carrying the database's own message.
// what() is UTF-8.
class DatabaseError : public std::runtime_error {
public:
    explicit DatabaseError(const QString& message, int sqlCode = 0, int gdsCode = 0)
        : std::runtime_error(message.toStdString()), sqlCode_(sqlCode), gdsCode_(gdsCode)
    {
    }
    QString message() const { return QString::fromUtf8(what()); }
    int sqlCode() const { return sqlCode_; }
    int gdsCode() const { return gdsCode_; }

private:
    int sqlCode_;
    int gdsCode_;
};

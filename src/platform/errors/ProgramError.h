#pragma once
#include <QString>
#include <stdexcept>

// The root of the program's own errors: each layer derives its own (the
// table's, the database's, the report engine's, the data module's). The
// message is the text shown to the user; what() holds it in UTF-8.
class ProgramError : public std::runtime_error {
public:
    explicit ProgramError(const QString& message) : std::runtime_error(message.toUtf8().toStdString()) {}
    QString message() const { return QString::fromUtf8(what()); }
};

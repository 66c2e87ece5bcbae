#pragma once
#include <QString>
#include <stdexcept>

// Errors of the report engine (files that cannot be written or read back,
// a definition that cannot be filled). what() is UTF-8.
class ReportError : public std::runtime_error {
public:
    explicit ReportError(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromUtf8(what()); }
};

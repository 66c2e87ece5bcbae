#pragma once
#include <QString>
#include <stdexcept>

// The data layer's error: configuration, folders, conversions. The message is
// the text shown to the user; what() holds it in UTF-8.
class KorvError : public std::runtime_error {
public:
    explicit KorvError(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromUtf8(what()); }
};

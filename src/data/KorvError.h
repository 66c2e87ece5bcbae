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

// A failure the program cannot go on from. The data module shows nothing
// itself: the start-up shows message() under caption() (no icon, OK button)
// and ends the program with exitCode().
class FatalError : public KorvError {
public:
    FatalError(const QString& message, const QString& caption, int exitCode = 1)
        : KorvError(message), caption_(caption), exitCode_(exitCode)
    {
    }
    QString caption() const { return caption_; }
    int exitCode() const { return exitCode_; }

private:
    QString caption_;
    int exitCode_;
};

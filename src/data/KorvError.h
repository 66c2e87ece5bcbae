#pragma once
#include "errors/ProgramError.h"

// The data layer's error: configuration, folders, conversions.
class KorvError : public ProgramError {
public:
    using ProgramError::ProgramError;
};

// A failure the program cannot go on from. The data module shows nothing
// itself: the start-up shows message() under caption() (no icon, OK button)
// and ends the program with exitCode(). cause() is what went wrong below
// (the database's own error text), for the standard error stream.
class FatalError : public KorvError {
public:
    FatalError(const QString& message, const QString& caption, int exitCode = 1, const QString& cause = {})
        : KorvError(message), caption_(caption), exitCode_(exitCode), cause_(cause)
    {
    }
    QString caption() const { return caption_; }
    int exitCode() const { return exitCode_; }
    QString cause() const { return cause_; }

private:
    QString caption_;
    int exitCode_;
    QString cause_;
};

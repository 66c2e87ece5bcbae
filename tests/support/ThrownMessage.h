#pragma once
// What a writer that reports failures by throwing answers.

#include <QString>
#include <functional>

#include "errors/ProgramError.h"

// The message of the program's error that `write` throws; empty when it
// throws none.
inline QString failureOf(const std::function<void()>& write)
{
    try {
        write();
    } catch (const ProgramError& e) {
        return e.message();
    }
    return QString();
}

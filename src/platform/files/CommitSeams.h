#pragma once
// What a commit consults besides the file system: the program's stop
// request (SetStopRequest in FileSet.h) and the faults a test injects into
// its system calls (SetCommitFaults).

#include <cerrno>
#include <utility>

#include "FileSet.h"

#include <QString>

namespace files {

// Whether the program was asked to stop; and the reason a commit gives for
// changing nothing then.
bool stopRequested();
QString stoppedFailure();

// The fault injected before `call`: 0 for none, an error number, or
// kCallLost.
int injectedFault(CommitCall call);

// Makes the system call `made` (answering -1 with errno set on failure)
// unless a fault is injected before it: then answers -1 with errno set to
// that fault, or, for a lost call, `done` without making it.
template <typename Made, typename Answer = decltype(std::declval<Made>()())>
Answer faultOr(CommitCall call, Made made, Answer done = 0)
{
    const int fault = injectedFault(call);
    if (fault == kCallLost)
        return done;
    if (fault != 0) {
        errno = fault;
        return Answer(-1);
    }
    return made();
}

}  // namespace files

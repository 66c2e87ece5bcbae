#pragma once
// What a commit consults besides the file system: the faults a test injects
// into its system calls (SetCommitFaults in FileSet.h).

#include <cerrno>
#include <utility>

#include "FileSet.h"

namespace files {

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

#pragma once
// What a commit consults besides the file system: the faults a test injects
// into its system calls (SetCommitFaults in FileSet.h).

#include <cerrno>

#include "FileSet.h"

namespace files {

// The fault injected before `call`: 0 for none, or an error number.
int injectedFault(CommitCall call);

// Makes the system call `made` (answering -1 with errno set on failure)
// unless a fault is injected before it: then answers -1 with errno set to
// that fault.
template <typename Made>
auto faultOr(CommitCall call, Made made)
{
    if (const int fault = injectedFault(call); fault != 0) {
        errno = fault;
        return decltype(made())(-1);
    }
    return made();
}

}  // namespace files

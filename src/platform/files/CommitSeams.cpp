#include "CommitSeams.h"

#include <utility>

namespace {

std::function<int(CommitCall)> faults;

}  // namespace

namespace files {

int injectedFault(CommitCall call)
{
    return faults ? faults(call) : 0;
}

}  // namespace files

void SetCommitFaults(std::function<int(CommitCall call)> hook)
{
    faults = std::move(hook);
}

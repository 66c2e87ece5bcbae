/*
 * Keeps the stop check and the test fault hook that commits consult, in file-local state the
 * setters replace; an unset hook means neither.
 */
#include "CommitSeams.h"

#include <utility>

namespace {

std::function<bool()> stopRequest;
std::function<int(CommitCall)> faults;

}  // namespace

namespace files {

bool stopRequested()
{
    return stopRequest && stopRequest();
}

QString stoppedFailure()
{
    return QStringLiteral("stopped before any file was replaced: the program is ending");
}

int injectedFault(CommitCall call)
{
    // With no hook installed, every call runs unfaulted (0).
    return faults ? faults(call) : 0;
}

}  // namespace files

void SetStopRequest(std::function<bool()> requested)
{
    stopRequest = std::move(requested);
}

void SetCommitFaults(std::function<int(CommitCall call)> hook)
{
    faults = std::move(hook);
}

#include "Termination.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <fcntl.h>
#include <poll.h>
#include <sys/signalfd.h>
#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <map>
#include <mutex>
#include <thread>

namespace termination {

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
constexpr int kRepeatMs = 100;

using Clock = std::chrono::steady_clock;

std::atomic<int> received{0};
std::atomic<Clock::rep> receivedAt{0};  // when the first signal came
std::atomic<std::chrono::milliseconds::rep> endLimitMs{4000};
int wakeRead = -1;
int wakeWrite = -1;
int signalRead = -1;  // the ending signals, pending on the process

std::mutex hooksMutex;
std::map<int, std::function<void()>> hooks;
int nextHook = 1;
bool finished = false;  // by Finish: no hook runs any more

void handler(int signal)
{
    // Only what is safe in a signal handler: one byte into the pipe.
    const int saved = errno;
    const char byte = static_cast<char>(signal);
    [[maybe_unused]] const ssize_t written = ::write(wakeWrite, &byte, 1);
    errno = saved;
}

sigset_t endingSignals()
{
    sigset_t set;
    sigemptyset(&set);
    for (int signal : kSignals)
        sigaddset(&set, signal);
    return set;
}

void installHandler(int signal)
{
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(signal, &action, nullptr);
}

void runHooks()
{
    // Checked under the lock that Reset takes: no hook runs after Reset.
    std::lock_guard<std::mutex> lock(hooksMutex);
    if (received.load() == 0 || finished)
        return;
    for (const auto& [id, hook] : hooks)
        hook();
}

void endEventLoops()
{
    // Queued: it runs in whichever loop the application is in, modal ones
    // included, or in the main loop once it starts; exit() leaves them all.
    if (QCoreApplication* app = QCoreApplication::instance()) {
        const int code = ExitCode();
        QMetaObject::invokeMethod(
            app, [code] { QCoreApplication::exit(code); }, Qt::QueuedConnection);
    }
}

// On the watcher thread only.
void record(int signal)
{
    if (received.load() != 0)
        return;
    receivedAt.store(Clock::now().time_since_epoch().count());
    received.store(signal);
    endEventLoops();
}

// What has not ended within the limit is waiting for something that does
// not come (a server that stopped answering while it was attached to): the
// process ends without it. Nothing was committed after the signal; a
// database server rolls back the work of a connection that is gone.
void endWhenPastLimit()
{
    const std::chrono::milliseconds limit = EndLimit();
    if (limit.count() <= 0 || SinceRequested() < limit)
        return;
    char text[160];
    const int length = std::snprintf(text, sizeof text, "%s: not ended %lld ms after the signal; ending now\n",
                                     program_invocation_short_name, static_cast<long long>(limit.count()));
    if (length > 0) {
        const size_t size = std::min(static_cast<size_t>(length), sizeof text - 1);
        [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, text, size);
    }
    ::_exit(ExitCode());
}

// Takes the signals until a zero byte comes through the pipe (Finish).
//
// The signals stay blocked in every thread, this one included, and are read
// from a signal descriptor: no signal handler runs at all, so the handlers a
// library installs (the Firebird client starts its own shutdown from them)
// never see these signals. A thread that unblocks them reaches our handler,
// which writes the signal into the pipe.
class Watcher {
public:
    Watcher() : thread_([this] { run(); }) {}

    void stop()
    {
        if (!thread_.joinable())
            return;
        const char stop = 0;
        while (::write(wakeWrite, &stop, 1) != 1) {
            if (errno != EAGAIN && errno != EINTR) {
                thread_.detach();  // the pipe is gone: the watcher cannot be told
                return;
            }
            pollfd room{wakeWrite, POLLOUT, 0};
            ::poll(&room, 1, kRepeatMs);
        }
        thread_.join();
    }

private:
    void run()
    {
        for (;;) {
            pollfd wake[2] = {{wakeRead, POLLIN, 0}, {signalRead, POLLIN, 0}};
            const int ready = ::poll(wake, 2, Requested() ? kRepeatMs : -1);
            if (ready < 0 && errno != EINTR)
                return;
            if (ready > 0 && (wake[0].revents & POLLIN)) {
                char byte = 0;
                if (::read(wakeRead, &byte, 1) == 1) {
                    if (byte == 0)
                        return;
                    record(static_cast<unsigned char>(byte));
                }
            }
            if (ready > 0 && (wake[1].revents & POLLIN)) {
                signalfd_siginfo info{};
                if (::read(signalRead, &info, sizeof info) == static_cast<ssize_t>(sizeof info))
                    record(static_cast<int>(info.ssi_signo));
            }
            if (Requested()) {
                endWhenPastLimit();
                runHooks();
            }
        }
    }

    std::thread thread_;
};

// Started by Install, stopped by Finish; never destroyed while the process
// runs its exit handlers, where joining a thread that may be running a hook
// would be a race of its own.
Watcher* watcher = nullptr;

}  // namespace

void Install()
{
    static std::once_flag once;
    std::call_once(once, [] {
        int fds[2];
        // Neither descriptor blocks: the handler must never wait on a full
        // pipe, and a signal the descriptor showed pending may be taken by a
        // thread that has it unblocked before the watcher reads it.
        if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0)
            return;
        // Blocked here, and so in every thread started from here on; child
        // processes get a clean mask from QProcess.
        const sigset_t ending = endingSignals();
        ::pthread_sigmask(SIG_BLOCK, &ending, nullptr);
        signalRead = ::signalfd(-1, &ending, SFD_CLOEXEC | SFD_NONBLOCK);
        if (signalRead < 0) {
            ::close(fds[0]);
            ::close(fds[1]);
            return;
        }
        wakeRead = fds[0];
        wakeWrite = fds[1];
        watcher = new Watcher;
        for (int signal : kSignals)
            installHandler(signal);
    });
}

void Finish()
{
    static std::once_flag once;
    std::call_once(once, [] {
        {
            std::lock_guard<std::mutex> lock(hooksMutex);
            finished = true;
        }
        // After a signal the watcher goes on, to end the process should its
        // last clean-up not end within the limit.
        if (watcher && !Requested())
            watcher->stop();
    });
}

void Reclaim()
{
    if (wakeWrite < 0)
        return;
    for (int signal : kSignals) {
        struct sigaction current {};
        if (::sigaction(signal, nullptr, &current) == 0 && current.sa_handler != handler)
            installHandler(signal);
    }
}

bool Requested()
{
    return received.load() != 0;
}

int ExitCode()
{
    const int signal = received.load();
    return signal ? 128 + signal : 0;
}

std::chrono::milliseconds SinceRequested()
{
    if (!Requested())
        return std::chrono::milliseconds(0);
    const Clock::duration since = Clock::now().time_since_epoch() - Clock::duration(receivedAt.load());
    return std::chrono::duration_cast<std::chrono::milliseconds>(since);
}

std::chrono::milliseconds EndLimit()
{
    return std::chrono::milliseconds(endLimitMs.load());
}

void SetEndLimit(std::chrono::milliseconds limit)
{
    endLimitMs.store(limit.count());
}

int AddCancelHook(std::function<void()> hook)
{
    std::lock_guard<std::mutex> lock(hooksMutex);
    hooks.emplace(nextHook, std::move(hook));
    return nextHook++;
}

void RemoveCancelHook(int id)
{
    std::lock_guard<std::mutex> lock(hooksMutex);
    hooks.erase(id);
}

void Reset()
{
    std::lock_guard<std::mutex> lock(hooksMutex);
    received.store(0);
}

}  // namespace termination

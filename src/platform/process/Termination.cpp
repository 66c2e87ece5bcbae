#include "Termination.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <poll.h>
#include <thread>
#include <unistd.h>

namespace termination {

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
constexpr int kRepeatMs = 100;

std::atomic<int> received{0};
int wakeRead = -1;
int wakeWrite = -1;

std::mutex hooksMutex;
std::map<int, std::function<void()>> hooks;
int nextHook = 1;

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
    std::lock_guard<std::mutex> lock(hooksMutex);
    for (const auto& [id, hook] : hooks)
        hook();
}

void endEventLoops()
{
    // Queued: it runs in whichever loop the application is in, modal ones
    // included, or in the main loop once it starts; exit() leaves them all.
    if (QCoreApplication* app = QCoreApplication::instance()) {
        const int code = ExitCode();
        QMetaObject::invokeMethod(app, [code] { QCoreApplication::exit(code); }, Qt::QueuedConnection);
    }
}

// Waits for signals; a zero byte ends it (at exit).
class Watcher {
public:
    Watcher() : thread_([this] { run(); }) {}
    ~Watcher()
    {
        const char stop = 0;
        [[maybe_unused]] const ssize_t written = ::write(wakeWrite, &stop, 1);
        thread_.join();
    }

private:
    void run()
    {
        // The one thread that takes the signals: one landing in another
        // thread would interrupt what that thread waits for (the database
        // engine's threads do not expect it).
        const sigset_t ending = endingSignals();
        ::pthread_sigmask(SIG_UNBLOCK, &ending, nullptr);
        for (;;) {
            pollfd wake{wakeRead, POLLIN, 0};
            const int ready = ::poll(&wake, 1, Requested() ? kRepeatMs : -1);
            if (ready < 0 && errno != EINTR)
                return;
            if (ready > 0) {
                char byte = 0;
                if (::read(wakeRead, &byte, 1) == 1) {
                    if (byte == 0)
                        return;
                    int none = 0;
                    if (received.compare_exchange_strong(none, static_cast<unsigned char>(byte)))
                        endEventLoops();
                }
            }
            if (Requested())
                runHooks();
        }
    }

    std::thread thread_;
};

}  // namespace

void Install()
{
    static std::once_flag once;
    std::call_once(once, [] {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0)
            return;
        wakeRead = fds[0];
        wakeWrite = fds[1];
        // Blocked here, and so in every thread started from here on; child
        // processes get a clean mask from QProcess.
        const sigset_t ending = endingSignals();
        ::pthread_sigmask(SIG_BLOCK, &ending, nullptr);
        static Watcher watcher;
        for (int signal : kSignals)
            installHandler(signal);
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
    received.store(0);
}

}  // namespace termination

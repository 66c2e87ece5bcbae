#pragma once
// Ending on SIGTERM, SIGINT and SIGHUP (the desktop's logout, Ctrl+C, a
// closed terminal). The signal handler only records the signal; a watcher
// thread then asks the registered cancel hooks to stop what is running (the
// database connections cancel their operations, again every 100 ms until the
// process ends, so that an operation just starting is caught too, and close
// their connections on their side when that has not ended them) and the
// application's event loops to end with ExitCode(). Whatever the program was
// doing then unwinds as after an error: transactions roll back, attachments
// detach, and every file is written whole or not at all. Whatever has not
// ended EndLimit() after the signal (a database server that stopped
// answering in the middle of an attach) is not waited for: the process ends
// then with ExitCode(), leaving its files as they were.

#include <chrono>
#include <functional>

namespace termination {

// Blocks the signals in this thread and so in every thread started from it,
// and starts the watcher thread, which reads them from then on (no signal
// handler of any library runs for them); once, first thing in main, before
// any other thread starts.
void Install();

// Stops the watcher, at the end of main before the program's last clean-up:
// from then on nothing runs on a signal (no hook, no event loop is ended)
// and Requested() no longer changes; a signal that comes later stays
// pending until the process is gone. After a signal the end limit still
// holds over that clean-up.
void Finish();

// Takes the signals back when a library has put handlers of its own in
// place of ours (the Firebird client does on its first attach).
void Reclaim();

// Whether a signal asked the program to end.
bool Requested();

// The process's exit code for that: 128 + the signal; 0 when none came.
int ExitCode();

// The time since the signal came; zero when none came.
std::chrono::milliseconds SinceRequested();

// How long after a signal the process ends at the latest: 4 s unless set;
// zero for no limit (test programs, which send themselves signals and go
// on testing).
std::chrono::milliseconds EndLimit();
void SetEndLimit(std::chrono::milliseconds limit);

// Runs `hook` on the watcher thread once a signal came (and then every
// 100 ms); the id removes it. A hook must be quick and may run at any time
// on that thread.
int AddCancelHook(std::function<void()> hook);
void RemoveCancelHook(int id);

// Tests: forgets a signal that came.
void Reset();

}  // namespace termination

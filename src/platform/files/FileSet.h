#pragma once
// Several files written as one, the one writer of every file the program
// makes: each file is written into a temporary file in the target's folder,
// flushed and synced to the disk, and renamed over the target only once
// complete, so a crash or a full disk never leaves a half-written file and a
// failed write keeps the old file as it was.
//
// Commits into one folder take turns (an advisory lock on the folder, waited
// for a bounded time, or until the program is asked to stop). A target name holds a whole file at every instant: the
// old one is kept under a second name (a hard link) while the new one is
// renamed over it. Temporary files and kept old files have hidden names
// ".<name>.korv-XXXXXX.tmp" and ".<name>.korv-XXXXXX.old"; the next commit
// into the folder removes those that a killed program left.
//
// On a file system without locks (NFS without a lock manager, some SMB
// mounts) commits do not take turns, and a hidden file is taken for a killed
// program's once it has not changed for an hour.
//
// A new file gets the mode and group that open() gives a new file there (the
// umask, a setgid folder's group); a replaced file keeps its mode. Replacing
// takes write permission on the folder, not on the file: another user's file
// is replaced where the folder lets us, a file made read-only is not.
//
// A target that is a symbolic link is replaced by the new file, link and
// all: nothing is written where it points, wherever that is. Only a caller
// that asks for it (a configuration file an administrator keeps elsewhere)
// has the file the link leads to written, the link kept.
//
// A target that exists and is not a regular file (a device such as a
// printer port, a pipe) is written directly: it cannot be half-written, and
// renaming a file over it would replace the device. A pipe that no program
// reads is refused at once.

#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

class QIODevice;

// What becomes of a target that is a symbolic link: replaced by the new
// file, or followed to the file it leads to, which is replaced.
enum class SymbolicLink { Replace, Follow };

// Several files written as one. Each file added is written at once into a
// temporary file beside its target; commit() then replaces every target and
// removes the files named for removal, all of them or, when one step fails,
// none (the old files are put back). A set that is not committed leaves no
// temporary file behind. A program killed in the middle of a commit leaves
// each target with either its old or its new file, whole.
//
// A target that is a device is written directly when it is added, as by
// SaveFileAtomically.
class FileSet {
public:
    FileSet();
    ~FileSet();
    FileSet(const FileSet&) = delete;
    FileSet& operator=(const FileSet&) = delete;

    // Writes the file that is to replace `path`. Answers an empty text on
    // success, otherwise why it could not be written (`write` answering
    // false: the device's error). `write` may also throw; the file is then
    // abandoned. A path added again replaces what was added for it before.
    QString add(const QString& path, const std::function<bool(QIODevice&)>& write,
                SymbolicLink link = SymbolicLink::Replace);

    // Names the files of `folder` that the commit removes: those whose names
    // `match` answers true for in the folder as it stands at the commit,
    // targets of the set excepted.
    void removeWhere(const QString& folder, std::function<bool(const QString& name)> match);

    // Replaces the targets and removes the files named for removal; answers
    // an empty text on success, otherwise why nothing was changed.
    QString commit();

private:
    struct Pending;
    struct Removal;
    class Commit;
    std::vector<std::unique_ptr<Pending>> pending_;
    std::vector<Removal> removals_;
};

// The program's stop request (a signal asked it to end), set once at its
// start: a commit asked to stop while it waits for another one into its
// folder, or before it changes the first name, changes nothing and fails.
void SetStopRequest(std::function<bool()> requested);

// For tests: how long a commit waits for another one into the same folder
// (30 s unless set), and how long a file left by a commit on a file system
// without locks must have been unchanged before a commit removes it (an hour
// unless set).
void SetFolderLockWait(std::chrono::milliseconds wait);
void SetLeftoverAge(std::chrono::seconds age);

// For tests: the system calls by which a commit changes a folder, in the
// order of its steps, and a hook asked before each one. The hook answers 0
// to have the call made, an error number to have it fail with that error,
// or kCallLost to have it answer success without being made (a file system
// that loses a write it acknowledged).
enum class CommitCall {
    Link,        // a second name for an old file
    CopyWrite,   // a write of the copy that keeps an old file where links fail
    CopySync,    // the sync of that copy
    CopyClose,   // its close
    Rename,      // a new file over its target
    Remove,      // a file named for removal
    FolderSync,  // the folder's changes made durable
    DropKept,    // the removal of an old file's second name, the commit through
};
constexpr int kCallLost = -1;
void SetCommitFaults(std::function<int(CommitCall call)> hook);

#pragma once

#include <QString>
#include <chrono>

namespace files {

// A commit's hold on one folder: an advisory lock on the folder itself, so
// that no lock file is left behind. Closing the folder lets it go.
class FolderLock {
public:
    FolderLock() = default;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock();

    // Takes the lock, waiting for another commit into the folder for the
    // time SetFolderLockWait set, or until the program is asked to stop.
    // Answers an empty text once held (or on a file system without locks),
    // otherwise why not.
    QString take(const QString& folder);

    // Makes the renames into the folder survive a crash of the machine;
    // answers 0, or -1 with errno set as fsync sets it.
    int sync() const;

    // Whether the folder's file system has locks, as take() found it.
    bool locks() const { return locks_; }

private:
    int fd_ = -1;
    bool locks_ = true;
};

}  // namespace files

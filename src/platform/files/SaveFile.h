#pragma once
// The one way the program writes a file: into a temporary file in the
// target's folder, renamed over the target only once complete, so a crash or
// a full disk never leaves a half-written file. Each layer turns a failure
// into its own error type.
//
// A target that exists and is not a regular file (a device such as a
// printer port, a pipe) is written directly: it cannot be half-written, and
// renaming a file over it would replace the device.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class QIODevice;

// Runs `write` on the open temporary file and commits it. Answers an empty
// text on success, otherwise why the file could not be written; when `write`
// answers false the file is abandoned with that reason (`failure`, or the
// device's error). `write` may also throw to abandon the file.
QString SaveFileAtomically(const QString& path, const std::function<bool(QIODevice&)>& write);

// The same for contents already in memory.
QString SaveFileAtomically(const QString& path, const QByteArray& contents);

// Several files written as one. Each file added is written at once into a
// temporary file beside its target; commit() then replaces every target and
// removes the files named for removal, all of them or, when one step fails,
// none (what was set aside is put back). A set that is not committed leaves
// no temporary file behind.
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
    QString add(const QString& path, const std::function<bool(QIODevice&)>& write);

    // Names a file that the commit removes, when it exists then.
    void remove(const QString& path);

    // Replaces the targets and removes the files named for removal; answers
    // an empty text on success, otherwise why nothing was changed.
    QString commit();

private:
    struct Pending;
    std::vector<std::unique_ptr<Pending>> pending_;
    QStringList removed_;
};

// Creates `folder` and every missing folder above it. Answers an empty text
// when it exists afterwards, otherwise the system's own reason ("Permission
// denied", "Not a directory").
QString CreateFolderPath(const QString& folder);

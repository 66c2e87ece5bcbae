// The one file writer and what it finds where it writes: files of other
// users in a shared folder, a folder that may be written but not read,
// symbolic links, pipes, a file system without locks.

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <climits>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "IniFile.h"
#include "dataset/DataSet.h"
#include "files/FileSet.h"
#include "files/SaveFile.h"
#include "report/ReportError.h"
#include "report/ReportFiles.h"
#include "support/ChildProcess.h"
#include "support/FileBytes.h"
#include "support/QStringPrinter.h"
#include "support/ThrownMessage.h"

// The folder whose file system answers every flock with ENOLCK, as NFS
// without a lock manager does; empty for none. The test program's own flock
// takes the C library's place for every caller in it.
QByteArray lockless;

// Stands in for flock for the whole test program: a descriptor whose file lies in the lockless
// folder or below it fails with ENOLCK, and every other call passes to the next flock in lookup
// order, the C library's.
extern "C" int flock(int fd, int operation) noexcept
{
    if (!lockless.isEmpty()) {
        char path[PATH_MAX];
        // The descriptor's path comes from its /proc/self/fd link; readlink adds no terminator, so
        // only length bytes are used, and a failed readlink (-1) gives an empty path that never
        // matches.
        const QByteArray link = "/proc/self/fd/" + QByteArray::number(fd);
        const ssize_t length = ::readlink(link.constData(), path, sizeof path);
        const QByteArray file(path, std::max<ssize_t>(length, 0));
        // Requiring the folder itself or the folder plus a slash keeps a sibling such as /tmp/abc2
        // from matching /tmp/abc.
        if (file == lockless || file.startsWith(lockless + '/')) {
            errno = ENOLCK;
            return -1;
        }
    }
    // Looked up once on first use; RTLD_NEXT skips this definition, so the call cannot recurse
    // into itself.
    static const auto real = reinterpret_cast<int (*)(int, int)>(::dlsym(RTLD_NEXT, "flock"));
    return real(fd, operation);
}

namespace {

// The group of the shared folder and of every clerk's run below.
constexpr gid_t kGroup = kClerksGroup;

// Owner, group and permission bits of a file, compared as a whole in the expectations.
struct Owner {
    uid_t user = 0;
    gid_t group = 0;
    mode_t mode = 0;
    bool operator==(const Owner&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Owner& owner)
{
    // Prints user:group and the mode in octal after a 0, such as 0:0 0644, then returns the stream
    // to decimal so later output is not octal.
    return out << owner.user << ':' << owner.group << " 0" << std::oct << owner.mode << std::dec;
}

Owner ownerOf(const QString& path)
{
    struct stat file {};
    // stat follows links; a file that cannot be stat'ed gives an Owner of zeros.
    if (::stat(QFile::encodeName(path).constData(), &file) != 0)
        return Owner{};
    // Masking with 07777 drops the file-type bits and keeps setuid, setgid, sticky and the
    // permissions.
    return Owner{file.st_uid, file.st_gid, file.st_mode & 07777};
}

// A layout file holding `text`, written by the dataset's own writer.
void saveLayoutFile(const QString& path, const QString& text)
{
    // One String field of size 100 and one row holding text, saved through saveToFile.
    DataSet table;
    table.addField({QStringLiteral("TITULO"), FieldType::String, 100});
    table.createDataSet();
    table.append();
    table.setFieldValue(QStringLiteral("TITULO"), text);
    table.post();
    table.saveToFile(path);
}

// What a statement run writes into the year's folder: its layout file and a
// dataset through a file set.
int writeStatementFiles(const QString& folder, const QString& text)
{
    // failureOf answers the text of what its call threw, or empty; exit codes tell the layout file
    // (1) from the file set (2), and each failure goes to stderr so it shows in the output.
    if (const QString failure =
            failureOf([&] { saveLayoutFile(folder + QStringLiteral("/TREMALVORINEQ7.XML"), text); });
        !failure.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(failure));
        return 1;
    }
    FileSet files;
    const QByteArray bytes = text.toUtf8();
    // add registers the target with a callback that writes the bytes and reports a short write as
    // failure; commit runs only when add succeeded, and either failure ends with code 2.
    QString failure = files.add(folder + QStringLiteral("/cdsQ7.json"),
                                [&](QIODevice& file) { return file.write(bytes) == bytes.size(); });
    if (failure.isEmpty())
        failure = files.commit();
    if (!failure.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(failure));
        return 2;
    }
    return 0;
}

// Folders that root sets up for other users to write into.
class FileSetUsers : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Changing owners and acting as other users needs root, so these tests skip otherwise.
        if (::geteuid() != 0)
            GTEST_SKIP() << "acting as other users takes root";
        ASSERT_TRUE(shared.isValid());
    }

    // The folder `name`, with its owner, group and mode.
    QString makeFolder(const QString& name, uid_t owner, gid_t group, mode_t mode)
    {
        // ASSERT_* cannot be used in a function that returns a value, so failures here are
        // recorded and the folder name is still returned.
        const QString folder = shared.filePath(name);
        const QByteArray path = QFile::encodeName(folder);
        EXPECT_TRUE(QDir().mkdir(folder));
        EXPECT_EQ(::chown(path.constData(), owner, group), 0);
        EXPECT_EQ(::chmod(path.constData(), mode), 0);
        return folder;
    }

    SharedFolder shared;
};

TEST_F(FileSetUsers, TwoClerksInASetgidFolderReplaceEachOthersFilesWithTheModesTheFolderGives)
{
    // The year's folder as the README sets it up: the group's, group-
    // writable and setgid.
    const QString folder = makeFolder(QStringLiteral("ARQ2025"), 0, kGroup, 02775);
    const QStringList files{QStringLiteral("TREMALVORINEQ7.XML"), QStringLiteral("cdsQ7.json")};
    // Each file as an older version left it: another clerk's, 0644.
    const auto leftByOlderVersion = [&](mode_t mode) {
        for (const QString& name : files) {
            const QByteArray path = QFile::encodeName(folder + QLatin1Char('/') + name);
            ASSERT_EQ(::chown(path.constData(), kClerkA, kGroup), 0);
            ASSERT_EQ(::chmod(path.constData(), mode), 0);
        }
    };

    // Steps run in order and each meets the files the one before left; a refused step expects the
    // files still to be clerk A's, with the mode they had.
    struct Step {
        const char* name;
        std::function<void()> before;
        uid_t clerk;
        mode_t umask;
        bool written;
        mode_t mode;  // of the files afterwards, when written
    } steps[] = {
        {"A writes them anew", {}, kClerkA, 002, true, 0664},
        {"B replaces A's", {}, kClerkB, 002, true, 0664},
        {"A replaces B's", {}, kClerkA, 002, true, 0664},
        {"B replaces A's files an older version left 0644", [&] { leftByOlderVersion(0644); }, kClerkB, 002, true,
         0644},
        {"A replaces them back", {}, kClerkA, 002, true, 0644},
        {"B refuses files made read-only", [&] { leftByOlderVersion(0444); }, kClerkB, 002, false, 0444},
        {"A refuses its own read-only files", {}, kClerkA, 002, false, 0444},
        // A user who keeps output private gets private files.
        {"A writes them anew with umask 077",
         [&] {
             // Removing both files first lets the umask, not an existing file's mode, decide the
             // new mode: 0666 with umask 077 gives 0600.
             for (const QString& name : files)
                 QFile::remove(folder + QLatin1Char('/') + name);
         },
         kClerkA, 077, true, 0600},
    };
    // Text of the most recent successful write, which a refused step must leave in both files.
    QString last;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        if (step.before)
            step.before();
        // Each step writes text naming its clerk and step, so the content shows which run wrote a
        // file last; with umask 002 new files get 0666 & ~002 = 0664, while replaced 0644 files
        // stay 0644.
        const QString text = QStringLiteral("run of %1: %2").arg(step.clerk).arg(QLatin1String(step.name));
        const int code = RunAsUser(step.clerk, kGroup, step.umask, [&] { return writeStatementFiles(folder, text); });
        EXPECT_EQ(code == 0, step.written) << code;
        if (step.written)
            last = text;
        for (const QString& name : files) {
            SCOPED_TRACE(name.toStdString());
            const QString path = folder + QLatin1Char('/') + name;
            EXPECT_TRUE(readBytes(path).contains(last.toUtf8()));
            const Owner owner = ownerOf(path);
            EXPECT_EQ(owner, (Owner{step.written ? step.clerk : kClerkA, kGroup, step.mode}));
        }
        // Only the two targets may remain, sorted by name with uppercase first, so no temporary or
        // leftover copy survives any step, refused ones included.
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name), files);
    }
}

TEST_F(FileSetUsers, AFolderThatMayBeWrittenButNotReadIsRefusedSayingSo)
{
    // Mode 0300 lets the owner write into and enter the folder but not list it.
    const QString folder = makeFolder(QStringLiteral("out"), kClerkA, kClerkA, 0300);
    const int code = RunAsUser(kClerkA, kGroup, 022, [&] {
        FileSet files;
        const QString failure =
            files.add(folder + QStringLiteral("/cdsQ3.json"), [](QIODevice& file) { return file.write("{}") == 2; });
        if (!failure.isEmpty())
            return 1;
        const QString committed = files.commit();
        std::fprintf(stderr, "%s\n", qPrintable(committed));
        // The failure must be exactly the folder followed by this explanation; it is printed so a
        // mismatch shows in the output.
        return committed == folder + QStringLiteral(
                                         " may be written but not read: a run reads the folder it writes "
                                         "into, to find the older files it removes and to lock the folder "
                                         "while it replaces them")
                   ? 0
                   : 2;
    });
    EXPECT_EQ(code, 0);
    // Nothing may be created in the folder, not even a temporary.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList());
}

// Each writer of a run's files (datasets, report pages, layout files), by
// the name it writes; answers the failure as its caller reports it.
std::vector<std::pair<QString, std::function<QString(const QString& path, const QByteArray& bytes)>>> writers()
{
    // Three writers, one for each kind of run file; each answers an empty string on success, so
    // the link and pipe tests treat them alike.
    return {
        {QStringLiteral("cdsQ3.json"),
         [](const QString& path, const QByteArray& bytes) {
             FileSet files;
             const QString failure =
                 files.add(path, [&](QIODevice& file) { return file.write(bytes) == bytes.size(); });
             // A failed add is answered with the path in front of its text; commit's answer is
             // returned as it is.
             return failure.isEmpty() ? files.commit() : QStringLiteral("Cannot write %1: %2").arg(path, failure);
         }},
        {QStringLiteral("r_3.png"),
         [](const QString& path, const QByteArray& bytes) {
             // These writers report failure by throwing, which failureOf turns into its text.
             return failureOf([&] {
                 FileSet files;
                 AddReportFileContents(files, path, bytes);
                 CommitReportFiles(files, path);
             });
         }},
        {QStringLiteral("TREMALVORINEQ3.XML"),
         [](const QString& path, const QByteArray& bytes) {
             return failureOf([&] { saveLayoutFile(path, QString::fromUtf8(bytes)); });
         }},
    };
}

TEST(FileSetLinks, TheFilesOfARunReplaceALinkAndWriteNothingWhereItLeads)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("out"));
    const QString outside = dir.filePath(QStringLiteral("outside"));
    ASSERT_TRUE(QDir().mkdir(out));
    ASSERT_TRUE(QDir().mkdir(outside));
    // An outside file with known content, to show that no writer follows a link and overwrites it.
    writeBytes(outside + QStringLiteral("/x.json"), "outside file");

    const struct {
        const char* name;
        QString target;  // from the output folder
    } links[] = {
        {"to a file outside", QStringLiteral("../outside/x.json")},
        {"to a missing file outside", QStringLiteral("../outside/made.png")},
        {"into a missing folder", QStringLiteral("../nowhere/x.json")},
    };
    // Every writer meets every kind of link placed at its own target name.
    for (const auto& [name, write] : writers()) {
        for (const auto& link : links) {
            SCOPED_TRACE(name.toStdString() + ' ' + link.name);
            const QString path = out + QLatin1Char('/') + name;
            // Drops the regular file the previous case wrote, so a fresh link stands at the path.
            QFile::remove(path);
            ASSERT_TRUE(QFile::link(link.target, path));
            const QByteArray bytes = "written by the run " + QByteArray(link.name);
            // Writing must succeed and leave a regular file at the path, holding the new bytes.
            EXPECT_EQ(write(path, bytes), QString());
            const QFileInfo written(path);
            EXPECT_FALSE(written.isSymLink());
            EXPECT_TRUE(written.isFile());
            EXPECT_TRUE(readBytes(path).contains(bytes));
            // Nothing is written where the links point: outside keeps only x.json with its old
            // content, made.png never appears, and the missing folder is not created.
            EXPECT_EQ(QDir(outside).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{"x.json"});
            EXPECT_EQ(readBytes(outside + QStringLiteral("/x.json")), QByteArray("outside file"));
            EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("nowhere"))));
        }
    }
}

TEST(FileSetLinks, KorvIniIsWrittenWhereItsLinkLeadsAndALinkIntoAMissingFolderIsNamed)
{
    QTemporaryDir dir;
    const QString program = dir.filePath(QStringLiteral("program"));
    const QString config = dir.filePath(QStringLiteral("config"));
    ASSERT_TRUE(QDir().mkdir(program));
    ASSERT_TRUE(QDir().mkdir(config));
    writeBytes(config + QStringLiteral("/KORV.INI"), "[KORV]\nano=2014\n");
    const QString ini = program + QStringLiteral("/KORV.INI");
    ASSERT_TRUE(QFile::link(QStringLiteral("../config/KORV.INI"), ini));
    // IniFile, unlike the run's files, writes through the link into its target and leaves the link
    // in place.
    IniFile(ini).writeString(QStringLiteral("TREMALVORINE"), QStringLiteral("QUADRO2"), QStringLiteral("2"));
    EXPECT_TRUE(QFileInfo(ini).isSymLink());
    // The new section is added after the target's existing content.
    EXPECT_EQ(readBytes(config + QStringLiteral("/KORV.INI")),
              QByteArray("[KORV]\nano=2014\n[TREMALVORINE]\nQUADRO2=2\n"));
    // The program folder still holds only the link, with no temporary beside it.
    EXPECT_EQ(QDir(program).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{"KORV.INI"});

    // A link into a folder that is not there is named, and so is the folder.
    ASSERT_TRUE(QFile::remove(ini));
    ASSERT_TRUE(QFile::link(QStringLiteral("../gone/KORV.INI"), ini));
    // Through a link into a missing folder the write fails; the message must name the link, the
    // absolute target it resolves to and the missing folder.
    const QString failure = failureOf([&] {
        IniFile(ini).writeString(QStringLiteral("TREMALVORINE"), QStringLiteral("QUADRO2"), QStringLiteral("1"));
    });
    EXPECT_TRUE(
        failure.contains(ini + QStringLiteral(" is a link to ") + dir.filePath(QStringLiteral("gone/KORV.INI"))))
        << failure.toStdString();
    EXPECT_TRUE(failure.contains(dir.filePath(QStringLiteral("gone")) + QStringLiteral(" does not exist")))
        << failure.toStdString();
    // The link stays in place and the missing folder is not created.
    EXPECT_TRUE(QFileInfo(ini).isSymLink());
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("gone"))));
}

TEST(FileSetPipes, APipeNoProgramReadsIsRefusedAtOnceOneThatIsReadIsWritten)
{
    QTemporaryDir dir;
    for (const auto& [name, write] : writers()) {
        SCOPED_TRACE(name.toStdString());
        const QString path = dir.filePath(name);
        const QByteArray native = QFile::encodeName(path);
        // A FIFO stands at the target name before each writer runs.
        ASSERT_EQ(::mkfifo(native.constData(), 0644), 0);
        // Bounded: a writer that waits for a reader is ended.
        const int code = RunInChild(
            [&] {
                // With no program reading the FIFO, the writer must answer a failure naming the
                // path and the reason; the exit code carries whether it did.
                const QString failure = write(path, "1");
                const bool told =
                    failure.contains(path) && failure.contains(QStringLiteral("a named pipe that no program reads"));
                std::fprintf(stderr, "%s\n", qPrintable(failure));
                return told ? 0 : 1;
            },
            std::chrono::seconds(10));
        EXPECT_EQ(code, 0);
        struct stat pipe {};
        // lstat, not stat, so the check sees the FIFO itself: the refused writer must not have
        // replaced it with a file.
        EXPECT_EQ(::lstat(native.constData(), &pipe), 0);
        EXPECT_TRUE(S_ISFIFO(pipe.st_mode));

        // With a reader the pipe is written directly, as a device is.
        const int reader = ::open(native.constData(), O_RDONLY | O_NONBLOCK);
        // Opening for reading with O_NONBLOCK returns at once without a writer and gives the next
        // write a reader.
        ASSERT_GE(reader, 0);
        EXPECT_EQ(RunInChild([&] { return write(path, "1").isEmpty() ? 0 : 1; }, std::chrono::seconds(10)), 0);
        char got[4096];
        // Some bytes must have arrived through the pipe.
        EXPECT_GT(::read(reader, got, sizeof got), 0);
        ::close(reader);
        EXPECT_EQ(::lstat(native.constData(), &pipe), 0);
        EXPECT_TRUE(S_ISFIFO(pipe.st_mode));
        // After the direct write no hidden temporary may be left in the folder.
        for (const QString& entry : QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System))
            EXPECT_FALSE(entry.startsWith(QLatin1Char('.'))) << entry.toStdString();
    }
}

TEST(FileSetWithoutLocks, ARunMakesOneTemporaryATargetAndLeavesOnlyOldLeftoversForRemoval)
{
    QTemporaryDir dir;
    const QString folder = dir.path();
    // From here every flock on the folder fails with ENOLCK through the override above.
    lockless = QFile::encodeName(folder);
    const auto hidden = [&] {
        QStringList names;
        for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name))
            if (name.startsWith(QLatin1Char('.')))
                names.append(name);
        return names;
    };
    // What killed runs left, or a live run is writing: nothing tells which.
    const QStringList left{QStringLiteral(".r.png.korv-AbC123.old"), QStringLiteral(".r.png.korv-dEf456.tmp")};
    // Seeds two hidden leftovers; a run must not remove them while they are recent.
    for (const QString& name : left)
        writeBytes(dir.filePath(name), "left");

    // Three targets, each of which must get exactly one temporary while the run is open.
    const QStringList targets{QStringLiteral("data.json"), QStringLiteral("r.png"), QStringLiteral("r_2.png")};
    // A run's files, committed; answers 0, or where it failed. Bounded: a
    // writer that loops is ended.
    const auto run = [&] {
        return RunInChild(
            [&] {
                FileSet files;
                for (const QString& name : targets) {
                    const QByteArray bytes = name.toUtf8();
                    const QString failure = files.add(
                        dir.filePath(name), [&](QIODevice& file) { return file.write(bytes) == bytes.size(); });
                    if (!failure.isEmpty())
                        return 1;
                }
                // One temporary a target, no more.
                if (hidden().size() != left.size() + targets.size())
                    return 2;
                // Exit code 0 when commit succeeds; 1 for a failed add; 2 when the hidden count is
                // not the 2 leftovers plus 3 targets = 5; 3 when commit fails.
                return files.commit().isEmpty() ? 0 : 3;
            },
            std::chrono::seconds(20));
    };
    EXPECT_EQ(run(), 0);
    // What was left may be a live run's: kept while it is recent.
    EXPECT_EQ(hidden(), left);
    for (const QString& name : targets)
        EXPECT_EQ(readBytes(dir.filePath(name)), name.toUtf8());

    // Once old enough, the next run removes it.
    SetLeftoverAge(std::chrono::seconds(1));
    ::usleep(1100000);
    // After waiting 1.1 s with a leftover age of 1 s, both leftovers count as old, so this run
    // removes them; the age goes back to 3600 s before the check.
    EXPECT_EQ(run(), 0);
    SetLeftoverAge(std::chrono::seconds(3600));
    EXPECT_EQ(hidden(), QStringList());
    // Clearing lockless restores the real flock for every later test in the program.
    lockless.clear();
}

}  // namespace

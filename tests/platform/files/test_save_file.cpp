// The one file writer under stress: every writer of the program on a disk
// that refuses more bytes, a program killed at each step of a commit, a
// failure at each step of a commit, a stop asked for in the middle of one,
// and two programs committing into one folder at once.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <atomic>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <string_view>
#include <thread>

#include "IniFile.h"
#include "dataset/DataSet.h"
#include "files/FileSet.h"
#include "files/SaveFile.h"
#include "platform/report/StatementLikeReport.h"
#include "process/Termination.h"
#include "report/ReportArchive.h"
#include "report/ReportError.h"
#include "report/ReportExporters.h"
#include "report/ReportFiles.h"
#include "report/ReportFill.h"
#include "support/FileBytes.h"
#include "support/FileSizeLimit.h"
#include "support/QStringPrinter.h"
#include "support/ThrownMessage.h"

namespace {

QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

class FullDisk : public ReportTest {
protected:
    QTemporaryDir folder;
    StatementLikeReport sample;
};

TEST_F(FullDisk, EveryWriterReportsTheCauseAndKeepsTheOldFileWhole)
{
    const ReportDocument document = FillReport(sample.report);
    const QByteArray ini =
        "[KORV]\nano=2014\nCaminho_Base_Dados=/srv/korv/\nTERMINAL_SERVICES=N\n"
        "[OUTRO]\nchave=valor\n[TREMALVORINE]\nQUADRO2=1\n";
    struct Case {
        QString name;  // the file, holding `old` before
        QByteArray old;
        std::function<QString(const QString& path)> write;  // answers the failure reported
    };
    std::vector<Case> cases{
        {QStringLiteral("KORV.INI"), ini,
         [](const QString& path) {
             return failureOf([&] {
                 IniFile(path).writeString(QStringLiteral("TREMALVORINE"), QStringLiteral("QUADRO2"),
                                           QStringLiteral("2"));
             });
         }},
        {QStringLiteral("small.txt"), "old small file",
         [](const QString& path) { return SaveFileAtomically(path, QByteArray(200, 'n')); }},
        {QStringLiteral("large.bin"), "old large file",
         [](const QString& path) { return SaveFileAtomically(path, QByteArray(1 << 20, 'n')); }},
        {QStringLiteral("stream.txt"), "old stream",
         [](const QString& path) {
             return SaveFileAtomically(path, [](QIODevice& file) {
                 QTextStream out(&file);
                 out << QString(300, QLatin1Char('s'));
                 out.flush();
                 return out.status() == QTextStream::Ok;
             });
         }},
        {QStringLiteral("set.json"), "old set member",
         [](const QString& path) {
             FileSet files;
             const QByteArray bytes(500, 'j');
             const QString failure =
                 files.add(path, [&](QIODevice& file) { return file.write(bytes) == bytes.size(); });
             return failure.isEmpty() ? files.commit() : failure;
         }},
        {QStringLiteral("TREMALVORINEQ2.XML"), "<old packet/>",
         [](const QString& path) {
             return failureOf([&] {
                 DataSet table;
                 table.addField({QStringLiteral("TITULO"), FieldType::String, 30});
                 table.createDataSet();
                 for (int row = 0; row < 20; ++row) {
                     table.append();
                     table.setFieldValue(QStringLiteral("TITULO"), QStringLiteral("LINHA %1").arg(row));
                     table.post();
                 }
                 table.saveToFile(path);
             });
         }},
    };
    for (const ReportExporter* format : ReportFileFormats()) {
        cases.push_back(
            {QStringLiteral("Report.") + format->suffix(), "old report",
             [format, &document](const QString& path) { return failureOf([&] { format->write(document, path); }); }});
    }

    const QString cause = QString::fromLocal8Bit(std::strerror(EFBIG));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const QString path = folder.filePath(c.name);
        writeBytes(path, c.old);
        const QStringList before = entries(folder.path());
        QString failure;
        {
            FileSizeLimit limit(16);
            failure = c.write(path);
        }
        EXPECT_TRUE(failure.contains(cause)) << failure.toStdString();
        EXPECT_EQ(readBytes(path), c.old);
        EXPECT_EQ(entries(folder.path()), before);
    }
}

// A set of files as a report run writes it: a data file and a report of
// `pages` page files, the pages of an older longer report removed.
void commitRun(const QString& folder, int pages, const QByteArray& contents)
{
    FileSet files;
    AddReportFileContents(files, QDir(folder).filePath(QStringLiteral("data.json")), contents);
    const QString report = QDir(folder).filePath(QStringLiteral("r.png"));
    for (const QString& page : PageFileNames(report, pages))
        AddReportFileContents(files, page, contents);
    RemoveOlderPageFiles(files, report, pages);
    CommitReportFiles(files, report);
}

QStringList runFiles(int pages)
{
    QStringList names{QStringLiteral("data.json"), QStringLiteral("r.png")};
    for (int page = 2; page <= pages; ++page)
        names.append(QStringLiteral("r_%1.png").arg(page));
    names.sort();
    return names;
}

// Runs `body` in a child process; answers its exit code (-1 when killed).
int inChild(const std::function<int()>& body)
{
    const pid_t child = ::fork();
    if (child == 0) {
        int code = 3;
        try {
            code = body();
        } catch (...) {
            code = 4;
        }
        ::_exit(code);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(FileSetCommit, AKillAtAnyStepLeavesEveryNameWholeAndTheNextCommitClearsWhatWasLeft)
{
    // Over an older four-page set, a two-page one: data.json and r.png,
    // r_2.png replaced, r_3.png and r_4.png removed; new.txt added.
    int step = 1;
    for (;; ++step) {
        SCOPED_TRACE(step);
        QTemporaryDir dir;
        const QString folder = dir.path();
        for (const QString& name : runFiles(4))
            writeBytes(QDir(folder).filePath(name), "old " + name.toUtf8());

        const int code = inChild([&] {
            SetCommitFaults([step, calls = 0](CommitCall) mutable {
                if (++calls == step)
                    ::_exit(0);  // before the step's system call
                return 0;
            });
            FileSet files;
            const QString report = QDir(folder).filePath(QStringLiteral("r.png"));
            for (const QString& name : runFiles(2) + QStringList{QStringLiteral("new.txt")}) {
                const QByteArray bytes = "new " + name.toUtf8();
                files.add(QDir(folder).filePath(name),
                          [&](QIODevice& file) { return file.write(bytes) == bytes.size(); });
            }
            RemoveOlderPageFiles(files, report, 2);
            return files.commit().isEmpty() ? 1 : 2;  // the commit ended before the step
        });
        if (code == 1)
            break;
        ASSERT_EQ(code, 0);

        // Each name holds a whole file, old or new; only a new name or a
        // removed one may be missing.
        for (const QString& name : runFiles(4) + QStringList{QStringLiteral("new.txt")}) {
            const QString path = QDir(folder).filePath(name);
            const bool may = name == QStringLiteral("new.txt") || name.startsWith(QStringLiteral("r_3")) ||
                             name.startsWith(QStringLiteral("r_4"));
            if (!QFile::exists(path)) {
                EXPECT_TRUE(may) << name.toStdString() << " missing";
                continue;
            }
            const QByteArray bytes = readBytes(path);
            EXPECT_TRUE(bytes == "old " + name.toUtf8() || bytes == "new " + name.toUtf8())
                << name.toStdString() << ": " << bytes.toStdString();
        }
        // The next commit into the folder takes away what the killed one left.
        ASSERT_EQ(SaveFileAtomically(QDir(folder).filePath(QStringLiteral("other.txt")), QByteArray("other")),
                  QString());
        for (const QString& name : entries(folder))
            EXPECT_FALSE(name.startsWith(QLatin1Char('.'))) << name.toStdString();
    }
    EXPECT_GT(step, 8);  // every step of the commit was tried
}

// A set committed over an older one: a.txt and b.txt replaced, c.txt new,
// gone.txt removed. The old a.txt is copied in more than one write.
class SetOverAnOlderOne {
public:
    SetOverAnOlderOne()
    {
        for (const char* name : {"a.txt", "b.txt", "gone.txt"})
            writeBytes(path(name), old(name));
        before_ = entries(folder());
    }

    static QByteArray old(const char* name)
    {
        const QByteArray bytes = QByteArray("old ") + name;
        return name == std::string_view("a.txt") ? bytes.repeated(10000) : bytes;  // 90000 bytes
    }

    QString folder() const { return dir_.path(); }
    QString path(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }

    QString commit() const
    {
        FileSet files;
        for (const char* name : {"a.txt", "b.txt", "c.txt"}) {
            const QByteArray bytes = QByteArray("new ") + name;
            if (const QString failure =
                    files.add(path(name), [&](QIODevice& file) { return file.write(bytes) == bytes.size(); });
                !failure.isEmpty())
                return failure;
        }
        files.removeWhere(folder(), [](const QString& name) { return name == QLatin1String("gone.txt"); });
        return files.commit();
    }

    // The old set, as it was, and nothing beside it.
    void expectOld() const
    {
        EXPECT_EQ(entries(folder()), before_);
        for (const char* name : {"a.txt", "b.txt", "gone.txt"}) {
            const QByteArray bytes = readBytes(path(name));
            EXPECT_TRUE(bytes == old(name)) << name << ": " << bytes.size() << " bytes, " << bytes.left(20).data();
        }
    }

    // The new set; beside it the hidden names `hidden` matches.
    void expectNew(const QRegularExpression& hidden = QRegularExpression(QStringLiteral("^$"))) const
    {
        QStringList names = entries(folder());
        names.removeIf([&](const QString& name) { return hidden.match(name).hasMatch(); });
        EXPECT_EQ(names, (QStringList{"a.txt", "b.txt", "c.txt"}));
        for (const char* name : {"a.txt", "b.txt", "c.txt"})
            EXPECT_EQ(readBytes(path(name)).toStdString(), std::string("new ") + name);
    }

private:
    QTemporaryDir dir_;
    QStringList before_;
};

// The faults a test injects into commits, taken away at its end.
class InjectedFaults {
public:
    explicit InjectedFaults(std::function<int(CommitCall)> hook) { SetCommitFaults(std::move(hook)); }
    ~InjectedFaults() { SetCommitFaults({}); }
    InjectedFaults(const InjectedFaults&) = delete;
    InjectedFaults& operator=(const InjectedFaults&) = delete;
};

TEST(FileSetCommit, AFailureAtAnyStepLeavesTheOldSetWholeAndNothingHidden)
{
    const std::map<CommitCall, int> errors{{CommitCall::Link, EIO},       {CommitCall::CopyWrite, ENOSPC},
                                           {CommitCall::CopySync, EIO},   {CommitCall::CopyClose, EDQUOT},
                                           {CommitCall::Rename, EXDEV},   {CommitCall::Remove, EBUSY},
                                           {CommitCall::FolderSync, EIO}, {CommitCall::DropKept, EBUSY}};
    std::set<CommitCall> tried;
    // Where links are made, and where the file system refuses them (FAT
    // answers EPERM) and each old file is kept by a copy.
    for (const bool links : {true, false}) {
        const auto linkFault = [links](CommitCall call) { return !links && call == CommitCall::Link ? EPERM : 0; };
        std::vector<CommitCall> calls;  // those of a commit that goes through
        {
            const SetOverAnOlderOne set;
            const InjectedFaults faults([&](CommitCall call) {
                calls.push_back(call);
                return linkFault(call);
            });
            ASSERT_EQ(set.commit(), QString());
            set.expectNew();
        }
        for (std::size_t at = 0; at < calls.size(); ++at) {
            if (linkFault(calls[at]) != 0)
                continue;
            SCOPED_TRACE(testing::Message() << (links ? "links, " : "copies, ") << "call " << at << " of "
                                            << calls.size() << ", kind " << static_cast<int>(calls[at]));
            tried.insert(calls[at]);
            const int error = errors.at(calls[at]);
            const SetOverAnOlderOne set;
            const InjectedFaults faults(
                [&, n = std::size_t{0}](CommitCall call) mutable { return n++ == at ? error : linkFault(call); });
            const QString failure = set.commit();
            if (calls[at] == CommitCall::DropKept) {
                // The commit was through: one old file stays hidden until the
                // next commit into the folder clears it.
                EXPECT_EQ(failure, QString());
                set.expectNew(QRegularExpression(QStringLiteral("^\\.[a-z]+\\.txt\\.korv-\\w{6}\\.old$")));
                EXPECT_EQ(entries(set.folder()).filter(QStringLiteral(".korv-")).size(), 1);
                SetCommitFaults({});
                ASSERT_EQ(SaveFileAtomically(set.path("other.txt"), QByteArray("other")), QString());
                EXPECT_EQ(entries(set.folder()).filter(QStringLiteral(".korv-")), QStringList());
                continue;
            }
            EXPECT_TRUE(failure.contains(QString::fromLocal8Bit(std::strerror(error)))) << failure.toStdString();
            set.expectOld();
        }
    }
    EXPECT_EQ(tried.size(), errors.size());  // every kind of call failed once at least

    // A file system that cannot sync a folder at all keeps the commit as well
    // as it can: it goes through.
    const SetOverAnOlderOne set;
    const InjectedFaults faults([](CommitCall call) { return call == CommitCall::FolderSync ? EINVAL : 0; });
    EXPECT_EQ(set.commit(), QString());
    set.expectNew();
}

// Where links fail and each old file is kept by a copy, a file system that
// acknowledges a write it did not keep leaves a short copy, which an undo
// would put back over the old file: the copy is checked before anything is
// replaced, and a short one fails the commit.
TEST(FileSetCommit, ACopyThatCameOutShortFailsTheCommitWithTheOldSetWhole)
{
    struct Case {
        int lost;           // the write of the copies that is lost, counted from 1
        bool removalFails;  // later, the removal of gone.txt fails
        QString held;       // what the failure says the copy holds
    };
    const Case cases[] = {
        // a.txt: 65536 bytes and 24464 more.
        {1, false, QStringLiteral("24464 of its 90000 bytes")},
        {2, false, QStringLiteral("65536 of its 90000 bytes")},
        {2, true, QStringLiteral("65536 of its 90000 bytes")},
        // b.txt, then gone.txt, each in one write.
        {3, false, QStringLiteral("0 of its 9 bytes")},
        {3, true, QStringLiteral("0 of its 9 bytes")},
        {4, true, QStringLiteral("0 of its 12 bytes")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "write " << c.lost << (c.removalFails ? ", removal fails" : ""));
        const SetOverAnOlderOne set;
        const InjectedFaults faults([&, writes = 0](CommitCall call) mutable {
            if (call == CommitCall::Link)
                return EPERM;  // as FAT answers
            if (call == CommitCall::CopyWrite && ++writes == c.lost)
                return kCallLost;
            return call == CommitCall::Remove && c.removalFails ? EBUSY : 0;
        });
        const QString failure = set.commit();
        EXPECT_TRUE(failure.contains(QStringLiteral("the copy that keeps the old file holds ") + c.held))
            << failure.toStdString();
        set.expectOld();
    }
}

// A stop asked for while the commit waits for a folder another program
// holds, or before it changes the first name, leaves the old set whole and
// says so; one asked once a name has changed lets the commit go through.
TEST(FileSetCommit, AStopAskedBeforeTheFirstNameChangesLeavesTheOldSet)
{
    enum When { WhileWaiting, AtTheFirstLink, AtTheSecondRename };
    for (const When when : {WhileWaiting, AtTheFirstLink, AtTheSecondRename}) {
        SCOPED_TRACE(when);
        const SetOverAnOlderOne set;
        std::atomic<bool> stop{false};
        SetStopRequest([&] { return stop.load(); });
        int renames = 0;
        const InjectedFaults faults([&](CommitCall call) {
            if ((when == AtTheFirstLink && call == CommitCall::Link) ||
                (when == AtTheSecondRename && call == CommitCall::Rename && ++renames == 2))
                stop = true;
            return 0;
        });
        const int held = ::open(QFile::encodeName(set.folder()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        std::thread other;
        if (when == WhileWaiting) {
            ASSERT_EQ(::flock(held, LOCK_EX), 0);
            other = std::thread([&] {
                QThread::msleep(300);
                stop = true;
                QThread::msleep(300);
                ::close(held);  // the folder comes free
            });
        } else {
            ::close(held);
        }
        const QString failure = set.commit();
        if (other.joinable())
            other.join();
        SetStopRequest(termination::Requested);
        if (when == AtTheSecondRename) {
            EXPECT_EQ(failure, QString());
            set.expectNew();
        } else {
            EXPECT_EQ(failure, QStringLiteral("stopped before any file was replaced: the program is ending"));
            set.expectOld();
        }
    }
}

TEST(FileSetCommit, TwoProgramsCommittingIntoOneFolderAtOnceEachLeaveAWholeSet)
{
    QTemporaryDir dir;
    const QString folder = dir.path();
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        // Both start together: each waits on the pipe the parent closes.
        int go[2];
        ASSERT_EQ(::pipe(go), 0);
        std::vector<pid_t> children;
        for (const int pages : {4, 2}) {
            const pid_t child = ::fork();
            if (child == 0) {
                ::close(go[1]);
                char c;
                [[maybe_unused]] const ssize_t got = ::read(go[0], &c, 1);
                int code = 0;
                for (int i = 0; i < 25; ++i) {
                    try {
                        commitRun(folder, pages, QStringLiteral("run %1 commit %2").arg(pages).arg(i).toUtf8());
                    } catch (const ReportError& e) {
                        std::fprintf(stderr, "run of %d pages: %s\n", pages, e.what());
                        code = 1;
                    }
                }
                ::_exit(code);
            }
            children.push_back(child);
        }
        ::close(go[0]);
        ::close(go[1]);
        for (const pid_t child : children) {
            int status = 0;
            ::waitpid(child, &status, 0);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
        const QByteArray last = readBytes(QDir(folder).filePath(QStringLiteral("data.json")));
        const int pages = last.startsWith("run 4") ? 4 : 2;
        EXPECT_EQ(entries(folder), runFiles(pages)) << last.toStdString();
        for (const QString& name : entries(folder))
            EXPECT_EQ(readBytes(QDir(folder).filePath(name)), last) << name.toStdString();
    }

    // A folder held longer than the commit waits: nothing is committed, and
    // the message says why.
    commitRun(folder, 2, "before");
    const int held = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    SetFolderLockWait(std::chrono::milliseconds(200));
    try {
        commitRun(folder, 4, "after");
        ADD_FAILURE() << "committed into a held folder";
    } catch (const ReportError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("another program is writing into")))
            << e.message().toStdString();
    }
    SetFolderLockWait(std::chrono::milliseconds(30000));
    ::close(held);
    EXPECT_EQ(entries(folder), runFiles(2));
    EXPECT_EQ(readBytes(QDir(folder).filePath(QStringLiteral("r.png"))), QByteArray("before"));
}

}  // namespace

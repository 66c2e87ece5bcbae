#pragma once
// Pieces of a test run in a child process: as another user (the tests run
// as root, whom permissions do not stop; numeric ids need no accounts), and
// bounded in time, for code that could hang.

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <chrono>
#include <cstdio>
#include <functional>

// Two clerks, by numeric ids, and the group a shared folder is set up for.
inline constexpr uid_t kClerkA = 4001;
inline constexpr uid_t kClerkB = 4002;
inline constexpr gid_t kClerksGroup = 4000;

// Runs `body` in a child process, ended by SIGALRM after `limit`; answers
// its exit code, or -1 when a signal ended it.
inline int RunInChild(const std::function<int()>& body, std::chrono::seconds limit = std::chrono::seconds(60))
{
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        ::alarm(static_cast<unsigned>(limit.count()));
        int code = 3;
        try {
            code = body();
        } catch (...) {
            code = 4;
        }
        std::fflush(nullptr);
        ::_exit(code);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs `body` in a child process as the user `uid`, whose own group is
// `uid` too and who belongs to `group` as well, with the umask `mask`.
inline int RunAsUser(uid_t uid, gid_t group, mode_t mask, const std::function<int()>& body)
{
    return RunInChild([&] {
        const gid_t groups[] = {group};
        if (::setgroups(1, groups) != 0 || ::setgid(uid) != 0 || ::setuid(uid) != 0)
            return 5;
        ::umask(mask);
        return body();
    });
}

// A folder every user can reach, removed with what it holds at the end: a
// test's own temporary folder may lie in a folder that only root enters.
class SharedFolder {
public:
    SharedFolder()
    {
        QByteArray name = "/tmp/korv-shared-XXXXXX";
        if (::mkdtemp(name.data()) != nullptr && ::chmod(name.constData(), 0755) == 0)
            path_ = QFile::decodeName(name);
    }
    ~SharedFolder()
    {
        if (!path_.isEmpty())
            QDir(path_).removeRecursively();
    }
    SharedFolder(const SharedFolder&) = delete;
    SharedFolder& operator=(const SharedFolder&) = delete;

    bool isValid() const { return !path_.isEmpty(); }
    QString path() const { return path_; }
    QString filePath(const QString& name) const { return path_ + QLatin1Char('/') + name; }

private:
    QString path_;
};

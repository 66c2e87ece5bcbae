#pragma once
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtGlobal>

// An environment variable set for the life of the object, then put back.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const QByteArray& value)
        : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name))
    {
        qputenv(name, value);
    }
    ~ScopedEnvironment()
    {
        if (had_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    const char* name_;
    bool had_;
    QByteArray old_;
};

// A user whose home is a new temporary folder holding a documents folder,
// with no folder settings of its own, while the object lives.
class TemporaryHome {
public:
    TemporaryHome()
        : home_("HOME", QFile::encodeName(folder_.path())),
          config_("XDG_CONFIG_HOME", QFile::encodeName(folder_.filePath(QStringLiteral(".config"))))
    {
        QDir().mkpath(documents());
    }

    QString path() const { return folder_.path(); }
    QString documents() const { return folder_.filePath(QStringLiteral("Documents")); }

private:
    QTemporaryDir folder_;
    ScopedEnvironment home_;
    ScopedEnvironment config_;
};

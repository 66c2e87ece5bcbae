/*
 * Answers the program folder with a trailing native separator: the folder given to
 * SetProgramFolder while one is set, otherwise the executable's directory.
 */
#include "ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>

namespace {
QString& overrideFolder()
{
    static QString folder;
    return folder;
}

QString withSeparator(QString folder)
{
    folder = QDir::toNativeSeparators(folder);
    // For example, "/opt/korv" becomes "/opt/korv/" where the separator is "/"; a folder already
    // ending in it is left alone.
    if (!folder.endsWith(QDir::separator()))
        folder += QDir::separator();
    return folder;
}
}  // namespace

QString ProgramFolder()
{
    if (!overrideFolder().isEmpty())
        return overrideFolder();
    return withSeparator(QCoreApplication::applicationDirPath());
}

void SetProgramFolder(const QString& folder)
{
    overrideFolder() = folder.isEmpty() ? QString() : withSeparator(folder);
}

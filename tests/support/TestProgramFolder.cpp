/*
 * For the object's life, ProgramFolder() answers a temporary folder, which is cleared again on
 * destruction. The driver module is symlinked from the build folder.
 */
#include "TestProgramFolder.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QFile>

#include "ProgramFolder.h"
#include "firebird/Win1252.h"

QString BuildBinFolder()
{
    return QCoreApplication::applicationDirPath() + QLatin1Char('/');
}

TestProgramFolder::TestProgramFolder(bool withDriver)
{
    EXPECT_TRUE(dir_.isValid());
    SetProgramFolder(dir_.path());
    if (withDriver) {
        EXPECT_TRUE(QFile::link(BuildBinFolder() + QStringLiteral("dbxfb.so"), file(QStringLiteral("dbxfb.so"))));
    }
}

TestProgramFolder::~TestProgramFolder()
{
    SetProgramFolder(QString());
}

QString TestProgramFolder::path() const
{
    return dir_.path() + QLatin1Char('/');
}

// Truncate replaces an earlier file; a failed open fails the test and returns before writing.
void TestProgramFolder::writeIni(const QString& text, const QString& name) const
{
    QFile out(file(name));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(toWin1252(text));
}

#pragma once
#include <QString>
#include <QTemporaryDir>

// The folder the test programs were built into, with the driver module.
QString BuildBinFolder();

// A program folder of the test's own: a temporary folder that ProgramFolder()
// answers while the object lives, holding a link to the driver module (unless
// told otherwise) and whatever KORV.INI the test writes.
class TestProgramFolder {
public:
    explicit TestProgramFolder(bool withDriver = true);
    ~TestProgramFolder();

    QString path() const;  // with a trailing separator
    QString file(const QString& name) const { return path() + name; }
    void writeIni(const QString& text, const QString& name = QStringLiteral("KORV.INI")) const;

private:
    QTemporaryDir dir_;
};

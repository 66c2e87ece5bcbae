// The tools' command lines: --help lists each tool's options on the standard
// output and exits 0; an option a tool does not know is refused with exit 2;
// what a tool writes to the standard error carries no bare carriage return.

#include <gtest/gtest.h>
#include <QProcess>

#include "support/TestProgramFolder.h"

namespace {

struct ToolRun {
    int exitCode = -1;
    QString out;
    QString error;
};

ToolRun run(const QString& tool, const QStringList& arguments)
{
    QProcess process;
    process.start(BuildBinFolder() + tool, arguments);
    ToolRun result;
    if (!process.waitForFinished(60000)) {
        ADD_FAILURE() << tool.toStdString() << " did not end";
        process.kill();
        process.waitForFinished();
        return result;
    }
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.error = QString::fromUtf8(process.readAllStandardError());
    return result;
}

TEST(ToolCommandLine, HelpListsEveryOptionOfEachToolAndExitsZero)
{
    const struct {
        const char* tool;
        QStringList options;
    } cases[] = {
        {"korv_demo", {"--year <N>", "--rows <N>", "--seed <N>", "FOLDER"}},
        {"korv_dump",
         {"--ini <file>", "--database <file>", "--statement <n>", "--end <date>", "--unit <unit>", "--out <folder>",
          "--report <file>"}},
        {"korv_bench",
         {"--rows <n,...>", "--year <year>", "--seed <n>", "--folder <dir>", "--repeat <n>", "--statements <n,...>",
          "--plain", "--memory <MB>"}},
        {"korv_lookup_bench", {"--repeat <n>", "source"}},
    };
    for (const auto& c : cases) {
        for (const char* help : {"--help", "-h"}) {
            SCOPED_TRACE(std::string(c.tool) + " " + help);
            const ToolRun result = run(QString::fromLatin1(c.tool), {QString::fromLatin1(help)});
            EXPECT_EQ(result.exitCode, 0) << result.error.toStdString();
            EXPECT_TRUE(result.out.contains(QStringLiteral("Options:"))) << result.out.toStdString();
            EXPECT_TRUE(result.out.contains(QStringLiteral("--help"))) << result.out.toStdString();
            for (const QString& option : c.options)
                EXPECT_TRUE(result.out.contains(option)) << option.toStdString() << "\n" << result.out.toStdString();
        }
        // An option the tool does not know: named, nothing run.
        SCOPED_TRACE(c.tool);
        const ToolRun unknown = run(QString::fromLatin1(c.tool), {QStringLiteral("--no-such-option")});
        EXPECT_EQ(unknown.exitCode, 2);
        EXPECT_TRUE(
            unknown.error.contains(QString::fromLatin1(c.tool) +
                                   QStringLiteral(": Unknown option 'no-such-option'. (--help lists the options)\n")))
            << unknown.error.toStdString();
        EXPECT_TRUE(unknown.out.isEmpty());
    }
}

// A message that breaks its lines with CR, as message boxes take them, goes
// to the terminal with line feeds: a bare CR would send the cursor back and
// the rest of the message would overwrite its start.
TEST(ToolCommandLine, ErrorsReachTheTerminalWithoutABareCarriageReturn)
{
    const ToolRun result =
        run(QStringLiteral("korv_dump"),
            {QStringLiteral("--database"), QStringLiteral("/nowhere/KORV2014.FDB"), QStringLiteral("--statement"),
             QStringLiteral("1"), QStringLiteral("--end"), QStringLiteral("31.03.2014"), QStringLiteral("--report"),
             QStringLiteral("Quadro 1\r\nde 2014\r.odt")});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_FALSE(result.error.contains(QLatin1Char('\r'))) << result.error.toStdString();
    EXPECT_TRUE(
        result.error.contains(QStringLiteral("korv_dump: --report: no report format for the file "
                                             "Quadro 1\nde 2014\n.odt (known: ")))
        << result.error.toStdString();
}

}  // namespace

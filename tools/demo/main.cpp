// korv_demo: writes a demo data folder.
//   korv_demo FOLDER [--year N] [--rows N] [--seed N]

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <cstdio>
#include <exception>

#include "DemoGenerator.h"
#include "ToolCommandLine.h"
#include "files/FileSet.h"
#include "firebird/SqlConnection.h"
#include "process/ConsoleText.h"
#include "process/Termination.h"

namespace {

// This returns the process exit code: 0 on success, the code from ReadToolCommandLine or
// ToolUsageError, the termination code, or 1 when generation fails.
int generate(const QCoreApplication& app)
{
    // The last complete year, so that every quarter has its entries.
    DemoOptions options{QString(), QDate::currentDate().year() - 1, 50000, 1};
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Writes a demo data folder: KORV.INI and ARQ<year>/KORV<year>.FDB with a year of journal."));
    parser.addPositionalArgument(QStringLiteral("FOLDER"), QStringLiteral("The folder to write (made when missing)."));
    const QCommandLineOption year(QStringLiteral("year"), QStringLiteral("Fiscal year (default: last year)."),
                                  QStringLiteral("N"), QString::number(options.year));
    const QCommandLineOption rows(QStringLiteral("rows"), QStringLiteral("Journal rows."), QStringLiteral("N"),
                                  QString::number(options.journalRows));
    const QCommandLineOption seed(QStringLiteral("seed"), QStringLiteral("Seed of the journal."), QStringLiteral("N"),
                                  QString::number(options.seed));
    parser.addOptions({year, rows, seed});
    // When ReadToolCommandLine gives back a code, the run ends with it and nothing is generated.
    if (const std::optional<int> code = ReadToolCommandLine(parser, app))
        return *code;
    if (parser.positionalArguments().size() != 1)
        return ToolUsageError(QStringLiteral("give one FOLDER"));
    options.folder = parser.positionalArguments().first();
    // Every option must be a positive whole number. The year range and the minimum row count are
    // checked later by GenerateDemoFolder and JournalPlan.
    for (const QCommandLineOption* option : {&year, &rows, &seed}) {
        bool ok = false;
        const qint64 value = parser.value(*option).toLongLong(&ok);
        if (!ok || value <= 0)
            return ToolUsageError(QStringLiteral("--%1 takes a positive whole number").arg(option->names().first()));
        if (option == &year)
            options.year = static_cast<int>(value);
        else if (option == &rows)
            options.journalRows = value;
        else
            options.seed = static_cast<quint32>(value);
    }
    try {
        QElapsedTimer timer;
        timer.start();
        GenerateDemoFolder(options);
        std::printf("korv_demo: %s with %lld journal rows of %d in %.1f s\n", qPrintable(DemoDatabaseFile(options)),
                    static_cast<long long>(options.journalRows), options.year, timer.elapsed() / 1000.0);
        return 0;
    } catch (const std::exception& error) {
        // A stop request surfaces as an exception, and here it is reported by exit code instead of
        // as an error message.
        if (termination::Requested())
            return termination::ExitCode();  // cancelled; the old database stays
        PrintProgramMessage(QStringLiteral("korv_demo"), QString::fromUtf8(error.what()));
        return 1;
    }
}

}  // namespace

int main(int argc, char* argv[])
{
    // Termination handling is installed before anything else, and its predicate is handed on so
    // that long work can stop when asked.
    termination::Install();
    SetStopRequest(termination::Requested);
    QCoreApplication app(argc, argv);
    const int code = generate(app);
    // generate has already destroyed its connections, so this runs after all database work is
    // finished.
    EndDatabaseClients();
    return code;
}

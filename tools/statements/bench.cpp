// korv_bench: times the computations of statements 1 to 4 on generated
// journals against one full scan of the journal measured in the same run.
//
//   korv_bench [--rows 100000,1000000] [--year 2014] [--folder DIR] [--repeat 3]
//
// For each journal size it writes a demo folder (DIR/<rows>, a temporary
// folder when DIR is not given), connects to it as the program does, and
// then, REPEAT times over, runs "SELECT COUNT(*), SUM(DEBIT), SUM(CREDI) FROM
// CONDIA_TCE" and each statement as its window runs it (statement 1 with its
// revenue-table update) for the whole fiscal year in reais. It prints the
// median of each time and the ratio of a statement's time to the scan's.
// Before the journals it prints the in-memory table's and the report
// engine's figures (EngineBench.h). A benchmark, not a test: it never fails
// on a figure.

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <exception>
#include <functional>
#include <map>
#include <vector>

#include "BenchTiming.h"
#include "DemoGenerator.h"
#include "EngineBench.h"
#include "HeadlessDataModule.h"
#include "StatementRun.h"
#include "widgets/FontSubstitutions.h"

namespace {

// One full scan of the journal; answers its row count.
qint64 scanJournal()
{
    SqlQuery& query = dm->qrAtualiza;
    query.close();
    query.setSql(QStringLiteral("SELECT COUNT(*), SUM(DEBIT), SUM(CREDI) FROM CONDIA_TCE"));
    query.open();
    const qint64 rows = query.field(0).asInteger();
    query.close();
    return rows;
}

void bench(const QString& folder, int year, qint64 rows, int repeat)
{
    const double generation = milliseconds([&] { GenerateDemoFolder({folder, year, rows, 1}); });
    HeadlessDataModule data(QDir(folder).filePath(QStringLiteral("KORV.INI")));
    LoadParamQuadro2();
    const StatementPeriod period{ReadFiscalYear(), QDate(year, 1, 1), QDate(year, 12, 31), 1};
    const qint64 counted = scanJournal();  // also warms the cache

    std::vector<double> scans;
    std::map<QString, std::vector<double>> times;
    std::map<QString, int> resultRows;
    for (int r = 0; r < repeat; ++r) {
        scans.push_back(milliseconds(scanJournal));
        for (const StatementRun& run : StatementRuns()) {
            const StatementTables tables(run);
            times[run.number].push_back(milliseconds([&] { run.run(tables.pointers(), period); }));
            resultRows[run.number] = tables[0].recordCount();
        }
    }

    const double scan = median(scans);
    std::printf("\njournal rows: %lld (generated in %.1f s)\n", static_cast<long long>(counted), generation / 1000);
    std::printf("full scan of CONDIA_TCE: %.1f ms (median of %d)\n", scan, repeat);
    std::printf("%-10s %12s %14s %12s\n", "statement", "rows", "time (ms)", "ratio");
    for (const auto& [number, values] : times)
        std::printf("%-10s %12d %14.1f %12.2f\n", qPrintable(number), resultRows[number], median(values),
                    median(values) / scan);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv)
{
    // The report engine measures its texts: a GUI application, drawn nowhere.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    InstallFontSubstitutions();
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Times statements 1 to 4 on generated journals."));
    parser.addHelpOption();
    const QCommandLineOption rows(QStringLiteral("rows"), QStringLiteral("Journal sizes, comma-separated."),
                                  QStringLiteral("n,..."), QStringLiteral("100000,1000000"));
    const QCommandLineOption year(QStringLiteral("year"), QStringLiteral("Fiscal year."), QStringLiteral("year"),
                                  QStringLiteral("2014"));
    const QCommandLineOption folder(QStringLiteral("folder"), QStringLiteral("Where the demo folders go."),
                                    QStringLiteral("dir"));
    const QCommandLineOption repeat(QStringLiteral("repeat"), QStringLiteral("Timed runs of each figure."),
                                    QStringLiteral("n"), QStringLiteral("3"));
    parser.addOptions({rows, year, folder, repeat});
    parser.process(app);

    QTemporaryDir temporary;
    const QString base = parser.isSet(folder) ? parser.value(folder) : temporary.path();
    try {
        BenchEngine(std::max(1, parser.value(repeat).toInt()));
        for (const QString& size : parser.value(rows).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            bench(QDir(base).filePath(size.trimmed()), parser.value(year).toInt(), size.trimmed().toLongLong(),
                  std::max(1, parser.value(repeat).toInt()));
        }
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "korv_bench: %s\n", e.what());
        return 1;
    }
}

// korv_bench: times every statement's print on generated journals, the
// fast way and the plain way, against one full scan of the journal measured
// in the same run.
//
//   korv_bench [--rows 100000,1000000] [--year 2014] [--seed 1] [--folder DIR]
//              [--repeat 3] [--statements 1,2,...] [--plain] [--memory MB]
//
// For each journal size it uses the demo folder DIR/<rows>: one written
// before with the same size, seed and year is used again, any other is
// written anew (a temporary folder when DIR is not given). It connects as
// the program does and then, REPEAT times over, runs "SELECT COUNT(*),
// SUM(DEBIT), SUM(CREDI) FROM CONDIA_TCE" and each statement as its window
// runs it (statement 1 with its revenue-table update) for the whole fiscal
// year in reais, once the fast way and once the plain way (one attachment,
// no reuse, each SELECT when asked); --plain times the plain way only. It
// prints the median of each time, its ratio to the scan, the ratio of the
// two ways, the slowest single SELECT of the plain print (the floor of the
// fast way) with the fast time's ratio to it, and the peak memory of the
// process; then where the last fast print's time went (the walk that
// learns its SELECTs, the reads on its own attachment and on each extra
// one, the waiting for those, the fetched rows put into the computation
// query, the rest of the computation, and the layout of the statement's
// report), how fast reading at once went and whether the extra attachments
// were kept to the end or released and after which SELECT, and the
// engine's page cache beside the database's pages. With
// --memory the page cache is sized as on a machine with that much memory.
// Before the journals it prints the in-memory table's and the report
// engine's figures (EngineBench.h). A benchmark, not a test: it never fails
// on a figure.

#include <sys/resource.h>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QThread>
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
#include "PrintStatistics.h"
#include "StatementReports.h"
#include "StatementRun.h"
#include "ToolCommandLine.h"
#include "files/FileSet.h"
#include "firebird/PageCache.h"
#include "firebird/SqlConnection.h"
#include "process/ConsoleText.h"
#include "process/Termination.h"
#include "report/FontSubstitutions.h"

namespace {

const char kStampFile[] = "korv_bench.txt";

double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;  // kilobytes on Linux
}

// The machine's load: other work on its cores slows every figure.
QString loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("unknown");
    return QString::fromLatin1(file.readAll()).section(QLatin1Char(' '), 0, 2);
}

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

// The demo folder of these options: the one written before when its stamp
// matches, else a new one. Answers the seconds spent writing it (0 when
// reused).
double demoFolder(const DemoOptions& options)
{
    const QString stampPath = QDir(options.folder).filePath(QLatin1String(kStampFile));
    const QByteArray stamp = QStringLiteral("rows=%1 seed=%2 year=%3\n")
                                 .arg(options.journalRows)
                                 .arg(options.seed)
                                 .arg(options.year)
                                 .toUtf8();
    QFile old(stampPath);
    if (old.open(QIODevice::ReadOnly) && old.readAll() == stamp && QFile::exists(DemoDatabaseFile(options)))
        return 0;
    old.close();
    QFile::remove(stampPath);
    const double ms = milliseconds([&] { GenerateDemoFolder(options); });
    WriteFileAtomically(stampPath, stamp);
    return ms / 1000;
}

struct Figures {
    std::vector<double> fast, plain, floor, fastSlowest;
    int rows = 0;
    PrintStatistics fastRun;
    double lastFast = 0;
    std::unique_ptr<StatementReport> report;  // its datasets take the fast prints
};

// The engine's page cache and the database's size, as the engine tells them.
void printPageCache()
{
    SqlQuery& query = dm->qrAtualiza;
    query.close();
    query.setSql(QStringLiteral("SELECT MON$PAGE_BUFFERS, MON$PAGES, MON$PAGE_SIZE FROM MON$DATABASE"));
    query.open();
    const qint64 buffers = query.field(0).asInteger(), pages = query.field(1).asInteger();
    const double pageMb = query.field(2).asInteger() / (1024.0 * 1024.0);
    query.close();
    std::printf("page cache: %lld pages (%.1f MB, budget %.0f MB); database: %lld pages (%.1f MB)\n",
                static_cast<long long>(buffers), buffers * pageMb, PageCacheBudget() / (1024.0 * 1024.0),
                static_cast<long long>(pages), pages * pageMb);
}

QString joined(const QVector<double>& values)
{
    QStringList texts;
    for (double value : values)
        texts << QString::number(value, 'f', 0);
    return texts.isEmpty() ? QStringLiteral("-") : texts.join(QLatin1Char('/'));
}

// Where the last fast print of each statement spent its time.
void printBreakdown(std::map<QString, Figures>& figures, const StatementPeriod& period)
{
    std::printf(
        "last fast print (ms): plan = the walk learning the SELECTs, est = its reads as estimated,\n"
        "own = reads on the print's attachment, extra = reads on each extra one, wait = for those,\n"
        "fill = fetched rows into the query, end = stopping the extra ones, compute = the rest of\n"
        "the print (the computation's merges, statement 1's revenue-table update), layout = the report;\n"
        "at once = reading at once against one read alone, as measured mid-print (- not measured),\n"
        "paid = the print's reads alone over its time reading and waiting for them (below 0.9 the\n"
        "next prints of these reads make no extra attachment), extra attachments: kept to the end,\n"
        "released after the print's SELECT of that number, or none made\n");
    std::printf("%-5s %9s %7s %9s %7s %9s %22s %8s %7s %7s %9s %7s %7s %5s %s\n", "stmt", "total", "plan", "est",
                "attach", "own", "extra", "wait", "fill", "end", "compute", "layout", "at once", "paid", "extra att.");
    for (auto& [number, f] : figures) {
        if (!f.report)
            continue;
        const PrintStatistics& s = f.fastRun;
        const double layout = milliseconds([&] { f.report->layOut(StatementReportParameters(period)); });
        const double compute = f.lastFast - s.planMs - s.ownReadsMs - s.waitMs - s.fillMs - s.endMs;
        const QString atOnce = s.atOnceSpeed > 0 ? QString::number(s.atOnceSpeed, 'f', 2) : QStringLiteral("-");
        const QString paid = s.atOncePaid > 0 ? QString::number(s.atOncePaid, 'f', 2) : QStringLiteral("-");
        const QString kept = s.atOnceRefused  ? QStringLiteral("none made: reading at once did not pay before")
                             : s.workers == 0 ? QStringLiteral("none made")
                             : s.releasedAfter > 0
                                 ? QStringLiteral("released after SELECT %1 of %2").arg(s.releasedAfter).arg(s.selects)
                                 : QStringLiteral("kept");
        std::printf("%-5s %9.1f %7.1f %9.1f %7.1f %9.1f %22s %8.1f %7.1f %7.1f %9.1f %7.1f %7s %5s %s\n",
                    qPrintable(number), f.lastFast, s.planMs, s.estimatedReadsMs, s.attachMs, s.ownReadsMs,
                    qPrintable(joined(s.workerReadsMs)), s.waitMs, s.fillMs, s.endMs, compute, layout,
                    qPrintable(atOnce), qPrintable(paid), qPrintable(kept));
    }
}

void bench(const DemoOptions& options, int repeat, const QStringList& statements, bool plainOnly)
{
    const double generation = demoFolder(options);
    HeadlessDataModule data(QDir(options.folder).filePath(QStringLiteral("KORV.INI")));
    LoadParamQuadro2();
    const StatementPeriod period{ReadFiscalYear(), QDate(options.year, 1, 1), QDate(options.year, 12, 31), 1,
                                 ParamQuadro2};
    const qint64 counted = scanJournal();  // also warms the cache
    printPageCache();

    std::vector<double> scans;
    std::map<QString, Figures> figures;
    for (int r = 0; r < repeat; ++r) {
        scans.push_back(milliseconds(scanJournal));
        for (const StatementRun& run : StatementRuns()) {
            if (!statements.isEmpty() && !statements.contains(run.number))
                continue;
            Figures& f = figures[run.number];
            const StatementTables plainTables(run);
            f.plain.push_back(milliseconds([&] { run.run(plainTables.pointers(), period, PrintStrategy::Plain); }));
            f.floor.push_back(LastPrintStatistics().slowestSelectMs);
            f.rows = plainTables[0].recordCount();
            if (plainOnly)
                continue;
            if (!f.report)
                f.report = CreateHeadlessStatementReport(run);
            const StatementTables fastTables(run);
            const QVector<DataSet*> tables = f.report ? f.report->runDataSets() : fastTables.pointers();
            f.lastFast = milliseconds([&] { run.run(tables, period, PrintStrategy::Fast); });
            f.fast.push_back(f.lastFast);
            f.fastRun = LastPrintStatistics();
            f.fastSlowest.push_back(f.fastRun.slowestSelectMs);
        }
    }

    const double scan = median(scans);
    std::printf("\njournal rows: %lld (%s), cores: %d, load average: %s\n", static_cast<long long>(counted),
                generation > 0 ? qPrintable(QStringLiteral("generated in %1 s").arg(generation, 0, 'f', 1))
                               : "generated before",
                QThread::idealThreadCount(), qPrintable(loadAverage()));
    std::printf("full scan of CONDIA_TCE: %.1f ms (median of %d)\n", scan, repeat);
    std::printf("%-5s %5s %10s %10s %7s %7s %10s %10s %7s %5s %5s %5s\n", "stmt", "rows", "fast ms", "plain ms",
                "fast/sc", "plain/sc", "floor ms", "fast/fl", "pl/fast", "sel", "run", "wrk");
    for (const auto& [number, f] : figures) {
        const double fast = median(f.fast), plain = median(f.plain), floor = median(f.floor);
        std::printf("%-5s %5d %10.1f %10.1f %7.2f %7.2f %10.1f %10.2f %7.2f %5d %5d %5d\n", qPrintable(number), f.rows,
                    fast, plain, fast / scan, plain / scan, floor, floor > 0 ? fast / floor : 0,
                    fast > 0 ? plain / fast : 0, f.fastRun.selects, f.fastRun.run, f.fastRun.workers);
    }
    if (!plainOnly)
        printBreakdown(figures, period);
    std::printf("peak memory of the process: %.1f MB\n", peakMegabytes());
    std::fflush(stdout);
}

int runBench(const QGuiApplication& app)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Times every statement's print on generated journals."));
    const QCommandLineOption rows(QStringLiteral("rows"), QStringLiteral("Journal sizes, comma-separated."),
                                  QStringLiteral("n,..."), QStringLiteral("100000,1000000"));
    const QCommandLineOption year(QStringLiteral("year"), QStringLiteral("Fiscal year."), QStringLiteral("year"),
                                  QStringLiteral("2014"));
    const QCommandLineOption seed(QStringLiteral("seed"), QStringLiteral("Seed of the journal."), QStringLiteral("n"),
                                  QStringLiteral("1"));
    const QCommandLineOption folder(QStringLiteral("folder"), QStringLiteral("Where the demo folders go."),
                                    QStringLiteral("dir"));
    const QCommandLineOption repeat(QStringLiteral("repeat"), QStringLiteral("Timed runs of each figure."),
                                    QStringLiteral("n"), QStringLiteral("3"));
    const QCommandLineOption statements(QStringLiteral("statements"),
                                        QStringLiteral("Statements to time, comma-separated (all when absent)."),
                                        QStringLiteral("n,..."));
    const QCommandLineOption plain(QStringLiteral("plain"), QStringLiteral("Time the plain way only."));
    const QCommandLineOption memory(QStringLiteral("memory"),
                                    QStringLiteral("Size the page cache as on a machine with this much memory."),
                                    QStringLiteral("MB"));
    parser.addOptions({rows, year, seed, folder, repeat, statements, plain, memory});
    if (const std::optional<int> code = ReadToolCommandLine(parser, app))
        return *code;
    if (parser.isSet(memory))
        SetPageCacheBudget(parser.value(memory).toLongLong() * 1024 * 1024 / 4);

    QTemporaryDir temporary;
    const QString base = parser.isSet(folder) ? parser.value(folder) : temporary.path();
    const QStringList chosen = parser.value(statements).split(QLatin1Char(','), Qt::SkipEmptyParts);
    try {
        BenchEngine(std::max(1, parser.value(repeat).toInt()));
        for (const QString& size : parser.value(rows).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const DemoOptions options{QDir(base).filePath(size.trimmed()), parser.value(year).toInt(),
                                      size.trimmed().toLongLong(), parser.value(seed).toUInt()};
            bench(options, std::max(1, parser.value(repeat).toInt()), chosen, parser.isSet(plain));
        }
        return 0;
    } catch (const std::exception& e) {
        if (termination::Requested())
            return termination::ExitCode();
        PrintProgramMessage(QStringLiteral("korv_bench"), QString::fromUtf8(e.what()));
        return 1;
    }
}

}  // namespace

int main(int argc, char** argv)
{
    termination::Install();
    SetStopRequest(termination::Requested);
    // The report engine measures its texts: a Gui application, drawn nowhere.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    InstallFontSubstitutions();
    const int code = runBench(app);
    EndDatabaseClients();
    return code;
}

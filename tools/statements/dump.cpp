// korv_dump: runs a statement as its window does once the period is
// accepted (the journal check first, statement 1's revenue-table update
// included) and writes each of its datasets, in their final order and
// filter, as JSON: {"fields": [...], "rows": [[...], ...]}, Null as null.
//
//   korv_dump (--ini KORV.INI | --database KORV2014.FDB) --statement 1
//             --end 31.03.2014 --unit 1|1000 [--out FOLDER]
//
// Without --out each dataset is one line on stdout, in the window's order
// (a failed write of stdout fails the run); with it each goes to
// FOLDER/<dataset>.json. The files of a run (the datasets' and the report's)
// are written together once all are complete: all of them or none.
//
// With --report FILE the run fills the datasets of the statement's report
// (made without its window, on a Gui application without a screen), and
// the report is laid out as a print lays it out and written with the
// exporter FILE's extension selects, as the preview saves it (.pdf, .raf,
// ...); the page count goes to stderr.

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>

#include "HeadlessDataModule.h"
#include "StatementReports.h"
#include "StatementRun.h"
#include "ToolCommandLine.h"
#include "files/FileSet.h"
#include "firebird/SqlConnection.h"
#include "process/ConsoleText.h"
#include "process/Termination.h"
#include "report/FontSubstitutions.h"
#include "report/ReportArchive.h"
#include "report/ReportExporters.h"

namespace {

QJsonObject toJson(DataSet& table)
{
    QJsonArray fields;
    for (int i = 0; i < table.fieldCount(); ++i)
        fields << table.fieldDef(i).name;
    QJsonArray rows;
    for (table.first(); !table.eof(); table.next()) {
        QJsonArray row;
        for (int i = 0; i < table.fieldCount(); ++i) {
            const Field field = table.field(i);
            if (field.isNull())
                row << QJsonValue(QJsonValue::Null);
            else if (field.def().type == FieldType::Integer || field.def().type == FieldType::LargeInt)
                row << field.asInteger();
            else if (field.def().type == FieldType::Float)
                row << field.asFloat();
            else
                row << field.asString();
        }
        rows << row;
    }
    return QJsonObject{{QStringLiteral("fields"), fields}, {QStringLiteral("rows"), rows}};
}

int fail(const QString& message, int code = 1)
{
    PrintProgramMessage(QStringLiteral("korv_dump"), message);
    return code;
}

// Writes `bytes` to the standard output; false when they did not all go.
bool writeStdout(const QByteArray& bytes)
{
    return std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout) ==
           static_cast<size_t>(bytes.size());
}

// A failed write or flush of the standard output (a full disk, a closed
// file) fails the run: what was asked for did not arrive.
int stdoutFailed()
{
    const int error = errno;
    return fail(
        QStringLiteral("cannot write the standard output: %1").arg(QString::fromLocal8Bit(std::strerror(error))));
}

// Whether the command line asks for a report, which needs fonts: a Gui
// application on a platform without a screen.
bool wantsReport(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (const QByteArray arg(argv[i]); arg == "--report" || arg.startsWith("--report="))
            return true;
    return false;
}

std::unique_ptr<QCoreApplication> makeApplication(int& argc, char** argv)
{
    if (!wantsReport(argc, argv))
        return std::make_unique<QCoreApplication>(argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    auto app = std::make_unique<QGuiApplication>(argc, argv);
    InstallFontSubstitutions();
    return app;
}

// The --out folder. The folders a run makes for it are taken away again,
// when they are still empty, unless the run's files are committed.
class OutputFolder {
public:
    explicit OutputFolder(const QString& path) : path_(path) {}
    ~OutputFolder()
    {
        for (const QString& made : made_)
            QDir().rmdir(made);
    }
    OutputFolder(const OutputFolder&) = delete;
    OutputFolder& operator=(const OutputFolder&) = delete;

    void make()
    {
        if (path_.isEmpty() || !made_.isEmpty() || QFileInfo::exists(path_))
            return;
        for (QString folder = QFileInfo(path_).absoluteFilePath(); !QFileInfo::exists(folder);
             folder = QFileInfo(folder).path())
            made_.append(folder);  // the deepest first
        CreateFolderForWriting(path_);
    }
    void keep() { made_.clear(); }

private:
    QString path_;
    QStringList made_;
};

// After SIGTERM, SIGINT or SIGHUP: the run was cancelled (its transaction
// rolled back) and nothing more is written.
int ended()
{
    return fail(QStringLiteral("ended by a signal"), termination::ExitCode());
}

int runDump(const QCoreApplication& app)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Writes a statement's datasets as JSON."));
    const QCommandLineOption ini(QStringLiteral("ini"), QStringLiteral("KORV.INI to connect with."),
                                 QStringLiteral("file"));
    const QCommandLineOption database(QStringLiteral("database"), QStringLiteral("Database file KORV<year>.FDB."),
                                      QStringLiteral("file"));
    const QCommandLineOption statement(QStringLiteral("statement"), QStringLiteral("Statement number."),
                                       QStringLiteral("n"));
    const QCommandLineOption end(QStringLiteral("end"), QStringLiteral("Period end, dd.mm.yyyy."),
                                 QStringLiteral("date"));
    const QCommandLineOption unit(QStringLiteral("unit"), QStringLiteral("Unit of the amounts: 1 or 1000."),
                                  QStringLiteral("unit"), QStringLiteral("1"));
    const QCommandLineOption out(QStringLiteral("out"), QStringLiteral("Folder for <dataset>.json files."),
                                 QStringLiteral("folder"));
    const QCommandLineOption report(QStringLiteral("report"),
                                    QStringLiteral("Also write the statement's report to this file; its extension "
                                                   "selects the format (.pdf, .raf, ...)."),
                                    QStringLiteral("file"));
    parser.addOptions({ini, database, statement, end, unit, out, report});
    if (const std::optional<int> code = ReadToolCommandLine(parser, app))
        return *code;

    if (parser.isSet(ini) == parser.isSet(database))
        return fail(QStringLiteral("give either --ini or --database"), 2);
    if (parser.isSet(ini) && !IsConfigurationFile(parser.value(ini)))
        return fail(QStringLiteral("--ini takes a configuration file named *.ini: %1").arg(parser.value(ini)), 2);
    if (parser.isSet(database) && !IsDatabaseFile(parser.value(database)))
        return fail(
            QStringLiteral("--database takes a database file named KORV<year>.FDB: %1").arg(parser.value(database)), 2);
    const StatementRun* run = FindStatementRun(parser.value(statement));
    if (!run) {
        QStringList numbers;
        for (const StatementRun& r : StatementRuns())
            numbers << r.number;
        return fail(QStringLiteral("--statement is one of ") + numbers.join(QStringLiteral(", ")), 2);
    }
    const QDate fim = QDate::fromString(parser.value(end), QStringLiteral("dd.MM.yyyy"));
    if (!fim.isValid())
        return fail(QStringLiteral("--end is a date dd.mm.yyyy"), 2);
    const QString unidade = parser.value(unit);
    if (unidade != QStringLiteral("1") && unidade != QStringLiteral("1000"))
        return fail(QStringLiteral("--unit is 1 or 1000"), 2);
    const QString reportFile = parser.value(report);
    const ReportExporter* exporter = nullptr;
    if (parser.isSet(report)) {
        exporter = ReportExporterFor(reportFile);
        if (!exporter) {
            QStringList suffixes;
            for (const ReportExporter* format : ReportFileFormats())
                suffixes << QLatin1Char('.') + format->suffix();
            return fail(QStringLiteral("--report: no report format for the file %1 (known: %2)")
                            .arg(reportFile, suffixes.join(QStringLiteral(", "))),
                        2);
        }
    }

    try {
        HeadlessDataModule data(parser.isSet(ini) ? parser.value(ini) : parser.value(database));
        LoadParamQuadro2();
        // No computation reads the start; the first day of the end's quarter
        // is what the quarter choice would give.
        const StatementPeriod period{ReadFiscalYear(), QDate(fim.year(), 3 * ((fim.month() - 1) / 3) + 1, 1), fim,
                                     unidade.toInt(), ParamQuadro2};
        if (!PeriodEndInFiscalYear(fim, period.Exercicio))
            return fail(QStringLiteral("--end %1 is outside the fiscal year %2 of the database")
                            .arg(parser.value(end), period.Exercicio.trimmed()),
                        3);
        if (!JournalCoversPeriod(fim))
            return fail(QStringLiteral("the journal is empty or ends before the month of %1").arg(parser.value(end)),
                        3);

        // With a report the report's own datasets take the run.
        std::unique_ptr<StatementReport> statementReport;
        if (exporter) {
            statementReport = CreateHeadlessStatementReport(*run);
            if (!statementReport)
                return fail(QStringLiteral("--report: statement %1 has no report").arg(run->number), 2);
        }
        const StatementTables own(*run);
        const QVector<DataSet*> tables = statementReport ? statementReport->runDataSets() : own.pointers();
        run->run(tables, period);

        if (termination::Requested())
            return ended();
        // Every file of the run goes into one set, committed once all of
        // them are complete and no signal came: all of them or none.
        OutputFolder folder(parser.value(out));
        FileSet outputs;
        for (int i = 0; i < run->dataSets.size(); ++i) {
            const QJsonDocument json(toJson(*tables[i]));
            if (parser.isSet(out)) {
                folder.make();
                const QString file = QDir(parser.value(out)).filePath(run->dataSets[i] + QStringLiteral(".json"));
                const QByteArray bytes = json.toJson(QJsonDocument::Indented);
                const QString failure =
                    outputs.add(file, [&bytes](QIODevice& device) { return device.write(bytes) == bytes.size(); });
                if (!failure.isEmpty())
                    return fail(QStringLiteral("Cannot write %1: %2").arg(file, failure));
            } else if (!writeStdout(json.toJson(QJsonDocument::Compact) + '\n')) {
                return stdoutFailed();
            }
        }
        if (std::fflush(stdout) != 0 || std::ferror(stdout))
            return stdoutFailed();
        int pages = 0;
        if (statementReport) {
            const ReportDocument document = statementReport->layOut(StatementReportParameters(period));
            exporter->add(document, reportFile, outputs);
            pages = document.pageCount();
        }
        if (termination::Requested())
            return ended();
        if (const QString failure = outputs.commit(); !failure.isEmpty())
            return termination::Requested() ? ended()
                                            : fail(QStringLiteral("Cannot write the run's files: %1").arg(failure));
        folder.keep();
        if (statementReport)
            PrintProgramMessage(QStringLiteral("korv_dump"),
                                QStringLiteral("%1 %2 written to %3")
                                    .arg(QString::number(pages),
                                         pages == 1 ? QStringLiteral("page") : QStringLiteral("pages"), reportFile));
        return 0;
    } catch (const std::exception& e) {
        if (termination::Requested())
            return ended();
        return fail(QString::fromUtf8(e.what()));
    }
}

}  // namespace

int main(int argc, char** argv)
{
    termination::Install();
    SetStopRequest(termination::Requested);
    const std::unique_ptr<QCoreApplication> app = makeApplication(argc, argv);
    const int code = runDump(*app);
    EndDatabaseClients();
    return code;
}

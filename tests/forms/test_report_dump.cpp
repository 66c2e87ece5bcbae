// Reports written without a screen: the statement's report made without its
// window lays out what the window's own print shows, and korv_dump --report
// (no widgets application) writes it in the format the file's extension
// selects, or fails cleanly leaving no file.

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include "StatementReports.h"
#include "StatementWindows.h"
#include "UQuadro1.h"
#include "WindowFixture.h"
#include "report/ReportArchive.h"
#include "report/ReportExporters.h"
#include "support/PdfText.h"
#include "support/TestProgramFolder.h"

namespace {

// Holds one run of korv_dump: the exit code, or -1 when the process did not exit normally, and
// everything it wrote to standard error, read as UTF-8.
struct DumpResult {
    int exitCode = -1;
    QString err;
};

// Each test starts from a fixture database with one revenue code and two journal lines, and gets
// its own temporary folder `out` for the files it writes.
class ReportDumpTest : public WindowFixture {
protected:
    void SetUp() override
    {
        db.exec(
            QStringLiteral("insert into RECTAB (CODRE, NOMRE, CODRENUMERO) values ('1112.02.00.00', 'IPTU', NULL);\n"));
        // The credit of 1234567.89 is the amount the PDF test later finds printed as
        // "1.234.567,89".
        db.addJournal({
            {.BALCO = "291110000", .CODRE = "11120200", .CREDI = 1234567.89},
            {.BALCO = "191140000", .CODRE = "11120200", .DEBIT = 1500},
        });
    }

    // The window's own print of quarter 1.
    ReportDocument windowPrint(int unit)
    {
        TFrmQuadro1 window;
        // The unit goes to the fixture's print as it stands; the tests compare the result with a
        // report made the same way, so both sides must use the same unit.
        return print(window, unit);
    }

    // korv_dump on the fixture database, in `environment`; the test's own
    // attachment is closed first, since the embedded engine lets one process
    // at a time open the file.
    DumpResult dump(const QStringList& arguments,
                    const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment())
    {
        if (dm->Conexao.connected())
            dm->Conexao.close();
        // Standard error is kept apart from standard output so that `err` holds only the tool's
        // messages. The fixed arguments (database, statement 1, end date) come first, and the
        // caller's arguments are appended after them.
        QProcess process;
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::SeparateChannels);
        process.start(BuildBinFolder() + QStringLiteral("korv_dump"),
                      QStringList{QStringLiteral("--database"), db.databaseFile(), QStringLiteral("--statement"),
                                  QStringLiteral("1"), QStringLiteral("--end"), QStringLiteral("31.03.2014")} +
                          arguments);
        // A timeout is recorded as a failure, but the result is still read and returned, so the
        // caller's own checks also report.
        EXPECT_TRUE(process.waitForFinished(120000));
        return DumpResult{process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                          QString::fromUtf8(process.readAllStandardError())};
    }

    QTemporaryDir out;
};

// The headless report for statement 1 is filled by running statement "1" on its datasets for the
// first quarter of 2014. It must lay out a document equal to the window's print of unit 1.
TEST_F(ReportDumpTest, TheHeadlessReportLaysOutWhatThePrintShows)
{
    const ReportDocument printed = windowPrint(1);
    const StatementPeriod period{QStringLiteral("2014"), QDate(2014, 1, 1), QDate(2014, 3, 31), 1000};
    const std::unique_ptr<StatementReport> report = CreateHeadlessStatementReport(StatementRunOf(Statement::Q1));
    ASSERT_TRUE(report);
    FindStatementRun(QStringLiteral("1"))->run(report->runDataSets(), period);
    EXPECT_EQ(report->layOut(StatementReportParameters(period)), printed);
    EXPECT_FALSE(dm->cdsCliente.active());  // closed when the run is done, as after a print
}

TEST_F(ReportDumpTest, WritesTheWindowsReportInTheFormatOfTheExtension)
{
    // The archive's extension is in upper case, yet it must still select the archive format.
    // Loading the archive back must give the window's print of unit 0.
    const ReportDocument printed = windowPrint(0);
    const QString archive = out.filePath(QStringLiteral("Quadro1.RAF"));
    const DumpResult raf = dump({QStringLiteral("--report"), archive});
    ASSERT_EQ(raf.exitCode, 0) << raf.err.toStdString();
    // The tool reports the page count on standard error, and every successful run here expects two
    // pages.
    EXPECT_TRUE(raf.err.contains(QStringLiteral("2 pages"))) << raf.err.toStdString();
    EXPECT_EQ(LoadReportArchive(archive), printed);

    const QString pdf = out.filePath(QStringLiteral("Quadro1.pdf"));
    // This is the `--report=` form, combined with `--out`, so that the dataset files are written
    // beside the report.
    const DumpResult written = dump({QStringLiteral("--report=") + pdf, QStringLiteral("--out"), out.path()});
    ASSERT_EQ(written.exitCode, 0) << written.err.toStdString();
    const QString text = PdfText(pdf);
    // One form feed is expected per page of the extracted text, which makes two for the two pages.
    EXPECT_EQ(text.count(QLatin1Char('\f')), 2);
    for (const char* expected : {"Anexo I", "Período: 01/01/2014", "1.234.567,89", "Página 2 de 2",
                                 "(Layout de acordo com Quadro 1 - AUDESP) - Planilha - Versão 2011-2)"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
    EXPECT_TRUE(QFile::exists(out.filePath(QStringLiteral("cdsQ1.json"))));  // the datasets as before
}

TEST_F(ReportDumpTest, LaysTheReportOutWithoutAWidgetsApplication)
{
    // A widgets application would warn that it has no such style.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Only a widgets application loads a style, so the style's name must be absent from standard
    // error while the report still comes out with two pages.
    environment.insert(QStringLiteral("QT_STYLE_OVERRIDE"), QStringLiteral("korv-no-such-style"));
    const DumpResult result =
        dump({QStringLiteral("--report"), out.filePath(QStringLiteral("Quadro1.raf"))}, environment);
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_TRUE(result.err.contains(QStringLiteral("2 pages"))) << result.err.toStdString();
    EXPECT_FALSE(result.err.contains(QStringLiteral("korv-no-such-style"))) << result.err.toStdString();
}

TEST_F(ReportDumpTest, WritesEveryFormatOfStatementOne)
{
    // Every registered format is written once, each to a file named after its own suffix.
    for (const ReportExporter* format : ReportFileFormats()) {
        const QString suffix = format->suffix();
        SCOPED_TRACE(suffix.toStdString());
        const QString file = out.filePath(QStringLiteral("Quadro1.") + suffix);
        const DumpResult result = dump({QStringLiteral("--report"), file});
        ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
        EXPECT_TRUE(result.err.contains(QStringLiteral("2 pages"))) << result.err.toStdString();
        QFile written(file);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        const QByteArray bytes = written.readAll();
        EXPECT_GT(bytes.size(), 100);
        // A format of a file a page has the second page beside the first.
        const bool perPage = QStringList{"html", "xhtml", "png", "bmp", "jpg"}.contains(suffix);
        // The second page's file, with "_2" before the suffix, must exist exactly for the per-page
        // formats and for no others.
        EXPECT_EQ(QFile::exists(out.filePath(QStringLiteral("Quadro1_2.") + suffix)), perPage);
        // Only the text-bearing formats are searched for a heading in their raw bytes; the PDF and
        // image files are not checked this way.
        if (QStringList{"html", "xhtml", "rtf", "txt"}.contains(suffix)) {
            EXPECT_TRUE(bytes.contains("Receitas de Impostos"));
        }
    }
}

TEST_F(ReportDumpTest, AnUnknownExtensionOrAnUnwritableFileFailsAndLeavesNoFile)
{
    // A folder already standing under the report's file name makes that path impossible to write
    // as a file.
    QDir(out.path()).mkdir(QStringLiteral("taken.pdf"));  // a folder where the file would go
    const struct {
        QString file;
        int exitCode;
        const char* message;
    } cases[] = {
        {out.filePath(QStringLiteral("Quadro1.docx")), 2, "no report format"},
        {out.filePath(QStringLiteral("Quadro1")), 2, "no report format"},
        {out.filePath(QStringLiteral("missing/Quadro1.pdf")), 1, "Quadro1.pdf"},
        {out.filePath(QStringLiteral("taken.pdf")), 1, "taken.pdf"},
    };
    // An unknown extension, or none at all, must give exit code 2 and "no report format". A
    // missing parent folder or a path taken by a folder must give exit code 1 and a message that
    // names the file.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        const DumpResult result = dump({QStringLiteral("--report"), c.file});
        EXPECT_EQ(result.exitCode, c.exitCode);
        EXPECT_TRUE(result.err.contains(QString::fromUtf8(c.message))) << result.err.toStdString();
    }
    // Hidden entries are listed as well, so that no partial or temporary file is left behind. The
    // blocking folder must be the only entry, untouched.
    EXPECT_EQ(QDir(out.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QStringLiteral("taken.pdf")});
    EXPECT_TRUE(QFileInfo(out.filePath(QStringLiteral("taken.pdf"))).isDir());
}

TEST_F(ReportDumpTest, TheDatasetFilesAndTheReportAreWrittenAllOrNone)
{
    const QString data = out.filePath(QStringLiteral("data"));
    const QString json = data + QStringLiteral("/cdsQ1.json");
    ASSERT_TRUE(QDir().mkpath(data));
    {
        // This stands in for an earlier run's dataset file; a failed run must leave it byte for
        // byte as it is.
        QFile old(json);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("older run");
    }
    // One file of the run cannot be written: neither is any other, and
    // the older files stay as they were.
    const struct {
        const char* blocked;  // a folder in the way of this file
        QString report;
    } cases[] = {
        {"report.png", out.filePath(QStringLiteral("report.png"))},     // the report's first file
        {"report_2.png", out.filePath(QStringLiteral("report.png"))},   // its second page
        {nullptr, out.filePath(QStringLiteral("missing/report.pdf"))},  // no such folder
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.report.toStdString());
        if (c.blocked) {
            // The blocking folder is made before the run and removed at the end of the case, so
            // each case starts from the same folder.
            ASSERT_TRUE(QDir(out.path()).mkpath(QString::fromUtf8(c.blocked)));
        }
        const DumpResult result = dump({QStringLiteral("--out"), data, QStringLiteral("--report"), c.report});
        EXPECT_EQ(result.exitCode, 1) << result.err.toStdString();
        QFile kept(json);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), QByteArray("older run"));
        // Besides keeping the old file, the failed run must add no other file to the data folder.
        // The report names are checked with isFile because a blocking folder may carry them.
        EXPECT_EQ(QDir(data).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("cdsQ1.json")});
        EXPECT_FALSE(QFileInfo(out.filePath(QStringLiteral("report.png"))).isFile());
        EXPECT_FALSE(QFileInfo(out.filePath(QStringLiteral("report_2.png"))).isFile());
        if (c.blocked) {
            ASSERT_TRUE(QDir(out.filePath(QString::fromUtf8(c.blocked))).removeRecursively());
        }
    }

    // A folder the run makes for its files goes again when nothing is
    // written into it.
    const DumpResult refused = dump({QStringLiteral("--out"), out.filePath(QStringLiteral("new/data")),
                                     QStringLiteral("--report"), out.filePath(QStringLiteral("missing/r.pdf"))});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_FALSE(QFileInfo::exists(out.filePath(QStringLiteral("new"))));

    // The same run now succeeds: the older file must be replaced by fresh dataset JSON, and the
    // second page's image must exist.
    const DumpResult written =
        dump({QStringLiteral("--out"), data, QStringLiteral("--report"), out.filePath(QStringLiteral("report.png"))});
    ASSERT_EQ(written.exitCode, 0) << written.err.toStdString();
    QFile fresh(json);
    ASSERT_TRUE(fresh.open(QIODevice::ReadOnly));
    EXPECT_TRUE(fresh.readAll().contains("\"fields\""));
    EXPECT_TRUE(QFileInfo(out.filePath(QStringLiteral("report_2.png"))).isFile());
}

TEST_F(ReportDumpTest, OnlyAStatementWithAReportBodyHasAHeadlessReport)
{
    // Each statement run must yield a headless report.
    for (const StatementRun& run : StatementRuns())
        EXPECT_TRUE(CreateHeadlessStatementReport(run)) << run.number.toStdString();

    Report frameOnly;
    // Statement 9's frame alone has no report body. Adding a label to the summary band is enough
    // to give it one.
    BuildStatementFrame(frameOnly, StatementFrameOf(Statement::Q9));
    EXPECT_FALSE(HasReportBody(frameOnly));
    frameOnly.summary().addLabel(QStringLiteral("TOTAL:"), 0.0, 0.0);
    EXPECT_TRUE(HasReportBody(frameOnly));
}

}  // namespace

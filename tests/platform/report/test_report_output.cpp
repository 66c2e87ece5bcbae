// Outputs of a filled report: PDF read back with pdftotext, the archive read
// back by the engine, PNG pages, and the preview window's paths (search,
// save, print, e-mail) through its seams.

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "ReportTestTables.h"
#include "StatementLikeReport.h"
#include "preview/ReportPreview.h"
#include "preview/ReportPrintSystem.h"
#include "report/ReportArchive.h"
#include "report/ReportDefinition.h"
#include "report/ReportError.h"
#include "report/ReportExporters.h"
#include "report/ReportFill.h"
#include "report/ReportPainter.h"
#include "support/PdfText.h"
#include "support/QStringPrinter.h"
#include "support/ScopedEnvironment.h"
#include "support/Seams.h"

namespace {

// Reads only the first five bytes and compares them with the PDF header, so a missing or
// unreadable file gives false instead of failing; the save test uses it because the chosen path
// has no extension.
bool isPdf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(5) == "%PDF-";
}

// Each test gets a freshly filled sample report and its own temporary folder, which is removed
// with the fixture.
class ReportOutput : public ReportTest {
protected:
    void SetUp() override { document = FillReport(sample.report); }
    void TearDown() override
    {
        // Tests install seams as lambdas that capture their locals by reference, so the defaults
        // must be put back before those locals are gone. The printer presence and the remembered
        // save folder are reset for the same reason: otherwise one test's state would reach the
        // next.
        SetPreviewSeams(PreviewSeams());
        SetPrinterPresence({});
        ReportPreview::forgetSaveFolder();
    }

    StatementLikeReport sample;
    ReportDocument document;
    QTemporaryDir folder;
};

TEST_F(ReportOutput, PdfHoldsTheReportAsTextReadBackWithPdftotext)
{
    // The page indexes used below, pages[0] and pages[1], depend on the sample filling exactly two
    // pages.
    ASSERT_EQ(document.pageCount(), 2);
    const QString path = folder.filePath(QStringLiteral("Report.pdf"));
    PdfExporter().write(document, path);

    const QString text = PdfText(path);
    // pdftotext ends each page with a form feed, so the split can leave a trailing empty entry;
    // that is why the check is ASSERT_GE and not an exact count.
    const QStringList pages = text.split(QLatin1Char('\f'));
    ASSERT_GE(pages.size(), 2);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("PREFEITURA MUNICIPAL DE EXEMPLO")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Receitas de Impostos")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("A) RECEITAS TOTAIS DE IMPOSTOS E TRANSFERÊNCIAS")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("11.000,50")));
    // The sample's amounts use a pattern whose negative section has no minus, so -1234.5 prints as
    // 1.234,50 and the signed form must not appear.
    EXPECT_TRUE(pages[0].contains(QStringLiteral("1.234,50")));  // negative, without its sign
    EXPECT_FALSE(pages[0].contains(QStringLiteral("-1.234,50")));
    EXPECT_TRUE(pages[0].contains(PageCountText(1, 2)));
    // Null amounts print blank; the handler's font style lasts per row.
    const QString heading = pages[0].split(QLatin1Char('\n')).filter(QStringLiteral("A) RECEITAS")).value(0);
    // The trimmed line equals the heading alone, which shows that the row's null amount added
    // nothing to the printed line.
    EXPECT_EQ(heading.trimmed(), QStringLiteral("A) RECEITAS TOTAIS DE IMPOSTOS E TRANSFERÊNCIAS"));
    // FindTexts looks in the filled document, not the PDF, and [0] takes the first text that
    // matches exactly. The heading row is bold, while the next row and its amount are not: the
    // style does not carry over to the following row.
    EXPECT_TRUE(
        FindTexts(document, QStringLiteral("A) RECEITAS TOTAIS DE IMPOSTOS E TRANSFERÊNCIAS"))[0].text.font.bold);
    // The leading spaces are part of the filled text, so the search must include them to match.
    EXPECT_FALSE(FindTexts(document, QStringLiteral("           Receita 0"))[0].text.font.bold);
    EXPECT_FALSE(FindTexts(document, QStringLiteral("0,50"))[0].text.font.bold);
    EXPECT_TRUE(FindTexts(document, QStringLiteral("987.654,32"))[0].text.font.bold);
    EXPECT_TRUE(pages[1].contains(QStringLiteral("TOTAL LÍQUIDO")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("987.654,32")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Discriminação")));
    EXPECT_TRUE(pages[1].contains(PageCountText(2, 2)));

    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {path});
    // Waits up to 30 seconds. If pdfinfo cannot run, details stays empty and the expectation below
    // fails and prints it.
    info.waitForFinished(30000);
    const QString details = QString::fromUtf8(info.readAllStandardOutput());
    // 842 x 595 points is A4 in landscape: 297 mm and 210 mm at 72 points per inch.
    EXPECT_TRUE(details.contains(QRegularExpression(QStringLiteral("Page size:\\s+842 x 595 pts \\(A4\\)"))))
        << details.toStdString();
    EXPECT_TRUE(details.contains(QRegularExpression(QStringLiteral("Title:\\s+Report"))));
}

TEST(PdfReadBack, AFailingPdftotextFailsTheTest)
{
    // Checks that PdfText reports a nonfatal gtest failure when pdftotext fails, instead of
    // returning empty text that the contains checks elsewhere would quietly treat as a miss.
    EXPECT_NONFATAL_FAILURE(PdfText(QStringLiteral("/nonexistent/Report.pdf")), "pdftotext failed");
}

// Dark pixels of `image` in the column at `x` between rows `top` and `bottom`.
int darkInColumn(const QImage& image, int x, int top, int bottom)
{
    // Counts pixels whose gray level is below 128, from row top included to row bottom excluded.
    int dark = 0;
    for (int y = top; y < bottom; ++y)
        dark += qGray(image.pixel(x, y)) < 128;
    return dark;
}

TEST_F(ReportOutput, PagesDrawRulesInPointsAndUnclippedTextsPastTheirBox)
{
    const ReportFont font{QStringLiteral("Roman 20cpi"), 8.0};
    const QString text = QStringLiteral("WWWWWWWWWW");
    ReportDocument drawn;
    // The sizes here are in millimetres, as the px conversion below shows.
    drawn.paperSize = QSizeF(120.0, 60.0);
    drawn.pages.append(
        ReportPage{{PageLine{QLineF(10.0, 40.0, 100.0, 40.0), 0.75}, PageLine{QLineF(10.0, 50.0, 100.0, 50.0), 1.5},
                    PageText{QRectF(10.0, 10.0, 1.0, 4.0), text, font, TextAlign::Left}}});
    constexpr double dpi = 600.0;
    // Converts millimetres to dots at the render resolution; for example, 50 mm gives 50 × 600 /
    // 25.4 ≈ 1181.1, which rounds to column 1181.
    const auto px = [](double mm) { return qRound(mm * dpi / 25.4); };
    const QImage image = RenderReportPage(drawn, 0, dpi);

    // 0.75 pt and 1.5 pt are 6.25 and 12.5 dots at 600 dpi.
    EXPECT_NEAR(darkInColumn(image, px(50.0), px(35.0), px(45.0)), 6.25, 1.0);
    // The 45 to 55 mm window holds only the 1.5 pt rule at 50 mm. The tolerance of one dot covers
    // antialiased edges.
    EXPECT_NEAR(darkInColumn(image, px(50.0), px(45.0), px(55.0)), 12.5, 1.0);
    // A text not marked to be cut (an amount) is drawn whole past its box.
    int rightmost = 0;
    // Scans from the text's left edge to the right, within the 10 to 14 mm band of its box, and
    // keeps the last column that has any dark pixel.
    for (int x = px(10.0); x < image.width(); ++x)
        if (darkInColumn(image, x, px(10.0), px(14.0)) > 0)
            rightmost = x;
    // Asking for 95% of the measured width leaves room for glyph side bearings while still proving
    // the text went well past the 1 mm box.
    EXPECT_GE(rightmost, px(10.0 + 0.95 * TextWidthMm(font, text)));
}

TEST_F(ReportOutput, TextsTakeTheirMeasuredWidthAtScreenResolutions)
{
    // Glyph advances rounded to whole screen pixels would make a line of
    // 8 pt text a few percent wider or narrower than the box it was laid out in.
    const ReportFont font{QStringLiteral("Arial"), 8.0};
    // A long line makes a rounding error of a few percent show up as whole millimetres.
    const QString text =
        QStringLiteral("11120200 - IMPOSTO SOBRE A PROPRIEDADE PREDIAL E TERRITORIAL URBANA - 1.234.567,89");
    const double width = TextWidthMm(font, text);
    ReportDocument drawn;
    drawn.paperSize = QSizeF(160.0, 30.0);
    // The box is given exactly the measured width, so the drawn ink should end at its right edge.
    drawn.pages.append(ReportPage{{PageText{QRectF(10.0, 10.0, width, 4.0), text, font, TextAlign::Left}}});
    for (const double dpi : {96.0, 120.0, 150.0}) {
        SCOPED_TRACE(dpi);
        const QImage image = RenderReportPage(drawn, 0, dpi);
        int rightmost = 0;
        for (int x = 0; x < image.width(); ++x)
            if (darkInColumn(image, x, 0, image.height() - 1) > 0)
                rightmost = x;
        // rightmost + 1 turns the last dark column into its right edge in millimetres. At 96 dpi,
        // column 499 gives 500 × 25.4 / 96 ≈ 132.3 mm; minus the 10 mm left edge, this must lie
        // within 1% of the measured width.
        EXPECT_NEAR((rightmost + 1) * 25.4 / dpi - 10.0, width, 0.01 * width);
    }
}

TEST_F(ReportOutput, ArchiveReadsBackTheSamePagesAndRefusesOtherFiles)
{
    const QString path = folder.filePath(QStringLiteral("ReportArchive.raf"));
    SaveReportArchive(document, path);
    // The round trip relies on ReportDocument equality covering every page item.
    EXPECT_EQ(LoadReportArchive(path), document);

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    const QByteArray bytes = file.readAll();
    const QString cut = folder.filePath(QStringLiteral("cut.raf"));
    const QString other = folder.filePath(QStringLiteral("other.raf"));
    // Writes a copy cut to half its bytes and a file that starts like a PDF. Together with a path
    // that does not exist, all three must throw ReportError rather than load.
    for (const auto& [name, content] :
         {std::pair{cut, bytes.left(bytes.size() / 2)}, std::pair{other, QByteArray("%PDF-1.4 not an archive")}}) {
        QFile out(name);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(content);
    }
    for (const QString& bad : {cut, other, folder.filePath(QStringLiteral("missing.raf"))}) {
        SCOPED_TRACE(bad.toStdString());
        EXPECT_THROW(LoadReportArchive(bad), ReportError);
    }
}

TEST_F(ReportOutput, PngWritesOneImagePerPage)
{
    // "%1" in the folder or the name is part of the path, nothing more.
    QDir(folder.path()).mkdir(QStringLiteral("50%1off"));
    const QString inner = folder.filePath(QStringLiteral("50%1off"));
    ImageExporter(ImageExporter::Png).write(document, inner + QStringLiteral("/Report%2.png"));
    // The first page keeps the given name; the second gets "_2" before the extension.
    EXPECT_EQ(QDir(inner).entryList(QDir::Files), QStringList({"Report%2.png", "Report%2_2.png"}));
    // Nothing else may be created beside the folder, such as a path with the placeholder replaced.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList({"50%1off"}));
    for (const QString& name : {QStringLiteral("Report%2.png"), QStringLiteral("Report%2_2.png")}) {
        const QImage page(inner + QLatin1Char('/') + name);
        // 297 mm × 96 / 25.4 ≈ 1122.5 rounds to 1123, and 210 mm gives ≈ 793.7, which rounds to
        // 794.
        EXPECT_EQ(page.size(), QSize(1123, 794)) << name.toStdString();  // 297 x 210 mm at 96 dpi
    }
}

TEST_F(ReportOutput, PreviewSearchesTheTextsOfEveryPage)
{
    ReportPreview preview(document);
    EXPECT_EQ(preview.searchBox()->placeholderText(), QStringLiteral("<Texto a localizar>"));

    // The lowercase query finds "TOTAL LÍQUIDO" on the second page, so the search ignores case,
    // accented letters included.
    preview.searchBox()->setText(QStringLiteral("total líquido"));
    EXPECT_TRUE(preview.findNext());
    EXPECT_EQ(preview.pageIndex(), 1);

    // The page count text is searched as printed, and the search wraps.
    preview.searchBox()->setText(QStringLiteral("Página"));
    // The previous search left the view on page 1; the first find stays there, and the second
    // wraps back to page 0.
    EXPECT_TRUE(preview.findNext());
    EXPECT_EQ(preview.pageIndex(), 1);
    EXPECT_TRUE(preview.findNext());
    EXPECT_EQ(preview.pageIndex(), 0);

    preview.searchBox()->setText(QStringLiteral("nada disso"));
    EXPECT_FALSE(preview.findNext());
    EXPECT_EQ(preview.statusText(), QStringLiteral("Texto não encontrado"));
}

TEST_F(ReportOutput, PreviewSavesThroughTheSaveDialogInTheFolderLastSavedIn)
{
    const TemporaryHome home;
    const QString documents = home.documents();
    ReportPreview::forgetSaveFolder();  // a new program run

    QStringList proposed;
    QStringList firstFilters;
    QStringList offered;
    SaveFileChoice answer;
    PreviewSeams seams;
    // Stands in for the save dialog. It records the proposed path and the filters, then returns
    // whatever answer the test set before each call.
    seams.saveDialog = [&](const QString&, const QString& path, const QStringList& filters) {
        proposed.append(path);
        firstFilters.append(filters.first());
        offered = filters;
        return answer;
    };
    SetPreviewSeams(seams);
    ReportPreview preview(document);

    // A default SaveFileChoice means the dialog was cancelled.
    answer = SaveFileChoice{};  // cancelled: nothing written, the folder stays
    preview.saveToFile();
    // Filter 0 is PDF. The path has no extension, so the format's extension is added, giving
    // saved.pdf.
    answer = SaveFileChoice{folder.filePath(QStringLiteral("saved")), 0};  // the default kind: PDF
    preview.saveToFile();
    EXPECT_TRUE(isPdf(folder.filePath(QStringLiteral("saved.pdf"))));

    // Every exporter is offered; the chosen filter picks the format.
    const QList<const ReportExporter*>& exporters = ReportExporters();
    EXPECT_EQ(offered.size(), exporters.size());
    // Looks up the PNG exporter's position among the registered exporters; that position is the
    // filter index the answer chooses.
    const int png = static_cast<int>(exporters.indexOf(ReportExporterFor(QStringLiteral("x.png"))));
    EXPECT_EQ(offered.value(png), QStringLiteral("Imagem PNG (*.png)"));
    QTemporaryDir other;
    answer = SaveFileChoice{other.filePath(QStringLiteral("pages.png")), png};
    preview.saveToFile();
    // The two-page report gives pages.png and pages_2.png.
    EXPECT_FALSE(QImage(other.filePath(QStringLiteral("pages_2.png"))).isNull());

    answer = SaveFileChoice{folder.filePath(QStringLiteral("kept")), 0};
    // The archive dialog proposes the last folder saved in, but the answer writes to folder/kept,
    // and ".raf" is added.
    preview.saveToArchive();
    EXPECT_EQ(LoadReportArchive(folder.filePath(QStringLiteral("kept.raf"))), document);

    // Another preview of the same run starts where the last save went.
    answer = SaveFileChoice{};
    // A new preview is built and discarded, to show that the remembered folder outlives one
    // window.
    ReportPreview(document).saveToFile();

    // In call order: documents twice (nothing saved before the first call, then a cancel that
    // changes nothing); folder after saved.pdf; other, with the archive name, after the PNG save;
    // folder again in the new preview after kept.raf.
    EXPECT_EQ(proposed,
              QStringList({documents + "/Report.pdf", documents + "/Report.pdf", folder.path() + "/Report.pdf",
                           other.path() + "/ReportArchive.raf", folder.path() + "/Report.pdf"}));
    EXPECT_EQ(firstFilters[0], QStringLiteral("Arquivo PDF (*.pdf)"));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 2);  // saved.pdf, kept.raf
    // Proposing a path in the documents folder never writes there.
    EXPECT_TRUE(QDir(documents).isEmpty());

    // Without a documents folder the dialog starts in the home folder.
    ASSERT_TRUE(QDir(documents).removeRecursively());
    ReportPreview::forgetSaveFolder();
    EXPECT_EQ(ReportPreview::defaultFilePath(), home.path() + QStringLiteral("/Report.pdf"));
    EXPECT_EQ(ReportPreview::defaultArchivePath(), home.path() + QStringLiteral("/ReportArchive.raf"));
}

TEST_F(ReportOutput, FailedWriteIsShownAsAMessageAndLeavesNoFile)
{
    MessageRecorder messages;
    PreviewSeams seams;
    // The parent folder does not exist, so the write must fail.
    const QString path = folder.filePath(QStringLiteral("no such folder/Report.pdf"));
    seams.saveDialog = [&](const QString&, const QString&, const QStringList&) { return SaveFileChoice{path, 0}; };
    SetPreviewSeams(seams);

    ReportPreview(document).saveToFile();

    // Exactly one message, and no partial file at the path, are both required.
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(messages.shown[0].text.startsWith(QStringLiteral("Não foi possível gravar o arquivo")))
        << messages.shown[0].text.toStdString();
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(ReportOutput, PreviewPrintsThroughThePrinterDialog)
{
    // Reports that a printer is present, so printing goes on to the dialog.
    SetPrinterPresence([] { return true; });
    MessageRecorder messages;  // where the file went
    const QString path = folder.filePath(QStringLiteral("printed.pdf"));
    bool accept = false;
    PreviewSeams seams;
    // The dialog seam checks the printer's document name and orientation, then redirects output to
    // a PDF file the test can read. Its return value acts as accept or cancel.
    seams.printDialog = [&](QPrinter& printer) {
        EXPECT_EQ(printer.docName(), QStringLiteral("Report"));
        EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        return accept;
    };
    SetPreviewSeams(seams);
    ReportPreview preview(document);

    preview.printReport();  // cancelled
    EXPECT_FALSE(QFile::exists(path));

    accept = true;
    preview.printReport();
    const QString text = PdfText(path);
    EXPECT_TRUE(text.contains(PageCountText(1, 2)));
    EXPECT_TRUE(text.contains(QStringLiteral("TOTAL LÍQUIDO")));
}

TEST_F(ReportOutput, MailAttachesThePdfThroughXdgEmail)
{
    QString program;
    QStringList arguments;
    PreviewSeams seams;
    // Records the command instead of starting the mail program.
    seams.startProgram = [&](const QString& name, const QStringList& args, const ProgramEnded&) {
        program = name;
        arguments = args;
    };
    SetPreviewSeams(seams);

    ReportPreview(document).sendByMail();

    EXPECT_EQ(program, QStringLiteral("xdg-email"));
    ASSERT_EQ(arguments.size(), 2);
    EXPECT_EQ(arguments[0], QStringLiteral("--attach"));
    EXPECT_TRUE(arguments[1].endsWith(QStringLiteral("/Report.pdf")));
    EXPECT_TRUE(PdfText(arguments[1]).contains(QStringLiteral("Receitas de Impostos")));
    // The attachment sits in its own folder that the preview leaves behind for the mail program,
    // so the test removes it.
    QDir(QFileInfo(arguments[1]).path()).removeRecursively();
}

TEST_F(ReportOutput, PreviewReportFillsAndRunsTheModalWindow)
{
    int shown = 0;
    // The driver runs this callback in place of the modal loop; returning Accepted closes the
    // window.
    ModalDriver driver([&](QDialog& window) {
        ++shown;
        auto* preview = qobject_cast<ReportPreview*>(&window);
        EXPECT_NE(preview, nullptr);
        if (preview) {
            EXPECT_TRUE(preview->isModal());
            // PreviewReport fills the report by itself, so this equality also requires filling the
            // same report twice to give equal documents.
            EXPECT_EQ(preview->document(), document);
            // Maximised, and as large as the screen where nothing maximises it.
            EXPECT_TRUE(preview->windowState().testFlag(Qt::WindowMaximized));
            // The size check covers platforms where the maximised flag alone does not resize the
            // window.
            EXPECT_EQ(preview->size(), QGuiApplication::primaryScreen()->availableGeometry().size());
        }
        return int(QDialog::Accepted);
    });

    PreviewReport(sample.report);

    EXPECT_EQ(shown, 1);
}

}  // namespace

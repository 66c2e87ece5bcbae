// The export formats, each on a two-page document from the engine, read
// back: web pages linked and parsed as XML, RTF sections, the spreadsheet's
// cells, images, the text grid; every format's failures, the older pages a
// shorter report takes away, and nothing written once the program is ending.

#include <gtest/gtest.h>

#include <unistd.h>
#include <csignal>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QXmlStreamReader>

#include "StatementLikeReport.h"
#include "dataset/NumberFormat.h"
#include "process/Termination.h"
#include "report/ReportArchive.h"
#include "report/ReportError.h"
#include "report/ReportExporters.h"
#include "report/ReportFill.h"
#include "report/ReportRtfExporter.h"
#include "report/ReportTextExporter.h"
#include "support/ReadOnlyFolder.h"

namespace {

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// One member of a zip archive, as unzip extracts it.
QByteArray unzipped(const QString& archive, const QString& member)
{
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), archive, member});
    if (!unzip.waitForFinished(30000) || unzip.exitStatus() != QProcess::NormalExit || unzip.exitCode() != 0)
        ADD_FAILURE() << "unzip failed on " << archive.toStdString() << " " << member.toStdString();
    return unzip.readAllStandardOutput();
}

const ReportExporter& exporterFor(const QString& suffix)
{
    const ReportExporter* exporter = ReportExporterFor(QStringLiteral("Report.") + suffix);
    if (!exporter)
        throw std::runtime_error("no exporter for " + suffix.toStdString());
    return *exporter;
}

class ReportExport : public ReportTest {
protected:
    void SetUp() override
    {
        document = FillReport(sample.report);
        ASSERT_EQ(document.pageCount(), 2);
    }

    QString path(const QString& name) const { return folder.filePath(name); }
    QStringList files() const { return QDir(folder.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

    StatementLikeReport sample;
    ReportDocument document;
    QTemporaryDir folder;
};

TEST_F(ReportExport, HtmlWritesAPageAFileLinkedBothWaysWithTheLogoBeside)
{
    exporterFor(QStringLiteral("html")).write(document, path(QStringLiteral("Report.html")));
    EXPECT_EQ(files(), QStringList({"Report.html", "Report_2.html", "Report_img1.png"}));  // one logo file

    const QString first = QString::fromUtf8(readFile(path(QStringLiteral("Report.html"))));
    const QString second = QString::fromUtf8(readFile(path(QStringLiteral("Report_2.html"))));
    EXPECT_TRUE(first.contains(QStringLiteral("<a href=\"Report_2.html\">&gt;&gt;</a>")));
    EXPECT_FALSE(first.contains(QStringLiteral("&lt;&lt;")));
    EXPECT_TRUE(second.contains(QStringLiteral("<a href=\"Report.html\">&lt;&lt;</a>")));
    EXPECT_FALSE(second.contains(QStringLiteral("&gt;&gt;")));
    // Texts at their place in millimetres, indentation kept, as UTF-8.
    EXPECT_TRUE(first.contains(QRegularExpression(
        QStringLiteral("<div class=\"t\" style=\"left:25\\.40mm;top:[0-9.]+mm;[^\"]*\">Discriminação</div>"))));
    EXPECT_TRUE(first.contains(QStringLiteral(">           Receita 0</div>")));
    EXPECT_TRUE(second.contains(QStringLiteral(">TOTAL LÍQUIDO</div>")));
    EXPECT_TRUE(first.contains(QStringLiteral("src=\"Report_img1.png\"")));
    EXPECT_TRUE(second.contains(QStringLiteral("src=\"Report_img1.png\"")));

    QImageReader logo(path(QStringLiteral("Report_img1.png")));
    const QImage image = logo.read();
    EXPECT_EQ(image.depth(), 8);
    EXPECT_EQ(image.size(), QSize(68, 51));  // its 17.99 x 13.49 mm on the page at 96 dpi
}

TEST_F(ReportExport, XhtmlIsWellFormedXmlWithEveryTextEscaped)
{
    document.pages[0].ops.append(
        PageText{QRectF(20, 190, 100, 4), QStringLiteral("A & B <C> \"D\" 'E' \x01 F"), ReportFont{}, TextAlign::Left});
    exporterFor(QStringLiteral("xhtml")).write(document, path(QStringLiteral("Report.xhtml")));
    EXPECT_EQ(files(), QStringList({"Report.xhtml", "Report_2.xhtml", "Report_img1.png"}));

    for (const QString& name : {QStringLiteral("Report.xhtml"), QStringLiteral("Report_2.xhtml")}) {
        SCOPED_TRACE(name.toStdString());
        QXmlStreamReader xml(readFile(path(name)));
        QStringList texts;
        QStringList links;
        while (!xml.atEnd()) {
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QStringLiteral("a")) {
                const QString href = xml.attributes().value(QStringLiteral("href")).toString();
                links.append(href + QLatin1Char(' ') + xml.readElementText());
            } else if (xml.isCharacters())
                texts.append(xml.text().toString());
        }
        EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString() << " at line " << xml.lineNumber();
        EXPECT_EQ(links, name == QStringLiteral("Report.xhtml") ? QStringList{"Report_2.xhtml >>"}
                                                                : QStringList{"Report.xhtml <<"});
        if (name == QStringLiteral("Report.xhtml")) {
            EXPECT_TRUE(texts.contains(QStringLiteral("A & B <C> \"D\" 'E' \uFFFD F")));
        }
    }
}

TEST_F(ReportExport, RtfHasASectionAPageWithTextsInFramesAndTheLogo)
{
    exporterFor(QStringLiteral("rtf")).write(document, path(QStringLiteral("Report.rtf")));
    const QByteArray rtf = readFile(path(QStringLiteral("Report.rtf")));
    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi"));

    // Pages: sections that each start a page, A4 landscape.
    const auto count = [&rtf](const char* pattern) {
        return static_cast<int>(QString::fromLatin1(rtf).count(QRegularExpression(QString::fromLatin1(pattern))));
    };
    EXPECT_EQ(count("\\\\sect(?![a-z])") + 1, 2);
    EXPECT_EQ(count("\\\\sectd\\\\sbkpage\\\\lndscpsxn\\\\pgwsxn16838\\\\pghsxn11906"), 2);
    EXPECT_TRUE(rtf.contains("\\paperw16838\\paperh11906"));
    // Each page's texts in its own section, before the page's one body
    // paragraph, which readers anchor the section's frames to.
    const QStringList sections =
        QString::fromLatin1(rtf).split(QRegularExpression(QStringLiteral("\\\\sect(?![a-z])")));
    ASSERT_EQ(sections.size(), 2);
    EXPECT_TRUE(sections[0].contains(QStringLiteral("Receita 11")));
    EXPECT_TRUE(sections[1].contains(QStringLiteral("TOTAL L\\u205\\'cdQUIDO")));
    for (const QString& section : sections)
        EXPECT_GT(section.lastIndexOf(QStringLiteral("{\\pard\\plain\\fs2 ")),
                  section.lastIndexOf(QStringLiteral("\\posx")));
    // Braces balance (escaped ones aside): the reader sees one document.
    int depth = 0;
    for (qsizetype i = 0; i < rtf.size(); ++i) {
        if (rtf[i] == '\\') {
            ++i;
            continue;
        }
        depth += rtf[i] == '{' ? 1 : rtf[i] == '}' ? -1 : 0;
        ASSERT_GE(depth, 0) << "at " << i;
    }
    EXPECT_EQ(depth, 0);
    // Texts in frames placed on the page; "Discriminação" at 25.4 mm (1440 twips).
    EXPECT_TRUE(rtf.contains("\\pvpg\\phpg\\posx1440\\posy"));
    EXPECT_TRUE(rtf.contains("Discrimina\\u231\\'e7\\u227\\'e3o\\par}"));
    EXPECT_EQ(count("\\\\pngblip\\\\picw68\\\\pich51\\\\picwgoal1020\\\\pichgoal765"), 2);  // the logo at 96 dpi
    EXPECT_GE(count("shapeType\\}\\{\\\\sv 20\\}"), 4);                                     // the rules
}

TEST_F(ReportExport, SpreadsheetWritesAmountsAsNumbersShownByTheirPattern)
{
    exporterFor(QStringLiteral("xlsx")).write(document, path(QStringLiteral("Report.xlsx")));
    const QString sheet = QString::fromUtf8(unzipped(path(QStringLiteral("Report.xlsx")), "xl/worksheets/sheet1.xml"));
    const QString strings = QString::fromUtf8(unzipped(path(QStringLiteral("Report.xlsx")), "xl/sharedStrings.xml"));
    const QString styles = QString::fromUtf8(unzipped(path(QStringLiteral("Report.xlsx")), "xl/styles.xml"));

    // "11.000,50" and "1.234,50" (a negative printed without its sign) are
    // numbers in the column of the amounts' right edge (202.15 mm: L).
    EXPECT_TRUE(sheet.contains(QRegularExpression(QStringLiteral("<c r=\"L[0-9]+\" s=\"[0-9]+\"><v>11000.5</v></c>"))))
        << sheet.toStdString();
    EXPECT_TRUE(sheet.contains(QRegularExpression(QStringLiteral("<c r=\"P[0-9]+\" s=\"[0-9]+\"><v>-1234.5</v></c>"))));
    EXPECT_TRUE(styles.contains(QStringLiteral("formatCode=\"#,##0.00;#,##0.00\"")));
    EXPECT_TRUE(strings.contains(QStringLiteral("TOTAL LÍQUIDO")));
    EXPECT_TRUE(strings.contains(QStringLiteral("Discriminação")));
    // Rows keep their default height.
    EXPECT_FALSE(sheet.contains(QStringLiteral("customHeight")));
    // Both pages' rows, one after the other.
    const int rows = static_cast<int>(sheet.count(QStringLiteral("<row ")));
    EXPECT_GE(rows, 20);
    EXPECT_TRUE(sheet.contains(QRegularExpression(QStringLiteral("<v>987654.321</v>"))));
}

// Each column is as wide as its widest cell, so that a spreadsheet program
// shows "122.900.000,00" and not "####"; a column without cells keeps the
// page grid's 16.934 mm (64 pixels: 9.14 characters).
TEST_F(ReportExport, SpreadsheetColumnsAreAsWideAsTheirWidestCell)
{
    const ReportFont font{QStringLiteral("Arial"), 8.0};
    ReportFont bold = font;
    bold.bold = true;
    const auto amount = [&](double x, double y, const QString& text, double value) {
        PageText cell{QRectF(x, y, 30.0, 3.0), text, font, TextAlign::Right};
        cell.value = value;
        cell.pattern = QStringLiteral("#,##0.00");
        return cell;
    };
    ReportDocument page;
    page.pages.append(ReportPage{{
        PageText{QRectF(0.0, 10.0, 100.0, 3.0), QStringLiteral("Receitas de Impostos e Transferências   "), font,
                 TextAlign::Left},  // A: 37 characters shown
        PageText{QRectF(0.0, 20.0, 100.0, 3.0), QStringLiteral("TOTAL GERAL"), bold, TextAlign::Left},  // A
        amount(150.0, 10.0, QStringLiteral("122.900.000,00"), 122900000.0),  // K: 14 characters
        amount(150.0, 20.0, QStringLiteral("5,00"), 5.0),                    // K
        PageText{QRectF(186.5, 10.0, 4.0, 3.0), QStringLiteral("C"), font,
                 TextAlign::Left},  // L: narrower than the grid
    }});
    const QString file = path(QStringLiteral("Widths.xlsx"));
    exporterFor(QStringLiteral("xlsx")).write(page, file);
    const QString sheet = QString::fromUtf8(unzipped(file, "xl/worksheets/sheet1.xml"));

    QMap<int, double> widths;
    const QRegularExpression col(QStringLiteral("<col min=\"([0-9]+)\" max=\"([0-9]+)\" width=\"([0-9.]+)\""));
    for (QRegularExpressionMatchIterator it = col.globalMatch(sheet); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        for (int c = m.captured(1).toInt(); c <= m.captured(2).toInt(); ++c)
            widths[c] = m.captured(3).toDouble();
    }
    ASSERT_TRUE(widths.contains(11)) << sheet.toStdString();
    const double grid = 9.140625;
    EXPECT_GE(widths[1], 37.0);  // the widest text, its trailing blanks aside
    EXPECT_LE(widths[1], 37.0 + 3.0);
    EXPECT_GE(widths[11], 14.0);  // the widest amount whole
    EXPECT_LE(widths[11], 14.0 + 3.0);
    for (int c : {2, 3, 10, 12, 13})
        EXPECT_DOUBLE_EQ(widths.value(c), grid) << c;  // no cells, or narrower ones
    EXPECT_TRUE(sheet.contains(QRegularExpression(QStringLiteral("<c r=\"K1\" s=\"[0-9]+\"><v>122900000</v></c>"))))
        << sheet.toStdString();
}

TEST_F(ReportExport, SpreadsheetGivesANumberACellOfItsOwn)
{
    // A balance and its side letter fall in one column (L: 186.3 to 203.2 mm).
    const ReportFont font{QStringLiteral("Roman 20cpi"), 8.0};
    PageText balance{QRectF(180.0, 20.0, 18.0, 3.0), QStringLiteral("5.000,00"), font, TextAlign::Right};
    balance.value = -5000.0;
    balance.pattern = QStringLiteral("#,0.00;#,0.00");
    ReportDocument page;
    page.pages.append(
        ReportPage{{balance, PageText{QRectF(198.5, 20.0, 4.0, 3.0), QStringLiteral("C"), font, TextAlign::Right}}});
    const QString file = path(QStringLiteral("Side.xlsx"));
    exporterFor(QStringLiteral("xlsx")).write(page, file);
    const QString sheet = QString::fromUtf8(unzipped(file, "xl/worksheets/sheet1.xml"));
    EXPECT_TRUE(sheet.contains(QRegularExpression(QStringLiteral("<c r=\"L1\" s=\"[0-9]+\"><v>-5000</v></c>"))))
        << sheet.toStdString();
    EXPECT_TRUE(sheet.contains(QRegularExpression(QStringLiteral("<c r=\"M1\"( s=\"[0-9]+\")? t=\"s\">"))));
}

TEST_F(ReportExport, ImagesArePagesAt96DpiIn8BitPngAndBmpAndInJpeg)
{
    const struct {
        const char* suffix;
        int depth;
    } cases[] = {{"png", 8}, {"bmp", 8}, {"jpg", 32}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.suffix);
        const QString first = path(QStringLiteral("Report.%1").arg(c.suffix));
        const QString second = path(QStringLiteral("Report_2.%1").arg(c.suffix));
        exporterFor(QString::fromLatin1(c.suffix)).write(document, first);
        for (const QString& page : {first, second}) {
            const QImage image(page);
            EXPECT_EQ(image.size(), QSize(1123, 794));  // 297 x 210 mm at 96 dpi
            EXPECT_EQ(image.depth(), c.depth);
            EXPECT_FALSE(image.isGrayscale());  // in colour: the logo
        }
    }
}

TEST_F(ReportExport, TextPutsThePageOnAGridOfTenColumnsAndSixLinesAnInch)
{
    exporterFor(QStringLiteral("txt")).write(document, path(QStringLiteral("Report.txt")));
    const QString text = QString::fromUtf8(readFile(path(QStringLiteral("Report.txt"))));
    const QStringList pages = text.split(QLatin1Char('\f'));
    ASSERT_EQ(pages.size(), 2);
    const QStringList lines = pages[0].split(QLatin1Char('\n'));
    // "Discriminação" at 25.4 mm from the paper's left edge, its line's middle
    // at 48.1 mm from the top: column 10, line 11 (from 0).
    ASSERT_GT(lines.size(), 11);
    EXPECT_EQ(lines[11].indexOf(QStringLiteral("Discriminação")), 10) << lines[11].toStdString();
    // Right-aligned amounts end at their box's right edge (202.15 mm: column 80).
    const QString receita1 = lines.filter(QStringLiteral("Receita 1")).value(0);
    EXPECT_EQ(receita1.indexOf(QStringLiteral("1.000,50")) + 8, 80) << receita1.toStdString();
    EXPECT_TRUE(receita1.contains(QStringLiteral("           Receita 1")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("TOTAL LÍQUIDO")));
    EXPECT_TRUE(pages[1].contains(PageCountText(2, 2)));
    for (const QString& line : lines)
        EXPECT_LE(line.size(), 117);  // 297 mm at 10 a inch
}

TEST_F(ReportExport, TextKeepsDenseRowsApartAndNumbersWhole)
{
    // Rows 3 mm apart (closer than a grid line) whose amounts are wider at
    // 10 characters an inch than their boxes, beside a long name.
    const ReportFont font{QStringLiteral("Roman 20cpi"), 8.0};
    auto amount = [&](double right, double top, double value) {
        PageText text{QRectF(right - 18.0, top, 18.0, 3.0), FormatFloat(QStringLiteral("#,0.00"), value), font,
                      TextAlign::Right};
        text.value = value;
        text.pattern = QStringLiteral("#,0.00");
        return text;
    };
    ReportDocument dense;
    dense.pages.append(ReportPage{{
        PageText{QRectF(10.0, 20.0, 60.0, 3.0), QStringLiteral("A NAME LONGER THAN ITS PLACE ON THE GRID"), font},
        amount(80.0, 20.0, 123456789.01),
        amount(100.0, 20.0, 2222222.22),
        PageText{QRectF(10.0, 23.0, 60.0, 3.0), QStringLiteral("NEXT ROW"), font},
        amount(80.0, 23.0, 3.5),
    }});
    const QStringList lines = ReportAsText(dense).split(QLatin1Char('\n'));
    ASSERT_GE(lines.size(), 7);
    EXPECT_TRUE(
        lines[5].contains(QRegularExpression(QStringLiteral("^ +A NAME [A-Z ]+ 123\\.456\\.789,01 2\\.222\\.222,22$"))))
        << lines[5].toStdString();
    EXPECT_TRUE(lines[6].contains(QRegularExpression(QStringLiteral("^ +NEXT ROW +3,50$")))) << lines[6].toStdString();
}

TEST_F(ReportExport, EveryFormatFailsIntoAReadOnlyFolderAndLeavesNothing)
{
    ReadOnlyFolder readOnly;
    for (const ReportExporter* exporter : ReportExporters()) {
        SCOPED_TRACE(exporter->suffix().toStdString());
        const QString target = readOnly.filePath(QStringLiteral("Report.") + exporter->suffix());
        WritesRefused refused;
        EXPECT_THROW(exporter->write(document, target), ReportError);
    }
    EXPECT_TRUE(readOnly.entries().isEmpty()) << readOnly.entries().join(QLatin1Char(' ')).toStdString();
}

TEST_F(ReportExport, OneStreamFormatsReportAFullDisk)
{
    for (const QString& suffix :
         {QStringLiteral("pdf"), QStringLiteral("rtf"), QStringLiteral("xlsx"), QStringLiteral("txt")}) {
        SCOPED_TRACE(suffix.toStdString());
        EXPECT_THROW(exporterFor(suffix).write(document, QStringLiteral("/dev/full")), ReportError);
    }
    EXPECT_TRUE(QFileInfo(QStringLiteral("/dev/full")).exists());
    EXPECT_FALSE(QFileInfo(QStringLiteral("/dev/full")).isFile());  // still the device
}

TEST_F(ReportExport, SeveralFileFormatsWriteAllTheirFilesOrNone)
{
    // An old first page stays as it was when a later file cannot be written.
    for (const QString& suffix : {QStringLiteral("html"), QStringLiteral("png")}) {
        SCOPED_TRACE(suffix.toStdString());
        const QString first = path(QStringLiteral("Old.") + suffix);
        QFile old(first);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old first page");
        old.close();
        ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("Old_2.") + suffix));  // in the way of page 2

        EXPECT_THROW(exporterFor(suffix).write(document, first), ReportError);
        EXPECT_EQ(readFile(first), QByteArray("old first page"));
    }
    EXPECT_EQ(files(), QStringList({"Old.html", "Old.png"}));

    // Written again over complete files, they are replaced whole.
    exporterFor(QStringLiteral("html")).write(document, path(QStringLiteral("Again.html")));
    exporterFor(QStringLiteral("html")).write(document, path(QStringLiteral("Again.html")));
    EXPECT_EQ(files(), QStringList({"Again.html", "Again_2.html", "Again_img1.png", "Old.html", "Old.png"}));
}

TEST_F(ReportExport, AShorterReportTakesTheOlderPagesAndImagesOfItsNameAway)
{
    // One page without the logo, written over the two pages and logo of an
    // older report of the same name.
    ReportDocument shorter = document;
    shorter.pages.resize(1);
    shorter.pages[0].ops.removeIf([](const PageOp& op) { return std::holds_alternative<PageImage>(op); });
    for (const QString& suffix : {QStringLiteral("png"), QStringLiteral("bmp"), QStringLiteral("jpg"),
                                  QStringLiteral("html"), QStringLiteral("xhtml")}) {
        SCOPED_TRACE(suffix.toStdString());
        QDir(folder.path()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(folder.path()));
        const QString target = path(QStringLiteral("r.") + suffix);
        exporterFor(suffix).write(document, target);
        // Beside them, files of other names and patterns, which stay.
        const QStringList others{"r_02." + suffix,
                                 "r_x." + suffix,
                                 "rr_2." + suffix,
                                 "r_2." + suffix + ".bak",
                                 "r_2.pdf",
                                 "s_2." + suffix,
                                 "r_img.png",
                                 "r_img01.png",
                                 "r_3"};
        for (const QString& other : others) {
            QFile file(path(other));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        const QStringList before = files();

        exporterFor(suffix).write(shorter, target);
        QStringList expected = others + QStringList{"r." + suffix};
        expected.sort();
        EXPECT_EQ(files(), expected) << before.join(QLatin1Char(' ')).toStdString();
    }
}

TEST_F(ReportExport, NothingIsLaidOutOrWrittenOnceTheProgramIsEnding)
{
    termination::Install();
    ::kill(::getpid(), SIGTERM);
    QElapsedTimer clock;
    clock.start();
    while (!termination::Requested() && clock.elapsed() < 10000)
        QThread::msleep(10);
    ASSERT_TRUE(termination::Requested());

    EXPECT_THROW(FillReport(sample.report), ReportError);
    for (const ReportExporter* exporter : ReportFileFormats()) {
        SCOPED_TRACE(exporter->suffix().toStdString());
        EXPECT_THROW(exporter->write(document, path(QStringLiteral("Ending.") + exporter->suffix())), ReportError);
    }
    EXPECT_EQ(files(), QStringList());

    EXPECT_EQ(QCoreApplication::exec(), 128 + SIGTERM);  // the loops end with the signal's code
    termination::Reset();
}

}  // namespace

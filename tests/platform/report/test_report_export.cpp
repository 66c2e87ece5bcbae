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
#include "support/SpreadsheetXml.h"

namespace {

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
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
    const QString sheet = QString::fromUtf8(ZipMember(path(QStringLiteral("Report.xlsx")), "xl/worksheets/sheet1.xml"));
    const QString strings = QString::fromUtf8(ZipMember(path(QStringLiteral("Report.xlsx")), "xl/sharedStrings.xml"));
    const QString styles = QString::fromUtf8(ZipMember(path(QStringLiteral("Report.xlsx")), "xl/styles.xml"));

    // "11.000,50" and "1.234,50" (a negative printed without its sign) are
    // numbers in the columns of the amounts, B and C, beside the labels' A.
    EXPECT_TRUE(sheet.contains(QRegularExpression(QStringLiteral("<c r=\"B[0-9]+\" s=\"[0-9]+\"><v>11000.5</v></c>"))))
        << sheet.toStdString();
    EXPECT_TRUE(sheet.contains(QRegularExpression(QStringLiteral("<c r=\"C[0-9]+\" s=\"[0-9]+\"><v>-1234.5</v></c>"))));
    EXPECT_TRUE(sheet.contains(QRegularExpression(QStringLiteral("<c r=\"A[0-9]+\" s=\"[0-9]+\" t=\"s\">"))));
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
// shows "122.900.000,00" and not "####"; a column of narrower cells keeps the
// spreadsheet's default width (64 pixels: 9.14 characters).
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
        amount(150.0, 10.0, QStringLiteral("122.900.000,00"), 122900000.0),  // B: 14 characters
        amount(150.0, 20.0, QStringLiteral("5,00"), 5.0),                    // B
        PageText{QRectF(186.5, 10.0, 4.0, 3.0), QStringLiteral("C"), font,
                 TextAlign::Left},  // C: narrower than the default
    }});
    const QString file = path(QStringLiteral("Widths.xlsx"));
    exporterFor(QStringLiteral("xlsx")).write(page, file);
    SheetXml sheet = ReadSheet(file);

    ASSERT_EQ(sheet.widths.keys(), QList<int>({1, 2, 3}));
    EXPECT_GE(sheet.widths[1], 37.0);  // the widest text, its trailing blanks aside
    EXPECT_LE(sheet.widths[1], 37.0 + 3.0);
    EXPECT_GE(sheet.widths[2], 14.0);  // the widest amount whole
    EXPECT_LE(sheet.widths[2], 14.0 + 3.0);
    EXPECT_DOUBLE_EQ(sheet.widths[3], 9.140625);
    EXPECT_EQ(sheet.cells[1][2].number, 122900000.0);
    EXPECT_EQ(sheet.cells[1][3].text, QStringLiteral("C"));
}

// The columns are the table's: a title, a period line and a footer reach
// over several of them on the page, and widen none. The title is merged
// across the columns of its box that are free and centred there, the period
// line runs left over the empty cells beside it, the footer and a heading
// right; the labels' column is as wide as the widest label, the amounts' as
// the widest amount.
TEST_F(ReportExport, SpreadsheetTextsReachingOverColumnsWidenNone)
{
    const ReportFont font{QStringLiteral("Roman 20cpi"), 8.0};
    const auto text = [&](double left, double right, double top, const char* shown, TextAlign align) {
        return PageText{QRectF(left, top, right - left, 3.0), QString::fromUtf8(shown), font, align};
    };
    const auto amount = [&](double right, const char* shown, double value) {
        PageText cell = text(right - 31.0, right, 29.0, shown, TextAlign::Right);
        cell.value = value;
        cell.pattern = QStringLiteral("#,0.00");
        return cell;
    };
    const QString label =
        QStringLiteral("           11120200 - IMPOSTO SOBRE A PROPRIEDADE PREDIAL E TERRITORIAL URBANA");
    const char* footer =
        "Receitas de Impostos - Base de Cálculo para Aplicação no Ensino -  (Layout de acordo com "
        "Quadro 1 - AUDESP) - Planilha - Versão 2011-2)";
    PageText title = text(25.0, 267.0, 10.0, "Receitas de Impostos", TextAlign::Center);
    title.font.pointSize = 11.0;
    PageText period = text(147.0, 267.0, 15.0, "Período: 01/01/2014  até  31/03/2014", TextAlign::Right);
    period.clip = true;
    PageText heading = text(25.0, 163.0, 25.0, "A) RECEITAS TOTAIS DE IMPOSTOS E TRANSFERÊNCIAS", TextAlign::Left);
    heading.font.bold = true;
    ReportDocument page;
    page.pages.append(ReportPage{{
        title,
        text(237.0, 267.0, 10.0, "R$ 1", TextAlign::Right),
        period,
        heading,
        PageText{QRectF(25.0, 29.0, 138.0, 3.0), label, font, TextAlign::Left},  // A
        amount(202.0, "122.900.000,00", 122900000.0),                            // B
        amount(234.0, "5,00", 5.0),                                              // C
        amount(267.0, "5,00", 5.0),                                              // D
        text(25.0, 25.0, 190.0, footer, TextAlign::Left),
        text(200.0, 267.0, 190.0, "Página 1 de 1", TextAlign::Right),
    }});
    const QString file = path(QStringLiteral("Spans.xlsx"));
    exporterFor(QStringLiteral("xlsx")).write(page, file);
    SheetXml sheet = ReadSheet(file);

    ASSERT_EQ(sheet.widths.keys(), QList<int>({1, 2, 3, 4}));
    EXPECT_GE(sheet.widths[1], label.size());  // the widest label
    EXPECT_LE(sheet.widths[1], label.size() + 3.0);
    EXPECT_GE(sheet.widths[2], 14.0);  // the widest amount
    EXPECT_LE(sheet.widths[2], 14.0 + 3.0);
    EXPECT_DOUBLE_EQ(sheet.widths[3], 9.140625);
    EXPECT_GE(sheet.widths[4], 13.0);  // the page count, which fits in D on the page
    EXPECT_LE(sheet.widths[4], 13.0 + 3.0);

    EXPECT_EQ(sheet.cells[1][1].text, QStringLiteral("Receitas de Impostos"));
    EXPECT_EQ(sheet.cells[1][1].mergedTo, 3);  // D holds the unit
    EXPECT_EQ(sheet.format(sheet.cells[1][1]).align, QStringLiteral("center"));
    EXPECT_EQ(sheet.cells[1][4].text, QStringLiteral("R$ 1"));
    EXPECT_EQ(sheet.cells[2].keys(), QList<int>({4}));
    EXPECT_EQ(sheet.cells[2][4].text, QString::fromUtf8("Período: 01/01/2014  até  31/03/2014"));
    EXPECT_EQ(sheet.format(sheet.cells[2][4]).align, QStringLiteral("right"));
    EXPECT_EQ(sheet.cells[3].keys(), QList<int>({1}));
    EXPECT_EQ(sheet.cells[4][1].text, label);
    EXPECT_EQ(sheet.cells[4][2].number, 122900000.0);
    EXPECT_EQ(sheet.cells[5][1].text, QString::fromUtf8(footer));
    EXPECT_EQ(sheet.cells[5][1].mergedTo, 0);
    EXPECT_EQ(sheet.cells[5][4].text, QStringLiteral("Página 1 de 1"));
}

TEST_F(ReportExport, SpreadsheetGivesANumberACellOfItsOwn)
{
    // A balance and its side letter end together on the page: one column.
    const ReportFont font{QStringLiteral("Roman 20cpi"), 8.0};
    PageText balance{QRectF(180.0, 20.0, 18.0, 3.0), QStringLiteral("5.000,00"), font, TextAlign::Right};
    balance.value = -5000.0;
    balance.pattern = QStringLiteral("#,0.00;#,0.00");
    ReportDocument page;
    page.pages.append(
        ReportPage{{balance, PageText{QRectF(194.5, 20.0, 4.0, 3.0), QStringLiteral("C"), font, TextAlign::Right}}});
    const QString file = path(QStringLiteral("Side.xlsx"));
    exporterFor(QStringLiteral("xlsx")).write(page, file);
    SheetXml sheet = ReadSheet(file);
    EXPECT_EQ(sheet.cells[1][1].number, -5000.0);
    EXPECT_EQ(sheet.cells[1][2].text, QStringLiteral("C"));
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

// A page of 1123 pixels is stored in rows of 1124 bytes; a BMP file carries
// the byte past each row's end, which must not be whatever memory held.
TEST_F(ReportExport, APageInEightBitsHoldsNoStrayByteAfterItsRows)
{
    QImage page(1123, 40, QImage::Format_RGB32);
    page.fill(Qt::white);
    for (int round = 0; round < 4; ++round) {
        {
            const QByteArray used(1124 * 40, '\xCA');  // freed for the next image
        }
        const QImage palette = PaletteImage(page);
        ASSERT_EQ(palette.bytesPerLine(), 1124);
        for (int y = 0; y < palette.height(); ++y)
            ASSERT_EQ(palette.constScanLine(y)[1123], 0) << "row " << y << ", round " << round;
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

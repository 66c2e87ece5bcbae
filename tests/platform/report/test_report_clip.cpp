// Texts stay inside their boxes: a text of fixed width is cut at its box
// (from the side its alignment leaves free), amounts and autosized texts are
// never cut, and the page model keeps the whole text for the search.

#include <gtest/gtest.h>

#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "ReportTestTables.h"
#include "report/ReportDefinition.h"
#include "report/ReportExporters.h"
#include "report/ReportFill.h"
#include "report/ReportPainter.h"
#include "support/PdfText.h"

namespace {

TEST(FitText, KeepsTheWholeCharactersTheAlignmentLeavesInTheBox)
{
    // One unit per character, so widths are character counts.
    const auto count = [](const QString& piece) { return double(piece.size()); };
    const QString e = QStringLiteral("e\u0301");  // e and a combining accent: one character
    struct Case {
        QString text;
        double width;
        TextAlign align;
        QString fitted;
    } cases[] = {
        {"ABCDEFGHIJ", 4.0, TextAlign::Left, "ABCD"},
        {"ABCDEFGHIJ", 4.0, TextAlign::Right, "GHIJ"},
        {"ABCDEFGHIJ", 4.0, TextAlign::Center, "DEFG"},
        {"ABCDEFGHIJ", 4.5, TextAlign::Left, "ABCD"},
        {"ABCDEFGHIJ", 10.0, TextAlign::Right, "ABCDEFGHIJ"},
        {"ABCDEFGHIJ", 0.5, TextAlign::Left, ""},
        {"ABC\nDEFGHIJ", 4.0, TextAlign::Right, "ABC\nGHIJ"},
        {"AB" + e + "DEF", 3.0, TextAlign::Left, "AB"},  // the accented e (2 units) is not split
        {"AB" + e + "DEF", 5.0, TextAlign::Left, "AB" + e + "D"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString() + " / " + std::to_string(c.width));
        EXPECT_EQ(FitText(c.text, c.width, c.align, count), c.fitted);
    }
}

// Dark pixels of `image` inside `rect` (device pixels).
int darkPixels(const QImage& image, const QRect& rect)
{
    int dark = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            dark += qGray(image.pixel(x, y)) < 160;
    return dark;
}

class ReportClip : public ReportTest {
protected:
    static constexpr double kNameLeft = 19.05;
    static constexpr double kNameWidth = 60.0;
    static constexpr double kAmountLeft = 82.0;
    static constexpr double kAmountWidth = 16.0;

    ReportClip()
        : table(MakeTable({TextField("NOME"), FloatField("VALOR")},
                          {{longName(), 1234567.89}, {QStringLiteral("IPTU"), 99999999999.99}})),
          report(table.get())
    {
        report.defaultFont = ReportFont{QStringLiteral("Roman 20cpi"), 8.0};
        Band& header = report.pageHeader();
        header.height = 12.0;
        header.addLabel(longName(), 10.0, 1.0, 40.0).alignment = TextAlign::Right;
        header.addLabel(longName(), 10.0, 5.0).autoSize = true;
        Band& detail = report.detail();
        detail.height = 4.0;
        detail.addField(QStringLiteral("NOME"), kNameLeft, 0.0, kNameWidth);
        TextItem& amount = detail.addField(QStringLiteral("VALOR"), kAmountLeft, 0.0, kAmountWidth);
        amount.displayFormat = QStringLiteral("#,0.00;#,0.00");
        amount.alignment = TextAlign::Right;
        document = FillReport(report);
    }

    static QString longName()
    {
        return QStringLiteral("11120200 - IMPOSTO SOBRE A PROPRIEDADE PREDIAL E TERRITORIAL URBANA");
    }

    std::unique_ptr<DataSet> table;
    Report report;
    ReportDocument document;
};

TEST_F(ReportClip, PageModelKeepsTheWholeTextAndPrintsOnlyWhatFitsItsBox)
{
    // Searchable whole, top to bottom: the right-aligned label, the autosized
    // label, the detail field.
    const QList<FoundText> found = FindTexts(document, longName());
    ASSERT_EQ(found.size(), 3);
    const QString rightCut = document.printedText(found[0].text, 0);
    const QString autosized = document.printedText(found[1].text, 0);
    const QString detail = document.printedText(found[2].text, 0);

    EXPECT_TRUE(found[0].text.clip);
    EXPECT_TRUE(longName().endsWith(rightCut));  // cut on its left
    EXPECT_LT(rightCut.size(), longName().size());
    EXPECT_FALSE(found[1].text.clip);
    EXPECT_EQ(autosized, longName());
    EXPECT_TRUE(found[2].text.clip);
    EXPECT_TRUE(longName().startsWith(detail));  // cut on its right
    EXPECT_LT(detail.size(), longName().size());
    for (const FoundText& f : found)
        EXPECT_LE(TextWidthMm(f.text.font, document.printedText(f.text, 0)), f.text.rect.width() + 1e-6);

    // The amount wider than its box is neither marked nor cut.
    const QList<FoundText> wide = FindTexts(document, QStringLiteral("99.999.999.999,99"));
    ASSERT_EQ(wide.size(), 1);
    EXPECT_FALSE(wide[0].text.clip);
    EXPECT_GT(TextWidthMm(wide[0].text.font, wide[0].text.text), kAmountWidth);
}

TEST_F(ReportClip, DrawnPagesStopTheTextAtItsBoxAndPrintWideAmountsWhole)
{
    constexpr double dpi = 300.0;
    const auto px = [](double mm) { return qRound(mm * dpi / 25.4); };
    const QImage image = RenderReportPage(document, 0, dpi);
    const PageText name = FindTexts(document, longName()).last().text;
    const PageText amount = FindTexts(document, QStringLiteral("1.234.567,89"))[0].text;
    const PageText wide = FindTexts(document, QStringLiteral("99.999.999.999,99"))[0].text;
    const int top = px(name.rect.top());
    const int bottom = px(name.rect.bottom());
    EXPECT_GT(darkPixels(image, QRect(QPoint(px(name.rect.left()), top), QPoint(px(name.rect.right()), bottom))), 0);
    // Nothing between the name's box and where its row's amount begins.
    const double amountStart = amount.rect.right() - TextWidthMm(amount.font, amount.text);
    ASSERT_GT(amountStart, name.rect.right() + 0.5);
    EXPECT_EQ(darkPixels(image, QRect(QPoint(px(name.rect.right() + 0.1), top), QPoint(px(amountStart - 0.1), bottom))),
              0);
    // The wide amount runs out of its box on the left, whole.
    const double wideLeft = wide.rect.right() - TextWidthMm(wide.font, wide.text);
    EXPECT_GT(darkPixels(image, QRect(QPoint(px(wideLeft), px(wide.rect.top())),
                                      QPoint(px(wide.rect.left()), px(wide.rect.bottom())))),
              0);
}

TEST_F(ReportClip, PdfTextOfACutNameLeavesTheAmountsOfItsRowReadable)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("clip.pdf"));
    PdfExporter().write(document, path);
    const QString text = PdfText(path);
    const QString printed = document.printedText(FindTexts(document, longName()).last().text, 0);
    EXPECT_TRUE(
        text.contains(QRegularExpression(QRegularExpression::escape(printed) + QStringLiteral(" +1.234.567,89"))))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("99.999.999.999,99")));
}

}  // namespace

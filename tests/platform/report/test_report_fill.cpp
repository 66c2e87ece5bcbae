// The report engine's fill: bands placed on pages in millimetres, groups and
// their look-ahead sums, page breaks, handlers' current rows, sub-reports.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

#include "ReportTestTables.h"
#include "report/ReportDefinition.h"
#include "report/ReportFill.h"

namespace {

// Fills Report definitions into ReportDocuments and checks, in millimetres, on which page and
// where each band's texts, boxes and images land. addFrame gives most reports the same 20 mm page
// header and 10 mm page footer, GroupedReport builds a GRP-grouped table report on top of it, and
// textsAt or FindTexts locate printed texts by position or content. Expected positions are paper
// coordinates: an item's offset plus kMargin on the left, and plus kBodyTop for the first band of
// a page's body. Every test builds its own tables and report, so nothing carries from one test to
// the next.
constexpr double kMargin = 6.35;
constexpr double kHeader = 20.0;
constexpr double kFooter = 10.0;
constexpr double kBodyTop = kMargin + kHeader;            // 26.35
// Treats 210 mm as the paper height, so the body runs from 26.35 to 193.65 mm, i.e. 167.3 mm tall;
// the page-count figures in the tests below are derived from that height.
constexpr double kFooterTop = 210.0 - kMargin - kFooter;  // 193.65

// A report with a 20 mm page header ("TITLE") and a 10 mm page footer with
// the page count, right-aligned at the right of the page body.
void addFrame(Report& report)
{
    report.pageHeader().height = kHeader;
    report.pageHeader().addLabel(QStringLiteral("TITLE"), 10.0, 2.0);
    report.pageFooter().height = kFooter;
    // The page count starts at 200 mm and is 84.3 mm wide, so its right-aligned text ends 284.3 mm
    // into the body, the same width the region in the sub-report test spans.
    report.pageFooter().addPageCount(200.0, 1.0, 84.3).alignment = TextAlign::Right;
}

// Row i holds VAL = i × 1000.5, so Row 1 prints as "1.000,50" under "#,0.00;-#,0.00", and the
// first n rows sum to 1000.5 × n(n−1)/2, e.g. 3001.5 for three rows.
QList<QVector<QVariant>> numberedRows(int count, const QString& group = QStringLiteral("A"))
{
    QList<QVector<QVariant>> rows;
    for (int i = 0; i < count; ++i)
        rows.append({group, QStringLiteral("Row %1").arg(i), i * 1000.5});
    return rows;
}

// A report over a table of (GRP, NAME, VAL) rows, framed, grouped on GRP
// with a header that prints the group's value.
struct GroupedReport {
    // The members are initialised in declaration order (table, report, group), which this list
    // relies on: report takes table.get() and group comes from report.addGroup, so reordering the
    // declarations would hand them unconstructed objects.
    GroupedReport(const QList<QVector<QVariant>>& rows, double headerHeight, double detailHeight)
        : table(MakeTable({TextField("GRP"), TextField("NAME"), FloatField("VAL")}, rows)),
          report(table.get()),
          group(report.addGroup(QStringLiteral("GRP")))
    {
        addFrame(report);
        group.header().height = headerHeight;
        group.header().addField(QStringLiteral("GRP"), 0.0, 0.0);
        report.detail().height = detailHeight;
    }

    std::unique_ptr<DataSet> table;
    Report report;
    Group& group;
};

// Texts printed at `left` mm from the paper's edge, in page order.
QStringList textsAt(const ReportDocument& document, double left)
{
    // Matches a text's left edge within 1e-6 mm, because expected positions such as kMargin +
    // 210.0 are floating sums; each text is read through document.textOf with its page index
    // rather than from the op directly.
    QStringList texts;
    for (int page = 0; page < document.pageCount(); ++page)
        for (const PageOp& op : document.pages[page].ops)
            if (const auto* text = std::get_if<PageText>(&op); text && qAbs(text->rect.left() - left) < 1e-6)
                texts.append(document.textOf(*text, page));
    return texts;
}

// Adds nothing to ReportTest; it exists so each test below gets that base fixture's setup.
class ReportFill : public ReportTest {};

TEST_F(ReportFill, PlacesBandsInMillimetresAndCountsPagesOnEveryPage)
{
    auto table = MakeTable({TextField("GRP"), TextField("NAME"), FloatField("VAL")}, numberedRows(60));
    Report report(table.get());
    addFrame(report);
    report.detail().height = 5.0;
    report.detail().addField(QStringLiteral("NAME"), 19.05, 0.5, 60.0);
    TextItem& value = report.detail().addField(QStringLiteral("VAL"), 100.0, 0.5, 30.0);
    value.displayFormat = QStringLiteral("#,0.00;-#,0.00");
    value.alignment = TextAlign::Right;
    // Moves the cursor off row 0 before filling; the last check of the test expects the fill to
    // leave it at 7.
    table->setRecNo(7);

    const ReportDocument document = FillReport(report);

    // 167.3 mm of body hold 33 rows of 5 mm: 60 rows take two pages.
    ASSERT_EQ(document.pageCount(), 2);
    const QList<FoundText> first = FindTexts(document, QStringLiteral("Row 0"));
    ASSERT_EQ(first.size(), 1);
    EXPECT_EQ(first[0].page, 0);
    // An item's offset is measured from the page body, so its paper position adds the 6.35 mm
    // margin.
    EXPECT_DOUBLE_EQ(first[0].text.rect.left(), kMargin + 19.05);
    EXPECT_DOUBLE_EQ(first[0].text.rect.top(), kBodyTop + 0.5);
    // Row 32 is the 33rd row: 33 × 5 = 165 mm fits in 167.3 mm, while a 34th row would end at 170
    // mm, so Row 33 opens page 2 at the body top.
    EXPECT_DOUBLE_EQ(FindTexts(document, QStringLiteral("Row 32"))[0].text.rect.top(), kBodyTop + 32 * 5.0 + 0.5);
    const FoundText next = FindTexts(document, QStringLiteral("Row 33"))[0];
    EXPECT_EQ(next.page, 1);
    EXPECT_DOUBLE_EQ(next.text.rect.top(), kBodyTop + 0.5);
    const FoundText amount = FindTexts(document, QStringLiteral("1.000,50"))[0];
    // The VAL field starts at 100 mm and is 30 mm wide, so right alignment puts the text's right
    // edge at 130 mm plus the margin.
    EXPECT_DOUBLE_EQ(amount.text.rect.right(), kMargin + 130.0);

    // Header and "N de M" on every page, the first included.
    for (int page = 0; page < 2; ++page) {
        const QList<FoundText> count = FindTexts(document, PageCountText(page + 1, 2));
        ASSERT_EQ(count.size(), 1);
        EXPECT_EQ(count[0].page, page);
        EXPECT_DOUBLE_EQ(count[0].text.rect.top(), kFooterTop + 1.0);
        EXPECT_EQ(FindTexts(document, QStringLiteral("TITLE"))[page].text.rect.top(), kMargin + 2.0);
    }
    // Nothing of the body reaches into the page footer.
    for (const ReportPage& page : document.pages) {
        for (const PageOp& op : page.ops) {
            // Page-count texts are skipped because they sit in the footer itself, starting 1 mm
            // below kFooterTop.
            if (const auto* text = std::get_if<PageText>(&op); text && !text->pageCount) {
                EXPECT_LE(text->rect.bottom(), kFooterTop);
            }
        }
    }
    EXPECT_EQ(table->recNo(), 7);
}

TEST_F(ReportFill, GroupsBreakOnValueOrOuterBreakAndPrintTheirTotalsAhead)
{
    // GRP groups are A (rows 0–2, sum 7), B (row 3, 8) and the empty value (rows 4–5, 48); SUB
    // groups are x (rows 0–1, 3), y (row 2, 4), y again (row 3, 8) and z (rows 4–5, 48); the whole
    // table sums to 63.
    auto table = MakeTable({TextField("GRP"), TextField("SUB"), FloatField("VAL")},
                           {{"A", "x", 1.0},
                            {"A", "x", 2.0},
                            {"A", "y", 4.0},
                            {"B", "y", 8.0},  // same SUB, but the outer group broke
                            {"", "z", 16.0},
                            {QVariant(), "z", 32.0}});  // Null is the empty text
    Report report(table.get());
    addFrame(report);
    Group& grp = report.addGroup(QStringLiteral("GRP"));
    Group& sub = report.addGroup(QStringLiteral("SUB"));
    grp.header().height = 5.0;
    grp.header().addSum(QStringLiteral("VAL"), 210.0, 0.0, 30.0, &grp).displayFormat = QStringLiteral("#,0.00");
    grp.footer().height = 5.0;
    grp.footer().addSum(QStringLiteral("VAL"), 250.0, 0.0, 30.0, &grp).displayFormat = QStringLiteral("#,0.00");
    sub.header().height = 5.0;
    sub.header().addSum(QStringLiteral("VAL"), 150.0, 0.0, 30.0, &sub).displayFormat = QStringLiteral("#,0.00");
    report.detail().height = 5.0;
    report.detail().addField(QStringLiteral("VAL"), 100.0, 0.0, 30.0);
    report.summary().height = 5.0;
    report.summary().addSum(QStringLiteral("VAL"), 60.0, 0.0, 30.0).displayFormat = QStringLiteral("#,0.00");

    // Handlers see: header the group's first row, detail its row, footer the
    // closing group's last row, summary the last row.
    QList<int> grpHeaderRows, subHeaderRows, detailRows, grpFooterRows, subFooterRows, summaryRows;
    // Each call returns a handler bound to the list it was given, so the six lists fill
    // separately; they and table are captured by reference and outlive the fill.
    auto recorder = [&](QList<int>& rows) { return [&rows, &table](FillState&) { rows.append(table->recNo()); }; };
    grp.header().beforePrint = recorder(grpHeaderRows);
    sub.header().beforePrint = recorder(subHeaderRows);
    grp.footer().beforePrint = recorder(grpFooterRows);
    sub.footer().beforePrint = recorder(subFooterRows);
    report.summary().beforePrint = recorder(summaryRows);
    // The detail of the row with 2 is hidden; the sums still count it.
    report.detail().beforePrint = [&](FillState& state) {
        detailRows.append(table->recNo());
        // Hides only the row whose VAL is 2.0 (row 1); setVisible goes through the fill state, not
        // the band definition.
        state.setVisible(report.detail(), table->fieldByName(QStringLiteral("VAL")).asFloat() != 2.0);
    };

    const ReportDocument document = FillReport(report);

    // The header sums match the footer sums, showing a header prints its group's total before the
    // group's rows have been placed.
    EXPECT_EQ(textsAt(document, kMargin + 210.0), QStringList({"7,00", "8,00", "48,00"}));
    EXPECT_EQ(textsAt(document, kMargin + 250.0), QStringList({"7,00", "8,00", "48,00"}));
    EXPECT_EQ(textsAt(document, kMargin + 150.0), QStringList({"3,00", "4,00", "8,00", "48,00"}));
    EXPECT_EQ(textsAt(document, kMargin + 60.0), QStringList({"63,00"}));
    // The detail VAL field has no displayFormat, so values print without decimals; "2" is missing
    // because row 1's detail was hidden.
    EXPECT_EQ(textsAt(document, kMargin + 100.0), QStringList({"1", "4", "8", "16", "32"}));

    EXPECT_EQ(grpHeaderRows, QList<int>({0, 3, 4}));
    EXPECT_EQ(subHeaderRows, QList<int>({0, 2, 3, 4}));
    EXPECT_EQ(detailRows, QList<int>({0, 1, 2, 3, 4, 5}));
    // A SUB footer closes on rows 2 and 3 even though both have SUB "y", because the GRP break
    // between them closes the inner group too.
    EXPECT_EQ(subFooterRows, QList<int>({1, 2, 3, 5}));
    EXPECT_EQ(grpFooterRows, QList<int>({2, 3, 5}));
    EXPECT_EQ(summaryRows, QList<int>({5}));
}

TEST_F(ReportFill, HiddenBandsTakeNoSpaceAndItemStateLastsUntilChanged)
{
    auto table = MakeTable({TextField("GRP"), TextField("NAME"), FloatField("VAL")}, numberedRows(4));
    Report report(table.get());
    addFrame(report);
    report.detail().height = 5.0;
    // The shape is 4 mm tall inside a 5 mm detail and starts visible; the handler below toggles it
    // through the fill state on every row.
    ShapeItem& shading = report.detail().addShape(0.0, 0.0, 280.0, 4.0, QColor(0xE9, 0xE9, 0xE9));
    report.detail().addField(QStringLiteral("NAME"), 10.0, 0.5);
    Group& group = report.addGroup(QStringLiteral("GRP"));
    group.footer().height = 7.0;
    group.footer().addLabel(QStringLiteral("NEVER"), 10.0, 0.0);
    // Hiding the group footer on every print means NEVER is absent and its 7 mm are never
    // reserved, so END follows directly after the last detail.
    group.footer().beforePrint = [&](FillState& state) { state.setVisible(group.footer(), false); };
    report.summary().height = 5.0;
    report.summary().addLabel(QStringLiteral("END"), 10.0, 0.0);
    // Shading alternates: each detail flips it, hidden or not.
    report.detail().beforePrint = [&](FillState& state) {
        state.setVisible(shading, !state.visible(shading));
        state.setVisible(report.detail(), table->recNo() != 1);
    };

    const ReportDocument document = FillReport(report);
    const QList<PageOp>& ops = document.pages[0].ops;

    EXPECT_DOUBLE_EQ(FindTexts(document, QStringLiteral("Row 0"))[0].text.rect.top(), kBodyTop + 0.5);
    EXPECT_TRUE(FindTexts(document, QStringLiteral("Row 1")).isEmpty());
    // Row 1 is hidden and takes no space, so Row 2 lands in the second 5 mm slot.
    EXPECT_DOUBLE_EQ(FindTexts(document, QStringLiteral("Row 2"))[0].text.rect.top(), kBodyTop + 5.5);
    EXPECT_DOUBLE_EQ(FindTexts(document, QStringLiteral("Row 3"))[0].text.rect.top(), kBodyTop + 10.5);
    EXPECT_TRUE(FindTexts(document, QStringLiteral("NEVER")).isEmpty());
    // Three visible details of 5 mm (rows 0, 2 and 3) put the summary 15 mm below the body top.
    EXPECT_DOUBLE_EQ(FindTexts(document, QStringLiteral("END"))[0].text.rect.top(), kBodyTop + 15.0);

    // Flipped invisible on row 0, visible on the hidden row 1, invisible on
    // row 2, visible on row 3: one box, behind the text of its row.
    QList<int> boxes;
    int row3Text = -1;
    for (int i = 0; i < ops.size(); ++i) {
        if (const auto* box = std::get_if<PageBox>(&ops[i])) {
            boxes.append(i);
            // The one visible box belongs to Row 3, the third visible detail, so its top is 10 mm
            // below the body top.
            EXPECT_DOUBLE_EQ(box->rect.top(), kBodyTop + 10.0);
        } else if (const auto* text = std::get_if<PageText>(&ops[i]); text && text->text == "Row 3") {
            row3Text = i;
        }
    }
    ASSERT_EQ(boxes.size(), 1);
    // The box's op comes before the text's op, so the box is drawn first and the text sits over
    // it.
    EXPECT_LT(boxes[0], row3Text);
}

// The handlers change the fill's own state: the definition is as it was
// built afterwards, and a second fill starts from it as the first did, even
// where a fill ends with an item flipped (three rows flip the shading three
// times) or a caption changed.
TEST_F(ReportFill, TwoFillsOfOneDefinitionAreIndependent)
{
    auto table = MakeTable({TextField("GRP"), TextField("NAME"), FloatField("VAL")}, numberedRows(3));
    Report report(table.get());
    addFrame(report);
    Band& detail = report.detail();
    detail.height = 5.0;
    ShapeItem& shading = detail.addShape(0.0, 0.0, 280.0, 4.0, QColor(0xE9, 0xE9, 0xE9));
    TextItem& name = detail.addField(QStringLiteral("NAME"), 10.0, 0.5);
    TextItem& note = detail.addLabel(QStringLiteral("first"), 100.0, 0.5);
    detail.beforePrint = [&](FillState& state) {
        // Within one fill the caption set by an earlier row persists, so only row 0 sees "first";
        // the second fill's row 0 seeing "first" again shows that fill started from the
        // definition.
        EXPECT_EQ(state.caption(note), table->recNo() == 0 ? QStringLiteral("first") : QStringLiteral("later"));
        state.setVisible(shading, !state.visible(shading));
        state.setCaption(note, QStringLiteral("later"));
        ReportFont bold = name.font;
        bold.bold = true;
        state.setFont(name, bold);
        // Row 2 is hidden, so only rows 0 and 1 print, both already carrying the caption "later".
        state.setVisible(detail, table->recNo() != 2);
    };

    const ReportDocument first = FillReport(report);
    const ReportDocument second = FillReport(report);

    // Compares the two whole documents, so any fill-state leak between fills, such as the shading
    // ending flipped after three rows, would make them differ.
    EXPECT_EQ(second, first);
    // The definition's items keep their built values even though the handlers changed visibility,
    // caption and font during both fills.
    EXPECT_TRUE(shading.visible);
    EXPECT_TRUE(detail.visible);
    EXPECT_EQ(note.caption, QStringLiteral("first"));
    EXPECT_FALSE(name.font.bold);
    // Each row's handler sets the caption before its row prints; row 2 is hidden.
    EXPECT_TRUE(FindTexts(first, QStringLiteral("first")).isEmpty());
    EXPECT_EQ(FindTexts(first, QStringLiteral("later")).size(), 2);
}

TEST_F(ReportFill, GroupStartsANewPageExceptTheFirstEvenAfterATitle)
{
    // Three groups of three rows, with 5 mm headers and 5 mm details; GroupedReport's detail has
    // no items, so the only texts are group values, the title and the frame.
    GroupedReport grouped(numberedRows(3, "A") + numberedRows(3, "B") + numberedRows(3, "C"), 5.0, 5.0);
    grouped.group.newPage = true;
    grouped.report.title().height = 8.0;
    grouped.report.title().addLabel(QStringLiteral("OPENING"), 0.0, 0.0);

    const ReportDocument document = FillReport(grouped.report);

    // The title stays with the first group; each further group starts a page.
    ASSERT_EQ(document.pageCount(), 3);
    EXPECT_EQ(FindTexts(document, QStringLiteral("OPENING")).size(), 1);
    for (int page = 0; page < 3; ++page) {
        // 'A' + page gives the group values A, B and C for pages 0 to 2.
        const FoundText header = FindTexts(document, QString(QChar('A' + page)))[0];
        EXPECT_EQ(header.page, page);
        // Only the first group follows the 8 mm title; later groups start at the body top of their
        // own pages.
        EXPECT_DOUBLE_EQ(header.text.rect.top(), kBodyTop + (page == 0 ? 8.0 : 0.0));
    }
}

TEST_F(ReportFill, KeptTogetherGroupMovesToANewPageOnlyWhenItFitsThere)
{
    // 10 mm rows under a 5 mm header: K1 takes 105 mm, K2 85 mm (62.3 mm are
    // left after K1), K3 205 mm (more than a page).
    QList<QVector<QVariant>> rows = numberedRows(10, "K1") + numberedRows(8, "K2") + numberedRows(20, "K3");
    // Runs the same rows without and with keepTogether; SCOPED_TRACE tags any failure with the
    // flag.
    for (const bool keep : {false, true}) {
        SCOPED_TRACE(keep);
        GroupedReport grouped(rows, 5.0, 10.0);
        grouped.group.keepTogether = keep;

        const ReportDocument document = FillReport(grouped.report);

        const FoundText k2 = FindTexts(document, QStringLiteral("K2"))[0];
        const FoundText k3 = FindTexts(document, QStringLiteral("K3"))[0];
        if (keep) {
            EXPECT_EQ(k2.page, 1);
            EXPECT_DOUBLE_EQ(k2.text.rect.top(), kBodyTop);
            // K3 needs 205 mm, more than the 167.3 mm of a whole page, so instead of moving it
            // starts right after K2 on the same page, 85 mm down.
            EXPECT_EQ(k3.page, 1);  // does not fit anywhere: follows on
            EXPECT_DOUBLE_EQ(k3.text.rect.top(), kBodyTop + 85.0);
        } else {
            EXPECT_EQ(k2.page, 0);
            // Without keepTogether K2's header follows K1 at 105 mm and its rows run on to the
            // next page.
            EXPECT_DOUBLE_EQ(k2.text.rect.top(), kBodyTop + 105.0);
        }
    }
}

TEST_F(ReportFill, HeaderReprintedOnContinuationPagesOnlyWhenAsked)
{
    QList<QVector<QVariant>> rows = numberedRows(50, "R1") + numberedRows(3, "R2");
    for (const bool reprint : {false, true}) {
        SCOPED_TRACE(reprint);
        GroupedReport grouped(rows, 6.0, 5.0);
        grouped.group.reprintHeader = reprint;
        // The header's sum is scoped to the group, so a reprinted header must show the same 50-row
        // total.
        grouped.group.header().addSum(QStringLiteral("VAL"), 100.0, 0.0, 30.0, &grouped.group);
        grouped.report.detail().addField(QStringLiteral("NAME"), 10.0, 0.0);
        // The header's handler runs again for a reprint, on the group's first row.
        TextItem& printing = grouped.group.header().addLabel(QString(), 150.0, 0.0, 40.0);
        int prints = 0;
        grouped.group.header().beforePrint = [&](FillState& state) {
            // Numbers each print and records the row the handler sees; both prints must report row
            // 0, the group's first row, even when printed on page 2.
            state.setCaption(printing, QStringLiteral("print %1 of %2").arg(++prints).arg(grouped.table->recNo()));
        };

        const ReportDocument document = FillReport(grouped.report);

        // Page 1 holds the header and 32 rows (6 + 160 mm of 167.3).
        ASSERT_EQ(document.pageCount(), 2);
        const QList<FoundText> r1 = FindTexts(document, QStringLiteral("R1"));
        const FoundText row32 = FindTexts(document, QStringLiteral("Row 32"))[0];
        EXPECT_EQ(row32.page, 1);
        if (reprint) {
            ASSERT_EQ(r1.size(), 2);
            EXPECT_EQ(r1[1].page, 1);
            EXPECT_DOUBLE_EQ(r1[1].text.rect.top(), kBodyTop);
            // With the reprint, page 2 opens with the 6 mm header, so Row 32 moves down by 6 mm.
            EXPECT_DOUBLE_EQ(row32.text.rect.top(), kBodyTop + 6.0);
            // The reprinted total is the group's total (1000.5 x 1225).
            EXPECT_EQ(FindTexts(document, QStringLiteral("1225612,5")).size(), 2);
            EXPECT_EQ(FindTexts(document, QStringLiteral("print 1 of 0"))[0].page, 0);
            EXPECT_EQ(FindTexts(document, QStringLiteral("print 2 of 0"))[0].page, 1);
        } else {
            EXPECT_EQ(r1.size(), 1);
            EXPECT_DOUBLE_EQ(row32.text.rect.top(), kBodyTop);
        }
        // R2 fits on page 2 after R1's remaining 18 rows, and its header prints once in both
        // variants.
        EXPECT_EQ(FindTexts(document, QStringLiteral("R2")).size(), 1);
    }
}

TEST_F(ReportFill, LastGroupHeaderHeadsASummaryThatStartsAPageOnlyWhenAsked)
{
    const struct {
        int rows;
        bool headsSummary;
        int pages;
        int headers;  // prints of the group's header
        double summaryTop;
    } cases[] = {
        // 6 + 32 x 5 mm fill page 1 (167.3 mm): the total goes to page 2.
        {32, false, 2, 1, kBodyTop},
        {32, true, 2, 2, kBodyTop + 6.0},
        // The total fits under 20 rows: nothing is printed again.
        {20, true, 1, 1, kBodyTop + 6.0 + 20 * 5.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.rows) + (c.headsSummary ? " heads" : ""));
        GroupedReport grouped(numberedRows(c.rows, QStringLiteral("R1")), 6.0, 5.0);
        grouped.group.headsSummary = c.headsSummary;
        grouped.report.summary().height = 10.0;
        grouped.report.summary().addLabel(QStringLiteral("TOTAL"), 10.0, 0.0);

        const ReportDocument document = FillReport(grouped.report);

        ASSERT_EQ(document.pageCount(), c.pages);
        const QList<FoundText> headers = FindTexts(document, QStringLiteral("R1"));
        ASSERT_EQ(headers.size(), c.headers);
        const FoundText total = FindTexts(document, QStringLiteral("TOTAL"))[0];
        // The summary always lands on the last page, wherever that is in each case.
        EXPECT_EQ(total.page, c.pages - 1);
        EXPECT_DOUBLE_EQ(total.text.rect.top(), c.summaryTop);
        if (c.headers == 2) {
            EXPECT_EQ(headers[1].page, total.page);
            EXPECT_DOUBLE_EQ(headers[1].text.rect.top(), kBodyTop);
        }
    }
}

TEST_F(ReportFill, SubReportsSideBySideGrowTheirBandAndMoveTheRegionBelow)
{
    auto main = MakeTable({TextField("K")}, {{"1"}, {"2"}});
    auto left = MakeTable({TextField("T")}, {{"a0"}, {"a1"}, {"a2"}});
    auto right = MakeTable({TextField("T")}, {{"b0"}, {"b1"}, {"b2"}, {"b3"}, {"b4"}});
    Report report(main.get());
    addFrame(report);
    Band& band = report.addGroup(QStringLiteral("K")).header();
    // With growWithContent the header's height comes from its content; it is given no height of
    // its own here.
    band.growWithContent = true;

    SubReportItem& leftSub = band.addSubReport(left.get(), 0.0, 1.5, 125.7);
    // The left sub-report's title is 6.9 mm, so its first detail row starts 1.5 + 6.9 mm into the
    // band.
    leftSub.report().title().height = 6.9;
    // Wider than its sub-report, centred over the whole page body.
    leftSub.report().title().addLabel(QStringLiteral("Receitas e Aplicações Mínimas"), 0.0, 0.0, 255.6).alignment =
        TextAlign::Center;
    leftSub.report().detail().height = 4.0;
    leftSub.report().detail().addField(QStringLiteral("T"), 0.0, 0.0, 90.0);

    SubReportItem& rightSub = band.addSubReport(right.get(), 152.1, 1.5, 132.6);
    rightSub.report().detail().height = 4.0;
    rightSub.report().detail().addField(QStringLiteral("T"), 0.0, 0.0, 90.0);

    RegionItem& region = band.addRegion(0.0, 1.5, 284.3, 5.0);
    // The region is shifted down by the taller of the two listed sub-reports' grown heights.
    region.shiftBelow = {&leftSub, &rightSub};
    region.addLabel(QStringLiteral("BELOW"), 5.556, 1.5);

    report.detail().height = 5.0;
    report.detail().addField(QStringLiteral("K"), 0.0, 0.0);

    const ReportDocument document = FillReport(report);

    // Left: 6.9 + 3 x 4 mm; right: 5 x 4 mm; the region moves down by the
    // taller, 20 mm, and reaches 26.5 mm, the band's height.
    EXPECT_DOUBLE_EQ(FindTexts(document, QStringLiteral("a0"))[0].text.rect.top(), kBodyTop + 1.5 + 6.9);
    const FoundText b4 = FindTexts(document, QStringLiteral("b4"))[0];
    EXPECT_DOUBLE_EQ(b4.text.rect.left(), kMargin + 152.1);
    // b4 is the fifth 4 mm row: 1.5 + 4 × 4 = 17.5 mm into the band, at the sub-report's own left
    // offset.
    EXPECT_DOUBLE_EQ(b4.text.rect.top(), kBodyTop + 1.5 + 16.0);
    // The region's label moves by the right sub-report's 20 mm, which beats the left's 6.9 + 12 =
    // 18.9 mm; the region's bottom, 1.5 + 20 + 5 = 26.5 mm, sets the band's height.
    EXPECT_DOUBLE_EQ(FindTexts(document, QStringLiteral("BELOW"))[0].text.rect.top(), kBodyTop + 21.5);
    // The main detail for K = "1" follows the grown 26.5 mm header.
    EXPECT_DOUBLE_EQ(FindTexts(document, QStringLiteral("1"))[0].text.rect.top(), kBodyTop + 26.5);
    const PageText title = FindTexts(document, QStringLiteral("Receitas e Aplicações Mínimas"))[0].text;
    // The title keeps its 255.6 mm width although it is wider than its 125.7 mm sub-report.
    EXPECT_DOUBLE_EQ(title.rect.width(), 255.6);

    // Each time the band prints, the sub-reports print all their rows.
    const QList<FoundText> again = FindTexts(document, QStringLiteral("a0"));
    ASSERT_EQ(again.size(), 2);
    // The second group header starts after the first header (26.5 mm) and one 5 mm detail, and
    // repeats the same layout.
    EXPECT_DOUBLE_EQ(again[1].text.rect.top(), kBodyTop + 26.5 + 5.0 + 1.5 + 6.9);

    // With the left box the taller (6.9 + 6 x 4 mm), the region follows it.
    for (const char* row : {"a3", "a4", "a5"})
        left->appendRow({QString::fromLatin1(row)});
    // Rows appended after the first fill are read by the next one; the left box grows to 6.9 + 24
    // = 30.9 mm, beats the right's 20 mm, and the region follows it.
    EXPECT_DOUBLE_EQ(FindTexts(FillReport(report), QStringLiteral("BELOW"))[0].text.rect.top(), kBodyTop + 1.5 + 30.9);
}

TEST_F(ReportFill, EmptySourceGivesOnePageWithItsFrameAndTheNoDataMessage)
{
    auto table = MakeTable({TextField("GRP"), TextField("NAME"), FloatField("VAL")}, {});
    Report report(table.get());
    addFrame(report);
    Group& group = report.addGroup(QStringLiteral("GRP"));
    group.header().height = 5.0;
    group.header().addLabel(QStringLiteral("GROUP"), 0.0, 0.0);
    report.summary().height = 5.0;
    report.summary().addSum(QStringLiteral("VAL"), 0.0, 0.0, 30.0);

    const ReportDocument document = FillReport(report);

    ASSERT_EQ(document.pageCount(), 1);
    // With no rows the group header and the summary sum are not printed; the page holds only the
    // frame and the no-data message.
    EXPECT_EQ(PageTexts(document, 0), QStringList({"TITLE", NoDataMessage(), PageCountText(1, 1)}));
    // The no-data message takes the place of the first body band, at the body top.
    EXPECT_DOUBLE_EQ(FindTexts(document, NoDataMessage())[0].text.rect.top(), kBodyTop);
}

TEST_F(ReportFill, RecordSourcesReadTheirFirstRowAndImagesKeepTheirProportions)
{
    QImage wide(20, 10, QImage::Format_RGB32);
    wide.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    wide.save(&buffer, "PNG");
    // The second logo row is not an image; the image item shows the PNG of the first row.
    auto logo = MakeTable({FieldDef{"LOGO", FieldType::Blob}}, {{png}, {QByteArray("not an image")}});
    auto client = MakeTable({TextField("CLNT1")}, {{"PREFEITURA"}, {"OTHER"}});
    auto table = MakeTable({TextField("GRP"), TextField("NAME"), FloatField("VAL")}, numberedRows(1));
    // The client source's cursor sits on row 1, yet the field prints row 0's "PREFEITURA", and the
    // cursor is still 1 afterwards.
    client->setRecNo(1);
    // A closed record or main source is opened by the report that reads it.
    logo->close();
    table->close();
    Report report(table.get());
    report.pageHeader().height = 21.7;
    report.pageHeader().addImage(logo.get(), QStringLiteral("LOGO"), 18.52, 2.91, 18.0, 18.0);
    TextItem& name = report.pageHeader().addField(QStringLiteral("CLNT1"), 42.07, 3.70, 1.0, client.get());
    name.autoSize = true;
    // The four ReportFont values are the family name, the size and the bold and italic flags; bold
    // here matters because the text width is measured with this font.
    name.font = ReportFont{QStringLiteral("Draft 10cpi"), 12.0, true, false};
    report.detail().height = 5.0;
    report.detail().addField(QStringLiteral("NAME"), 10.0, 0.0);
    TextItem& right = report.pageHeader().addLabel(QStringLiteral("Anexo I"), 200.0, 3.7, 60.35);
    right.alignment = TextAlign::Right;
    // With right alignment and autoSize, the label shrinks to its text but keeps its right edge at
    // 200 + 60.35 = 260.35 mm.
    right.autoSize = true;

    const ReportDocument document = FillReport(report);

    const PageImage* image = nullptr;
    for (const PageOp& op : document.pages[0].ops)
        if (!image)
            image = std::get_if<PageImage>(&op);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->image.size(), QSize(20, 10));
    EXPECT_DOUBLE_EQ(image->rect.width(), 18.0);
    // The 20 × 10 image is fitted into the 18 × 18 mm box keeping its 2:1 ratio, giving 18 × 9 mm.
    EXPECT_DOUBLE_EQ(image->rect.height(), 9.0);
    EXPECT_DOUBLE_EQ(image->rect.left(), kMargin + 18.52);
    // The 9 mm image is centred vertically in the 18 mm box, (18 − 9) / 2 = 4.5 mm below the
    // item's top.
    EXPECT_DOUBLE_EQ(image->rect.top(), kMargin + 2.91 + 4.5);

    const PageText printed = FindTexts(document, QStringLiteral("PREFEITURA"))[0].text;
    // autoSize replaces the field's 1 mm width with the width of its text in its font.
    EXPECT_DOUBLE_EQ(printed.rect.width(), TextWidthMm(name.font, QStringLiteral("PREFEITURA")));
    const PageText annex = FindTexts(document, QStringLiteral("Anexo I"))[0].text;
    EXPECT_DOUBLE_EQ(annex.rect.right(), kMargin + 260.35);
    EXPECT_EQ(FindTexts(document, QStringLiteral("Row 0")).size(), 1);
    // The fill opened the closed logo source, and it is still active after the fill.
    EXPECT_TRUE(logo->active());
    EXPECT_EQ(client->recNo(), 1);
}

TEST_F(ReportFill, NumbersCarryTheValueAndThePatternTheyWerePrintedFrom)
{
    GroupedReport grouped(numberedRows(3), 5.0, 5.0);
    grouped.report.detail().addField(QStringLiteral("NAME"), 10.0, 0.0, 40.0);
    grouped.report.detail().addField(QStringLiteral("VAL"), 60.0, 0.0, 30.0).displayFormat =
        QStringLiteral("#,0.00;-#,0.00");
    grouped.group.footer().height = 5.0;
    // No displayFormat is set, so the footer sum uses the default pattern.
    grouped.group.footer().addSum(QStringLiteral("VAL"), 60.0, 0.0, 30.0, &grouped.group);

    const ReportDocument document = FillReport(grouped.report);

    const PageText amount = FindTexts(document, QStringLiteral("1.000,50"))[0].text;
    EXPECT_EQ(amount.value, 1000.5);
    EXPECT_EQ(amount.pattern, QStringLiteral("#,0.00;-#,0.00"));
    const PageText sum = FindTexts(document, QStringLiteral("3001,5"))[0].text;
    EXPECT_EQ(sum.value, 3001.5);
    // The default pattern has no thousands grouping, so 3001.5 prints as "3001,5".
    EXPECT_EQ(sum.pattern, QStringLiteral("0.##############"));
    // "A" is the group header's GRP text; text fields carry no numeric value and no pattern.
    for (const QString& plain : {QStringLiteral("Row 1"), QStringLiteral("A")}) {
        const PageText text = FindTexts(document, plain)[0].text;
        EXPECT_FALSE(text.value.has_value()) << plain.toStdString();
        EXPECT_TRUE(text.pattern.isEmpty());
    }
}

// The time this fill takes is one of korv_bench's figures.
TEST_F(ReportFill, ParametersPrintAfterTheCaptionsThatNameThemAndLeaveTheDefinitionAsItWas)
{
    auto table = MakeTable({TextField("GRP"), TextField("NAME"), FloatField("VAL")}, numberedRows(2));
    auto boxRows = MakeTable({TextField("GRP"), TextField("NAME"), FloatField("VAL")}, numberedRows(1));
    Report report(table.get());
    addFrame(report);
    // An empty caption with a parameter prints just the parameter's value at 50 mm.
    TextItem& period = report.pageHeader().addLabel(QString(), 50.0, 2.0);
    period.parameter = QStringLiteral("Periodo");
    TextItem& footer = report.pageFooter().addLabel(QStringLiteral("Layout"), 20.0, 1.0);
    footer.parameter = QStringLiteral("Versao");
    report.summary().height = 10.0;
    // The sub-report sits in the summary, so its detail is printed once at the end of the report.
    Report& box = report.summary().addSubReport(boxRows.get(), 0.0, 0.0, 100.0).report();
    box.detail().height = 5.0;
    // The parameter's value is appended to the caption, and parameters also reach items inside a
    // sub-report.
    box.detail().addLabel(QStringLiteral("Box "), 30.0, 0.0).parameter = QStringLiteral("Periodo");

    const struct {
        ReportParameters parameters;
        QStringList header, footer, box;
    } cases[] = {
        {{{QStringLiteral("Periodo"), QStringLiteral("1/2014")}, {QStringLiteral("Versao"), QStringLiteral(" - V2")}},
         {QStringLiteral("1/2014")},
         {QStringLiteral("Layout - V2")},
         {QStringLiteral("Box 1/2014")}},
        {{{QStringLiteral("Periodo"), QStringLiteral("2/2014")}},
         {QStringLiteral("2/2014")},
         {QStringLiteral("Layout")},
         {QStringLiteral("Box 2/2014")}},
        {{}, {}, {QStringLiteral("Layout")}, {QStringLiteral("Box ")}},  // no value: the caption alone
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.header.join(QLatin1Char(',')).toStdString());
        const ReportDocument document = FillReport(report, c.parameters);
        EXPECT_EQ(textsAt(document, kMargin + 50.0), c.header);
        EXPECT_EQ(textsAt(document, kMargin + 20.0), c.footer);
        EXPECT_EQ(textsAt(document, kMargin + 30.0), c.box);
        // After each fill the definition's captions are unchanged, so the next case starts from an
        // empty period and from "Layout".
        EXPECT_EQ(period.caption, QString());
        EXPECT_EQ(footer.caption, QStringLiteral("Layout"));
    }
}

TEST_F(ReportFill, ThousandsOfGroupedRowsFillHundredsOfPages)
{
    QList<QVector<QVariant>> rows;
    for (int i = 0; i < 5000; ++i)
        rows.append({QStringLiteral("G%1").arg(i / 500), QStringLiteral("Row %1").arg(i), i * 1.25});
    GroupedReport grouped(rows, 5.0, 4.0);
    Group& group = grouped.group;
    // Each group needs 5 + 500 × 4 = 2005 mm, more than a page, so keepTogether never moves one
    // and reprintHeader repeats the header on every continuation page.
    group.keepTogether = true;
    group.reprintHeader = true;
    group.header().addSum(QStringLiteral("VAL"), 100.0, 0.0, 30.0, &group).displayFormat =
        QStringLiteral("#,0.00;-#,0.00");
    Band& detail = grouped.report.detail();
    detail.addField(QStringLiteral("NAME"), 10.0, 0.0, 60.0);
    TextItem& value = detail.addField(QStringLiteral("VAL"), 100.0, 0.0, 30.0);
    value.displayFormat = QStringLiteral("#,0.00;-#,0.00");
    detail.beforePrint = [&](FillState& state) {
        ReportFont font = value.font;
        // Alternates a bold value font on every other row through the fill state, so every row's
        // handler changes an item's font.
        font.bold = grouped.table->recNo() % 2 == 0;
        state.setFont(value, font);
    };

    const ReportDocument document = FillReport(grouped.report);
    // At most 41 rows of 4 mm fit in 167.3 mm, so 5000 rows need at least 122 pages; more than 100
    // holds with or without the reprinted headers.
    EXPECT_GT(document.pageCount(), 100);
}

}  // namespace

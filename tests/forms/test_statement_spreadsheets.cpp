// The spreadsheet of every statement, written from its report on the summary
// journal and read back: its columns are the statement's table, so every
// amount shows whole, the first amounts lie within the width of the page,
// and the footer, wider on the page than any column, widens none.

#include <QTemporaryDir>
#include <climits>

#include "BaseDados.h"
#include "StatementReports.h"
#include "WindowFixture.h"
#include "dataset/NumberFormat.h"
#include "fixtures/SummaryJournal.h"
#include "report/ReportArchive.h"
#include "support/SpreadsheetXml.h"

namespace {

class StatementSpreadsheetTest : public WindowFixture {};

// The width of the paper in characters of a sheet's default font (7 pixels
// at 96 dots per inch): what a window as wide as the page shows.
double PaperCharacters(const ReportDocument& document)
{
    return document.paperSize.width() / 25.4 * 96.0 / 7.0;
}

// The report patterns of the document's amounts, by their spreadsheet format.
QMap<QString, QString> AmountPatterns(const ReportDocument& document)
{
    QMap<QString, QString> patterns;
    for (const ReportPage& page : document.pages)
        for (const PageOp& op : page.ops)
            if (const auto* text = std::get_if<PageText>(&op); text && text->value)
                patterns.insert(SpreadsheetNumberFormat(text->pattern), text->pattern);
    return patterns;
}

TEST_F(StatementSpreadsheetTest, EveryStatementShowsItsAmountsWholeWithinThePagesWidth)
{
    AddSummaryJournal(db);
    LoadParamQuadro2();
    const StatementPeriod period{QStringLiteral("2014"), QDate(2014, 1, 1), QDate(2014, 3, 31), 1, ParamQuadro2};
    QTemporaryDir folder;
    for (const StatementRun& run : StatementRuns()) {
        SCOPED_TRACE("statement " + run.number.toStdString());
        const std::unique_ptr<StatementReport> report = CreateHeadlessStatementReport(run);
        ASSERT_TRUE(report);
        run.run(report->runDataSets(), period);
        const ReportDocument document = report->layOut(StatementReportParameters(period));
        const QString file = folder.filePath(QStringLiteral("Quadro%1.xlsx").arg(run.number));
        ReportExporterFor(file)->write(document, file);
        const SheetXml sheet = ReadSheet(file);
        const QMap<QString, QString> patterns = AmountPatterns(document);

        int firstAmount = INT_MAX;
        const SheetCell* footer = nullptr;
        for (const QMap<int, SheetCell>& row : sheet.cells) {
            for (auto it = row.cbegin(); it != row.cend(); ++it) {
                const SheetCell& cell = it.value();
                if (cell.number) {
                    // Whole, not "####": as many characters wide as it shows, and one more.
                    const QString shown = FormatFloat(patterns.value(sheet.format(cell).numberFormat), *cell.number);
                    EXPECT_GE(sheet.widths.value(it.key()), shown.size() + 1.0) << shown.toStdString();
                    firstAmount = qMin(firstAmount, it.key());
                }
                if (cell.text.contains(QStringLiteral("(Layout de acordo com")))
                    footer = &cell;
            }
        }
        ASSERT_NE(firstAmount, INT_MAX);
        double start = 0.0;
        for (int column = 1; column < firstAmount; ++column)
            start += sheet.widths.value(column);
        EXPECT_LE(start + sheet.widths.value(firstAmount), PaperCharacters(document))
            << "the first amounts from character " << start;

        ASSERT_TRUE(footer);
        EXPECT_EQ(footer->mergedTo, 0);
        for (auto it = sheet.widths.cbegin(); it != sheet.widths.cend(); ++it)
            EXPECT_LT(it.value(), footer->text.size()) << "column " << it.key();  // the footer's too
    }
}

}  // namespace

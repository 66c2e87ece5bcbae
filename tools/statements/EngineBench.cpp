/*
 * Measures the in-memory table and the report engine with no database involved. It fills a grouped
 * report from a generated 5000-row table, and it merges rows into an ordered table at two sizes.
 * Each figure is the median of several timed runs. BenchEngine prints the results, and the 10
 * 000/20 000 merge ratio shows whether look-ups grow with table size.
 */
#include "EngineBench.h"

#include <QString>
#include <cstdio>
#include <vector>

#include "BenchTiming.h"
#include "dataset/DataSet.h"
#include "report/ReportDefinition.h"
#include "report/ReportFill.h"

namespace {

// Builds rows whose GRP is i/500, so 5000 rows make ten groups (row 1234 falls in "G2"), and
// answers the page count of the filled report.
int fillGroupedReport()
{
    DataSet table;
    table.addField({QStringLiteral("GRP"), FieldType::String, 60});
    table.addField({QStringLiteral("NAME"), FieldType::String, 60});
    table.addField({QStringLiteral("VAL"), FieldType::Float});
    for (int i = 0; i < 5000; ++i)
        table.appendRow({QStringLiteral("G%1").arg(i / 500), QStringLiteral("Row %1").arg(i), i * 1.25});
    table.open();

    Report report(&table);
    report.pageHeader().height = 20.0;
    report.pageHeader().addLabel(QStringLiteral("TITLE"), 10.0, 2.0);
    report.pageFooter().height = 10.0;
    report.pageFooter().addPageCount(200.0, 1.0, 84.3).alignment = TextAlign::Right;
    Group& group = report.addGroup(QStringLiteral("GRP"));
    group.keepTogether = true;
    group.reprintHeader = true;
    group.header().height = 5.0;
    group.header().addField(QStringLiteral("GRP"), 0.0, 0.0);
    group.header().addSum(QStringLiteral("VAL"), 100.0, 0.0, 30.0, &group).displayFormat =
        QStringLiteral("#,0.00;-#,0.00");
    Band& detail = report.detail();
    detail.height = 4.0;
    detail.addField(QStringLiteral("NAME"), 10.0, 0.0, 60.0);
    TextItem& value = detail.addField(QStringLiteral("VAL"), 100.0, 0.0, 30.0);
    value.displayFormat = QStringLiteral("#,0.00;-#,0.00");
    // Bolds the value on even record numbers. It captures `table` and `value` by reference, which
    // holds only because the fill finishes inside this function.
    detail.beforePrint = [&](FillState& state) {
        ReportFont font = value.font;
        font.bold = table.recNo() % 2 == 0;
        state.setFont(value, font);
    };
    return FillReport(report).pageCount();
}

void mergeRows(int n)
{
    DataSet table;
    table.addField({QStringLiteral("QUADRO"), FieldType::Integer});
    table.addField({QStringLiteral("RECEITA"), FieldType::String, 8});
    table.addField({QStringLiteral("VALOR"), FieldType::Float});
    table.createDataSet();
    table.setIndexFieldNames(QStringLiteral("RECEITA"));
    const auto code = [](int i) { return QString::number(i * 7919 % 1000003); };
    const auto add = [&](int i, double value) {
        table.append();
        table.setFieldValue(QStringLiteral("QUADRO"), 1);
        table.setFieldValue(QStringLiteral("RECEITA"), code(i));
        table.setFieldValue(QStringLiteral("VALOR"), value);
        table.post();
    };
    for (int i = 0; i < n; ++i)
        add(i, 1.0);
    // With n = 10000, i runs from 5000 to 14999: codes below n exist and are edited to 2.0 (5000
    // rows), the rest are appended with 3.0 (5000 rows), so the table ends at 15000 rows.
    for (int i = n / 2; i < n + n / 2; ++i) {
        if (table.locate(QStringLiteral("QUADRO;RECEITA"), {1, code(i)})) {
            table.edit();
            table.setFieldValue(QStringLiteral("VALOR"), 2.0);
            table.post();
        } else {
            add(i, 3.0);
        }
    }
}

// When repeat is 0 no run happens and the median answers 0.
double medianTime(int repeat, const std::function<void()>& work)
{
    std::vector<double> times;
    for (int r = 0; r < repeat; ++r)
        times.push_back(milliseconds(work));
    return median(times);
}

}  // namespace

void BenchEngine(int repeat)
{
    int pages = 0;
    const double fill = medianTime(repeat, [&] { pages = fillGroupedReport(); });
    std::printf("\nreport fill, 5000 grouped rows: %.1f ms (%d pages)\n", fill, pages);
    const double small = medianTime(repeat, [] { mergeRows(10000); });
    const double large = medianTime(repeat, [] { mergeRows(20000); });
    // The ratio divides by the 10 000-row time, so a near-zero small time inflates it.
    std::printf("table merge, 10000 rows: %.1f ms; 20000 rows: %.1f ms; ratio %.2f\n", small, large, large / small);
}

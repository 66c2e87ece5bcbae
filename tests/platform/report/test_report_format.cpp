// Display formats of report numbers: Brazilian separators, sign sections,
// rounding on the decimal value, per-cent format that does not scale; the
// same patterns as spreadsheet number formats.

#include <gtest/gtest.h>

#include "dataset/NumberFormat.h"

namespace {

TEST(FormatFloat, PrintsTheReportFormatsWithBrazilianSeparators)
{
    const struct {
        const char* pattern;
        double value;
        const char* expected;
    } cases[] = {
        {"#,0.00;-#,0.00", 1234.5, "1.234,50"},
        {"#,0.00;-#,0.00", -1234.5, "-1.234,50"},
        {"#,0.00;-#,0.00", 0.0, "0,00"},
        {"#,0.00;-#,0.00", 0.5, "0,50"},
        {"#,0.00;-#,0.00", 1234567890.12, "1.234.567.890,12"},
        {"#,0.00;-#,0.00", 999.995, "1.000,00"},  // carry into a new thousands group
        {"#,0.00;-#,0.00", -999.995, "-1.000,00"},
        {"#,0.00;-#,0.00", 1.005, "1,01"},  // the decimal value, not the binary one
        {"#,0.00;-#,0.00", 0.1 + 0.2, "0,30"},
        {"#,0.00;-#,0.00", -0.004, "0,00"},      // a rounded negative zero has no sign
        {"#,0.00;#,0.00", -1234.5, "1.234,50"},  // negatives without their sign
        {"#,0.00;#,0.00", 1234.5, "1.234,50"},
        {"0.00 %", 12.345, "12,35 %"},    // printed as it is, not times 100
        {"0.00 %", 1234.5, "1234,50 %"},  // no thousands groups
        {"0.00 %", -7.1, "-7,10 %"},
        {"0.00 %", 0.0, "0,00 %"},
        {"#,0.00", -2.5, "-2,50"},  // one section: leading minus
        {"#,0.##", 2.5, "2,5"},
        {"#,0.##", 2.0, "2"},
        {"#,0.00;-#,0.00;'zero'", 0.001, "zero"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " " + std::to_string(c.value));
        EXPECT_EQ(FormatFloat(QString::fromUtf8(c.pattern), c.value), QString::fromUtf8(c.expected));
    }
}

TEST(SpreadsheetNumberFormat, ShowsTheNumberAsTheReportPrintsIt)
{
    const struct {
        const char* pattern;
        const char* expected;
    } cases[] = {
        {"#,0.00;#,0.00", "#,##0.00;#,##0.00"},  // negatives without their sign
        {"#,0.00;-#,0.00", "#,##0.00;\"-\"#,##0.00"},
        {"0.00 %", "0.00\" %\""},  // the per cent sign as text: no scaling
        {"#,0.00", "#,##0.00"},
        {"#,0.00;", "#,##0.00"},          // an empty negative section is the first
        {"0.##############", "General"},  // a sum without pattern
        {"#,0.00;-#,0.00;'zero'", "#,##0.00;\"-\"#,##0.00;\"zero\""},
        {"000", "000"},
        {"'R$ '#,0", "\"R$ \"#,##0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(SpreadsheetNumberFormat(QString::fromUtf8(c.pattern)), QString::fromUtf8(c.expected));
    }
}

}  // namespace

#pragma once
// The expense table that the reports of statements 5, 5.1 and 6 print: the
// title and column heads over the four amount-and-percentage pairs, the
// GRUPO and SUBGRUPO headings and the detail line of a TabelaDespesas row.

#include <QString>

#include "report/ReportDefinition.h"

// The rules across the page: from the caption column's left edge, 273.315 long.
constexpr double kExpenseRuleLeft = 5.556;
constexpr double kExpenseRuleWidth = 273.315;

// The report font at `size`, bold or not.
ReportFont ExpenseFont(double size, bool bold);

// Adds to `container`, from `top`: a thin rule across the page, `title`
// centred in bold 9 pt over a thick rule, the two-line heads of the four
// pairs each over a thin rule, the "Valor" and "%" sub-heads, and a thin
// rule under them. Answers the bottom.
double AddExpenseHeads(ItemContainer& container, double top, const QString& title);

// The groups of the table, inside the groups already on `report`: GRUPO,
// kept together, its heading centred over a thick rule; SUBGRUPO, its
// heading centred over the caption column above a thin rule across the page.
// Both footers are empty. Then the detail line: TITULO centred, the amounts
// centred ("#,0.00;-#,0.00"), the percentages right-aligned ("0.00 %").
struct ExpenseTableGroups {
    Group* grupo;
    Group* subgrupo;
};
ExpenseTableGroups AddExpenseTable(Report& report);

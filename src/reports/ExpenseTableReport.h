#pragma once
// What the reports of statements 5, 5.1 and 6 share: the boxes above the
// expense table (a revenue box and a box of captioned value pairs, printed
// side by side as sub-reports), and the expense table itself: the title and
// column heads over the four amount-and-percentage pairs, the GRUPO and
// SUBGRUPO headings and the detail line of a TabelaDespesas row.

#include <QString>
#include <vector>

#include "report/ReportDefinition.h"

// The rules across the page: from the caption column's left edge, 273.315 long.
constexpr double kExpenseRuleLeft = 5.556;
constexpr double kExpenseRuleWidth = 273.315;

// The report font at `size`, bold or not.
ReportFont ExpenseFont(double size, bool bold);

// The revenue box on `box`'s source (a TabelaReceitas): a GRUPO group whose
// header shows the GRUPO centred in bold 9 pt over a thick rule, then the
// heads "Previsão Atualizada" and "Arrecadação" / "até o Período" over a
// thin rule, and whose footer shows `totalCaption` and the group's sums of
// VALOR1 and VALOR2; one line per row, TITULO and both amounts. Amounts in
// `format`.
struct RevenueBox {
    Group* grupo;
    TextItem* heads[3];
    LineItem* headRule;
};
RevenueBox AddRevenueBox(Report& box, const QString& totalCaption, const QString& format);

// Fills `footer` with a thin rule over the amounts, `caption` in bold and
// the bold sums of VALOR1 and VALOR2 over `group`, as the revenue box's
// footer.
void AddRevenueSums(Band& footer, const Group& group, const QString& caption, const QString& format);

// The box of captioned value pairs on `box`'s source (a TabelaColunas): a
// GRUPO group with its heading over a thick rule, and per row the bold
// COLUNA1 and COLUNA2 over VALOR1 and VALOR2 ("#,0.00;-#,0.00"). The
// group's footer is left empty.
Group& AddColumnsBox(Report& box);

// The eight amount and percentage fields of a TabelaDespesas row at `top`,
// in field order (DOTACAO, DOTACAO_PER, EMPENHADO, ...): amounts in
// "#,0.00;-#,0.00" aligned as `amounts`, percentages right-aligned in
// "0.00 %".
std::vector<TextItem*> AddExpenseFields(Band& band, double top, const ReportFont& font, TextAlign amounts);

// The same columns as sums over `group`, right-aligned, the percentages a
// little narrower; in the group's header they are its totals ahead of its
// rows.
std::vector<TextItem*> AddExpenseSums(Band& band, double top, const ReportFont& font, const Group& group);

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

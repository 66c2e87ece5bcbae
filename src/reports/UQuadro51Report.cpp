#include "UQuadro51Report.h"

#include "ExpenseTableReport.h"

namespace {
constexpr double kThick = 1.5;

// A box of balances printed in full width: its title band, then one bold
// line per row, the caption and the amount.
void buildBalanceBox(Report& box)
{
    const ReportFont bold8 = ExpenseFont(8, true);
    Band& detail = box.detail();
    detail.height = TextHeightMm(bold8) + 0.8;
    detail.addField(QStringLiteral("TITULO"), 8.731, 0.4, 89.165).font = bold8;
    TextItem& valor = detail.addField(QStringLiteral("VALOR"), 100.277, 0.4, 24.342);
    valor.font = bold8;
    valor.alignment = TextAlign::Right;
    valor.displayFormat = kAmountSigned;
}
}  // namespace

Quadro51Report::Quadro51Report() : StatementReport(Statement::Q51, QStringLiteral("cdsQ51B"))
{
    buildReportBody();
}

void Quadro51Report::buildReportBody()
{
    const ReportFont bold9 = ExpenseFont(9, true);

    // One QUADRO group: box A, and under it the expense title and heads.
    Group& ppGroup6 = Relatorio.addGroup(QStringLiteral("QUADRO"));
    Band& top = ppGroup6.header();
    top.growWithContent = true;
    SubReportItem& ppSubReport1 = top.addSubReport(&dataSet(QStringLiteral("cdsQ51A")), 0.0, 1.0, 278.871);
    Report& boxA = ppSubReport1.report();
    Band& heading = boxA.title();
    heading.addLabel(QString::fromUtf8("RECEITAS DE EXERCÍCIOS ANTERIORES NÃO APLICADAS"), 8.731, 0.5).font = bold9;
    const double rule = 0.5 + TextHeightMm(bold9) + 0.3;
    heading.addLine(kExpenseRuleLeft, rule, 123.031, kThick);
    heading.height = rule + 1.0;
    buildBalanceBox(boxA);
    RegionItem& ppRegion2 = top.addRegion(0.0, 1.0, 278.871, 0.0);
    ppRegion2.shiftBelow = {&ppSubReport1};
    ppRegion2.height = AddExpenseHeads(ppRegion2, 3.0, QStringLiteral("DESPESAS COM RECURSOS DO FUNDEF")) - 1.0;

    // The table; its SUBGRUPO header prints at every break, also empty.
    AddExpenseTable(Relatorio);

    // Box C after the last row.
    Band& summary = Relatorio.summary();
    summary.growWithContent = true;
    SubReportItem& ppSubReport2 = summary.addSubReport(&dataSet(QStringLiteral("cdsQ51C")), 0.0, 1.0, 278.871);
    Report& boxC = ppSubReport2.report();
    Band& rules = boxC.title();
    rules.addLine(5.292, 0.5, kExpenseRuleWidth);
    rules.addLine(5.292, 1.5, 123.031, kThick);
    rules.height = 2.3;
    buildBalanceBox(boxC);
}

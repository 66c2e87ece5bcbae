/*
 * Lays out the expense table that several statement reports share. AddExpenseHeads stacks the
 * title, the four pairs' two-line heads and their "Valor" and "%" sub-heads from top to bottom,
 * moving y down by text heights and fixed millimetre gaps. AddExpenseTable adds the GRUPO and
 * SUBGRUPO groups and the detail band. Both take their column positions from kPairs, so heads and
 * detail fields stay in the same columns.
 */
#include "ExpenseTableReport.h"

namespace {

const QString kValor = QStringLiteral("#,0.00;-#,0.00");
const QString kPercentual = QStringLiteral("0.00 %");
constexpr double kThick = 1.5;
constexpr double kAmountWidth = 30.427;
constexpr double kPercentWidth = 14.288;

// One amount-and-percentage pair: its field, where its head, amount and
// percentage stand, and the head's two lines.
struct Pair {
    const char* field;
    double headLeft, headWidth, amountLeft, percentLeft;
    const char* head;
};
// Each head spans its amount and its percentage. For DOTACAO, the amount ends at 93.398 + 30.427 =
// 123.825, just left of the percentage at 124.620, which ends at 138.908, about where the head
// ends (93.398 + 45.507 = 138.905).
const Pair kPairs[] = {
    {"DOTACAO", 93.398, 45.507, 93.398, 124.620, "Dotação Atualizada\n(para o Exercício)"},
    {"EMPENHADO", 139.436, 45.508, 139.436, 170.657, "Despesa Empenhada\n(até o Período)"},
    {"LIQUIDADO", 185.473, 45.508, 185.473, 216.694, "Despesa Liquidada\n(até o Período)"},
    {"PAGO", 231.775, 45.507, 232.040, 262.996, "Despesa Paga\n(até o Período)"},
};

// Returns the same item, so an item just added can be styled and still be used in the same
// expression.
TextItem& centred(TextItem& item, const ReportFont& font)
{
    item.font = font;
    item.alignment = TextAlign::Center;
    return item;
}

}  // namespace

ReportFont ExpenseFont(double size, bool bold)
{
    return ReportFont{QStringLiteral("Roman 20cpi"), size, bold};
}

double AddExpenseHeads(ItemContainer& container, double top, const QString& title)
{
    const ReportFont bold8 = ExpenseFont(8, true);
    const ReportFont bold9 = ExpenseFont(9, true);
    container.addLine(kExpenseRuleLeft, top, kExpenseRuleWidth);
    double y = top + 0.8;
    centred(container.addLabel(title, kExpenseRuleLeft, y, kExpenseRuleWidth), bold9);
    y += TextHeightMm(bold9) + 0.3;
    container.addLine(kExpenseRuleLeft, y, kExpenseRuleWidth, kThick);
    y += 0.8;
    const double heads = y;
    // The heads are two lines of bold 8 pt, so the sub-heads start below both lines plus a 0.8
    // gap; the thin rule under each head sits 0.4 above them.
    const double subHeads = heads + TextHeightMm(bold8, 2) + 0.8;
    for (const Pair& pair : kPairs) {
        centred(container.addLabel(QString::fromUtf8(pair.head), pair.headLeft, heads, pair.headWidth), bold8);
        container.addLine(pair.headLeft, subHeads - 0.4, pair.headWidth);
        TextItem& valor = container.addLabel(QStringLiteral("Valor"), pair.amountLeft, subHeads, kAmountWidth);
        valor.font = bold8;
        valor.alignment = TextAlign::Right;
        TextItem& percent = container.addLabel(QStringLiteral("%"), pair.percentLeft, subHeads, kPercentWidth);
        percent.font = bold8;
        percent.alignment = TextAlign::Right;
    }
    y = subHeads + TextHeightMm(bold8) + 0.4;
    // The closing rule starts at the first head's left edge and reaches 93.398 + 183.886 =
    // 277.284, which is the right end of the last percentage column (262.996 + 14.288).
    container.addLine(93.398, y, 183.886);
    // The 0.3 gap below the rule is included in the bottom returned, so the caller places what
    // follows right there.
    return y + 0.3;
}

ExpenseTableGroups AddExpenseTable(Report& report)
{
    const ReportFont bold9 = ExpenseFont(9, true);
    const double line9 = TextHeightMm(bold9);

    // GRUPO is added before SUBGRUPO, so SUBGRUPO nests inside it. The returned pointers let the
    // caller reach both groups.
    Group& grupo = report.addGroup(QStringLiteral("GRUPO"));
    grupo.keepTogether = true;
    Band& grupoHeader = grupo.header();
    centred(grupoHeader.addField(QStringLiteral("GRUPO"), kExpenseRuleLeft, 0.8, 273.051), bold9);
    grupoHeader.addLine(5.292, 0.8 + line9 + 0.3, kExpenseRuleWidth, kThick);
    // Band height: a 0.8 top gap, one line of text, 0.3 down to the thick rule, and 0.9 below it.
    grupoHeader.height = 0.8 + line9 + 1.2;

    Group& subgrupo = report.addGroup(QStringLiteral("SUBGRUPO"));
    Band& subgrupoHeader = subgrupo.header();
    centred(subgrupoHeader.addField(QStringLiteral("SUBGRUPO"), kExpenseRuleLeft, 0.5, 87.313), bold9);
    subgrupoHeader.addLine(5.291, 0.5 + line9 + 0.3, kExpenseRuleWidth);
    subgrupoHeader.height = 0.5 + line9 + 0.8;

    Band& detail = report.detail();
    const ReportFont regular8 = ExpenseFont(8, false);
    // One line of regular 8 pt plus 0.6, which leaves 0.3 above and below the fields placed at
    // 0.3.
    detail.height = TextHeightMm(regular8) + 0.6;
    centred(detail.addField(QStringLiteral("TITULO"), kExpenseRuleLeft, 0.3, 87.048), regular8);
    for (const Pair& pair : kPairs) {
        const QString field = QString::fromLatin1(pair.field);
        // The amount is centred, unlike the right-aligned percentage. The percentage reads the
        // pair's field with "_PER" added, for example "PAGO_PER".
        TextItem& amount = centred(detail.addField(field, pair.amountLeft, 0.3, kAmountWidth), regular8);
        amount.displayFormat = kValor;
        TextItem& percent = detail.addField(field + QStringLiteral("_PER"), pair.percentLeft, 0.3, kPercentWidth);
        percent.font = regular8;
        percent.alignment = TextAlign::Right;
        percent.displayFormat = kPercentual;
    }
    return {&grupo, &subgrupo};
}

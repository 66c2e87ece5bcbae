/*
 * Builds the layout pieces of the expense statements in millimetres from each band's top: the
 * revenue and column boxes with their GRUPO groups, and the expense table's heads, groups and
 * detail fields. Vertical steps are measured with TextHeightMm, so positions follow the fonts.
 * kPairs drives the four amount-and-percentage columns, which keeps heads, detail fields and sums
 * aligned column by column. Builders that stack items answer the bottom they reached, and callers
 * use it as a band height or as the next top.
 */
#include "ExpenseTableReport.h"

#include <tuple>

#include "StatementReport.h"

namespace {

// Line width passed for thick rules; thin rules use the three-argument addLine.
constexpr double kThick = 1.5;
// Widths of every amount and of every percentage column; each pair's amount starts at amountLeft
// and its percentage at percentLeft.
constexpr double kAmountWidth = 30.427;
constexpr double kPercentWidth = 14.288;

// One amount-and-percentage pair: its field, where its head, amount and
// percentage stand, and the head's two lines.
struct Pair {
    const char* field;
    double headLeft, headWidth, amountLeft, percentLeft;
    const char* head;
};
// The order here is the field order of AddExpenseFields and AddExpenseSums. PAGO's amount column
// starts a little right of its head, unlike the other three.
const Pair kPairs[] = {
    {"DOTACAO", 93.398, 45.507, 93.398, 124.620, "Dotação Atualizada\n(para o Exercício)"},
    {"EMPENHADO", 139.436, 45.508, 139.436, 170.657, "Despesa Empenhada\n(até o Período)"},
    {"LIQUIDADO", 185.473, 45.508, 185.473, 216.694, "Despesa Liquidada\n(até o Período)"},
    {"PAGO", 231.775, 45.507, 232.040, 262.996, "Despesa Paga\n(até o Período)"},
};

TextItem& centred(TextItem& item, const ReportFont& font)
{
    item.font = font;
    item.alignment = TextAlign::Center;
    return item;
}

TextItem& amount(TextItem& item, const QString& format, const ReportFont& font)
{
    item.font = font;
    item.alignment = TextAlign::Right;
    item.displayFormat = format;
    return item;
}

// A box's group heading: GRUPO centred in bold 9 pt over a thick rule.
// Answers the bottom.
double addBoxHeading(Band& band, double left, double width, double ruleLeft, double ruleWidth)
{
    // The rule sits 0.3 under the heading's text, and the answer is 0.8 under the rule: with a 9
    // pt line of, say, 4.0 mm, the rule is at 4.8 and the answer is 5.6.
    const ReportFont bold9 = ExpenseFont(9, true);
    centred(band.addField(QStringLiteral("GRUPO"), left, 0.5, width), bold9);
    const double rule = 0.5 + TextHeightMm(bold9) + 0.3;
    band.addLine(ruleLeft, rule, ruleWidth, kThick);
    return rule + 0.8;
}

}  // namespace

RevenueBox AddRevenueBox(Report& box, const QString& totalCaption, const QString& format)
{
    const ReportFont bold8 = ExpenseFont(8, true);
    const double line = TextHeightMm(bold8);
    RevenueBox parts;
    parts.grupo = &box.addGroup(QStringLiteral("GRUPO"));

    Band& header = parts.grupo->header();
    // The header's height is never set here, so it grows to fit its items.
    header.growWithContent = true;
    const double heads = addBoxHeading(header, 8.731, 116.681, 7.938, 118.004);
    auto head = [&](const QString& caption, double left, double top, double width) {
        TextItem& item = header.addLabel(caption, left, top, width);
        item.font = bold8;
        item.alignment = TextAlign::Right;
        return &item;
    };
    // The heads form two rows one bold-8 line apart: Arrecadação alone on the first, and Previsão
    // Atualizada beside até o Período on the second, so both columns end on the same line.
    parts.heads[0] = head(QString::fromUtf8("Previsão Atualizada"), 65.617, heads + line, 31.485);
    parts.heads[1] = head(QString::fromUtf8("Arrecadação"), 98.954, heads, 25.665);
    parts.heads[2] = head(QString::fromUtf8("até o Período"), 98.954, heads + line, 25.665);
    // The thin rule lies 0.4 under the second row of heads. Its start and width match the rule in
    // AddRevenueSums, so the two rules frame the amount columns.
    parts.headRule = &header.addLine(69.056, heads + 2 * line + 0.4, 56.621);

    // The footer gets the group just made, so its sums run over that group.
    AddRevenueSums(parts.grupo->footer(), *parts.grupo, totalCaption, format);

    Band& detail = box.detail();
    detail.height = line + 0.6;
    detail.addField(QStringLiteral("TITULO"), 8.467, 0.3, 61.119);
    const ReportFont regular8 = ExpenseFont(8, false);
    amount(detail.addField(QStringLiteral("VALOR1"), 70.379, 0.3, 26.723), format, regular8);
    amount(detail.addField(QStringLiteral("VALOR2"), 97.896, 0.3, 26.723), format, regular8);
    return parts;
}

void AddRevenueSums(Band& footer, const Group& group, const QString& caption, const QString& format)
{
    const ReportFont bold8 = ExpenseFont(8, true);
    footer.addLine(69.056, 0.3, 56.621);
    footer.addLabel(caption, 8.467, 0.8).font = bold8;
    amount(footer.addSum(QStringLiteral("VALOR1"), 70.908, 0.8, 26.194, &group), format, bold8);
    amount(footer.addSum(QStringLiteral("VALOR2"), 98.425, 0.8, 26.194, &group), format, bold8);
    // Room for one bold line that starts 0.8 below the band's top, with 1.0 to spare under it.
    footer.height = 0.8 + TextHeightMm(bold8) + 1.0;
}

Group& AddColumnsBox(Report& box)
{
    const ReportFont bold8 = ExpenseFont(8, true);
    const double line = TextHeightMm(bold8);
    Group& grupo = box.addGroup(QStringLiteral("GRUPO"));
    Band& header = grupo.header();
    // The header holds only the heading, so its height is exactly the bottom that addBoxHeading
    // answers.
    header.height = addBoxHeading(header, 8.731, 100.542, 7.938, 101.336);

    Band& detail = box.detail();
    for (const auto& [field, left, width] : {std::tuple{"COLUNA1", 7.938, 47.361}, {"COLUNA2", 61.119, 47.361}}) {
        TextItem& caption = detail.addField(QString::fromLatin1(field), left, 0.3, width);
        caption.font = bold8;
        caption.alignment = TextAlign::Right;
    }
    const ReportFont regular8 = ExpenseFont(8, false);
    amount(detail.addField(QStringLiteral("VALOR1"), 8.202, 0.3 + line, 47.096), kAmountSigned, regular8);
    amount(detail.addField(QStringLiteral("VALOR2"), 61.119, 0.3 + line, 47.361), kAmountSigned, regular8);
    detail.height = 2 * line + 0.8;
    return grupo;
}

std::vector<TextItem*> AddExpenseFields(Band& band, double top, const ReportFont& font, TextAlign amounts)
{
    // Items come in pairs, amount then percentage, so items 2k and 2k+1 belong to kPairs[k]. The
    // percentage's field is the amount's name plus _PER, as in DOTACAO and DOTACAO_PER.
    std::vector<TextItem*> items;
    for (const Pair& pair : kPairs) {
        const QString field = QString::fromLatin1(pair.field);
        TextItem& value = band.addField(field, pair.amountLeft, top, kAmountWidth);
        value.font = font;
        value.alignment = amounts;
        value.displayFormat = kAmountSigned;
        items.push_back(&value);
        items.push_back(&amount(band.addField(field + QStringLiteral("_PER"), pair.percentLeft, top, kPercentWidth),
                                kPercent, font));
    }
    return items;
}

std::vector<TextItem*> AddExpenseSums(Band& band, double top, const ReportFont& font, const Group& group)
{
    // Each percentage sum starts kNarrower further right and is as much narrower, so its right
    // edge stays where the detail's does: for DOTACAO it is 124.620 + 14.288 = 138.908 either way.
    constexpr double kNarrower = 0.794;
    std::vector<TextItem*> items;
    for (const Pair& pair : kPairs) {
        const QString field = QString::fromLatin1(pair.field);
        items.push_back(&amount(band.addSum(field, pair.amountLeft, top, kAmountWidth, &group), kAmountSigned, font));
        items.push_back(&amount(band.addSum(field + QStringLiteral("_PER"), pair.percentLeft + kNarrower, top,
                                            kPercentWidth - kNarrower, &group),
                                kPercent, font));
    }
    return items;
}

ReportFont ExpenseFont(double size, bool bold)
{
    return RomanFont(size, bold);
}

double AddExpenseHeads(ItemContainer& container, double top, const QString& title)
{
    const ReportFont bold8 = ExpenseFont(8, true);
    const ReportFont bold9 = ExpenseFont(9, true);
    container.addLine(kExpenseRuleLeft, top, kExpenseRuleWidth);
    // Going down: the title 0.8 under the top rule, the thick rule 0.3 under the title, the
    // two-line heads 0.8 under that, and each pair's thin rule 0.4 above its sub-heads.
    double y = top + 0.8;
    centred(container.addLabel(title, kExpenseRuleLeft, y, kExpenseRuleWidth), bold9);
    y += TextHeightMm(bold9) + 0.3;
    container.addLine(kExpenseRuleLeft, y, kExpenseRuleWidth, kThick);
    y += 0.8;
    const double heads = y;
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
    // The closing rule starts at the first pair's head and spans only the pairs' columns, not the
    // whole page width.
    container.addLine(93.398, y, 183.886);
    return y + 0.3;
}

ExpenseTableGroups AddExpenseTable(Report& report)
{
    const ReportFont bold9 = ExpenseFont(9, true);
    const double line9 = TextHeightMm(bold9);

    // GRUPO is added before SUBGRUPO, which therefore nests inside it.
    Group& grupo = report.addGroup(QStringLiteral("GRUPO"));
    grupo.keepTogether = true;
    Band& grupoHeader = grupo.header();
    centred(grupoHeader.addField(QStringLiteral("GRUPO"), kExpenseRuleLeft, 0.8, 273.051), bold9);
    grupoHeader.addLine(5.292, 0.8 + line9 + 0.3, kExpenseRuleWidth, kThick);
    // Each heading header's height is its top offset, one 9 pt line, and the gap down to and past
    // its rule.
    grupoHeader.height = 0.8 + line9 + 1.2;

    Group& subgrupo = report.addGroup(QStringLiteral("SUBGRUPO"));
    Band& subgrupoHeader = subgrupo.header();
    centred(subgrupoHeader.addField(QStringLiteral("SUBGRUPO"), kExpenseRuleLeft, 0.5, 87.313), bold9);
    subgrupoHeader.addLine(5.291, 0.5 + line9 + 0.3, kExpenseRuleWidth);
    subgrupoHeader.height = 0.5 + line9 + 0.8;

    Band& detail = report.detail();
    const ReportFont regular8 = ExpenseFont(8, false);
    detail.height = TextHeightMm(regular8) + 0.6;
    centred(detail.addField(QStringLiteral("TITULO"), kExpenseRuleLeft, 0.3, 87.048), regular8);
    // The amounts are centred here, while AddExpenseFields still right-aligns the percentages.
    AddExpenseFields(detail, 0.3, regular8, TextAlign::Center);
    return {&grupo, &subgrupo};
}

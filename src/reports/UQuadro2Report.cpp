/*
 * Builds the statement 2 report as nested groups QUADRO, TITULO, FONGRUPO, VINGRUPO and VINCODIGO
 * over one detail band, then a summary. The FONGRUPO and VINCODIGO headers print the sums of the
 * three amounts over their own group ahead of its rows. QUADRO's footer prints the subtotal, and
 * the summary prints the grand total over all rows. The QUADRO header's handler fills the title
 * label from the current row, so ppLblTitulo is set while the body is built.
 */
#include "UQuadro2Report.h"

namespace {

const QStringList kAmounts = {QStringLiteral("PREV_INICIAL"), QStringLiteral("PREV_ATUAL"),
                              QStringLiteral("ACUMULADO")};
// The amount columns end where their headings do.
const double kHeadingLeft[] = {180.18, 210.08, 240.24};
const double kHeadingWidth = 28.8;
const double kBodyLeft = 18.79;
const double kBodyWidth = 251.35;

// The right edge of an amount column. For example, column 0 ends at 180.18 + 28.8 = 208.98.
double columnRight(int column)
{
    return kHeadingLeft[column] + kHeadingWidth;
}

}  // namespace

Quadro2Report::Quadro2Report() : StatementReport(Statement::Q2, QStringLiteral("cdsQ2"))
{
    buildReportBody();
}

void Quadro2Report::buildReportBody()
{
    const double line = TextHeightMm(Relatorio.defaultFont);
    const double top = 0.3;
    // The three amounts of a band, right-aligned in their columns from the
    // given lefts: the row's fields, or the sums over `group` (null: all rows).
    auto amounts = [&](Band& band, const double(&lefts)[3], double at, bool sums, const Group* group = nullptr) {
        for (int c = 0; c < 3; ++c) {
            // The width is derived so each amount ends at its heading's right edge whatever its
            // left. For example, the detail's first column from 182.03 gets 208.98 − 182.03 =
            // 26.95.
            const double width = columnRight(c) - lefts[c];
            // Sums print bold and row fields plain; both use the signed amount format.
            TextItem& item = sums ? Bold(band.addSum(kAmounts[c], lefts[c], at, width, group))
                                  : band.addField(kAmounts[c], lefts[c], at, width);
            Amount(item, kAmountSigned);
        }
    };

    // QUADRO: a page of its own, the column headings and the quadro's title.
    Group& quadro = Relatorio.addGroup(QStringLiteral("QUADRO"));
    quadro.newPage = true;
    Band& headings = quadro.header();
    const double upper = 0.8;
    const double lower = upper + line;
    Bold(headings.addLabel(QStringLiteral("Fonte"), 19.84, upper));
    Bold(headings.addLabel(QStringLiteral("Recurso"), 19.58, lower));
    Bold(headings.addLabel(QString::fromUtf8("Cód."), 33.34, upper));
    Bold(headings.addLabel(QStringLiteral("Aplic."), 33.07, lower));
    // Half a line down, so this single-line caption sits between the two lines of the other
    // headings.
    Bold(headings.addLabel(QString::fromUtf8("Classificação Econômica da Receita"), 44.45, upper + line / 2));
    const char* const heads[] = {"Previsão Inicial\ndo Exercício", "Previsão Atualizada\ndo Exercício",
                                 "Arrecadação\naté o Período"};
    for (int c = 0; c < 3; ++c)
        Bold(headings.addLabel(QString::fromUtf8(heads[c]), kHeadingLeft[c], upper, kHeadingWidth)).alignment =
            TextAlign::Right;
    // The rule lies 0.6 below the second heading line.
    const double rule = lower + line + 0.6;
    headings.addLine(19.58, rule, kBodyWidth);
    // Empty when built; the handler gives it the quadro's caption at each QUADRO break.
    ppLblTitulo = &Bold(headings.addLabel(QString(), 19.58, rule + 0.6, 251.36));
    ppLblTitulo->font.pointSize = 9;
    ppLblTitulo->alignment = TextAlign::Center;
    // The second rule and the header height follow the title's own 9-point text height, so
    // changing its point size moves them too.
    const double titleRule = rule + 0.6 + TextHeightMm(ppLblTitulo->font) + 0.6;
    headings.addLine(19.58, titleRule, kBodyWidth);
    headings.height = titleRule + 0.8;
    headings.beforePrint = [this](FillState& state) { ppGroupHeaderBand1BeforePrint(state); };

    Band& subtotal = quadro.footer();
    // Totals bands place their texts 1.0 lower than rows do.
    const double spaced = top + 1.0;
    Bold(subtotal.addLabel(QStringLiteral("SUBTOTAL DAS RECEITAS"), 19.32, spaced));
    // Summed over the quadro group, so the subtotal restarts at each quadro.
    amounts(subtotal, {182.30, 211.93, 243.15}, spaced, true, &quadro);
    subtotal.height = spaced + line + 0.8;

    // TITULO: the line, kept together on one page.
    Group& titulo = Relatorio.addGroup(QStringLiteral("TITULO"));
    // The whole TITULO group is kept on one page.
    titulo.keepTogether = true;
    Bold(titulo.header().addField(QStringLiteral("TITULO"), 19.58, 1.0, 160.0));
    titulo.header().height = 1.0 + line + 0.4;

    // FONGRUPO: the source group and its totals.
    Group& fongrupo = Relatorio.addGroup(QStringLiteral("FONGRUPO"));
    Band& fonte = fongrupo.header();
    Bold(fonte.addField(QStringLiteral("FONGRUPO"), 19.58, top, 8.0));
    Bold(fonte.addField(QStringLiteral("FONGRUPODESC"), 28.31, top, 150.0));
    amounts(fonte, {182.03, 212.46, 242.89}, top, true, &fongrupo);
    fonte.height = line + 0.6;

    // VINGRUPO: only breaks, so that a tie code under another tie group is a group of its own.
    Relatorio.addGroup(QStringLiteral("VINGRUPO"));

    // VINCODIGO: the tie code and its totals.
    Group& vincodigo = Relatorio.addGroup(QStringLiteral("VINCODIGO"));
    Band& vinculo = vincodigo.header();
    Bold(vinculo.addField(QStringLiteral("VINGRUPO"), 28.31, top, 8.0));
    Bold(vinculo.addField(QStringLiteral("VINCODIGO"), 36.78, top, 9.0));
    Bold(vinculo.addField(QStringLiteral("VINCODIGONOME"), 46.04, top, 134.0));
    amounts(vinculo, {182.03, 212.46, 242.62}, top, true, &vincodigo);
    vinculo.height = line + 0.6;

    Band& detail = Relatorio.detail();
    // The detail shows FONGRUPO at 21.17, slightly right of its group header's 19.58.
    detail.addField(QStringLiteral("FONGRUPO"), 21.17, top, 7.0);
    detail.addField(QStringLiteral("VINGRUPO"), 28.31, top, 8.0);
    detail.addField(QStringLiteral("VINCODIGO"), 36.78, top, 9.0);
    detail.addField(QStringLiteral("CODRE"), 46.04, top, 15.5);
    // A dash between the revenue code and its name.
    detail.addLabel(QStringLiteral("-"), 61.91, top, 1.5);
    detail.addField(QStringLiteral("NOMRE"), 63.50, top, 116.68);
    amounts(detail, {182.03, 212.46, 242.36}, top, false);
    detail.height = line + 0.6;

    Band& summary = Relatorio.summary();
    summary.addLine(kBodyLeft, 0.6, kBodyWidth);
    Bold(summary.addLabel(QStringLiteral("TOTAL:"), 19.32, spaced));
    // With no group, the sums run over all rows, giving the grand total.
    amounts(summary, {182.30, 211.93, 242.09}, spaced, true);
    summary.height = spaced + line + 0.6;
}

void Quadro2Report::ppGroupHeaderBand1BeforePrint(FillState& state)
{
    const QString quadro = Relatorio.dataSource->fieldByName(QStringLiteral("QUADRO")).asString();
    // Any QUADRO other than "1", empty included, gets the FUNDEB title.
    state.setCaption(*ppLblTitulo, quadro == QStringLiteral("1") ? QStringLiteral("RECEITAS VINCULADAS (EXETO FUNDEB)")
                                                                 : QStringLiteral("FUNDEB"));
}

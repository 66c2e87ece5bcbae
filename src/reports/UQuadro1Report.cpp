/*
 * Builds the body of the statement 1 report. Each quadro is a QUADRO group that starts on a new
 * page, with bold headings over three amount columns, and each row is a detail band holding the
 * title and its three amounts. Before each detail prints, its handler reads the current row's
 * TITULO and sets all four detail items bold or plain to match. The four item pointers must
 * therefore be set by buildReportBody before any row prints.
 */
#include "UQuadro1Report.h"

namespace {
// One width for all three amount columns; each left below places both a heading and its field, so
// they stay aligned.
const double kAmountWidth = 30.96;
const double kPrevInicial = 164.84;
const double kPrevAtual = 197.12;
const double kAcumulado = 230.19;
}  // namespace

Quadro1Report::Quadro1Report() : StatementReport(Statement::Q1, QStringLiteral("cdsQ1"))
{
    buildReportBody();
}

void Quadro1Report::buildReportBody()
{
    const double line = TextHeightMm(Relatorio.defaultFont);

    Group& quadro = Relatorio.addGroup(QStringLiteral("QUADRO"));
    quadro.newPage = true;
    Band& headings = quadro.header();
    const double top = 0.8;
    auto heading = [&headings, top](const QString& caption, double left, double width, TextAlign alignment) {
        TextItem& item = Bold(headings.addLabel(caption, left, top, width));
        item.alignment = alignment;
        return &item;
    };
    // The caption has zero width and is moved down one text line, so it sits level with the second
    // line of the two-line amount headings.
    heading(QString::fromUtf8("Discriminação"), 19.05, 0.0, TextAlign::Left)->top = top + line;
    heading(QString::fromUtf8("Previsão Inicial\ndo Exercício"), kPrevInicial, kAmountWidth, TextAlign::Right);
    heading(QString::fromUtf8("Previsão Atualizada\ndo Exercício"), kPrevAtual, kAmountWidth, TextAlign::Right);
    heading(QString::fromUtf8("Arrecadação\naté o Período"), kAcumulado, kAmountWidth, TextAlign::Right);
    headings.addLine(18.79, top + 2 * line + 0.6, 241.57);
    headings.height = top + 2 * line + 1.4;
    // A zero-height footer: a quadro prints nothing after its rows.
    quadro.footer().height = 0.0;

    Band& detail = Relatorio.detail();
    detail.height = line + 0.6;
    TITULO = &detail.addField(QStringLiteral("TITULO"), 19.05, 0.3, 137.85);
    // Negatives print without their sign.
    auto amount = [&detail](const QString& field, double left) {
        return &Amount(detail.addField(field, left, 0.3, kAmountWidth), kAmountUnsigned);
    };
    PREV_INICIAL = amount(QStringLiteral("PREV_INICIAL"), kPrevInicial);
    PREV_ATUAL = amount(QStringLiteral("PREV_ATUAL"), kPrevAtual);
    ACUMULADO = amount(QStringLiteral("ACUMULADO"), kAcumulado);
    detail.beforePrint = [this](FillState& state) { ppDetailBand1BeforePrint(state); };
}

void Quadro1Report::ppDetailBand1BeforePrint(FillState& state)
{
    const QString titulo = Relatorio.dataSource->fieldByName(QStringLiteral("TITULO")).asString();
    // Bold when the first ten characters hold anything but blanks. For example, "RECEITAS" prints
    // bold, while a title starting with ten spaces prints plain, as does an empty one.
    const bool negrito = !titulo.left(10).trimmed().isEmpty();
    for (const TextItem* item : {TITULO, PREV_INICIAL, PREV_ATUAL, ACUMULADO}) {
        // The item is const here, so the bold change goes through the fill state, not the item's
        // own font.
        ReportFont font = item->font;
        font.bold = negrito;
        state.setFont(*item, font);
    }
}

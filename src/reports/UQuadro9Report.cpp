#include "UQuadro9Report.h"

namespace {

constexpr double kTitleHeight = 6.9;
constexpr double kLeft = 18.8;

// A column of section A, from the sub-report's left edge: a title band of
// the same height in both columns (so that their first blocks stand level),
// the GRUPO blocks with their head "Valor", one line per row with VALOR as
// section A wrote it.
void buildColumn(Report& column, double grupoSize, double tituloWidth)
{
    column.title().height = kTitleHeight;

    Group& grupo = column.addGroup(QStringLiteral("GRUPO"));
    Band& header = grupo.header();
    header.addField(QStringLiteral("GRUPO"), 0.0, 0.5, 90.5).font = RomanFont(grupoSize, true);
    TextItem& valor = header.addLabel(QStringLiteral("Valor"), 91.3, 0.5, 30.4);
    valor.font = RomanFont(9, true);
    valor.alignment = TextAlign::Right;
    header.height = 0.5 + TextHeightMm(RomanFont(9, true)) + 0.3;
    Band& footer = grupo.footer();
    footer.addLine(0.0, 0.3, 121.7);
    footer.height = 1.0;

    Band& detail = column.detail();
    const double line = TextHeightMm(RomanFont(8, false));
    detail.addField(QStringLiteral("TITULO"), 0.0, 0.2, tituloWidth);
    detail.addField(QStringLiteral("VALOR"), 90.8, 0.2, 31.0).alignment = TextAlign::Right;
    detail.height = line + 0.4;
}

}  // namespace

Quadro9Report::Quadro9Report() : StatementReport(Statement::Q9, QStringLiteral("cdsQ9B"))
{
    buildReportBody();
}

void Quadro9Report::buildReportBody()
{
    // One QUADRO group: its header holds section A's two columns and is as
    // tall as the taller of them, so section B starts below both.
    Group& ppGroup1 = Relatorio.addGroup(QStringLiteral("QUADRO"));
    Band& colunas = ppGroup1.header();
    colunas.growWithContent = true;
    SubReportItem& ppSubReport1 = colunas.addSubReport(&dataSet(QStringLiteral("cdsQ9A1")), kLeft, 0.0, 125.7);
    Report& esquerda = ppSubReport1.report();
    buildColumn(esquerda, 9, 90.2);
    // The left column's title spans the whole page body.
    const double bodyWidth = 255.6;
    TextItem& titulo =
        esquerda.title().addLabel(QString::fromUtf8("Receitas e Aplicações Mínimas"), 0.0, 0.8, bodyWidth);
    titulo.font = RomanFont(11, true);
    titulo.alignment = TextAlign::Center;
    esquerda.title().addLine(0.0, kTitleHeight - 0.3, bodyWidth);
    SubReportItem& ppSubReport2 = colunas.addSubReport(&dataSet(QStringLiteral("cdsQ9A2")), 152.1, 0.0, 132.6);
    buildColumn(ppSubReport2.report(), 8, 90.0);
    ppGroup1.footer().height = 0.0;

    // Section B: a block per GRUPO with its heads, a line per row.
    const ReportFont bold9 = RomanFont(9, true);
    const struct {
        const char* campo;
        const char* cabeca;
        double left;
        double width;
        QString formato;
    } colunasB[] = {
        {"EMPENHADO", "Empenhado", 119.6, 30.4, kAmountSigned}, {"EMPENHADO_PER", "%", 150.5, 20.1, kPercent},
        {"LIQUIDADO", "Liquidado", 171.2, 30.4, kAmountSigned}, {"LIQUIDADO_PER", "%", 202.1, 20.1, kPercent},
        {"PAGO", "Pago", 223.0, 30.4, kAmountSigned},           {"PAGO_PER", "%", 254.3, 20.1, kPercent},
    };
    Group& ppGroup2 = Relatorio.addGroup(QStringLiteral("GRUPO"));
    Band& cabecas = ppGroup2.header();
    cabecas.addField(QStringLiteral("GRUPO"), kLeft, 0.8, 83.6).font = bold9;
    for (const auto& coluna : colunasB) {
        TextItem& cabeca = cabecas.addLabel(QString::fromUtf8(coluna.cabeca), coluna.left, 0.8, coluna.width);
        cabeca.font = bold9;
        cabeca.alignment = TextAlign::Right;
    }
    cabecas.height = 0.8 + TextHeightMm(bold9) + 0.4;
    ppGroup2.footer().addLine(kLeft, 0.3, 274.4 - kLeft);
    ppGroup2.footer().height = 1.0;

    Group& ppGroup4 = Relatorio.addGroup(QStringLiteral("TITULO"));
    ppGroup4.keepTogether = true;

    Band& detail = Relatorio.detail();
    detail.addField(QStringLiteral("TITULO"), kLeft, 0.2, 83.6);
    for (const auto& coluna : colunasB) {
        TextItem& valor = detail.addField(QString::fromLatin1(coluna.campo), coluna.left, 0.2, coluna.width);
        valor.alignment = TextAlign::Right;
        valor.displayFormat = coluna.formato;
    }
    detail.height = TextHeightMm(RomanFont(8, false)) + 0.4;
}

/*
 * Builds a two-page report over three in-memory tables: one row of client name and address, one
 * logo picture, and fourteen statement rows. The constructor lays out the page header, a group
 * header on QUADRO, the detail band and the page footer, reading fields from those tables. The
 * group starts a new page when QUADRO changes, so the thirteen rows of quadro 1 fill the first
 * page and the total of quadro 2 the second. The tables are members declared before the report, so
 * they exist when the report is built over the data table.
 */
#pragma once
// A two-page report for the output tests, in the shape of the statements.

#include <QBuffer>
#include <QImage>

#include "ReportTestTables.h"
#include "report/ReportDefinition.h"

// A two-page report in the shape of the statements: municipality header,
// titles and unit, column heads in a group header starting a page per
// quadro, bold headings chosen by a detail handler, the page count footer.
class StatementLikeReport {
public:
    StatementLikeReport()
        : client(MakeTable({TextField("CLNT1"), TextField("ENDERE")},
                           {{"PREFEITURA MUNICIPAL DE EXEMPLO", "Rua Direita, 100 - Centro"}})),
          logo(MakeTable({FieldDef{"LOGO", FieldType::Blob}}, {{logoPng()}})),
          data(MakeTable({FieldDef{"QUADRO", FieldType::Integer}, TextField("TITULO"), FloatField("PREV_INICIAL"),
                          FloatField("ACUMULADO")},
                         rows())),
          report(data.get())
    {
        report.defaultFont = ReportFont{QStringLiteral("Roman 20cpi"), 8.0};
        const ReportFont title{QStringLiteral("Roman 20cpi"), 11.0, true};

        Band& header = report.pageHeader();
        header.height = 35.98;
        header.addImage(logo.get(), QStringLiteral("LOGO"), 18.52, 2.91, 17.99, 17.46);
        // Name and address come from the client table rather than the report's data; as autosized
        // texts, their width of 0.0 never cuts them.
        TextItem& name = header.addField(QStringLiteral("CLNT1"), 42.07, 3.70, 0.0, client.get());
        name.font = ReportFont{QStringLiteral("Draft 10cpi"), 12.0, true};
        name.autoSize = true;
        header.addField(QStringLiteral("ENDERE"), 42.07, 9.79, 0.0, client.get()).autoSize = true;
        TextItem& annex = header.addLabel(QStringLiteral("Anexo I"), 160.0, 3.70, 100.35);
        annex.font = ReportFont{QStringLiteral("Courier New"), 8.0};
        annex.alignment = TextAlign::Right;
        header.addLine(18.79, 22.49, 241.57);
        TextItem& heading = header.addLabel(QStringLiteral("Receitas de Impostos"), 18.79, 23.55, 241.57);
        heading.font = title;
        heading.alignment = TextAlign::Center;
        TextItem& unit = header.addLabel(QStringLiteral("R$ 1"), 200.0, 23.55, 60.35);
        unit.alignment = TextAlign::Right;
        header.addLine(18.79, 29.0, 241.57, 1.5);

        Group& quadro = report.addGroup(QStringLiteral("QUADRO"));
        // Quadro 2's single row opens the second page, which gives the export tests their two
        // pages.
        quadro.newPage = true;
        Band& heads = quadro.header();
        heads.height = 9.0;
        heads.addLabel(QStringLiteral("Discriminação"), 19.05, 4.0).font.bold = true;
        TextItem& previsao = heads.addLabel(QStringLiteral("Previsão Inicial\ndo Exercício"), 164.84, 0.5, 30.96);
        previsao.alignment = TextAlign::Right;
        previsao.font.bold = true;
        TextItem& arrecadacao = heads.addLabel(QStringLiteral("Arrecadação\naté o Período"), 230.19, 0.5, 30.96);
        arrecadacao.alignment = TextAlign::Right;
        arrecadacao.font.bold = true;
        heads.addLine(18.79, 8.5, 241.57);

        Band& detail = report.detail();
        detail.height = 4.0;
        TextItem& titulo = detail.addField(QStringLiteral("TITULO"), 19.05, 0.0, 137.85);
        TextItem& inicial = detail.addField(QStringLiteral("PREV_INICIAL"), 164.84, 0.0, 30.96);
        TextItem& acumulado = detail.addField(QStringLiteral("ACUMULADO"), 230.19, 0.0, 30.96);
        for (TextItem* amount : {&inicial, &acumulado}) {
            // Both sections of the pattern are the same, so a negative prints without its sign:
            // -1234.5 shows as 1.234,50.
            amount->displayFormat = QStringLiteral("#,0.00;#,0.00");
            amount->alignment = TextAlign::Right;
        }
        // The handler captures this and the three items by reference, so it relies on this object
        // and those items staying where they are while the report fills.
        detail.beforePrint = [this, &titulo, &inicial, &acumulado](FillState& state) {
            // Bold only when the first ten characters hold something. "A) RECEITAS..." gives "A)
            // RECEITA" and is bold; "           Receita 0" has eleven leading blanks, so it trims
            // to empty and prints plain.
            const bool bold = !data->fieldByName(QStringLiteral("TITULO")).asString().left(10).trimmed().isEmpty();
            for (const TextItem* item : {&titulo, &inicial, &acumulado}) {
                // The font is copied and set through the fill state, so each row's bold choice is
                // not written back into the item.
                ReportFont font = item->font;
                font.bold = bold;
                state.setFont(*item, font);
            }
        };

        Band& footer = report.pageFooter();
        footer.height = 13.23;
        footer.addLine(18.79, 1.59, 241.57);
        footer.addLabel(QStringLiteral("Receitas de Impostos -  (Layout de acordo com Quadro 1 - AUDESP)"), 18.79, 2.6);
        footer.addPageCount(200.0, 2.6, 60.36).alignment = TextAlign::Right;
    }

    // A small coloured picture, as a logo field holds it.
    static QByteArray logoPng()
    {
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(QColor(0, 123, 123));
        // x * 30 / 40 maps columns 0..39 to rows 0..29 (x = 39 gives 29), keeping the diagonal
        // inside the picture; the colours keep rendered pages from being greyscale.
        for (int x = 0; x < 40; ++x)
            image.setPixelColor(x, x * 30 / 40, QColor(230, 180, 0));
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return png;
    }

    static QList<QVector<QVariant>> rows()
    {
        QList<QVector<QVariant>> rows;
        // A heading row with null amounts.
        rows.append({1, QStringLiteral("A) RECEITAS TOTAIS DE IMPOSTOS E TRANSFERÊNCIAS"), QVariant(), QVariant()});
        for (int i = 0; i < 12; ++i)
            rows.append({1, QStringLiteral("           Receita %1").arg(i), 1000.0 * i + 0.5, -1234.5});
        rows.append({2, QStringLiteral("TOTAL LÍQUIDO"), 0.0, 987654.321});
        return rows;
    }

    std::unique_ptr<DataSet> client;
    std::unique_ptr<DataSet> logo;
    std::unique_ptr<DataSet> data;
    // Declared after the tables, so data is already built when its pointer is passed in the
    // initializer list.
    Report report;
};

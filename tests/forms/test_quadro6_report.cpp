// Statement 6 printed from its window on the summary journal and read back:
// the revenue box without signs, its "Subtotal" after the revenues only and
// "Receitas Líquidas" with the retention's own sign, the 25 % box, each
// expense group's totals above its rows, the budget shown for the total
// expenses only, and the retained-and-not-applied row printed once, as its
// sub-heading.

#include <QPushButton>
#include <QTemporaryDir>

#include "UQuadro6.h"
#include "WindowFixture.h"
#include "fixtures/SummaryJournal.h"
#include "report/ReportExporters.h"
#include "support/PdfText.h"

namespace {

class Quadro6ReportTest : public WindowFixture {
protected:
    ReportDocument print()
    {
        TFrmQuadro6 window;
        return WindowFixture::print(window);
    }
};

TEST_F(Quadro6ReportTest, PrintsTheBoxesAndTheExpenseTableWithItsGroupTotals)
{
    AddSummaryJournal(db);
    const ReportDocument document = print();
    ASSERT_EQ(document.pageCount(), 1);
    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("Report.pdf"));
    PdfExporter().write(document, pdf);
    const QString text = PdfText(pdf);

    for (const char* expected :
         {"Anexo VI", "Aplicação dos Recursos Próprios em Ensino", "RECEITAS DE IMPOSTOS", "Previsão Atualizada",
          "APLICAÇÃO MÍNIMA CONSTITUCIONAL", "TOTAL (25%)", "DESPESAS PRÓPRIAS EM EDUCAÇÃO", "Dotação Atualizada",
          "DESPESAS TOTAIS", "DEDUÇÕES", "DESPESAS LÍQUIDAS"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
    EXPECT_TRUE(
        text.contains(PdfLine({"Aplicação dos Recursos Próprios em Ensino", "-", "(Layout de acordo com Quadro 6", "-",
                               "AUDESP)", "-", "Planilha", "-", "Versão", "2011-2)"})));

    // The revenue box prints no minus sign; the retention enters the net
    // revenue with its sign (1600.00 - 80.00, 1050.45 - 60.03).
    const std::vector<QStringList> lines = {
        {"400,00", "262,61"},  // the 25 % box, beside the heads of the revenue box
        {"Próprios", "1.000,00", "600,10"},
        {"Subtotal", "1.600,00", "1.050,45"},
        {"Retenções ao FUNDEB", "80,00", "60,03"},
        {"Receitas Líquidas", "1.520,00", "990,42"},
        // DOTACAO, %, EMPENHADO, %, LIQUIDADO, %, PAGO, %.
        {"TOTAL", "1.280,00", "80,00 %", "810,03", "77,11 %", "760,03", "72,35 %", "360,04", "34,27 %"},
        {"EDUCAÇÃO INFANTIL", "500,00", "31,25 %", "350,00", "33,32 %", "300,00", "28,56 %", "200,00", "19,04 %"},
        {"ENSINO FUNDAMENTAL", "700,00", "43,75 %", "400,00", "38,08 %", "400,00", "38,08 %", "100,01", "9,52 %"},
        {"RETENÇÃO AO FUNDEB", "80,00", "5,00 %", "60,03", "5,71 %"},
        // Deductions and net expenses: no budget.
        {"TOTAL", "27,87", "2,64 %", "17,84", "1,69 %", "17,84", "1,69 %"},
        {"ENSINO INFANTIL", "12,34", "1,17 %", "12,34", "1,17 %", "12,34", "1,17 %"},
        {"(-) Ganhos de Aplicações Financeiras", "12,34", "1,17 %"},
        {"ENSINO FUNDAMENTAL", "5,50", "0,52 %"},
        {"(-) Ganhos de Aplicações Financeiras", "5,50", "0,52 %"},
        {"FUNDEB RETIDO E NÃO APLICADO NO RETORNO", "10,03", "0,95 %", "0,00", "0,00 %", "0,00", "0,00 %"},
        {"TOTAL", "782,16", "74,46 %", "742,19", "70,65 %", "342,20", "32,57 %"},
        {"EDUCAÇÃO INFANTIL", "337,66", "32,14 %"},
        {"ENSINO FUNDAMENTAL", "394,50", "37,56 %"},
        {"RETENÇÃO AO FUNDEB", "50,00", "4,76 %", "60,03", "5,71 %"},
    };
    qsizetype from = 0;
    for (const QStringList& line : lines) {
        const qsizetype at = text.indexOf(PdfLine(line), from);
        EXPECT_GT(at, from - 1) << line.join(QLatin1Char(' ')).toStdString() << "\n" << text.toStdString();
        if (at >= 0)
            from = at + 1;
    }
    EXPECT_FALSE(text.contains(QStringLiteral("-80,00")));
    EXPECT_EQ(text.count(QStringLiteral("Subtotal")), 1);
    // The retained-and-not-applied row is its sub-heading's line alone.
    EXPECT_EQ(text.count(QString::fromUtf8("FUNDEB RETIDO E NÃO APLICADO NO RETORNO")), 1);
    // No group prints a footer.
    EXPECT_EQ(text.count(QRegularExpression(QStringLiteral("^ *TOTAL "), QRegularExpression::MultilineOption)), 3);
}

}  // namespace

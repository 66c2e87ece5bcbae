// Statement 3 printed from its window on a fixture database and read back:
// the column heads on every page, one page group per line, the look-ahead
// totals of the subfunctions, source groups and tie codes, the total, and
// the shading of every second detail row, the same on every print; and its
// text file, every text whole and each amount column on one edge.

#include "ReportPages.h"
#include "UQuadro3.h"
#include "WindowFixture.h"

namespace {

class Quadro3ReportTest : public WindowFixture {
protected:
    void SetUp() override
    {
        db.exec(QStringLiteral(
            "insert into FONGRUPO (FONGRUPO, FONGRUPODESC) values ('01', 'TESOURO');\n"
            "insert into FONGRUPO (FONGRUPO, FONGRUPODESC) values ('02', 'ESTADO');\n"
            "insert into VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME) values ('220', '001', 'MERENDA');\n"
            "insert into VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME) values ('230', '001', 'TRANSPORTE');\n"
            "insert into TABSUBFUNCAO (SUBFUNCAO, NOME) values ('361', 'FUNDAMENTAL');\n"
            "insert into TABSUBFUNCAO (SUBFUNCAO, NOME) values ('365', 'INFANTIL');\n"
            "insert into TABSUBFUNCAO (SUBFUNCAO, NOME) values ('122', 'ADMINISTRACAO');\n"
            "insert into TABCATEC (CATEC, NOME) values ('3.3.90.01.00', 'PRIMEIRA CATEGORIA');\n"));
        // An appropriation (initial and updated) of function 12.
        auto dotacao = [](const char* subfuncao, const QString& catec, const char* fon, const char* vin,
                          double amount) {
            return JournalEntry{.BALCO = "192110000",
                                .FONGRUPO = fon,
                                .VINGRUPO = vin,
                                .VINCODIGO = "001",
                                .CDFUNCAO = "12",
                                .CDSUBFUNCAO = subfuncao,
                                .CDCATEC = catec,
                                .DEBIT = amount};
        };
        QVector<JournalEntry> journal;
        // Line 1: 33 categories of 361 / 01 / 220-001 (10.00 to 330.00), one
        // of 361 / 01 / 230-001, one of 365 / 02 / 220-001: 35 rows, two pages.
        for (int i = 1; i <= 33; ++i)
            journal << dotacao("361", QStringLiteral("3.3.90.%1.00").arg(i, 2, 10, QLatin1Char('0')), "01", "220",
                               10.0 * i);
        journal << dotacao("361", QStringLiteral("3.3.90.30.00"), "01", "230", 1000);
        journal << dotacao("365", QStringLiteral("3.1.90.11.00"), "02", "220", 500);
        // Line 2: two rows of subfunction 122. 37 detail rows in all.
        journal << dotacao("122", QStringLiteral("3.1.90.11.00"), "01", "220", 40);
        journal << dotacao("122", QStringLiteral("3.3.90.39.00"), "01", "220", 60);
        db.addJournal(journal);
    }
};

TEST_F(Quadro3ReportTest, HeadsOnEveryPageAndTotalsAheadOfTheirRows)
{
    TFrmQuadro3 window;
    const ReportDocument document = print(window);
    ASSERT_EQ(document.pageCount(), 3);
    const QStringList pages = PdfPages(document);
    ASSERT_EQ(pages.size(), 3);
    for (int page = 0; page < 3; ++page) {
        SCOPED_TRACE(page + 1);
        for (const char* expected :
             {"Anexo III", "Despesas com Educação",
              "Despesas Orçamentárias com Recursos Próprios, Vinculados, FUNDEF e FUNDEB do Exercício e de",
              "Classificação Econômica", "Dotação", "Inicial", "Atualizada", "Empenhada", "Liquidada", "Paga",
              "(Layout de acordo com Quadro 3 - AUDESP) - Planilha - Versão 2011-2)"})
            EXPECT_TRUE(pages[page].contains(QString::fromUtf8(expected))) << expected;
        EXPECT_TRUE(pages[page].contains(QStringLiteral("Página %1 de 3").arg(page + 1)));
    }

    const QString& first = pages[0];
    EXPECT_TRUE(first.contains(QRegularExpression(QString::fromUtf8(
        "FUNÇÃO: 12 - EDUCAÇÃO / SUBFUNÇÕES TÍPICAS DE EDUCAÇÃO +7\\.110,00 +7\\.110,00 +0,00 +0,00 +0,00"))))
        << first.toStdString();
    EXPECT_TRUE(first.contains(QRegularExpression(QStringLiteral(
        "361 +FUNDAMENTAL +6\\.610,00 +6\\.610,00 +0,00 +0,00 +0,00\\s+01 +TESOURO +6\\.610,00 +6\\.610,00 "
        "+0,00 +0,00 +0,00\\s+220 +001 +MERENDA +5\\.610,00 +5\\.610,00 +0,00 +0,00 +0,00\\s+12 +361 +01 +220 "
        "+001 +3\\.3\\.90\\.01\\.00 +- PRIMEIRA CATEGORIA +10,00 +10,00 +0,00 +0,00 +0,00"))))
        << first.toStdString();

    // The line goes on without its title; the tie code 001 under another tie
    // group has totals of its own.
    const QString& second = pages[1];
    EXPECT_FALSE(second.contains(QString::fromUtf8("SUBFUNÇÕES TÍPICAS")));
    EXPECT_TRUE(second.contains(QRegularExpression(QStringLiteral("230 +001 +TRANSPORTE +1\\.000,00 +1\\.000,00"))));
    EXPECT_TRUE(second.contains(QRegularExpression(QStringLiteral("365 +INFANTIL +500,00 +500,00"))));

    const QString& third = pages[2];
    EXPECT_TRUE(third.contains(QRegularExpression(QString::fromUtf8(
        "FUNÇÃO: 12 - EDUCAÇÃO / SUBFUNÇÕES ATÍPICAS DE EDUCAÇÃO +100,00 +100,00 +0,00 +0,00 +0,00"))))
        << third.toStdString();
    EXPECT_TRUE(
        third.contains(QRegularExpression(QStringLiteral("TOTAL: +7\\.210,00 +7\\.210,00 +0,00 +0,00 "
                                                         "+0,00"))))
        << third.toStdString();
}

TEST_F(Quadro3ReportTest, EverySecondRowIsShadedTheSameWayOnEveryPrint)
{
    TFrmQuadro3 window;
    const ReportDocument first = print(window);
    ASSERT_EQ(first.pageCount(), 3);

    // The detail rows (function 12 in the first column) and the shading
    // boxes, in print order.
    int rows = 0;
    QStringList shading;
    for (int page = 0; page < first.pageCount(); ++page) {
        QList<double> boxes;
        for (const PageOp& op : first.pages[page].ops)
            if (const auto* box = std::get_if<PageBox>(&op)) {
                EXPECT_EQ(box->fill, QColor(0xE9, 0xE9, 0xE9));
                boxes << box->rect.top();
            }
        for (const PageOp& op : first.pages[page].ops) {
            const auto* text = std::get_if<PageText>(&op);
            if (!text || text->text != QStringLiteral("12") || qAbs(text->rect.left() - 6.35 - 5.29) > 0.01)
                continue;
            bool shaded = false;
            for (const double top : boxes)
                shaded = shaded || (top < text->rect.top() && text->rect.top() < top + 1.0);
            shading << (shaded ? QStringLiteral("shaded") : QStringLiteral("plain"));
            ++rows;
        }
    }
    ASSERT_EQ(rows, 37);
    for (int row = 0; row < rows; ++row)
        EXPECT_EQ(shading[row], row % 2 == 1 ? QStringLiteral("shaded") : QStringLiteral("plain")) << row;

    // An odd number of rows before: the next print starts the same way.
    EXPECT_EQ(print(window), first);
}

TEST_F(Quadro3ReportTest, TextFileHoldsEveryCodeHeadAndAmountWholeInItsColumn)
{
    TFrmQuadro3 window;
    ExpectTextFileHoldsEveryText(print(window));
}

}  // namespace

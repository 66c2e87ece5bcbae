// Statement 2 printed from its window on a fixture database and read back:
// the quadro titles of the header's handler, the look-ahead totals of the
// source groups and tie codes, a tie code under two tie groups, a line kept
// together on the next page, the subtotals, the total and signed amounts.

#include "ReportPages.h"
#include "UQuadro2.h"
#include "WindowFixture.h"

namespace {

class Quadro2ReportTest : public WindowFixture {
protected:
    void SetUp() override
    {
        db.exec(QStringLiteral(
            "insert into FONGRUPO (FONGRUPO, FONGRUPODESC) values ('01', 'TESOURO');\n"
            "insert into FONGRUPO (FONGRUPO, FONGRUPODESC) values ('02', 'ESTADO');\n"
            "insert into FONGRUPO (FONGRUPO, FONGRUPODESC) values ('05', 'UNIAO');\n"
            "insert into VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME) values ('220', '005', 'SALARIO EDUCACAO');\n"
            "insert into VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME) values ('230', '005', 'CONVENIO FNDE');\n"
            "insert into VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME) values ('261', '000', 'FUNDEB');\n"
            "insert into RECTAB (CODRE, NOMRE, CODRENUMERO) values ('1721.35.01.00', 'QUOTA', '1721350100');\n"));
        auto entry = [](const QString& balco, const QString& codre, const char* fon, const QString& vin,
                        const char* codigo, double debit, double credit) {
            return JournalEntry{.BALCO = balco,
                                .CODRE = codre,
                                .FONGRUPO = fon,
                                .VINGRUPO = vin,
                                .VINCODIGO = codigo,
                                .DEBIT = debit,
                                .CREDI = credit};
        };
        QVector<JournalEntry> journal;
        // Quadro 1, transfers: 25 collected codes under 220/005 (100.00 to
        // 2,500.00), one negative, one code under 230/005; the first with
        // its forecast.
        journal << entry("291110000", "17213501", "05", "220", "005", 0, 5000);
        for (int i = 1; i <= 25; ++i)
            journal << entry("191140000", QStringLiteral("172135%1").arg(i, 2, 10, QLatin1Char('0')), "05", "220",
                             "005", 100.0 * i, 0);
        journal << entry("191140000", "17213599", "05", "220", "005", 0, 50);
        journal << entry("191140000", "17610200", "05", "230", "005", 1000, 0);
        // Quadro 1, financial income: eight tie groups of 10.00 each, too
        // many to finish the first page.
        for (int g = 201; g <= 208; ++g)
            journal << entry("191140000", "13250105", "01", QString::number(g), "000", 10, 0);
        // Quadro 2, FUNDEB.
        journal << entry("191140000", "17240100", "02", "261", "000", 700, 0);
        db.addJournal(journal);
    }

    ReportDocument print()
    {
        TFrmQuadro2 window;
        return WindowFixture::print(window);
    }
};

TEST_F(Quadro2ReportTest, EachQuadroUnderItsTitleWithTotalsAheadOfItsRows)
{
    const ReportDocument document = print();
    ASSERT_EQ(document.pageCount(), 3);
    const QStringList pages = PdfPages(document);
    ASSERT_EQ(pages.size(), 3);
    for (int page = 0; page < 3; ++page) {
        SCOPED_TRACE(page + 1);
        for (const char* expected : {"Anexo II", "Relatório das Receitas Vinculadas de Educação", "R$ 1",
                                     "(Layout de acordo com Quadro 2 - AUDESP) - Planilha - Versão 2011-2)"})
            EXPECT_TRUE(pages[page].contains(QString::fromUtf8(expected))) << expected;
        EXPECT_TRUE(pages[page].contains(QStringLiteral("Página %1 de 3").arg(page + 1)));
    }

    // Page 1: quadro 1's headings and title, the transfers line.
    const QString& first = pages[0];
    for (const char* expected : {"Fonte", "Recurso", "Classificação Econômica da Receita", "Previsão Inicial",
                                 "Arrecadação", "RECEITAS VINCULADAS (EXETO FUNDEB)", "TRANSFERÊNCIAS"})
        EXPECT_TRUE(first.contains(QString::fromUtf8(expected))) << expected;
    // The source group, then the tie code 220/005, each with its totals.
    EXPECT_TRUE(first.contains(QRegularExpression(
        QStringLiteral("05 +UNIAO +5\\.000,00 +5\\.000,00 +33\\.450,00\\s+220 +005 +SALARIO EDUCACAO +5\\.000,00 "
                       "+5\\.000,00 +32\\.450,00\\s+05 +220 +005 +17213501 +- QUOTA +5\\.000,00 +5\\.000,00 +100,00"))))
        << first.toStdString();
    EXPECT_TRUE(first.contains(QRegularExpression(QStringLiteral("17213599 +- +0,00 +0,00 +-50,00"))));  // signed
    // The same tie code under another tie group is a group of its own.
    EXPECT_TRUE(first.contains(QRegularExpression(
        QStringLiteral("230 +005 +CONVENIO FNDE +0,00 +0,00 +1\\.000,00\\s+05 +230 +005 +17610200 +- +0,00 +0,00 "
                       "+1\\.000,00"))))
        << first.toStdString();

    // Page 2: quadro 1 goes on without its headings; its subtotal.
    const QString& second = pages[1];
    EXPECT_FALSE(second.contains(QStringLiteral("RECEITAS VINCULADAS")));
    EXPECT_TRUE(second.contains(QRegularExpression(QStringLiteral("01 +TESOURO +0,00 +0,00 +80,00"))));
    EXPECT_TRUE(
        second.contains(QRegularExpression(QStringLiteral("SUBTOTAL DAS RECEITAS +5\\.000,00 +5\\.000,00 "
                                                          "+33\\.530,00"))))
        << second.toStdString();

    // Page 3: quadro 2 under its own title, its subtotal and the total.
    const QString& third = pages[2];
    EXPECT_TRUE(third.contains(QStringLiteral("Classificação Econômica da Receita")));
    EXPECT_TRUE(third.contains(QRegularExpression(QStringLiteral("\\n\\s*FUNDEB\\s*\\n"))));
    EXPECT_TRUE(third.contains(QRegularExpression(QStringLiteral("SUBTOTAL DAS RECEITAS +0,00 +0,00 +700,00"))));
    EXPECT_TRUE(third.contains(QRegularExpression(QStringLiteral("TOTAL: +5\\.000,00 +5\\.000,00 +34\\.230,00"))))
        << third.toStdString();
}

TEST_F(Quadro2ReportTest, ALineThatDoesNotFitTheRestOfThePageMovesWholeToTheNext)
{
    const ReportDocument document = print();
    ASSERT_EQ(document.pageCount(), 3);
    const auto line2 = TextsStartingWith(document.pages[1], QString::fromUtf8("APLICAÇÕES FINANCEIRAS"));
    ASSERT_EQ(line2.size(), 1u);
    EXPECT_TRUE(TextsStartingWith(document.pages[0], QString::fromUtf8("APLICAÇÕES FINANCEIRAS")).empty());
    // All of its eight tie groups follow it on that page.
    const QStringList texts = PageTexts(document, 1);
    for (int g = 201; g <= 208; ++g)
        EXPECT_EQ(texts.count(QString::number(g)), 2) << g;  // its header and its row

    // The first page had room for the line's heading: it moved to be kept
    // together, not because the page was full.
    double lowest = 0.0;
    for (const PageOp& op : document.pages[0].ops)
        if (const auto* text = std::get_if<PageText>(&op); text && text->text.contains(QStringLiteral("17610200")))
            lowest = text->rect.bottom();
    const double footerTop = 210.0 - 6.35 - 17.73;
    EXPECT_GT(footerTop - lowest, 3 * line2[0].rect.height());
}

}  // namespace

// Statement 1 printed from its window on a fixture database and read back:
// the frame (municipality, titles, period, unit, footer, page count), one
// page per quadro, amounts in Brazilian format without their sign, and the
// headings in bold.

#include <QComboBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>

#include "ReportPages.h"
#include "StatementWindows.h"
#include "UQuadro1.h"
#include "WindowFixture.h"
#include "report/ReportExporters.h"
#include "report/ReportFill.h"
#include "support/PdfText.h"
#include "widgets/DateEdit.h"
#include "widgets/RadioGroup.h"

namespace {

// Fills the fiscal year's database with three revenue codes and four journal entries, then prints
// statement 1 through a fresh TFrmQuadro1 window in each test.
class Quadro1ReportTest : public WindowFixture {
protected:
    void SetUp() override
    {
        // RECTAB holds codes with dots, while the journal entries use the eight digits without
        // them; the report rows print the digits with the name, as in "11120200 - IPTU".
        db.exec(
            QStringLiteral("insert into RECTAB (CODRE, NOMRE, CODRENUMERO) values ('1112.02.00.00', 'IPTU', NULL);\n"
                           "insert into RECTAB (CODRE, NOMRE, CODRENUMERO) values ('1113.05.00.00', 'ISS', NULL);\n"
                           "insert into RECTAB (CODRE, NOMRE, CODRENUMERO) values ('1722.01.01.00', 'ICMS', NULL);\n"));
        // Amounts chosen to be found again in the printed text: 1234567.89 credited on IPTU,
        // 1234.5 credited on ISS, and debits of 1500 and 80. The third TOTAL LÍQUIDO amount,
        // 345,50, matches 1500 + 80 − 1234,50.
        db.addJournal({
            {.BALCO = "291110000", .CODRE = "11120200", .CREDI = 1234567.89},
            {.BALCO = "191140000", .CODRE = "11120200", .DEBIT = 1500},
            {.BALCO = "191140000", .CODRE = "11130500", .CREDI = 1234.5},  // a negative collection
            {.BALCO = "191150000", .CODRE = "17220101", .DEBIT = 80},
        });
    }

    // A new window on each call, so every print starts from the window's initial state. The base
    // print shows it, picks the first quarter and unit `unit`, and answers the preview's document,
    // or an empty one if no preview came.
    ReportDocument print(int unit = 0)
    {
        TFrmQuadro1 window;
        return WindowFixture::print(window, unit);
    }
};

TEST_F(Quadro1ReportTest, PrintsTheStatementOnePageAQuadroAsAFinishedDocument)
{
    const ReportDocument document = print();
    // Two pages, one for each quadro that the fixture's entries fill.
    ASSERT_EQ(document.pageCount(), 2);
    // The run opened the logo and closed the municipality record when it was done.
    EXPECT_TRUE(dm->cdsLogo.active());
    EXPECT_FALSE(dm->cdsCliente.active());
    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("Report.pdf"));
    PdfExporter().write(document, pdf);
    const QString text = PdfText(pdf);
    // PdfText separates pages with form feeds, and the split may leave an empty piece after the
    // last page, hence ASSERT_GE rather than ASSERT_EQ.
    const QStringList pages = text.split(QLatin1Char('\f'));
    ASSERT_GE(pages.size(), 2);

    for (int page = 0; page < 2; ++page) {
        SCOPED_TRACE(page + 1);
        const QString& onPage = pages[page];
        // The frame texts that every page repeats; the last one is the footer caption with the
        // VersaoPlanilha suffix set by the fixture.
        for (const char* expected :
             {"PREFEITURA MUNICIPAL", "Anexo I", "Receitas de Impostos", "Base de Cálculo para Aplicação no Ensino",
              "R$ 1", "Ensino Exercício:", "2014", "Discriminação", "Previsão Inicial", "Arrecadação",
              "(Layout de acordo com Quadro 1 - AUDESP) - Planilha - Versão 2011-2)"})
            EXPECT_TRUE(onPage.contains(QString::fromUtf8(expected))) << expected;
        // Every page counts all pages; for example, the first page reads "Página 1 de 2".
        EXPECT_TRUE(onPage.contains(QStringLiteral("Página %1 de 2").arg(page + 1)));
        // " +" accepts any run of blanks that the PDF text's layout puts between the dates and
        // "até".
        EXPECT_TRUE(onPage.contains(QRegularExpression(QString::fromUtf8("Período: 01/01/2014 +até +31/03/2014"))));
    }
    EXPECT_TRUE(pages[0].contains(QString::fromUtf8("A) RECEITAS TOTAIS DE IMPOSTOS E TRANSFERÊNCIAS")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("1.234.567,89")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("1.234,50")));  // the negative, without its sign
    // Checked on the whole text, so the signed form appears on neither page.
    EXPECT_FALSE(text.contains(QStringLiteral("-1.234,50")));
    EXPECT_FALSE(pages[0].contains(QString::fromUtf8("TOTAL LÍQUIDO")));
    EXPECT_TRUE(pages[1].contains(QString::fromUtf8("B) DEDUÇÕES PARA FORMAÇÃO DO FUNDEB")));
    // The net total row of the second quadro prints its three amounts on one line, with only
    // blanks between them.
    EXPECT_TRUE(
        pages[1].contains(QRegularExpression(QString::fromUtf8("TOTAL LÍQUIDO +1.234.567,89 +1.234.567,89 +345,50"))))
        << pages[1].toStdString();
}

TEST_F(Quadro1ReportTest, HeadingsAndFormulaRowsAreBoldAndDetailRowsRegular)
{
    const ReportDocument document = print();
    ASSERT_EQ(document.pageCount(), 2);
    const ReportPage& first = document.pages[0];

    const auto heading = TextsStartingWith(first, QString::fromUtf8("A) RECEITAS TOTAIS"));
    ASSERT_EQ(heading.size(), 1u);
    EXPECT_TRUE(heading[0].font.bold);
    // Its amounts are Null and print as nothing: no amount beside it.
    for (const PageOp& op : first.ops) {
        const auto* text = std::get_if<PageText>(&op);
        // A text with the same top as the heading lies on its row; the heading's own text is
        // skipped, and every other text on that row must be blank.
        if (text && text->rect.top() == heading[0].rect.top() && text->text != heading[0].text) {
            EXPECT_TRUE(text->text.trimmed().isEmpty()) << text->text.toStdString();
        }
    }

    // TextsStartingWith trims before comparing, so the detail row is found despite the 11 blanks
    // that indent it.
    const auto detail = TextsStartingWith(first, QStringLiteral("11120200 - IPTU"));
    ASSERT_EQ(detail.size(), 1u);
    EXPECT_FALSE(detail[0].font.bold);
    EXPECT_TRUE(detail[0].text.startsWith(QString(11, QLatin1Char(' '))));  // leading blanks kept
    const auto amounts = TextsStartingWith(first, QStringLiteral("1.234.567,89"));
    ASSERT_FALSE(amounts.empty());
    bool regularAmount = false;
    bool boldAmount = false;
    // The same amount prints on the IPTU detail row and on the formula rows that add it up. Every
    // one must be right-aligned, and both weights must appear at least once.
    for (const PageText& amount : amounts) {
        EXPECT_EQ(amount.align, TextAlign::Right);
        (amount.font.bold ? boldAmount : regularAmount) = true;
    }
    EXPECT_TRUE(regularAmount);  // the IPTU row
    EXPECT_TRUE(boldAmount);     // the formula rows above it

    const auto total = TextsStartingWith(document.pages[1], QString::fromUtf8("TOTAL LÍQUIDO"));
    ASSERT_EQ(total.size(), 1u);
    EXPECT_TRUE(total[0].font.bold);
}

TEST_F(Quadro1ReportTest, AQuadroLongerThanAPageGoesOnWithoutItsHeadingsAndEveryPageCountsAllPages)
{
    QVector<JournalEntry> many;
    // Forty more codes, 11120010 through 11120049, each credited 100, push quadro 1 past one page.
    for (int code = 10; code < 50; ++code)
        many.append({.BALCO = "291110000", .CODRE = QStringLiteral("111200%1").arg(code), .CREDI = 100});
    db.addJournal(many);
    const ReportDocument document = print();
    ASSERT_EQ(document.pageCount(), 3);  // quadro 1 on two pages, quadro 2 on its own

    for (int page = 0; page < 3; ++page) {
        SCOPED_TRACE(page + 1);
        // PageTexts resolves the page count, so "Página n de 3" can be compared as printed.
        const QStringList texts = PageTexts(document, page);
        EXPECT_TRUE(texts.contains(QStringLiteral("Receitas de Impostos")));
        EXPECT_TRUE(texts.contains(QStringLiteral("Página %1 de 3").arg(page + 1)));
        // The headings open each quadro and are not printed again where it goes on.
        EXPECT_EQ(texts.contains(QString::fromUtf8("Discriminação")), page != 1);
    }
    // The last code added, 11120049, lands on the second page, where quadro 1 goes on.
    EXPECT_FALSE(TextsStartingWith(document.pages[1], QStringLiteral("11120049 -")).empty());
    EXPECT_FALSE(TextsStartingWith(document.pages[2], QString::fromUtf8("B) DEDUÇÕES")).empty());
}

TEST_F(Quadro1ReportTest, ALongRevenueNameEndsAtItsBoxAndLeavesTheAmountsOfItsRowReadable)
{
    // Sixty wide capitals: wider than the name's column in any font.
    const QString name = QStringLiteral("IMPOSTO ") + QString(52, QLatin1Char('W'));
    db.exec(QStringLiteral("update RECTAB set NOMRE = '%1' where CODRE = '1112.02.00.00';\n").arg(name));
    const ReportDocument document = print();
    const auto rows = TextsStartingWith(document.pages[0], QStringLiteral("11120200 - ") + name);
    ASSERT_EQ(rows.size(), 1u);
    const PageText& titulo = rows[0];
    // printedText is the title as cut to its box; the checks below need it to be a shorter prefix
    // of the full text whose measured width fits the 137.85 mm box.
    const QString printed = document.printedText(titulo, 0);
    EXPECT_TRUE(titulo.clip);
    EXPECT_TRUE(titulo.text.startsWith(printed));
    EXPECT_LT(printed.size(), titulo.text.size());
    EXPECT_NEAR(titulo.rect.width(), 137.85, 0.01);
    EXPECT_LE(TextWidthMm(titulo.font, printed), titulo.rect.width());

    // The row's amounts, left to right, follow the cut name on its line.
    std::vector<PageText> amounts;
    // The row's amounts are the right-aligned texts at the title's top; there are exactly three,
    // one per amount column.
    for (const PageOp& op : document.pages[0].ops)
        if (const auto* text = std::get_if<PageText>(&op);
            text && text->rect.top() == titulo.rect.top() && text->align == TextAlign::Right)
            amounts.push_back(*text);
    ASSERT_EQ(amounts.size(), 3u);
    std::sort(amounts.begin(), amounts.end(),
              [](const PageText& a, const PageText& b) { return a.rect.x() < b.rect.x(); });
    // The pattern is the cut name and then each amount from left to right, joined by runs of
    // blanks. A match in the PDF's text shows the name did not run over the amounts.
    QString line = QRegularExpression::escape(printed.trimmed());
    for (const PageText& amount : amounts) {
        EXPECT_FALSE(amount.clip);
        line += QStringLiteral(" +") + QRegularExpression::escape(amount.text);
    }
    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("Report.pdf"));
    PdfExporter().write(document, pdf);
    const QString text = PdfText(pdf);
    EXPECT_TRUE(text.contains(QRegularExpression(line))) << line.toStdString() << "\n" << text.toStdString();
}

TEST_F(Quadro1ReportTest, ThousandsShowTheUnitAndTheDividedAmounts)
{
    // Unit 1 prints in thousands: 1234567.89 / 1000 = 1234.56789, which shows rounded as
    // "1.234,57", and the header reads "R$ 1000" in place of "R$ 1".
    const ReportDocument document = print(1);
    QStringList texts;
    for (int page = 0; page < document.pageCount(); ++page)
        texts << PageTexts(document, page);
    EXPECT_TRUE(texts.contains(QStringLiteral("R$ 1000")));
    EXPECT_TRUE(texts.contains(QStringLiteral("1.234,57")));
    EXPECT_FALSE(texts.contains(QStringLiteral("R$ 1")));
}

// The frame each statement's report shares with statement 1's, from the
// table of the nine statements: printed without rows, so the no-data message
// sits right under the page header.
TEST_F(Quadro1ReportTest, EveryStatementPrintsItsOwnFrame)
{
    // Expected geometry in millimetres, measured from the page margin: the body's left edge and
    // width, the header and footer heights, the annex label's right edge, and the footer rule's
    // top within the footer.
    struct Case {
        Statement statement;
        const char* annex;
        const char* title;
        const char* secondTitle;
        const char* caption;
        double bodyLeft, bodyWidth, headerHeight, footerHeight, rightEdge, footerRuleTop;
    };
    const Case cases[] = {
        {Statement::Q1, "Anexo I", "Receitas de Impostos", "Base de Cálculo para Aplicação no Ensino",
         "Receitas de Impostos - Base de Cálculo para Aplicação no Ensino -  (Layout de acordo com Quadro 1 - AUDESP)",
         18.79, 241.57, 35.98, 13.23, 260.35, 1.59},
        {Statement::Q2, "Anexo II", "Relatório das Receitas Vinculadas de Educação", nullptr,
         "Receitas Vinculadas de Educação  -  (Layout de acordo com Quadro 2 - AUDESP)", 18.79, 251.35, 29.63, 17.73,
         270.91, 6.88},
        {Statement::Q3, "Anexo III", "Despesas com Educação",
         "Despesas Orçamentárias com Recursos Próprios, Vinculados, FUNDEF e FUNDEB do Exercício e de Exercícios "
         "Anteriores",
         "Despesas com Educação  -  (Layout de acordo com Quadro 3 - AUDESP)", 5.29, 273.32, 43.13, 17.73, 277.53,
         6.88},
        {Statement::Q4, "Anexo IV", "Movimentação Financeira da Educação", nullptr,
         "Movimentação Financeira da Educação -  (Layout de acordo com Quadro 4 - AUDESP)", 8.20, 264.05, 28.84, 17.73,
         272.24, 6.88},
        {Statement::Q5, "Anexo V", "Aplicações com Recursos do FUNDEB", nullptr,
         "Aplicação com Recursos do FUNDEB  -  (Layout de acordo com Quadro 5 - AUDESP)", 5.29, 273.32, 29.10, 17.73,
         277.53, 6.88},
        {Statement::Q51, "Anexo V.1", "Aplicações com Recursos do FUNDEF", "Saldo de Exercícios Anteriores",
         "Aplicação com Recursos do FUNDEF - Saldo de Exercícios Anteriores  -  (Layout de acordo com Quadro 5.1 - "
         "AUDESP)",
         5.29, 273.32, 34.92, 17.73, 277.53, 6.88},
        {Statement::Q6, "Anexo VI", "Aplicação dos Recursos Próprios em Ensino", nullptr,
         "Aplicação dos Recursos Próprios em Ensino  -  (Layout de acordo com Quadro 6 - AUDESP)", 5.29, 273.32, 29.10,
         10.05, 277.53, 2.12},
        {Statement::Q7, "Anexo VII", "Aplicações com Recursos Vinculados, Exceto FUNDEB e FUNDEF", nullptr,
         "Aplicações com Recursos Vinculados, Exceto FUNDEB e FUNDEF (Layout de acordo com Quadro 7 - AUDESP)", 3.70,
         273.58, 29.63, 17.73, 270.91, 6.88},
        {Statement::Q9, "Anexo IX", "Quadro Resumo da Aplicação Em Educação", nullptr,
         "Quadro Resumo da Aplicação Em Educação Receitas e Aplicações Mínimas  -  (Layout de acordo com Quadro 9 - "
         "AUDESP) ",
         18.79, 255.59, 29.10, 18.52, 274.37, 6.88},
    };
    const double margin = 6.35;
    for (const Case& c : cases) {
        SCOPED_TRACE(StatementRunOf(c.statement).number.toStdString());
        // Each statement's own window, laid out without picking a period, so its only page holds
        // the frame and the no-data message.
        std::unique_ptr<StatementWindow> window = CreateStatementWindow(c.statement);
        window->show();
        const ReportDocument document = window->layOutReport();  // the version after the footer caption
        ASSERT_EQ(document.pageCount(), 1);

        // Expects exactly one text on the page equal to `text` and returns it. After a failure it
        // returns an empty PageText, so that the later checks still run.
        auto only = [&](const QString& text) {
            std::vector<PageText> found;
            for (const PageOp& op : document.pages[0].ops)
                if (const auto* item = std::get_if<PageText>(&op); item && item->text == text)
                    found.push_back(*item);
            EXPECT_EQ(found.size(), 1u) << text.toStdString();
            return found.empty() ? PageText() : found[0];
        };
        // The annex label ends at the margin plus rightEdge; for example, statement 1's label ends
        // at 6.35 + 260.35 = 266.70 mm.
        EXPECT_NEAR(only(QString::fromUtf8(c.annex)).rect.right(), margin + c.rightEdge, 0.01);
        const PageText title = only(QString::fromUtf8(c.title));
        EXPECT_NEAR(title.rect.left(), margin + c.bodyLeft, 0.01);
        EXPECT_NEAR(title.rect.width(), c.bodyWidth, 0.01);
        // Statements with no second title pass nullptr and skip this check.
        if (c.secondTitle)
            only(QString::fromUtf8(c.secondTitle));
        only(QString::fromUtf8(c.caption) + VersaoPlanilha);
        // The no-data message sits right under the header, so its top is the margin plus the
        // header height; for statement 1 that is 6.35 + 35.98 = 42.33 mm.
        EXPECT_NEAR(only(NoDataMessage()).rect.top(), margin + c.headerHeight, 0.01);
        // The rule's height is the page height of 210 less the margin and the footer height, plus
        // the rule's offset within the footer; for statement 1, 210 − 6.35 − 13.23 + 1.59 = 192.01
        // mm.
        const double footerRule = 210.0 - margin - c.footerHeight + c.footerRuleTop;
        bool ruled = false;
        // At least one PageLine must start at the rule's height and at the body's left edge, and
        // be as long as the body is wide.
        for (const PageOp& op : document.pages[0].ops)
            if (const auto* line = std::get_if<PageLine>(&op))
                ruled = ruled || (qAbs(line->line.y1() - footerRule) < 0.01 &&
                                  qAbs(line->line.x1() - margin - c.bodyLeft) < 0.01 &&
                                  qAbs(line->line.length() - c.bodyWidth) < 0.01);
        EXPECT_TRUE(ruled);
    }
}

}  // namespace

// The title block of the statements' page header as the PDF prints it: a rule
// above the title; statement 1's second title line between rules;
// statement 3's subtitle and statement 5.1's second title right under the
// title, with only the rule that closes the block below them.

#include <QTemporaryDir>

#include "StatementWindows.h"
#include "WindowFixture.h"
#include "report/ReportExporters.h"
#include "support/PdfText.h"

namespace {

class ReportFrameTest : public WindowFixture {
protected:
    // One journal row late in the year, so that any quarter may be printed.
    void SetUp() override
    {
        db.addJournal({{.BALCO = "111110100", .DATAE = QStringLiteral("31.12.2014"), .DEBIT = 1}});
    }
};

int rulesBetween(const QList<double>& rules, double top, double bottom)
{
    return static_cast<int>(
        std::count_if(rules.cbegin(), rules.cend(), [&](double y) { return y > top && y < bottom; }));
}

TEST_F(ReportFrameTest, SecondTitleLinesAndTheRulesOfTheTitleBlock)
{
    constexpr double kMargin = 6.35;
    const struct {
        Statement statement;
        const char* titleWord;   // a word of the title
        const char* secondWord;  // a word of the second title line
        int rulesBetweenTitles;
        double secondTop;  // mm from the band's top; 0: not fixed
        double lowerRule;  // the same
    } cases[] = {
        {Statement::Q1, "Impostos", "Cálculo", 1, 0.0, 0.0},
        {Statement::Q3, "Educação", "Orçamentárias", 0, 28.58, 33.60},
        {Statement::Q51, "FUNDEF", "Saldo", 0, 0.0, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(StatementRunOf(c.statement).number.toStdString());
        const std::unique_ptr<StatementWindow> window = CreateStatementWindow(c.statement);
        ASSERT_NE(window, nullptr);
        const ReportDocument document = print(*window);
        ASSERT_GE(document.pageCount(), 1);
        QTemporaryDir folder;
        const QString pdf = folder.filePath(QStringLiteral("Report.pdf"));
        PdfExporter().write(document, pdf);
        const QList<PdfWord> words = PdfWords(pdf).value(0);
        const QList<PdfWord> titles = PdfWordsReading(words, QString::fromUtf8(c.titleWord));
        const QList<PdfWord> seconds = PdfWordsReading(words, QString::fromUtf8(c.secondWord));
        ASSERT_FALSE(titles.isEmpty());
        ASSERT_FALSE(seconds.isEmpty());
        const QRectF title = titles.first().box;
        const QRectF second = seconds.first().box;
        ASSERT_GT(second.top(), title.top() + 2.0);
        // The next text below the second title line: the column heads, or
        // the body.
        double next = document.paperSize.height();
        for (const PdfWord& word : words)
            if (word.box.top() > second.bottom())
                next = qMin(next, word.box.top());

        const QList<double> rules = PdfRules(pdf, 1);
        EXPECT_EQ(rulesBetween(rules, kMargin + 22.0, title.top()), 1);
        EXPECT_EQ(rulesBetween(rules, title.bottom(), second.top()), c.rulesBetweenTitles);
        ASSERT_EQ(rulesBetween(rules, second.bottom(), next), 1) << "next text at " << next;
        if (c.secondTop > 0.0) {
            EXPECT_NEAR(second.top(), kMargin + c.secondTop, 0.4);
        }
        if (c.lowerRule > 0.0) {
            const auto lower =
                std::find_if(rules.cbegin(), rules.cend(), [&](double y) { return y > second.bottom(); });
            ASSERT_NE(lower, rules.cend());
            EXPECT_NEAR(*lower, kMargin + c.lowerRule, 0.2);
        }
    }
}

}  // namespace

// Statement 4 printed from its window on a fixture database and read back:
// two units, each with section A and section B on pages of their own, the
// section heading and column headings again on a continuation page, the
// headings each section shows or hides, look-ahead sums and section totals,
// amounts without their sign and the D/C letters beside a row's balances.

#include "ReportPages.h"
#include "UQuadro4.h"
#include "WindowFixture.h"

namespace {

class Quadro4ReportTest : public WindowFixture {
protected:
    void SetUp() override
    {
        QString script = QStringLiteral(
            "insert into TABEMPRESA (EMPRESA, NOME, ADM) values (1, 'PREFEITURA', 'D');\n"
            "insert into TABEMPRESA (EMPRESA, NOME, ADM) values (2, 'AUTARQUIA', 'I');\n"
            "insert into FONGRUPO (FONGRUPO, FONGRUPODESC) values ('02', 'ESTADO');\n"
            "insert into VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME) values ('220', '001', 'MERENDA');\n");
        // Registered bank accounts of the state's money tied to 220/001:
        // 0001 and 0100 to 0144 for unit 1, 0200 for unit 2.
        QStringList accounts{QStringLiteral("0001"), QStringLiteral("0200")};
        for (int i = 100; i <= 144; ++i)
            accounts << QStringLiteral("0%1").arg(i);
        for (const QString& conta : accounts)
            script += QStringLiteral(
                          "insert into DESCON (CONTA, BANCO, AGENCIA, RECUR, FONGRUPO, VINGRUPO, "
                          "VINCODIGO) values ('%1', '001', '1234', 'CONTA %1', '02', '220', '001');\n")
                          .arg(conta);
        db.exec(script);

        auto bank = [](int ug, const QString& conta, int ie, double debit, double credit) {
            return JournalEntry{
                .BALCO = "111120100", .IE = ie, .UG = ug, .CONTA = conta, .DEBIT = debit, .CREDI = credit};
        };
        auto cash = [](int ug, double debit, double credit) {
            return JournalEntry{.BALCO = "111110100",
                                .IE = 1,
                                .UG = ug,
                                .VINGRUPO = "220",
                                .VINCODIGO = "001",
                                .DEBIT = debit,
                                .CREDI = credit};
        };
        QVector<JournalEntry> journal{
            cash(1, 100, 0),
            // A credit balance brought forward, then entries and exits.
            bank(1, "0001", 2, 0, 40),
            bank(1, "0001", 5, 500, 100),
            cash(2, 0, 8),  // the other unit's cash: a credit balance
            bank(2, "0200", 1, 1000, 0),
            bank(2, "0200", 5, 200, 50),
        };
        for (int i = 100; i <= 144; ++i)
            journal << bank(1, QStringLiteral("0%1").arg(i), 1, 10, 0);
        db.addJournal(journal);
    }
};

TEST_F(Quadro4ReportTest, EachUnitsSectionsOnPagesOfTheirOwnWithTheirTotals)
{
    TFrmQuadro4 window;
    const ReportDocument document = print(window);
    ASSERT_EQ(document.pageCount(), 6);  // A and B of unit 1 on two pages each, then A and B of unit 2
    const QStringList pages = PdfPages(document);
    ASSERT_EQ(pages.size(), 6);

    const QString sectionA = QString::fromUtf8("A) MOVIMENTAÇÃO BANCÁRIA");
    const QString sectionB = QString::fromUtf8("B) MOVIMENTAÇÃO POR FONTE DE RECURSOS");
    const QString direta = QString::fromUtf8("ÓRGÃOS DA ADMINISTRAÇÃO DIRETA");
    for (int page = 0; page < 6; ++page) {
        SCOPED_TRACE(page + 1);
        const QString& text = pages[page];
        for (const char* expected :
             {"Anexo IV", "Movimentação Financeira da Educação", "Classificação Contábil", "Domicílio Bancário",
              "Saldo Ex. Anterior", "Movimento até o Trimestre", "Saldo Atual", "Saldo D/", "Valor D/", "Entradas",
              "Saídas", "(Layout de acordo com Quadro 4 - AUDESP) - Planilha - Versão 2011-2)"})
            EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
        EXPECT_TRUE(text.contains(QStringLiteral("Página %1 de 6").arg(page + 1)));
        // The section heading on each of its pages, with the captions of the section.
        const bool a = page == 0 || page == 1 || page == 4;
        EXPECT_EQ(text.contains(sectionA), a);
        EXPECT_EQ(text.contains(sectionB), !a);
        EXPECT_TRUE(text.contains(QRegularExpression(a ? QString::fromUtf8("Órgão +Código +Nome +Banco")
                                                       : QString::fromUtf8("Fonte +Código +Órgão +Banco"))))
            << text.toStdString();
        // Section A's headings never print in section B, and the reverse.
        EXPECT_FALSE(!a && text.contains(QStringLiteral("DISPONIBILIDADES")));
        EXPECT_FALSE(a && text.contains(QStringLiteral("DO EXERC")));
        EXPECT_FALSE(text.contains(QLatin1Char('-') + QStringLiteral("40,00")));  // no signs
    }

    // Unit 1, section A: the administration, then per line the unit, group
    // and title with the line's sums, then its accounts.
    EXPECT_TRUE(pages[0].contains(QRegularExpression(
        direta + QStringLiteral(" +510,00 +500,00 +100,00 +910,00\\s+") +
        QString::fromUtf8("Órgão: +1 +PREFEITURA +100,00 +0,00 +0,00 +100,00\\s+DISPONIBILIDADES +100,00 +0,00 "
                          "+0,00 +100,00\\s+CAIXA +100,00 +0,00 +0,00 +100,00\\s+220 +001 +- MERENDA +100,00 +D "
                          "+0,00 +0,00 +100,00 +D\\s+Órgão: +1 +PREFEITURA +410,00 +500,00 +100,00 +810,00"))))
        << pages[0].toStdString();
    // A credit balance brought forward: no sign, its letter beside it.
    EXPECT_TRUE((pages[0] + pages[1])
                    .contains(QRegularExpression(QStringLiteral(
                        "220 +001 +- MERENDA +001 +1234 +0001 +CONTA 0001 +40,00 +C +500,00 +100,00 +360,00 +D"))));
    // The continuation page: the inner headings are not repeated; the total
    // covers this unit's section.
    EXPECT_FALSE(pages[1].contains(direta));
    EXPECT_FALSE(pages[1].contains(QString::fromUtf8("Órgão:")));
    EXPECT_TRUE(pages[1].contains(QRegularExpression(QStringLiteral("TOTAL: +510,00 +500,00 +100,00 +910,00"))))
        << pages[1].toStdString();

    // Unit 1, section B: the line heading, the unit with the line's sums,
    // the source group with its own.
    EXPECT_TRUE(pages[2].contains(QRegularExpression(QString::fromUtf8(
        "DO EXERCÍCIO\\s+Órgão: +1 +PREFEITURA +410,00 +500,00 +100,00 +810,00\\s+02 +ESTADO +410,00 +500,00 +100,00 "
        "+810,00"))))
        << pages[2].toStdString();
    EXPECT_FALSE(pages[2].contains(QStringLiteral("ADMINISTRA")));
    EXPECT_TRUE(pages[3].contains(QRegularExpression(QStringLiteral("TOTAL: +410,00 +500,00 +100,00 +810,00"))));

    // Hidden headings take no space: each shown one follows the one above by a row.
    auto topOf = [&](int page, const char* start) {
        const auto found = TextsStartingWith(document.pages[page], QString::fromUtf8(start));
        return found.empty() ? -1.0 : found[0].rect.top();
    };
    const double row = topOf(0, "CAIXA") - topOf(0, "DISPONIBILIDADES");
    EXPECT_GT(row, 3.0);
    EXPECT_NEAR(topOf(0, "Órgão:") - topOf(0, "ÓRGÃOS DA"), row, 0.01);         // the line's heading hidden
    EXPECT_NEAR(topOf(0, "DISPONIBILIDADES") - topOf(0, "Órgão:"), row, 0.01);  // the source group's hidden
    EXPECT_NEAR(topOf(2, "Órgão:") - topOf(2, "DO EXERC"), row, 0.01);
    EXPECT_NEAR(topOf(2, "DO EXERC"), topOf(0, "ÓRGÃOS DA"), 0.01);  // the administration's hidden

    // Unit 2: the indirect administration; a title whose balances add up to
    // a credit prints its sum without sign or letter.
    EXPECT_TRUE(pages[4].contains(QRegularExpression(QString::fromUtf8(
        "ÓRGÃOS DA ADMINISTRAÇÃO INDIRETA +992,00 +200,00 +50,00 +1\\.142,00\\s+Órgão: +2 +AUTARQUIA +8,00 +0,00 "
        "+0,00 +8,00\\s+DISPONIBILIDADES +8,00 +0,00 +0,00 +8,00\\s+CAIXA +8,00 +0,00 +0,00 +8,00\\s+220 +001 +- "
        "MERENDA +8,00 +C +0,00 +0,00 +8,00 +C"))))
        << pages[4].toStdString();
    EXPECT_TRUE(pages[4].contains(QRegularExpression(QStringLiteral("TOTAL: +992,00 +200,00 +50,00 +1\\.142,00"))));
    EXPECT_TRUE(pages[5].contains(QRegularExpression(QStringLiteral("TOTAL: +1\\.000,00 +200,00 +50,00 +1\\.150,00"))));
}

}  // namespace

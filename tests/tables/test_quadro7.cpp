// Statement 7 (tied resources) on a small journal worked out by hand: step 1
// appending one row per revenue code, steps 2 to 4 adding into the first row
// of a key or appending, statement 4's accounts without a source group
// meeting under one key, the tie filters, the rounding of each addition, the
// window's stored calculated fields and order, and statement 2's whole table
// in its layout file.

#include <gtest/gtest.h>
#include <QFile>
#include <QXmlStreamReader>

#include "StatementRun.h"
#include "UClasseEnsinoQuadro7.h"
#include "fixtures/StatementDatabase.h"

namespace {

class Quadro7Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        db.exec(QStringLiteral(
            "insert into FONGRUPO (FONGRUPO, FONGRUPODESC) values ('01', 'TESOURO');\n"
            "insert into FONGRUPO (FONGRUPO, FONGRUPODESC) values ('02', 'ESTADO');\n"
            "insert into FONGRUPO (FONGRUPO, FONGRUPODESC) values ('05', 'UNIAO');\n"
            "insert into FONGRUPO (FONGRUPO, FONGRUPODESC) values ('91', 'EXERC ANT');\n"
            "insert into VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME) values ('220', '001', 'MERENDA');\n"
            "insert into VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME) values ('251', '005', 'CONVENIO');\n"
            "insert into VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME) values ('210', '001', 'QESE');\n"
            "insert into TABEMPRESA (EMPRESA, NOME, ADM) values (1, 'PREFEITURA', 'D');\n"
            "insert into TABEMPRESA (EMPRESA, NOME, ADM) values (2, 'AUTARQUIA', 'I');\n"
            "insert into DESCON (CONTA, BANCO, AGENCIA, RECUR, FONGRUPO, VINGRUPO, VINCODIGO) values "
            "('0001', '001', '1234', 'MOVIMENTO', '05', '220', '001');\n"));
        const auto collected = [](const char* codre, const char* fon, const char* vin, const char* cod, double v) {
            return JournalEntry{
                .BALCO = "191140000", .CODRE = codre, .FONGRUPO = fon, .VINGRUPO = vin, .VINCODIGO = cod, .DEBIT = v};
        };
        const auto expense = [](const char* balco, const char* fon, const char* vin, const char* sub, const char* catec,
                                double debit, double credit) {
            return JournalEntry{.BALCO = balco,
                                .FONGRUPO = fon,
                                .VINGRUPO = vin,
                                .VINCODIGO = "001",
                                .CDFUNCAO = "12",
                                .CDSUBFUNCAO = sub,
                                .CDCATEC = catec,
                                .DEBIT = debit,
                                .CREDI = credit};
        };
        db.addJournal({
            // Step 1, statement 2's transfers: two revenue codes of one key
            // give two rows; tie code 000 and tie group 270 stay out.
            collected("17213500", "05", "220", "001", 120.40),
            collected("17610200", "05", "220", "001", 30),
            collected("17213500", "02", "220", "000", 50),
            collected("17213500", "02", "270", "001", 7),
            collected("17213500", "02", "251", "005", 10.10),
            // Step 2, statement 4's line 7: a previous years' balance of 60,
            // of which 15 left (the 45 left is step 4's).
            {.BALCO = "193290100",
             .IE = 1,
             .UG = 1,
             .FONGRUPO = "91",
             .VINGRUPO = "220",
             .VINCODIGO = "001",
             .DEBIT = 60},
            {.BALCO = "193290100",
             .IE = 9,
             .UG = 1,
             .FONGRUPO = "91",
             .VINGRUPO = "220",
             .VINCODIGO = "001",
             .CREDI = 15},
            // Step 3, statement 3: 0.10 and 0.20 committed under two
            // categories of one key; 0.20 paid; an expense whose key has no
            // revenue; expenses without a tie or with tie group 300.
            expense("292130100", "05", "220", "361", "3.3.90.30.00", 0, 0.10),
            expense("292130100", "05", "220", "361", "3.3.90.39.00", 0, 0.20),
            expense("193130102", "05", "220", "361", "3.3.90.39.00", 0.20, 0),
            expense("292130100", "01", "210", "365", "3.3.90.30.00", 0, 40),
            {.BALCO = "292130100", .FONGRUPO = "01", .CDFUNCAO = "12", .CDSUBFUNCAO = "361", .CREDI = 999},
            expense("292130100", "01", "300", "361", "3.3.90.30.00", 0, 998),
            // Step 4, statement 4: cash of two units and the registered bank
            // account (section 1, no source group), the same account again
            // under its registered source group 05 (line 6); cash under tie
            // code 000 stays out.
            {.BALCO = "111110100", .IE = 1, .UG = 1, .VINGRUPO = "220", .VINCODIGO = "001", .DEBIT = 5},
            {.BALCO = "111110100", .IE = 1, .UG = 2, .VINGRUPO = "220", .VINCODIGO = "001", .DEBIT = 3},
            {.BALCO = "111110100", .IE = 1, .UG = 1, .VINGRUPO = "220", .VINCODIGO = "000", .DEBIT = 1000},
            {.BALCO = "111120100", .IE = 2, .UG = 1, .CONTA = "0001", .DEBIT = 500},
            {.BALCO = "111120100", .IE = 5, .UG = 1, .CONTA = "0001", .CREDI = 100},
        });
    }

    void runWindow()
    {
        FindStatementRun(QStringLiteral("7"))
            ->run({&cdsQ7}, {QStringLiteral("2014"), QDate(2014, 1, 1), QDate(2014, 3, 31), 1});
    }

    StatementDatabase db;
    DataSet cdsQ7;
};

// QUADRO | SEQ | TITULO | FONGRUPO | FONGRUPODESC | VINGRUPO | VINCODIGO |
// VINCODIGONOME | ARRECADADO | SALDO_ANT | EMPENHADO | LIQUIDADO | PAGO |
// DISPONIVEL, in the order the computation appends them.
const QStringList kAppended = {
    "0 | 1 | APLICAÇÃO | 02 | ESTADO | 251 | 005 | CONVENIO | 10.1 | 0 | 0 | 0 | 0 | 0",
    // 400 of the bank account under its registered source group.
    "0 | 1 | APLICAÇÃO | 05 | UNIAO | 220 | 001 | MERENDA | 120.4 | 0 | 0.3 | 0 | 0.2 | 400",
    "0 | 1 | APLICAÇÃO | 05 | UNIAO | 220 | 001 | MERENDA | 30 | 0 | 0 | 0 | 0 | 0",
    "0 | 1 | APLICAÇÃO | 91 | EXERC ANT | 220 | 001 | MERENDA | 0 | 60 | 0 | 0 | 0 | 45",
    "0 | 1 | APLICAÇÃO | 01 | TESOURO | 210 | 001 | QESE | 0 | 0 | 40 | 0 | 0 | 0",
    // Cash of units 1 and 2 and the bank account, without a source group.
    "0 | 1 | APLICAÇÃO | null | null | 220 | 001 | MERENDA | 0 | 0 | 0 | 0 | 0 | 408",
};

TEST_F(Quadro7Test, MergesStatementsTwoFourThreeAndFourInAppendOrder)
{
    // A temporary as statement 9 passes it: no calculated fields, no order.
    DataSet T;
    TEnsinoQ7::GeraQuadro(T, {QStringLiteral("2014"), QDate(2014, 1, 1), QDate(2014, 3, 31), 1});
    EXPECT_EQ(TableRows(T), kAppended);
    EXPECT_EQ(T.fieldCount(), 14);
}

TEST_F(Quadro7Test, TheWindowShowsItBySourceTieGroupAndCodeWithItsCalculatedFields)
{
    FindStatementRun(QStringLiteral("7"))->defineFields({&cdsQ7});
    runWindow();
    runWindow();  // a second print in the same window starts afresh
    // ... | SOMAF | SOMAH | SOMAJ | SOMAL; the empty source group first,
    // the two rows of one key in the order they were appended.
    EXPECT_EQ(TableRows(cdsQ7), QStringList({
                                    kAppended[5] + " | 0 | 0 | 0 | 0",
                                    kAppended[4] + " | 0 | -40 | 0 | 0",
                                    kAppended[0] + " | 10.1 | 10.1 | 10.1 | 10.1",
                                    kAppended[1] + " | 120.4 | 120.1 | 120.4 | 120.2",
                                    kAppended[2] + " | 30 | 30 | 30 | 30",
                                    kAppended[3] + " | 60 | 60 | 60 | 60",
                                }));
}

TEST_F(Quadro7Test, WritesStatementTwosWholeTableWhateverTheFilter)
{
    runWindow();
    QFile file(db.dataFolder() + QStringLiteral("TREMALVORINEQ2.XML"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    QStringList ties;
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"ROW")
            ties << xml.attributes().value("VINGRUPO").toString() + "/" +
                        xml.attributes().value("VINCODIGO").toString();
    EXPECT_FALSE(xml.hasError());
    EXPECT_EQ(ties, QStringList({"220/000", "251/005", "270/001", "220/001", "220/001"}));
}

TEST(Quadro7KeyTest, AnEmptyAndANullSourceGroupAreOneKey)
{
    // A registered account without a source group: statement 4 lists it
    // in section 1 (no source group) and again in line 6 (the register's,
    // empty); both balances of 7.00 meet in one row.
    StatementDatabase db;
    db.exec(
        QStringLiteral("insert into DESCON (CONTA, BANCO, AGENCIA, RECUR, FONGRUPO, VINGRUPO, VINCODIGO) values "
                       "('0009', '001', '1', 'CONVENIO', NULL, '220', '002');\n"));
    db.addJournal({{.BALCO = "111120100", .IE = 2, .UG = 1, .CONTA = "0009", .DEBIT = 7}});
    DataSet T;
    TEnsinoQ7::GeraQuadro(T, {QStringLiteral("2014"), QDate(2014, 1, 1), QDate(2014, 3, 31), 1});
    EXPECT_EQ(TableRows(T).join(QLatin1Char('\n')).toStdString(),
              "0 | 1 | APLICAÇÃO | null | null | 220 | 002 |  | 0 | 0 | 0 | 0 | 0 | 14");
}

TEST(Quadro7CalcFieldsTest, EachSumIsStoredToTwoDecimals)
{
    DataSet cdsQ7;
    UClasseEnsinoQuadro7::DefineCdsQ7(cdsQ7);
    cdsQ7.createDataSet();
    cdsQ7.append();
    cdsQ7.setFieldValue(QStringLiteral("SALDO_ANT"), 0.10);
    cdsQ7.setFieldValue(QStringLiteral("ARRECADADO"), 0.20);
    cdsQ7.setFieldValue(QStringLiteral("EMPENHADO"), 0.70);
    cdsQ7.setFieldValue(QStringLiteral("PAGO"), -0.10);  // LIQUIDADO stays Null: read as 0
    cdsQ7.post();
    const auto valor = [&cdsQ7](const char* campo) { return cdsQ7.fieldByName(campo).asFloat(); };
    EXPECT_EQ(valor("SOMAF"), 0.3);  // not 0.30000000000000004
    EXPECT_EQ(valor("SOMAH"), -0.4);
    EXPECT_EQ(valor("SOMAJ"), 0.3);
    EXPECT_EQ(valor("SOMAL"), 0.4);

    cdsQ7.edit();  // every post recomputes them
    cdsQ7.setFieldValue(QStringLiteral("ARRECADADO"), 1.0);
    cdsQ7.post();
    EXPECT_EQ(valor("SOMAF"), 1.1);
    EXPECT_EQ(valor("SOMAL"), 1.2);
}

}  // namespace

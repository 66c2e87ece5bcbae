// Statement 3 (education expenses) on a small journal worked out by hand: the
// five passes merged per key, the three sources of function, subfunction and
// category, keys found only by a later pass, and the entries every pass
// leaves out.

#include <gtest/gtest.h>

#include "StatementRun.h"
#include "fixtures/StatementDatabase.h"

namespace {

// The expected rows are one row per key of subfunction, source group, tie and category; each row's
// five amounts are summed from the journal below.
TEST(Quadro3Test, BuildsBothLinesFromTheJournal)
{
    StatementDatabase db;
    db.exec(QStringLiteral(
        "insert into FONGRUPO (FONGRUPO, FONGRUPODESC) values ('01', 'TESOURO');\n"
        "insert into FONGRUPO (FONGRUPO, FONGRUPODESC) values ('02', 'ESTADO');\n"
        "insert into VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME) values ('220', '001', 'MERENDA');\n"
        "insert into VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME) values ('000', '000', 'SEM VINCULO');\n"
        "insert into TABSUBFUNCAO (SUBFUNCAO, NOME) values ('361', 'FUNDAMENTAL');\n"
        "insert into TABSUBFUNCAO (SUBFUNCAO, NOME) values ('365', 'INFANTIL');\n"
        "insert into TABSUBFUNCAO (SUBFUNCAO, NOME) values ('366', 'ADULTOS');\n"
        "insert into TABSUBFUNCAO (SUBFUNCAO, NOME) values ('122', 'ADMINISTRACAO');\n"
        "insert into TABSUBFUNCAO (SUBFUNCAO, NOME) values ('306', 'ALIMENTACAO');\n"
        "insert into TABCATEC (CATEC, NOME) values ('3.1.90.11.00', 'VENCIMENTOS');\n"
        "insert into TABCATEC (CATEC, NOME) values ('3.3.90.30.00', 'MATERIAL');\n"
        "insert into TABCATEC (CATEC, NOME) values ('3.3.90.39.00', 'SERVICOS');\n"
        // An appropriation of subfunction 365 and a commitment whose old
        // programme code says 12.366.
        "insert into DESDIS (FICHA, FUNCAO, SUBFUNCAO, CATEC) values (7, '12', '365', '3.3.90.30.00');\n"
        "insert into DESPES (PKEMP, CATEC, CATEC_ANT, CFPRO_ANT) values (9, '3.3.90.39.00', NULL, "
        "'12.366.0001.2001.0000');\n"));

    // An expense of function 12 with its own codes.
    const auto own = [](const char* balco, const char* subfuncao, double debit, double credit) {
        // Every field not set here is left at its default, so these entries carry no tie. Their
        // rows show tie 000/000 with an empty tie name.
        return JournalEntry{.BALCO = balco,
                            .FONGRUPO = "01",
                            .CDFUNCAO = "12",
                            .CDSUBFUNCAO = subfuncao,
                            .CDCATEC = "3.1.90.11.00",
                            .DEBIT = debit,
                            .CREDI = credit};
    };
    // Carries no function, subfunction or category, only appropriation 7, whose function 12,
    // subfunction 365 and category 3.3.90.30.00 give the row with 50 as both initial and updated
    // amount.
    JournalEntry fromAppropriation{
        .BALCO = "192110000", .FONGRUPO = "02", .VINGRUPO = "220", .VINCODIGO = "001", .FICHA_DES = 7, .DEBIT = 50};
    // The commitment row for 366 exists only through commitment 9: its old programme code supplies
    // subfunction 366 and its category 3.3.90.39.00 the category, and the 70 credit on 292130100
    // lands in the committed column.
    JournalEntry fromCommitment{.BALCO = "292130100", .FONGRUPO = "01", .PKEMP = 9, .CREDI = 70};
    // Function and subfunction from the appropriation, category from the
    // commitment.
    JournalEntry fromBoth{.BALCO = "193130102",
                          .FONGRUPO = "02",
                          .VINGRUPO = "220",
                          .VINCODIGO = "001",
                          .FICHA_DES = 7,
                          .PKEMP = 9,
                          .DEBIT = 40};
    // The next four entries differ from a counted 361 expense in one field each, so a stray amount
    // of 999, 998, 997 or 996 would show which filter let it through.
    JournalEntry sourceGroup9 = own("192110000", "361", 999, 0);
    sourceGroup9.FONGRUPO = "91";
    JournalEntry noSourceGroup = own("192110000", "361", 998, 0);
    noSourceGroup.FONGRUPO = QVariant();
    JournalEntry otherFunction = own("192110000", "361", 997, 0);
    otherFunction.CDFUNCAO = "10";
    JournalEntry afterEnd = own("192110000", "361", 996, 0);
    // The run's period ends on 31 March 2014, so this April entry falls outside it.
    afterEnd.DATAE = "01.04.2014";
    // Worked for 361: initial 1000; updated 1000 + 200 = 1200; committed 800 + 500 = 1300;
    // liquidated 500; paid 300. The 369 entry appears in neither line and is left out.
    db.addJournal({
        own("192110000", "361", 1000, 0),  // initial, and updated through 1921%
        own("192190000", "361", 200, 0),   // updated
        own("292130100", "361", 0, 800),   // committed
        own("292130200", "361", 0, 500),   // liquidated, and committed through 29213%
        own("193130102", "361", 300, 0),   // paid
        fromAppropriation,
        fromCommitment,
        fromBoth,
        sourceGroup9,
        noSourceGroup,
        otherFunction,
        afterEnd,
        own("192110000", "369", 5, 0),
        // Line 2: 122 and 306; 181 only in the execution passes.
        own("192110000", "122", 400, 0),
        own("192110000", "181", 600, 0),
        own("292130100", "181", 0, 90),
        own("193130102", "306", 25, 0),
    });

    DataSet cdsQ3;
    // The arguments are the fiscal year, the period's first and last day and a divisor of 1, so
    // the amounts are not scaled.
    FindStatementRun(QStringLiteral("3"))
        ->run({&cdsQ3}, {QStringLiteral("2014"), QDate(2014, 1, 1), QDate(2014, 3, 31), 1});
    const QString t1 = "FUNÇÃO: 12 - EDUCAÇÃO / SUBFUNÇÕES TÍPICAS DE EDUCAÇÃO";
    const QString t2 = "FUNÇÃO: 12 - EDUCAÇÃO / SUBFUNÇÕES ATÍPICAS DE EDUCAÇÃO";
    // The 40 paid by fromBoth gets its own 365 row because its category differs from the
    // appropriation's. Subfunction 181 keeps only its committed 90: its 600 initial amount is
    // dropped, and its name is empty because TABSUBFUNCAO has no 181.
    EXPECT_EQ(TableRows(cdsQ3),
              QStringList({
                  "1 | 1 | 12 | 361 | FUNDAMENTAL | " + t1 +
                      " | 01 | TESOURO | 000 | 000 |  | 3.1.90.11.00 | VENCIMENTOS | 1000 | 1200 | 1300 | 500 | 300",
                  "1 | 1 | 12 | 365 | INFANTIL | " + t1 +
                      " | 02 | ESTADO | 220 | 001 | MERENDA | 3.3.90.30.00 | MATERIAL | 50 | 50 | 0 | 0 | 0",
                  "1 | 1 | 12 | 365 | INFANTIL | " + t1 +
                      " | 02 | ESTADO | 220 | 001 | MERENDA | 3.3.90.39.00 | SERVICOS | 0 | 0 | 0 | 0 | 40",
                  "1 | 1 | 12 | 366 | ADULTOS | " + t1 +
                      " | 01 | TESOURO | 000 | 000 |  | 3.3.90.39.00 | SERVICOS | 0 | 0 | 70 | 0 | 0",
                  "2 | 3 | 12 | 122 | ADMINISTRACAO | " + t2 +
                      " | 01 | TESOURO | 000 | 000 |  | 3.1.90.11.00 | VENCIMENTOS | 400 | 400 | 0 | 0 | 0",
                  "2 | 3 | 12 | 181 |  | " + t2 +
                      " | 01 | TESOURO | 000 | 000 |  | 3.1.90.11.00 | VENCIMENTOS | 0 | 0 | 90 | 0 | 0",
                  "2 | 3 | 12 | 306 | ALIMENTACAO | " + t2 +
                      " | 01 | TESOURO | 000 | 000 |  | 3.1.90.11.00 | VENCIMENTOS | 0 | 0 | 0 | 0 | 25",
              }));
}

}  // namespace

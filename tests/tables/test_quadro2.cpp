// Statement 2 (tied revenues) on a small journal worked out by hand: the four
// lines, merged passes, rows found only by the collected pass, the month
// bound of the collected amounts, and a code that two lines' collected
// passes both find.

#include <gtest/gtest.h>

#include "StatementRun.h"
#include "fixtures/StatementDatabase.h"

namespace {

TEST(Quadro2Test, BuildsTheFourLinesFromTheJournal)
{
    StatementDatabase db;
    db.exec(QStringLiteral(
        "insert into FONGRUPO (FONGRUPO, FONGRUPODESC) values ('01', 'TESOURO');\n"
        "insert into FONGRUPO (FONGRUPO, FONGRUPODESC) values ('02', 'ESTADO');\n"
        "insert into FONGRUPO (FONGRUPO, FONGRUPODESC) values ('05', 'UNIAO');\n"
        "insert into VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME) values ('220', '000', 'SALARIO EDUCACAO');\n"
        "insert into VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME) values ('261', '000', 'FUNDEB');\n"
        "insert into RECTAB (CODRE, NOMRE, CODRENUMERO) values ('1721.35.00.00', 'QUOTA', '1721350000');\n"
        "insert into RECTAB (CODRE, NOMRE, CODRENUMERO) values ('1325.01.05.00', 'APLICACOES', '1325010500');\n"
        "insert into RECTAB (CODRE, NOMRE, CODRENUMERO) values ('1724.01.00.00', 'FUNDEB RECEBIDO', '1724010000');\n"
        "insert into RECTAB (CODRE, NOMRE, CODRENUMERO) values ('1325.01.02.00', 'APLIC FUNDEB', '1325010200');\n"));
    const auto entry = [](const char* balco, const char* codre, const char* fon, const char* vin, double debit,
                          double credit) {
        return JournalEntry{.BALCO = balco,
                            .CODRE = codre,
                            .FONGRUPO = fon,
                            .VINGRUPO = vin,
                            .VINCODIGO = "000",
                            .DEBIT = debit,
                            .CREDI = credit};
    };
    JournalEntry lateMonth = entry("191140000", "17213500", "05", "220", 7, 0);
    lateMonth.MES = 4;  // dated in March, booked as April: not collected
    JournalEntry lateForecast = entry("291110000", "17213500", "05", "220", 0, 3);
    lateForecast.MES = 4;  // forecasts are bounded by the date only
    JournalEntry afterEnd = entry("191140000", "17213500", "05", "220", 1000, 0);
    afterEnd.DATAE = "01.04.2014";
    db.addJournal({
        // Line 1, transfers: both forecasts and the collection merged.
        entry("291110000", "17213500", "05", "220", 0, 500),
        lateForecast,
        entry("291120000", "17213500", "05", "220", 0, 100),
        entry("191140000", "17213500", "05", "220", 120, 0),
        lateMonth,
        afterEnd,
        entry("291110000", "17213500", "02", "261", 0, 999),  // tie group 26x: no line takes it
        // Financial income with source group 02 and tie group 220: line 1's
        // collected pass appends it, line 2's finds that row and writes the
        // same sum; with source group 01 it gets its row under line 2.
        entry("191140000", "13250201", "02", "220", 40, 0),
        entry("191140000", "13250201", "01", "220", 15, 0),
        // Line 2: forecast and collection of exactly 13250105.
        entry("291110000", "13250105", "01", "220", 0, 30),
        entry("191140000", "13250105", "01", "220", 12, 0),
        // Line 3, FUNDEB: tie group 263 is not collected.
        entry("291110000", "17240100", "02", "261", 0, 800),
        entry("191140000", "17240100", "02", "261", 210, 0),
        entry("191140000", "17240100", "02", "263", 11, 0),
        // Line 4: collected only.
        entry("191140000", "13250102", "05", "261", 9, 0),
    });

    DataSet cdsQ2;
    ParamQuadro2 = QStringLiteral("C");
    FindStatementRun(QStringLiteral("2"))
        ->run({&cdsQ2}, {QStringLiteral("2014"), QDate(2014, 1, 1), QDate(2014, 3, 31), 1});
    EXPECT_EQ(
        TableRows(cdsQ2),
        QStringList({
            "1 | 1 | TRANSFERÊNCIAS | 02 | ESTADO | 220 | 000 | SALARIO EDUCACAO | 13250201 |  | 0 | 0 | 40",
            "1 | 1 | TRANSFERÊNCIAS | 05 | UNIAO | 220 | 000 | SALARIO EDUCACAO | 17213500 | QUOTA | 503 | 603 | 120",
            "1 | 2 | APLICAÇÕES FINANCEIRAS | 01 | TESOURO | 220 | 000 | SALARIO EDUCACAO | 13250105 | APLICACOES "
            "| 30 | 30 | 12",
            "1 | 2 | APLICAÇÕES FINANCEIRAS | 01 | TESOURO | 220 | 000 | SALARIO EDUCACAO | 13250201 |  | 0 | 0 | 15",
            "2 | 3 | TRANSFERÊNCIAS | 02 | ESTADO | 261 | 000 | FUNDEB | 17240100 | FUNDEB RECEBIDO | 800 | 800 | 210",
            "2 | 4 | APLICAÇÕES FINANCEIRAS | 05 | UNIAO | 261 | 000 | FUNDEB | 13250102 | APLIC FUNDEB | 0 | 0 | 9",
        }));
}

}  // namespace

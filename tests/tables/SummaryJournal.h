#pragma once
// The journal behind the tests of the summary statements 6 and 9, worked out
// by hand for the period 01/01/2014 to 31/03/2014 in reais:
//
// statement 1  own taxes: forecast 1000.00, collected 600.10; transfers
//              from the Union 400.00 / 300.20, from the State 200.00 /
//              150.15; reductions for FUNDEB -80.00 / -60.03 (row 61).
// statement 3  own resources (source 01): infant budget 500.00, committed
//              350.00, liquidated 300.00, paid 200.00; fundamental budget
//              700.00, 400.00, 400.00, 100.01; a source 02 budget and a tie
//              group 240 expense that neither takes.
//              FUNDEB (source 02, 261 and 262): total 50.00, 60.03, 70.00;
//              teaching staff 25.00, 25.00, 15.00 of which a retirement of
//              5.00, 5.00, 0.00; others 25.00, 35.03, 55.00.
//              FUNDEF (source 02, 251 and 252): 12.00, 12.00, 8.00, the 12.00
//              teaching staff.
// statement 2  financial gains of source 01: 12.34 (tie group 211) and 5.50
//              (221), 1000.00 of source 02; FUNDEB received 100.00 and its
//              financial gains 3.20; FUNDEF financial gains 7.50 (253).
// statement 5.1  a FUNDEF balance of 500.00 on 31 January.
// statement 7  collected 80.00, previous years 20.00, committed 35.00,
//              liquidated 10.00, paid 4.00.

#include "fixtures/StatementDatabase.h"

inline void AddSummaryJournal(const StatementDatabase& db)
{
    db.exec(QStringLiteral(
        "insert into FONGRUPO (FONGRUPO, FONGRUPODESC) values ('01', 'TESOURO');\n"
        "insert into FONGRUPO (FONGRUPO, FONGRUPODESC) values ('02', 'ESTADO');\n"
        "insert into FONGRUPO (FONGRUPO, FONGRUPODESC) values ('05', 'UNIAO');\n"
        "insert into FONGRUPO (FONGRUPO, FONGRUPODESC) values ('91', 'EXERC ANT');\n"
        "insert into VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME) values ('220', '001', 'MERENDA');\n"));
    const auto revenue = [](const char* balco, const char* codre, double debit, double credit) {
        return JournalEntry{.BALCO = balco, .CODRE = codre, .DEBIT = debit, .CREDI = credit};
    };
    const auto tied = [](const char* codre, const char* fon, const char* vin, double debit) {
        return JournalEntry{.BALCO = "191140000", .CODRE = codre, .FONGRUPO = fon, .VINGRUPO = vin,
                            .VINCODIGO = "000", .DEBIT = debit};
    };
    const auto expense = [](const char* balco, const char* fon, const char* vin, const char* sub, const char* catec,
                            double debit, double credit) {
        return JournalEntry{.BALCO = balco, .FONGRUPO = fon, .VINGRUPO = vin, .CDFUNCAO = "12",
                            .CDSUBFUNCAO = sub, .CDCATEC = catec, .DEBIT = debit, .CREDI = credit};
    };
    const char* material = "3.3.90.30.00";
    const char* salarios = "3.1.90.11.00";
    const char* aposentadorias = "3.1.90.01.00";
    JournalEntry saldoFundef{.BALCO = "193290100", .DATAE = "10.01.2014", .IE = 1, .VINGRUPO = "251",
                             .CDFUNCAO = "12", .DEBIT = 500};
    JournalEntry arrecadado = tied("17213500", "05", "220", 80);
    arrecadado.VINCODIGO = "001";
    JournalEntry vinculada = expense("292130100", "05", "220", "361", material, 0, 25);
    vinculada.VINCODIGO = "001";
    JournalEntry vinculadaLiquidada = expense("292130200", "05", "220", "361", material, 0, 10);
    vinculadaLiquidada.VINCODIGO = "001";
    JournalEntry vinculadaPaga = expense("193130102", "05", "220", "361", material, 4, 0);
    vinculadaPaga.VINCODIGO = "001";
    db.addJournal({
        // Statement 1.
        revenue("291110000", "11120200", 0, 1000), revenue("191140000", "11120200", 600.10, 0),
        revenue("291110000", "17210100", 0, 400), revenue("191140000", "17210100", 300.20, 0),
        revenue("291110000", "17220100", 0, 200), revenue("191140000", "17220100", 150.15, 0),
        revenue("291130000", "17210100", 80, 0), revenue("191150000", "17210100", 0, 60.03),
        // Statement 3, own resources.
        expense("192190000", "01", "200", "365", material, 500, 0),
        expense("192190000", "01", "200", "361", material, 700, 0),
        expense("192190000", "02", "200", "361", material, 999, 0),
        expense("292130200", "01", "200", "365", material, 0, 300),
        expense("292130100", "01", "210", "366", material, 0, 50),
        expense("193130102", "01", "200", "365", material, 200, 0),
        expense("292130200", "01", "220", "361", material, 0, 400),
        expense("193130102", "01", "220", "361", material, 100.01, 0),
        expense("292130100", "01", "240", "361", material, 0, 77),
        // Statement 3, FUNDEB.
        expense("292130200", "02", "261", "361", salarios, 0, 20),
        expense("193130102", "02", "261", "361", salarios, 15, 0),
        expense("292130200", "02", "261", "361", aposentadorias, 0, 5),
        expense("292130200", "02", "262", "361", material, 0, 35.03),
        expense("292130100", "02", "262", "361", material, 10.03, 0),
        expense("193130102", "02", "262", "361", material, 55, 0),
        // Statement 3, FUNDEF.
        expense("292130200", "02", "251", "361", salarios, 0, 12),
        expense("193130102", "02", "252", "361", material, 8, 0),
        // Statement 2.
        tied("13250105", "01", "211", 12.34), tied("13250105", "01", "221", 5.50), tied("13250105", "02", "211", 1000),
        tied("17240100", "02", "261", 100), tied("13250102", "02", "261", 3.20), tied("13250105", "02", "253", 7.50),
        // Statement 5.1's balance.
        saldoFundef,
        // Statement 7.
        arrecadado,
        {.BALCO = "193290100", .IE = 1, .UG = 1, .FONGRUPO = "91", .VINGRUPO = "220", .VINCODIGO = "001", .DEBIT = 20},
        vinculada, vinculadaLiquidada, vinculadaPaga,
    });
}

// Statement 4 (financial movement) on a small journal worked out by hand:
// balance brought forward, entries and exits merged per account, the sides of
// both balances, the register's tie before the journal's, line 6's registered
// accounts only, line 7's source groups, and the layout file.

#include <gtest/gtest.h>
#include <QFile>
#include <QXmlStreamReader>

#include "StatementRun.h"
#include "firebird/DatabaseError.h"
#include "fixtures/StatementDatabase.h"

namespace {

class Quadro4Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        db.exec(QStringLiteral(
            "insert into TABEMPRESA (EMPRESA, NOME, ADM) values (1, 'PREFEITURA', 'D');\n"
            "insert into TABEMPRESA (EMPRESA, NOME, ADM) values (2, 'AUTARQUIA', 'I');\n"
            "insert into FONGRUPO (FONGRUPO, FONGRUPODESC) values ('02', 'ESTADO');\n"
            "insert into FONGRUPO (FONGRUPO, FONGRUPODESC) values ('91', 'EXERC ANT');\n"
            "insert into VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME) values ('220', '001', 'MERENDA');\n"
            // A registered account whose name is longer than the field, with
            // the tie and source group of its money; one without a tie.
            "insert into DESCON (CONTA, BANCO, AGENCIA, RECUR, FONGRUPO, VINGRUPO, VINCODIGO) values "
            "('0001', '001', '1234', 'FUNDEB MOVIMENTO GERAL', '02', '220', '001');\n"
            "insert into DESCON (CONTA, BANCO, AGENCIA, RECUR, FONGRUPO, VINGRUPO, VINCODIGO) values "
            "('0002', '104', '55', 'POUPANCA', '05', NULL, NULL);\n"));
        db.addJournal({
            // Cash: opening debit, then entries and exits; a tie group that
            // does not begin with 2 and a date after the end are left out.
            {.BALCO = "111110100", .IE = 1, .UG = 1, .VINGRUPO = "220", .VINCODIGO = "001", .DEBIT = 100},
            {.BALCO = "111110100", .IE = 10, .UG = 1, .VINGRUPO = "220", .VINCODIGO = "001", .DEBIT = 50, .CREDI = 30},
            {.BALCO = "111110100", .IE = 10, .UG = 1, .VINGRUPO = "100", .DEBIT = 999},
            {.BALCO = "111110100", .DATAE = "01.04.2014", .IE = 10, .UG = 1, .VINGRUPO = "220", .DEBIT = 998},
            // Cash without a managing unit.
            {.BALCO = "111110100", .IE = 1, .VINGRUPO = "220", .VINCODIGO = "001", .DEBIT = 5},
            // Cash of another unit with a credit balance and no movement.
            {.BALCO = "111110100", .IE = 1, .UG = 2, .VINGRUPO = "220", .VINCODIGO = "001", .CREDI = 8},
            // Bank account 0001 (tie from the register): a credit opening
            // balance; entry types 35 and 36 never count.
            {.BALCO = "111120100", .IE = 2, .UG = 1, .CONTA = "0001", .CREDI = 40},
            {.BALCO = "111120100", .IE = 5, .UG = 1, .CONTA = "0001", .DEBIT = 500, .CREDI = 100},
            {.BALCO = "111120100", .IE = 35, .UG = 1, .CONTA = "0001", .DEBIT = 7777},
            {.BALCO = "111120100", .IE = 36, .UG = 1, .CONTA = "0001", .CREDI = 7776},
            // An unregistered bank account of another unit, movement only.
            {.BALCO = "111120100",
             .IE = 4,
             .UG = 2,
             .CONTA = "0003",
             .FONGRUPO = "05",
             .VINGRUPO = "220",
             .VINCODIGO = "001",
             .DEBIT = 10},
            // Savings (no tie in the register): an opening balance of 4.00.
            {.BALCO = "111130701",
             .IE = 1,
             .UG = 1,
             .CONTA = "0002",
             .VINGRUPO = "262",
             .VINCODIGO = "000",
             .DEBIT = 4},
            // Previous years' resources: source groups 91 to 95 and 97 only.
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
             .CREDI = 60},
            {.BALCO = "193290100",
             .IE = 1,
             .UG = 1,
             .FONGRUPO = "96",
             .VINGRUPO = "220",
             .VINCODIGO = "001",
             .DEBIT = 997},
        });
    }

    QStringList run(qint32 divisor)
    {
        FindStatementRun(QStringLiteral("4"))
            ->run({&cdsQ4}, {QStringLiteral("2014"), QDate(2014, 1, 1), QDate(2014, 3, 31), divisor});
        return TableRows(cdsQ4);
    }

    QString layoutFile() const { return db.dataFolder() + QStringLiteral("TREMALVORINEQ4.XML"); }

    StatementDatabase db;
    DataSet cdsQ4;
};

TEST_F(Quadro4Test, BuildsBothSectionsByUnitAndAccount)
{
    EXPECT_EQ(
        run(1),
        QStringList({
            "1 | 1 |  | null | null | null |  | DISPONIBILIDADES | CAIXA | 220 | 001 | MERENDA |  |  |  |  | 5 | "
            "0 | 0 | 5 | D | D",
            "1 | 1 | D | null | null | 1 | PREFEITURA | DISPONIBILIDADES | CAIXA | 220 | 001 | MERENDA |  |  |  "
            "|  | 100 | 50 | 30 | 120 | D | D",
            "1 | 2 | D | null | null | 1 | PREFEITURA | DISPONIBILIDADES | BANCOS | 220 | 001 | MERENDA | 001 | "
            "1234 | 0001 | FUNDEB MOVIMENTO | -40 | 500 | 100 | 360 | D | C",
            "1 | 3 | D | null | null | 1 | PREFEITURA | APLICAÇÕES FINANCEIRAS | POUPANÇA | 262 | 000 |  | 104 | "
            "55 | 0002 | POUPANCA | 4 | 0 | 0 | 4 | D | D",
            "2 | 6 | D | 02 | ESTADO | 1 | PREFEITURA | DO EXERCÍCIO |  | 220 | 001 | MERENDA | 001 | 1234 | 0001 "
            "| FUNDEB MOVIMENTO | -40 | 500 | 100 | 360 | D | C",
            "2 | 7 | D | 91 | EXERC ANT | 1 | PREFEITURA | DE EXERCÍCIOS ANTERIORES |  | 220 | 001 | MERENDA |  "
            "|  |  |  | 60 | 0 | 60 | 0 | C | D",
            "1 | 1 | I | null | null | 2 | AUTARQUIA | DISPONIBILIDADES | CAIXA | 220 | 001 | MERENDA |  |  |  "
            "|  | -8 | 0 | 0 | -8 | C | C",
            "1 | 2 | I | null | null | 2 | AUTARQUIA | DISPONIBILIDADES | BANCOS | 220 | 001 | MERENDA |  |  | "
            "0003 |  | 0 | 10 | 0 | 10 | D | C",
        }));
}

TEST_F(Quadro4Test, InThousandsTheOpeningSideComesBeforeRoundingAndTheBalanceSideAfter)
{
    run(1);
    const QStringList rows = run(1000);  // a second print in the same window
    ASSERT_EQ(rows.size(), 8);
    EXPECT_EQ(rows[3],
              "1 | 3 | D | null | null | 1 | PREFEITURA | APLICAÇÕES FINANCEIRAS | POUPANÇA | 262 | 000 |  | "
              "104 | 55 | 0002 | POUPANCA | 0 | 0 | 0 | 0 | C | D");
    EXPECT_EQ(rows[2],
              "1 | 2 | D | null | null | 1 | PREFEITURA | DISPONIBILIDADES | BANCOS | 220 | 001 | MERENDA | "
              "001 | 1234 | 0001 | FUNDEB MOVIMENTO | -0.04 | 0.5 | 0.1 | 0.36 | D | C");
}

TEST_F(Quadro4Test, WritesTheLayoutFileBeforeAnyQuery)
{
    // A query that fails still finds the file written, with the layout and
    // no rows.
    db.exec(QStringLiteral("drop table TABEMPRESA;"));
    EXPECT_THROW(run(1), DatabaseError);

    QFile file(layoutFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    QStringList fields;
    int rows = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"FIELD") {
            const auto a = xml.attributes();
            fields << a.value("attrname").toString() + ":" + a.value("fieldtype").toString() +
                          a.value("WIDTH").toString();
        } else if (xml.name() == u"ROW") {
            ++rows;
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(rows, 0);
    EXPECT_EQ(fields, QStringList({"QUADRO:i4",
                                   "SEQ:i4",
                                   "ADM:string3",
                                   "FONGRUPO:string3",
                                   "FONGRUPODESC:string70",
                                   "UG:i4",
                                   "NOMEEMPRESA:string80",
                                   "GRUPO:string60",
                                   "TITULO:string255",
                                   "VINGRUPO:string3",
                                   "VINCODIGO:string3",
                                   "VINCODIGONOME:string70",
                                   "BANCO:string3",
                                   "AGENCIA:string6",
                                   "CONTA:string12",
                                   "CONTANOME:string16",
                                   "SALDO_ANT:r8",
                                   "ENTRADAS:r8",
                                   "SAIDAS:r8",
                                   "SALDO:r8",
                                   "TIPO:string3",
                                   "TIPOANT:string3"}));
}

}  // namespace

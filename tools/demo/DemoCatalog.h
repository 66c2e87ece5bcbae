#pragma once
// The demo municipality: its code tables, bank accounts and the yearly
// figures of the education budget from which the journal is generated.
// Amounts are in reais for the whole year; codes follow the AUDESP chart
// (revenue codes of eight digits, dotted economic categories).

#include <QList>

namespace demo {

struct Named {
    const char* code;
    const char* name;
};

struct TieCode {
    const char* group;  // VINGRUPO
    const char* code;   // VINCODIGO
    const char* name;
};

// A revenue item: forecast on 29111 (and 29112 additions), collection on
// 19114. Tied items are deposited in their bank account as they come in.
struct Revenue {
    const char* codre;  // eight digits as the journal holds it
    const char* name;   // the revenue table takes the first name of a code
    const char* fongrupo;
    const char* vingrupo;
    const char* vincodigo;
    double forecast;        // initial forecast
    double addition;        // added to the forecast during the year
    double collected;       // collected over the year
    const char* bank;       // CONTA receiving the money, or nullptr
    double deductionShare;  // share retained for FUNDEB (29113 forecast, 19115 realised)
};

// One budget line of function 12 (education): appropriation on 1921,
// commitment, liquidation on 29213, payment on 193130102 out of `bank`.
struct Expense {
    const char* fongrupo;
    const char* vingrupo;
    const char* vincodigo;
    const char* subfuncao;
    const char* catec;
    double appropriation;  // initial appropriation
    double supplement;     // supplementary credits of the year
    double committed;      // share of the updated appropriation committed
    double liquidated;     // share of the committed amount liquidated
    double paid;           // share of the liquidated amount paid
    const char* bank;
};

// A bank or investment account of the education resources (DESCON).
struct BankAccount {
    const char* conta;
    const char* balco;  // 11112 bank, 1111307 savings, 1111308 fund, 1111309 other
    const char* banco;
    const char* agencia;
    const char* recur;
    const char* fongrupo;
    const char* vingrupo;
    const char* vincodigo;
    double opening;  // at least; raised when the year's payments need more
};

// A balance of resources of previous years (account 1932901).
struct PreviousBalance {
    const char* fongrupo;
    const char* vingrupo;
    const char* vincodigo;
    bool education;  // carries function 12
    double opening;
    double used;  // released during the year
};

QList<Named> FonteGrupos();
QList<TieCode> Vinculos();
QList<Named> Categorias();
QList<Named> Subfuncoes();
QList<Revenue> Receitas();
QList<Expense> Despesas();
QList<BankAccount> Contas();
QList<PreviousBalance> SaldosAnteriores();

// The dotted form of an eight-digit revenue code as the revenue table keeps
// it: 11120200 -> 1112.02.00.00.
QString DottedRevenueCode(const QString& codre);

}  // namespace demo

#pragma once
// The dataset layouts of statements 5, 5.1, 6 and 9, and the rules
// of the expense tables: the percentage of each amount over a base and the
// net rows taken from a snapshot of the table's stored values.

#include <optional>

#include "ComputationFrame.h"

// A revenue box: ORDEM, GRUPO, SUBGRUPO, TITULO, VALOR1, VALOR2.
QVector<FieldDef> TabelaReceitas();
// A box of captioned value pairs: ORDEM, GRUPO, COLUNA1, COLUNA2, VALOR1, VALOR2.
QVector<FieldDef> TabelaColunas();
// An expense table: QUADRO, ORDEM, GRUPO, SUBGRUPO, TITULO, then each of
// DOTACAO, EMPENHADO, LIQUIDADO, PAGO followed by its percentage.
QVector<FieldDef> TabelaDespesas();
// A box of balances: ORDEM, TITULO, VALOR.
QVector<FieldDef> TabelaSaldos();
// The summary's bases: QUADRO, SEQ, GRUPO, TITULO, VALOR (the amount as text).
QVector<FieldDef> TabelaResumo();
// The summary's applications: QUADRO, ORDEM, GRUPO, TITULO, then each of
// EMPENHADO, LIQUIDADO, PAGO followed by its percentage.
QVector<FieldDef> TabelaAplicacao();

// Appends a row of a revenue box.
void AppendRevenueRow(DataSet& CDS, int Ordem, const QString& Grupo, const QString& Subgrupo, const QString& Titulo,
                      double Valor1, double Valor2);
// Appends a row of a box of captioned value pairs; an invalid QVariant is Null.
void AppendColumnsRow(DataSet& CDS, int Ordem, const QString& Grupo, const QVariant& Coluna1, const QString& Coluna2,
                      const QVariant& Valor1, double Valor2);

// EMPENHADO, LIQUIDADO, PAGO: the execution amounts of an expense row.
extern const QStringList ExecutionFields;

// One row of an expense table. The amounts are the unrounded accumulated
// values; an absent budget leaves DOTACAO and DOTACAO_PER Null.
struct ExpenseRow {
    ExpenseRow(int quadro, int ordem, const QString& grupo, const QString& subgrupo, const QString& titulo)
        : Quadro(quadro), Ordem(ordem), Grupo(grupo), Subgrupo(subgrupo), Titulo(titulo)
    {
    }

    int Quadro = 0;
    int Ordem = 0;
    QString Grupo;
    QString Subgrupo;
    QString Titulo;
    std::optional<double> dotacao;
    QVector<double> execucao;  // EMPENHADO, LIQUIDADO, PAGO
};

// Appends the row: each amount rounded to two decimals, and its percentage
// round(x / base * 100) from the unrounded x, left Null when the base is 0.
// DOTACAO_PER takes `baseDotacao`, the three others `baseExecucao`.
void AppendExpenseRow(DataSet& CDS, const ExpenseRow& row, double baseDotacao, double baseExecucao);

// A row of an expense table over a computed statement 3: DOTACAO is the
// sum of ATUALIZADO over the budget filter (no filter: Null), the execution
// amounts the sums over the execution filter.
struct ExpenseLine {
    int Ordem;
    QString Grupo, Subgrupo, Titulo, budgetFilter, executionFilter;
};

// Appends the lines in their order, by the percentage rule.
void AppendExpenseLines(DataSet& CDS, TemporaryTable& T, int Quadro, const QVector<ExpenseLine>& lines,
                        double baseDotacao, double baseExecucao);

// A net row: the execution amounts of the rows that `plus` lets through,
// less those of the rows `minus` lets through (no subtraction when `minus`
// is empty), on a snapshot of the table's stored values. DOTACAO is Null.
struct NetLine {
    int Ordem;
    QString Grupo, Subgrupo, Titulo, plus, minus;
};

// Appends the net lines in their order, all from the same snapshot, by the
// percentage rule over `base`; answers each line's unrounded amounts.
QVector<QVector<double>> AppendNetLines(DataSet& CDS, TemporaryTable& U, int Quadro, const QVector<NetLine>& lines,
                                        double base);

// Rows 10 to 21 of the FUNDEB and FUNDEF tables: retirements and pensions of
// the teaching staff and of the others, each with its execution filter.
QVector<ExpenseLine> DeductionLines(const QString& magisterio10, const QString& magisterio11, const QString& outras20,
                                    const QString& outras21);

// Rows 30 to 32 of the FUNDEB and FUNDEF tables: row 1 less the four
// deductions, row 2 less 10 and 11, row 3 less 20 and 21.
QVector<NetLine> FundNetLines();

// Appends a row of a box of balances.
void AppendBalanceRow(DataSet& CDS, int Ordem, const QString& Titulo, double Valor);

#pragma once
// Statement 5: FUNDEB applications. Section A is the revenue box (statement
// 2's FUNDEB lines), section B the retentions and the result (statements 1
// and 2), section C the expense table (statement 3) with its deductions, net
// rows and percentages over section A's totals.

#include "ComputationFrame.h"

namespace UClasseEnsinoQuadro5 {
// Written by section A, read by section C; never reset.
extern double TotalPrevAtual;           // forecast total, rounded
extern double TotalAcumulado;           // collected total, rounded
extern double TotalAcumuladoExercicio;  // collected total, not rounded
}  // namespace UClasseEnsinoQuadro5

class TEnsinoQ5 {
public:
    TEnsinoQ5() = delete;

    // Each defines CDS when it has no fields and appends its rows in the
    // order they print; no index is set.
    static void GeraQuadroA(DataSet& CDS, const StatementPeriod& Periodo);  // TabelaReceitas, rows 1, 2, 4, 5
    // TabelaColunas, rows 1 to 3; writes TREMALVORINEQ5B.XML
    static void GeraQuadroB(DataSet& CDS, const StatementPeriod& Periodo);
    static void GeraQuadroC(DataSet& CDS, const StatementPeriod& Periodo);  // TabelaDespesas, rows 1 to 42
};

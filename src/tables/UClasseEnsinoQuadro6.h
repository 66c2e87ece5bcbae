#pragma once
// Statement 6: the own tax revenues applied in education. Section A is the
// revenue box (statement 1), section B the constitutional minimum, 25 % of
// section A's totals, section C the expense table: infant and fundamental
// education and the FUNDEB retention (statements 3 and 1), the deductions
// (statement 2's financial gains, the FUNDEB retained and not applied, from
// statement 5) and the net expenses, each as a percentage of the revenue.

#include "ComputationFrame.h"

namespace UClasseEnsinoQuadro6 {
// Written by section A (unrounded sums of its three revenue rows), read by
// sections B and C; never reset.
extern double TotalPrevAtual;
extern double TotalAcumulado;
}  // namespace UClasseEnsinoQuadro6

class TEnsinoQ6 {
public:
    TEnsinoQ6() = delete;

    // Each defines CDS when it has no fields, writes its layout file
    // (TREMALVORINEQ6A/B/C.XML) and appends its rows in the order they
    // print; no index is set. A runs before B and C.
    static void GeraQuadroA(DataSet& CDS, const StatementPeriod& Periodo);  // TabelaReceitas, ORDEM 1, 2, 2, 2
    static void GeraQuadroB(DataSet& CDS, const StatementPeriod& Periodo);  // TabelaColunas, ORDEM 1
    // TabelaDespesas, ORDEM 2, 1, 3, 20, 10, 25, 31, 30, 32
    static void GeraQuadroC(DataSet& CDS, const StatementPeriod& Periodo);
};

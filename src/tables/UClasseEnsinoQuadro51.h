#pragma once
// Statement 5.1: the FUNDEF balance of previous years. Section A is the
// revenues still to apply (the balance left on 31 January and statement 2's
// financial income), section B the FUNDEF expense table (statement 3) with
// percentages over section A's total, section C the balance still pending.

#include "ComputationFrame.h"

namespace UClasseEnsinoQuadro51 {
extern double TotalReceitas;  // written by section A, read by B and C; never reset
extern double TotalAplicado;  // written by section B, read by C; never reset
}  // namespace UClasseEnsinoQuadro51

class TEnsinoQ51 {
public:
    TEnsinoQ51() = delete;

    // Each defines CDS when it has no fields, writes its layout file
    // (TREMALVORINEQ51A/B/C.XML) and appends its rows.
    // Section A: TabelaSaldos, rows 1 to 3, ordered by ORDEM. Throws
    // ComputationError, before anything is written or queried, when
    // Exercicio is not a four-digit year.
    static void GeraQuadroA(DataSet& CDS, const StatementPeriod& Periodo);
    // TabelaDespesas, rows 1 to 32 in append order
    static void GeraQuadroB(DataSet& CDS, const StatementPeriod& Periodo);
    static void GeraQuadroC(DataSet& CDS, const StatementPeriod& Periodo);  // TabelaSaldos, row 1
};

#pragma once
// Statement 7: applications of the tied resources other than FUNDEB and
// FUNDEF, by source group, tie group and tie code, merged from statements 2,
// 4, 3 and 4 again.

#include "ComputationFrame.h"

namespace UClasseEnsinoQuadro7 {
// The window's dataset cdsQ7 before its first run: the statement's 14
// fields followed by the stored calculated fields SOMAF, SOMAH, SOMAJ and
// SOMAL, which cdsQ7CalcFields sets each time a row is posted.
void DefineCdsQ7(DataSet& cdsQ7);

// SOMAF := the two-decimal sum of SALDO_ANT and ARRECADADO; SOMAH, SOMAJ
// and SOMAL := SOMAF less EMPENHADO, LIQUIDADO and PAGO, to two decimals.
void cdsQ7CalcFields(DataSet& cdsQ7);
}  // namespace UClasseEnsinoQuadro7

class TEnsinoQ7 {
public:
    TEnsinoQ7() = delete;

    // Defines CDS when it has no fields and fills it, in append order, from
    // statement 2 (collected revenue), statement 4 (balance of previous
    // years), statement 3 (expense) and statement 4 again (availability),
    // each computed on a temporary with this unit's period. Writes statement
    // 2's whole table as "TREMALVORINEQ2.XML" into the data folder.
    static void GeraQuadro(DataSet& CDS, const StatementPeriod& Periodo);
};

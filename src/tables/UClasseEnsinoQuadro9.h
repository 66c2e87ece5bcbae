#pragma once
// Statement 9: the summary. Section A lists the revenue bases and the
// minimum applications the law sets on them (statements 1, 5, 5.1 and 7),
// each amount as display text; section B what was applied from own
// resources, FUNDEB, FUNDEF of previous years and the other tied resources
// (statements 6, 5, 5.1 and 7).

#include "ComputationFrame.h"

namespace UClasseEnsinoQuadro9 {
// The tied resources received and brought forward, rounded: written by
// section A, the base of section B's last percentages; never reset.
extern double TotalVinculados;
}  // namespace UClasseEnsinoQuadro9

class TEnsinoQ9 {
public:
    TEnsinoQ9() = delete;

    // Defines CDS (TabelaResumo) when it has no fields, writes
    // TREMALVORINEQ9.XML and appends the 20 rows; ordered by SEQ. Rows up
    // to SEQ 21 form the left column of the report, the others the right.
    static void GeraQuadroA(DataSet& CDS, const StatementPeriod& Periodo);
    // Defines CDS (TabelaAplicacao) when it has no fields, writes
    // TREMALVORINEQ9B.XML and appends the 7 rows to what CDS holds; ordered
    // by ORDEM.
    static void GeraQuadroB(DataSet& CDS, const StatementPeriod& Periodo);
};

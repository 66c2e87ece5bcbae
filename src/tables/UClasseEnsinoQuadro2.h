#pragma once
// Statement 2: revenues tied to education, by source group, tie group and
// code, and revenue code.

#include "ComputationFrame.h"

class TEnsinoQ2 {
public:
    TEnsinoQ2() = delete;

    // Defines CDS when it has no fields and fills it with the detail rows of
    // both quadros, ordered by QUADRO;SEQ;FONGRUPO;VINGRUPO;VINCODIGO;CODRE.
    // The period's statement 2 option does not change the rows.
    static void GeraQuadro(DataSet& CDS, const StatementPeriod& Periodo);

private:
    static void GeraLinha(int Quadro, int Seq, const QString& Titulo, const QString& WherePrevIni,
                          const QString& WherePrevAtual, const QString& WhereAcumulado, qint32 Divisor, DataSet& CDS);
};

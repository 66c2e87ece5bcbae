#pragma once
// Statement 1: tax revenues, the base of the education minimum.

#include "ComputationFrame.h"

class TEnsinoQ1 {
public:
    TEnsinoQ1() = delete;

    // Defines CDS when it has no fields and fills it with both quadros: title
    // rows, one detail row per revenue code, formula rows; ordered by
    // QUADRO;SEQ;RECEITA.
    static void GeraQuadro(DataSet& CDS, const StatementPeriod& Periodo);

private:
    static void GeraLinha(int Quadro, int Seq, const QString& Titulo, const QString& WherePrevIni,
                          const QString& WherePrevAtual, const QString& WhereAcumulado, qint32 Divisor, DataSet& CDS);
    static void TotalizaLinha(const QString& Campo, int Seq, const QString& Formula, DataSet& CDS);
};

#pragma once
// Statement 3: budget execution of the education function by subfunction,
// source group, tie and economic category.

#include "ComputationFrame.h"

class TEnsinoQ3 {
public:
    TEnsinoQ3() = delete;

    // Defines CDS when it has no fields and fills it with the typical (QUADRO
    // 1) and atypical (QUADRO 2) subfunctions' rows, ordered by
    // QUADRO;FUNCAO;SUBFUNCAO;FONGRUPO;VINGRUPO;VINCODIGO;CATEC.
    static void GeraQuadro(DataSet& CDS, const StatementPeriod& Periodo);

private:
    static void GeraLinha(int Quadro, int Seq, const QString& Titulo, const QString& WhereInicial,
                          const QString& WhereAtualizado, const QString& WhereEmpenhado, const QString& WhereLiquidado,
                          const QString& WherePago, qint32 Divisor, DataSet& CDS);
};

#pragma once
// Statement 2: revenues tied to education, by source group, tie group and
// code, and revenue code.

#include "ComputationFrame.h"

namespace UClasseEnsinoQuadro2 {
extern QString Exercicio, DataIni, DataFim;
extern qint32 Divisor;
PeriodGlobals periodGlobals();
}  // namespace UClasseEnsinoQuadro2

class TEnsinoQ2 {
public:
    TEnsinoQ2() = delete;

    // Defines CDS when it has no fields and fills it with the detail rows of
    // both quadros, ordered by QUADRO;SEQ;FONGRUPO;VINGRUPO;VINCODIGO;CODRE.
    // `tipo` is the statement 2 option its callers pass; the rows do not
    // depend on it.
    static void GeraQuadro(DataSet& CDS, const QString& tipo);

private:
    static void GeraLinha(int Quadro, int Seq, const QString& Titulo, const QString& WherePrevIni,
                          const QString& WherePrevAtual, const QString& WhereAcumulado, DataSet& CDS);
};

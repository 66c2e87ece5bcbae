#pragma once
// Statement 4: financial movement of the education resources, by managing
// unit and account.

#include "ComputationFrame.h"

class TEnsinoQ4 {
public:
    TEnsinoQ4() = delete;

    // Defines CDS when it has no fields, writes its layout file
    // "TREMALVORINEQ4.XML" into the data folder, and fills it with the seven
    // lines of both sections, ordered by
    // UG;ADM;SEQ;FONGRUPO;GRUPO;TITULO;VINGRUPO;VINCODIGO.
    static void GeraQuadro(DataSet& CDS, const StatementPeriod& Periodo);

private:
    static void GeraLinha(int Quadro, int Seq, const QString& Grupo, const QString& Titulo,
                          const QString& WhereSaldoAnt, const QString& WhereEntradas, const QString& WhereSaidas,
                          qint32 Divisor, DataSet& CDS);
};

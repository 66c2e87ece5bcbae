#pragma once
// The journal lookup's query: the net amount (credits minus debits) of the
// AUDESP journal per account, date, function, subfunction, source group,
// tie group, tie code, category and category name, filtered by what the user
// typed. The lookup window keeps the inputs and the grid.

#include <QDate>
#include <QString>
#include <QVariantList>

// What the user typed; an empty text sets no filter. The texts other than
// function and subfunction are prefixes.
struct JournalLookupFilter {
    QString conta;            // BALCO
    bool porPeriodo = false;  // DATAE from dataIni to dataFim
    QDate dataIni;
    QDate dataFim;
    QString subfuncaoDe;  // both set: the subfunction from one to the other
    QString subfuncaoAte;
    QString catec;      // E.CATEC
    QString fongrupo;   // P.FONGRUPO
    QString funcao;     // the function, as a number
    QString vinGrupo;   // P.VINGRUPO
    QString vinCodigo;  // P.VINCODIGO
};

// The lookup's SQL and the values of its parameters: the typed values travel
// as parameters, never in the SQL text.
struct JournalLookupQuery {
    QString sql;
    QVariantList params;
};

JournalLookupQuery JournalLookupSql(const JournalLookupFilter& filter);

#pragma once
// The demo data folder: a local-mode KORV.INI and the fiscal year's
// database (ARQ<year>/KORV<year>.FDB) with the municipality's record and
// logo, the code tables and a year of AUDESP journal entries. The same
// generator writes the large databases of the benchmarks.

#include <QString>
#include <QtGlobal>

struct DemoOptions {
    QString folder;      // the program's folder of the demo: KORV.INI and ARQ<year> go here
    int year;            // fiscal year
    qint64 journalRows;  // rows of CONDIA_TCE
    quint32 seed = 1;    // the same seed gives the same journal
};

// Writes KORV.INI (local mode) and ARQ<year>/KORV<year>.FDB with the
// municipality record, logo, code tables and `journalRows` rows of AUDESP
// journal; replaces an old demo folder's database. Throws
// std::runtime_error (or a KorvError) with a clear message on failure.
void GenerateDemoFolder(const DemoOptions& options);

// The database file GenerateDemoFolder writes for these options.
QString DemoDatabaseFile(const DemoOptions& options);

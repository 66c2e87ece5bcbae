#pragma once
// The figures of a print, for the benchmark and the tests: the program
// decides nothing by them.

#include <QVector>

struct PrintStatistics {
    int selects = 0;             // SELECTs the computation asked for
    int run = 0;                 // SELECTs run on the database
    int reused = 0;              // basic statements copied instead of computed
    int workers = 0;             // extra attachments made
    double slowestSelectMs = 0;  // the longest single SELECT
    // Where the time went (milliseconds).
    double planMs = 0;              // the walk that learns the SELECTs
    double estimatedReadsMs = 0;    // the planned reads one after another, as estimated
    double attachMs = 0;            // what an extra attachment was taken to cost
    double ownReadsMs = 0;          // reads on the print's own attachment
    QVector<double> workerReadsMs;  // reads on each extra attachment
    double waitMs = 0;              // waiting for the extra attachments' reads
    double fillMs = 0;              // fetched rows put into the computation query
    double endMs = 0;               // stopping and detaching the extra attachments
    // Reading at once against one read alone (2: twice as much read in the
    // same time), as last measured; 0 when not measured.
    double atOnceSpeed = 0;
    int releasedAfter = 0;  // the extra attachments released after the SELECT of this number (0: kept)
    // What the print's reads take alone over the time the print spent
    // reading and waiting for them, where extra attachments read (0: not
    // measured); below 1 reading at once did not pay.
    double atOncePaid = 0;
    bool atOnceRefused = false;  // no extra attachment: reading at once did not pay for an earlier print of these reads
};

// The figures of the last print (PrintSession).
PrintStatistics LastPrintStatistics();

#pragma once
// The report of statement 7: the tied resources by source
// group, tie group and tie code, with the totals of each source group and
// tie code above their rows, reprinted on every page they continue on, and
// the grand total.

#include "StatementReport.h"

// The report of statement 7, on datasets of its own.
class Quadro7Report : public StatementReport {
public:
    Quadro7Report();

private:
    void buildReportBody();
};

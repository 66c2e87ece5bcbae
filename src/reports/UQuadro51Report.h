#pragma once
// The report of statement 5.1: the box of revenues still to
// apply over the FUNDEF expense table, and the balance pending application
// after it.

#include "StatementReport.h"

// The report of statement 5.1, on datasets of its own.
class Quadro51Report : public StatementReport {
public:
    Quadro51Report();

private:
    void buildReportBody();
};

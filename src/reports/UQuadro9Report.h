#pragma once
// The report of statement 9: section A's two columns side by
// side under one title, then section B's applications.

#include "StatementReport.h"

// The report of statement 9, on datasets of its own.
class Quadro9Report : public StatementReport {
public:
    Quadro9Report();

private:
    void buildReportBody();
};

#pragma once
// The window of statement 9 and its report: section A's two columns side by
// side under one title, then section B's applications.

#include "StatementWindow.h"

namespace UQuadro9 {
extern QString AnoExercicio;  // the fiscal year as read when the window was shown
}

class TFrmQuadro9;
extern TFrmQuadro9* FrmQuadro9;

// The report of statement 9, on datasets of its own.
class Quadro9Report : public StatementReport {
public:
    Quadro9Report();

private:
    void buildReportBody();
};

class TFrmQuadro9 : public UnitWindow<TFrmQuadro9, FrmQuadro9> {
public:
    explicit TFrmQuadro9(QWidget* parent = nullptr);
};

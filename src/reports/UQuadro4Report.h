#pragma once
// The report of statement 4: per managing unit, section A
// (bank accounts by administration, line, group and title) and section B
// (accounts by line and source group), each on pages of its own under its
// heading and column headings, with the totals of every heading ahead of
// its rows and a total per section. Amounts print without their sign; the
// letters D and C beside a row's balances tell their side.

#include "StatementReport.h"

// The report of statement 4, on datasets of its own.
class Quadro4Report : public StatementReport {
public:
    Quadro4Report();

    // Items and bands the handlers change.
    TextItem* ppLblQuadro;
    TextItem* ppOrgao;
    TextItem* ppNome;
    TextItem* ppAdm;
    TextItem* ppSEQ;
    Band* ppGroupHeaderBand1;  // ADM
    Band* ppGroupHeaderBand3;  // FONGRUPO
    Band* ppGroupHeaderBand4;  // GRUPO
    Band* ppGroupHeaderBand5;  // TITULO
    Band* ppGroupHeaderBand7;  // SEQ

    void ppGroupHeaderBand6BeforePrint(FillState& state);
    void ppGroupHeaderBand1BeforePrint(FillState& state);
    void ppGroupHeaderBand7BeforePrint(FillState& state);
    void ppGroupHeaderBand3BeforePrint(FillState& state);
    void ppGroupHeaderBand4BeforePrint(FillState& state);
    void ppGroupHeaderBand5BeforePrint(FillState& state);

private:
    void buildReportBody();
    void buildSectionHeader(Group& quadro);
    QString field(const char* name) const;
};

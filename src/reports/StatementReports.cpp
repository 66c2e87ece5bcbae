#include "StatementReports.h"

#include "BaseDados.h"
#include "UQuadro1Report.h"
#include "UQuadro2Report.h"
#include "UQuadro3Report.h"
#include "UQuadro4Report.h"
#include "UQuadro51Report.h"
#include "UQuadro5Report.h"
#include "UQuadro6Report.h"
#include "UQuadro7Report.h"
#include "UQuadro9Report.h"

namespace {
template <class Report>
std::unique_ptr<StatementReport> make()
{
    return std::make_unique<Report>();
}
}  // namespace

std::unique_ptr<StatementReport> CreateStatementReport(const QString& statement)
{
    static const std::pair<const char*, std::unique_ptr<StatementReport> (*)()> reports[] = {
        {"1", make<Quadro1Report>}, {"2", make<Quadro2Report>},   {"3", make<Quadro3Report>},
        {"4", make<Quadro4Report>}, {"5", make<Quadro5Report>},   {"5.1", make<Quadro51Report>},
        {"6", make<Quadro6Report>}, {"7", make<Quadro7Report>},   {"9", make<Quadro9Report>},
    };
    for (const auto& [key, makeReport] : reports)
        if (statement == QLatin1String(key))
            return makeReport();
    return nullptr;
}

std::unique_ptr<StatementReport> CreateHeadlessStatementReport(const QString& statement)
{
    std::unique_ptr<StatementReport> report = CreateStatementReport(statement);
    if (!report || !HasReportBody(report->Relatorio))
        return nullptr;
    VersaoPlanilha = CurrentVersaoPlanilha();  // as the main window sets it
    return report;
}

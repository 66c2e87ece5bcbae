#include "ReportFill.h"

#include <optional>

#include "ReportData.h"
#include "ReportDefinition.h"
#include "ReportError.h"
#include "ReportLayout.h"
#include "process/Termination.h"

namespace {

constexpr double kTolerance = 1e-6;

// The layout pass: places the bands of the report's sequence on pages. Bands
// are prepared (handler run, items laid out) once each, in report order;
// a group kept together is prepared ahead to measure it.
class Paginator {
public:
    Paginator(const Report& report, const ReportData& data, const ReportParameters& parameters)
        : report_(report),
          data_(data),
          renderer_(report, data, parameters, state_),
          events_(BandSequence(report, data)),
          prepared_(events_.size()),
          openHeader_(report.groupCount(), -1),
          lastHeader_(report.groupCount(), -1)
    {
        document_.paperSize = report.paperSize;
    }

    ReportDocument run();

private:
    const BandInstance& prepared(int index);
    double bodyBottom() const;
    double reprintedHeight(int innerGroup);
    void startPage(int row);
    void finishPage();
    void breakPage(int row);
    void reprint(int headerEvent);
    void place(const BandInstance& band, double top);

    const Report& report_;
    const ReportData& data_;
    FillState state_;  // what this fill's handlers change
    BandRenderer renderer_;
    QVector<BandEvent> events_;
    QVector<std::optional<BandInstance>> prepared_;
    int preparedCount_ = 0;
    QVector<int> openHeader_;  // per group: event of the header of its open instance, or -1
    QVector<int> lastHeader_;  // per group: event of the header of its last instance, or -1

    ReportDocument document_;
    double y_ = 0.0;
    double headerHeight_ = 0.0;
    bool hasContent_ = false;  // the page holds body bands besides reprinted headers
    int lastRow_ = -1;
};

const BandInstance& Paginator::prepared(int index)
{
    while (preparedCount_ <= index) {
        const BandEvent& event = events_[preparedCount_];
        prepared_[preparedCount_] = renderer_.render(*event.band, event.row);
        ++preparedCount_;
    }
    return *prepared_[index];
}

double Paginator::bodyBottom() const
{
    return report_.paperSize.height() - report_.margin - report_.pageFooter().height;
}

// Height of the headers a new page would reprint before a band of group
// `innerGroup` (or of the detail, with the group count).
double Paginator::reprintedHeight(int innerGroup)
{
    double height = 0.0;
    for (int g = 0; g < innerGroup; ++g)
        if (openHeader_[g] >= 0 && report_.group(g).reprintHeader)
            height += prepared(openHeader_[g]).height;
    return height;
}

void Paginator::place(const BandInstance& band, double top)
{
    for (PageOp op : band.ops) {
        MoveOp(op, QPointF(report_.margin, top));
        document_.pages.last().ops.append(std::move(op));
    }
}

void Paginator::startPage(int row)
{
    // A signal to end the program stops the layout at the next page.
    if (termination::Requested())
        throw ReportError(QStringLiteral("O relatório foi interrompido: o programa está sendo encerrado"));
    document_.pages.append(ReportPage());
    const BandInstance header = renderer_.render(report_.pageHeader(), row);
    place(header, report_.margin);
    headerHeight_ = header.height;
    y_ = report_.margin + header.height;
    hasContent_ = false;
    for (int g = 0; g < report_.groupCount(); ++g)
        if (openHeader_[g] >= 0 && report_.group(g).reprintHeader)
            reprint(openHeader_[g]);
}

// Prints a group header again as it prints: its handler runs on the group's first row.
void Paginator::reprint(int headerEvent)
{
    const BandEvent& opened = events_[headerEvent];
    const BandInstance band = renderer_.render(*opened.band, opened.row);
    place(band, y_);
    y_ += band.height;
}

void Paginator::finishPage()
{
    const BandInstance footer = renderer_.render(report_.pageFooter(), lastRow_);
    place(footer, bodyBottom());
}

void Paginator::breakPage(int row)
{
    finishPage();
    startPage(row);
}

ReportDocument Paginator::run()
{
    startPage(events_.isEmpty() ? -1 : events_.first().row);
    if (events_.isEmpty()) {
        const ReportFont font = report_.defaultFont;
        document_.pages.last().ops.append(
            PageText{QRectF(report_.margin, y_, TextWidthMm(font, NoDataMessage()), TextHeightMm(font)),
                     NoDataMessage(), font, TextAlign::Left, false});
    }
    for (int i = 0; i < events_.size(); ++i) {
        const BandEvent& event = events_[i];
        if (event.kind == BandEvent::GroupHeader) {
            const Group& group = report_.group(event.group);
            // Every instance but the report's first (which starts on row 0).
            if (group.newPage && event.row > 0 && hasContent_)
                breakPage(event.row);
            if (group.keepTogether && hasContent_) {
                double total = 0.0;
                for (int j = i; j <= event.footer; ++j)
                    total += prepared(j).height;
                const double emptyPage = bodyBottom() - report_.margin - headerHeight_ - reprintedHeight(event.group);
                if (y_ + total > bodyBottom() + kTolerance && total <= emptyPage + kTolerance)
                    breakPage(event.row);
            }
        }
        const BandInstance& band = prepared(i);
        if (band.height > 0 && hasContent_ && y_ + band.height > bodyBottom() + kTolerance) {
            breakPage(event.row);
            if (event.kind == BandEvent::Summary)
                for (int g = 0; g < report_.groupCount(); ++g)
                    if (lastHeader_[g] >= 0 && report_.group(g).headsSummary)
                        reprint(lastHeader_[g]);
        }
        place(band, y_);
        y_ += band.height;
        hasContent_ = hasContent_ || band.height > 0 || !band.ops.isEmpty();
        lastRow_ = event.row;
        if (event.kind == BandEvent::GroupHeader)
            openHeader_[event.group] = lastHeader_[event.group] = i;
        else if (event.kind == BandEvent::GroupFooter)
            openHeader_[event.group] = -1;
    }
    finishPage();
    return std::move(document_);
}

}  // namespace

QString NoDataMessage()
{
    return QStringLiteral("Nenhum dado para imprimir.");
}

ReportDocument FillReport(const Report& report, const ReportParameters& parameters)
{
    RowKeeper keep(report.dataSource);
    const ReportData data(report);
    return Paginator(report, data, parameters).run();
}

#pragma once
// Laying out one band: the order in which a report's bands print, and the
// drawing operations one band prints for a row.

#include <QHash>
#include <QList>
#include <QVector>

#include "ReportDefinition.h"
#include "ReportDocument.h"

class Band;
class ItemContainer;
class Report;
class ReportData;
class SubReportItem;
class TextItem;

// One band to print, in report order.
struct BandEvent {
    enum Kind { Title, GroupHeader, Detail, GroupFooter, Summary };
    Kind kind = Detail;
    const Band* band = nullptr;
    int row = -1;     // the band's current row
    int group = -1;   // GroupHeader, GroupFooter: the group's index
    int footer = -1;  // GroupHeader: index of the event that closes the group
};

// Title, then per row: the headers of the groups that start there (outer
// to inner), the detail, the footers of the groups that end there (inner to
// outer); then the summary. Nothing when the source has no rows.
QVector<BandEvent> BandSequence(const Report& report, const ReportData& data);

// What one band prints: operations in band coordinates (x from the page's
// left margin, y from the band's top), and the height it takes.
struct BandInstance {
    double height = 0.0;
    QList<PageOp> ops;
};

class BandRenderer {
public:
    BandRenderer(const Report& report, const ReportData& data, const ReportParameters& parameters, FillState& state)
        : report_(report), data_(data), parameters_(parameters), state_(state)
    {
    }

    // Positions the report's source on `row` (when it is one), runs the
    // band's handler and lays the band out. A hidden band takes no space.
    BandInstance render(const Band& band, int row);

private:
    struct Layout {
        QList<PageOp> back;  // shading, drawn first
        QList<PageOp> front;
        double bottom = 0.0;
        QHash<const SubReportItem*, double> printed;  // sub-report -> printed height
    };
    void layoutItems(const ItemContainer& container, double dy, Layout& layout);
    struct PrintedValue {
        QString text;
        std::optional<double> value{};  // numbers formatted by a pattern
        QString pattern{};
    };
    PrintedValue textOf(const TextItem& item) const;

    const Report& report_;
    const ReportData& data_;
    const ReportParameters& parameters_;
    FillState& state_;
    int row_ = -1;
};

// A child report printed as one block: every band of it one under the other,
// its handlers writing the state of the fill it is part of.
BandInstance FillBlock(const Report& report, const ReportParameters& parameters, FillState& state);

/*
 * Turns a report's bands into drawing operations. BandSequence lists the bands in print order, and
 * BandRenderer::render positions the data source on each band's row, runs the band's handler and
 * lays out its items. FillBlock uses both to print a whole child report as one stacked block,
 * which layoutItems then places inside its parent band. Page coordinates are in millimetres, and
 * shading goes ahead of every other operation so it is drawn first.
 */
#include "ReportLayout.h"

#include "ReportData.h"
#include "ReportDefinition.h"
#include "ReportError.h"
#include "dataset/DataSet.h"
#include "dataset/NumberFormat.h"

namespace {

// Converts points to millimetres: one point is 25.4/72, about 0.353 mm.
constexpr double kMmPerPoint = 25.4 / 72.0;

// Scales the image to fit inside the box without changing its aspect ratio, then centres it. For a
// 40×20 box and a 200×50 image, the scale is min(0.2, 0.4) = 0.2, giving a 40×10 rectangle placed
// 5 mm below the box's top.
QRectF fittedImageRect(const QRectF& box, const QSize& size)
{
    // An image with no size would divide by zero, so it gets the whole box.
    if (size.isEmpty())
        return box;
    const double scale = qMin(box.width() / size.width(), box.height() / size.height());
    const QSizeF fitted(size.width() * scale, size.height() * scale);
    return QRectF(box.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted);
}

}  // namespace

// Builds the events row by row. Group headers are checked outer to inner and footers inner to
// outer, so the bands nest: for two groups ending on the same row, the inner footer comes first.
QVector<BandEvent> BandSequence(const Report& report, const ReportData& data)
{
    QVector<BandEvent> events;
    const int rows = data.rowCount();
    if (rows == 0)
        return events;
    const int groups = report.groupCount();
    // Holds the event index of each group's currently open header, so that the footer can point
    // back to it.
    QVector<int> openHeader(groups, -1);
    events.append(BandEvent{BandEvent::Title, &report.title(), 0});
    for (int row = 0; row < rows; ++row) {
        for (int g = 0; g < groups; ++g) {
            if (data.startsGroup(g, row)) {
                openHeader[g] = static_cast<int>(events.size());
                events.append(BandEvent{BandEvent::GroupHeader, &report.group(g).header(), row, g});
            }
        }
        events.append(BandEvent{BandEvent::Detail, &report.detail(), row});
        for (int g = groups - 1; g >= 0; --g) {
            if (data.endsGroup(g, row)) {
                // Records on the opening header where its group closes, taken before the footer is
                // appended.
                events[openHeader[g]].footer = static_cast<int>(events.size());
                events.append(BandEvent{BandEvent::GroupFooter, &report.group(g).footer(), row, g});
            }
        }
    }
    // The summary is rendered on the last row; the title is rendered on row 0.
    events.append(BandEvent{BandEvent::Summary, &report.summary(), rows - 1});
    return events;
}

// The handler runs before the visibility test, so it can hide the band for this row; a hidden band
// returns height 0 and no operations.
BandInstance BandRenderer::render(const Band& band, int row)
{
    DataSet* source = report_.dataSource;
    row_ = row;
    // Only rows that exist are selected in the source, so negative rows leave it where it is.
    if (source && row >= 0 && row < data_.rowCount())
        source->setRecNo(row);
    if (band.beforePrint)
        band.beforePrint(state_);
    BandInstance instance;
    if (!state_.visible(band))
        return instance;
    Layout layout;
    layoutItems(band, 0.0, layout);
    // A band that grows takes the lowest point its items reached; any other band keeps its
    // designed height, even when items reach below it.
    instance.height = band.growWithContent ? layout.bottom : band.height;
    // Back operations are put first so shading lies under the texts, lines and images.
    instance.ops = layout.back + layout.front;
    return instance;
}

namespace {

// Reads a field: on the current row of the report's own source, on the first
// row of any other source (a record such as the municipality's), opened
// when it is closed.
template <class Read>
auto readField(const Report& report, DataSet* source, const QString& name, Read read)
{
    // Fields without a source of their own, or naming the report's own source, are read on the row
    // the renderer selected. Any other source is opened, moved to its first row and read there.
    if (!source || source == report.dataSource) {
        if (!report.dataSource)
            throw ReportError(QStringLiteral("Field '%1' has no data source").arg(name));
        return read(report.dataSource->fieldByName(name));
    }
    // The foreign source is opened first, because its row cannot be set while it is closed.
    OpenSource(source);
    RowKeeper keep(source);
    source->setRecNo(0);
    return read(source->fieldByName(name));
}

}  // namespace

// Produces the text a text item prints, along with the number and pattern behind it when the text
// was formatted by a pattern.
BandRenderer::PrintedValue BandRenderer::textOf(const TextItem& item) const
{
    auto number = [](const QString& pattern, double value) {
        return PrintedValue{FormatFloat(pattern, value), value, pattern};
    };
    switch (item.content) {
    case TextContent::Caption:
        return {item.parameter.isEmpty() ? state_.caption(item)
                                         : state_.caption(item) + parameters_.value(item.parameter)};
    // Page counts are left empty here. The painter gets each text through the document's
    // printedText for the page being drawn.
    case TextContent::PageCount: return {};
    case TextContent::Sum:
        // Without a display format, a sum prints with as many as 14 decimals and no trailing
        // zeros.
        return number(item.displayFormat.isEmpty() ? QStringLiteral("0.##############") : item.displayFormat,
                      data_.sum(item, row_));
    case TextContent::Field:
        return readField(report_, item.source, item.fieldName, [&](const Field& field) {
            // A null field prints nothing, even when it has a format.
            if (field.isNull())
                return PrintedValue{};
            if (item.displayFormat.isEmpty())
                return PrintedValue{field.asString()};
            return number(item.displayFormat, field.asFloat());
        });
    }
    return {};
}

// Lays out the container's items, shifted down by dy, appending to layout and raising
// layout.bottom. The function calls itself for regions, with a larger shift.
void BandRenderer::layoutItems(const ItemContainer& container, double dy, Layout& layout)
{
    // Sub-reports first: regions below them move by what they print.
    for (const auto& owned : container.items()) {
        // The first pass prints only the sub-reports, so their heights are already in
        // layout.printed when the second pass reaches the regions that depend on them.
        auto* sub = dynamic_cast<const SubReportItem*>(owned.get());
        if (!sub || !state_.visible(*sub))
            continue;
        const double top = sub->top + dy;
        BandInstance block = FillBlock(sub->report(), parameters_, state_);
        for (PageOp& op : block.ops) {
            // The child block's operations are moved from block coordinates to the sub-report's
            // place in this band.
            MoveOp(op, QPointF(sub->left, top));
            layout.front.append(std::move(op));
        }
        layout.printed.insert(sub, block.height);
        layout.bottom = qMax(layout.bottom, top + block.height);
    }
    // The second pass lays out everything else in container order, visible items only.
    for (const auto& owned : container.items()) {
        const ReportItem* item = owned.get();
        if (!state_.visible(*item))
            continue;
        const double top = item->top + dy;

        if (auto* text = dynamic_cast<const TextItem*>(item)) {
            const bool pageCount = text->content == TextContent::PageCount;
            const PrintedValue printed = textOf(*text);
            const QString& value = printed.text;
            const ReportFont& font = state_.font(*text);
            // Without a set height, the text is as tall as its number of lines: "a\nb" is measured
            // as 2 lines.
            const double height =
                text->height > 0 ? text->height : TextHeightMm(font, value.count(QLatin1Char('\n')) + 1);
            double left = text->left;
            double width = text->width;
            if (text->autoSize) {
                // An auto-sized page count is measured as if it showed 999 of 999 pages, so the
                // room it takes holds any real count.
                const double fitted = TextWidthMm(font, pageCount ? PageCountText(999, 999) : value);
                // The fitted width is placed so that the aligned edge stays put. For a width of 40
                // and a fitted width of 25, a right-aligned text moves 15 mm right and a centred
                // one moves 7.5 mm.
                if (text->alignment == TextAlign::Right)
                    left += width - fitted;
                else if (text->alignment == TextAlign::Center)
                    left += (width - fitted) / 2;
                width = fitted;
            }
            // A text in a box of its own width is cut at the box; numbers
            // never are, since a cut number would read as another number.
            const bool clip = !text->autoSize && width > 0 && !pageCount && !printed.value;
            // An empty text adds no operation but still pushes the band's bottom down.
            if (pageCount || !value.isEmpty())
                layout.front.append(PageText{QRectF(left, top, width, height), value, font, text->alignment, pageCount,
                                             clip, printed.value, printed.pattern});
            layout.bottom = qMax(layout.bottom, top + height);
        } else if (auto* line = dynamic_cast<const LineItem*>(item)) {
            layout.front.append(PageLine{QLineF(line->left, top, line->left + line->width, top), line->penWidthPt});
            // A horizontal line reaches as far down as its pen is thick.
            layout.bottom = qMax(layout.bottom, top + line->penWidthPt * kMmPerPoint);
        } else if (auto* shape = dynamic_cast<const ShapeItem*>(item)) {
            layout.back.append(PageBox{QRectF(shape->left, top, shape->width, shape->height), shape->fill});
            layout.bottom = qMax(layout.bottom, top + shape->height);
        } else if (auto* image = dynamic_cast<const ImageItem*>(item)) {
            const QByteArray bytes =
                readField(report_, image->source, image->fieldName, [](const Field& field) { return field.asBytes(); });
            const QImage picture = QImage::fromData(bytes);
            const QRectF box(image->left, top, image->width, image->height);
            // Bytes that do not decode to an image draw nothing, but the box still takes space.
            if (!picture.isNull())
                layout.front.append(PageImage{fittedImageRect(box, picture.size()), picture});
            layout.bottom = qMax(layout.bottom, box.bottom());
        } else if (auto* region = dynamic_cast<const RegionItem*>(item)) {
            double shift = 0.0;
            // The shift is the most any listed sub-report printed beyond its designed height. For
            // a design of 20 and a print of 35, the shift is 15. Starting at 0 means the region
            // never moves up, and a sub-report that printed less than its design height adds
            // nothing.
            for (const SubReportItem* sub : region->shiftBelow)  // a hidden sub-report prints nothing
                shift = qMax(shift, layout.printed.value(sub, 0.0) - sub->height);
            // The region's items share this layout, so they land in the same back and front lists
            // and in the same bottom.
            layoutItems(*region, dy + shift, layout);
            layout.bottom = qMax(layout.bottom, top + shift + region->height);
        }
    }
}

// Renders every band of the child report with its own data but with the caller's state. Each band
// is stacked under the previous one, and the block's height is the sum of the band heights.
BandInstance FillBlock(const Report& report, const ReportParameters& parameters, FillState& state)
{
    RowKeeper keep(report.dataSource);
    const ReportData data(report);
    BandRenderer renderer(report, data, parameters, state);
    BandInstance block;
    for (const BandEvent& event : BandSequence(report, data)) {
        BandInstance band = renderer.render(*event.band, event.row);
        for (PageOp& op : band.ops) {
            // Band coordinates start at the band's top, so each band moves down by the height
            // already printed.
            MoveOp(op, QPointF(0.0, block.height));
            block.ops.append(std::move(op));
        }
        block.height += band.height;
    }
    return block;
}

/*
 * Builds report definitions: containers create items of each kind at band coordinates and own
 * them, while FillState layers one fill's changes over the definition. Items, groups and child
 * reports are held by unique_ptr, so the references and pointers handed out stay valid as more are
 * added. Texts take the report's default font at the moment they are added; a sub-report copies
 * its parent's font, paper size and margin the same way.
 */
#include "ReportDefinition.h"

template <class T>
T& ItemContainer::add(double left, double top, double width, double height)
{
    std::unique_ptr<T> item;
    // A region is also an item container and must be bound to the same report; every other item
    // type is default-constructed.
    if constexpr (std::is_same_v<T, RegionItem>)
        item = std::make_unique<T>(*report_);
    else
        item = std::make_unique<T>();
    item->left = left;
    item->top = top;
    item->width = width;
    item->height = height;
    // The reference is taken before the move; the object stays where it is because the vector
    // holds only its owning pointer.
    T& ref = *item;
    items_.push_back(std::move(item));
    return ref;
}

TextItem& ItemContainer::addText(TextContent content, double left, double top, double width)
{
    // Height 0 makes a text as tall as its lines.
    TextItem& item = add<TextItem>(left, top, width, 0.0);
    item.content = content;
    item.font = report_->defaultFont;
    return item;
}

TextItem& ItemContainer::addLabel(const QString& caption, double left, double top, double width)
{
    TextItem& item = addText(TextContent::Caption, left, top, width);
    item.caption = caption;
    return item;
}

TextItem& ItemContainer::addField(const QString& fieldName, double left, double top, double width, DataSet* source)
{
    TextItem& item = addText(TextContent::Field, left, top, width);
    item.fieldName = fieldName;
    item.source = source;
    return item;
}

TextItem& ItemContainer::addSum(const QString& fieldName, double left, double top, double width, const Group* over)
{
    TextItem& item = addText(TextContent::Sum, left, top, width);
    item.fieldName = fieldName;
    item.sumGroup = over;
    return item;
}

TextItem& ItemContainer::addPageCount(double left, double top, double width)
{
    return addText(TextContent::PageCount, left, top, width);
}

LineItem& ItemContainer::addLine(double left, double top, double width, double penWidthPt)
{
    LineItem& item = add<LineItem>(left, top, width, 0.0);
    item.penWidthPt = penWidthPt;
    return item;
}

ShapeItem& ItemContainer::addShape(double left, double top, double width, double height, const QColor& fill)
{
    ShapeItem& item = add<ShapeItem>(left, top, width, height);
    item.fill = fill;
    return item;
}

ImageItem& ItemContainer::addImage(DataSet* source, const QString& fieldName, double left, double top, double width,
                                   double height)
{
    ImageItem& item = add<ImageItem>(left, top, width, height);
    item.source = source;
    item.fieldName = fieldName;
    return item;
}

SubReportItem& ItemContainer::addSubReport(DataSet* source, double left, double top, double width)
{
    SubReportItem& item = add<SubReportItem>(left, top, width, 0.0);
    // Copied now, not linked: later changes to the parent's font, paper or margin do not reach an
    // existing sub-report.
    item.report().dataSource = source;
    item.report().defaultFont = report_->defaultFont;
    item.report().paperSize = report_->paperSize;
    item.report().margin = report_->margin;
    return item;
}

RegionItem& ItemContainer::addRegion(double left, double top, double width, double height)
{
    return add<RegionItem>(left, top, width, height);
}

SubReportItem::SubReportItem() : child_(std::make_unique<Report>()) {}

SubReportItem::~SubReportItem() = default;

// The header and footer bands are bound to the report, so texts added to them take that report's
// default font.
Group::Group(Report& report, const QString& field) : fieldName(field), header_(report), footer_(report) {}

Report::Report(DataSet* source)
    : dataSource(source), pageHeader_(*this), pageFooter_(*this), title_(*this), detail_(*this), summary_(*this)
{
}

Report::~Report() = default;

Group& Report::addGroup(const QString& fieldName)
{
    // Each group is held by pointer, so the Group addresses used by sum items and by ReportData
    // stay fixed while more groups are added.
    groups_.push_back(std::make_unique<Group>(*this, fieldName));
    return *groups_.back();
}

bool FillState::visible(const ReportItem& item) const
{
    // A lookup with the definition's own value as the fallback, so an item or band no handler
    // touched shows as defined.
    return visible_.value(&item, item.visible);
}

bool FillState::visible(const Band& band) const
{
    return visible_.value(&band, band.visible);
}

QString FillState::caption(const TextItem& item) const
{
    return captions_.value(&item, item.caption);
}

const ReportFont& FillState::font(const TextItem& item) const
{
    const auto found = fonts_.constFind(&item);
    // Returns a reference into this state or into the item, without copying the font; it is meant
    // for immediate use.
    return found == fonts_.constEnd() ? item.font : *found;
}

void FillState::setVisible(const ReportItem& item, bool visible)
{
    visible_.insert(&item, visible);
}

void FillState::setVisible(const Band& band, bool visible)
{
    visible_.insert(&band, visible);
}

void FillState::setCaption(const TextItem& item, const QString& caption)
{
    captions_.insert(&item, caption);
}

void FillState::setFont(const TextItem& item, const ReportFont& font)
{
    fonts_.insert(&item, font);
}

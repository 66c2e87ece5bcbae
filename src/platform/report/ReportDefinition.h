#pragma once
// The definition of a banded report, written in C++: a main data source,
// page header and footer, title, groups (outer to inner, each with a header
// and a footer), detail and summary bands, and the items of each band in
// millimetres relative to the band (left from the page's left margin).
//
// The definition stays as it was built while the report fills: handlers
// change the visibility of bands and items, captions and fonts in the fill's
// own state (FillState), which the layout consults before the definition; a
// change lasts until a handler changes it again within that fill, and every
// fill starts from the definition. Handlers are plain callables that run
// before a band prints; the band's data source is then positioned on the
// band's current row:
//   group header  - the first row of the group
//   detail        - the row itself
//   group footer  - the last row of the closing group
//   summary       - the last row
//   page header   - the first row laid out on that page
//   page footer   - the last row laid out on that page
//   title         - the first row

#include <QColor>
#include <QHash>
#include <QSizeF>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "ReportText.h"

class Band;
class DataSet;
class Group;
class Report;
class RegionItem;
class SubReportItem;

class ReportItem {
public:
    virtual ~ReportItem() = default;

    double left = 0.0;
    double top = 0.0;
    double width = 0.0;
    double height = 0.0;  // texts: 0 is the height of their lines
    bool visible = true;
};

enum class TextContent { Caption, Field, Sum, PageCount };

// Values handed to one fill by name (a period, a unit): texts that name one
// print it after their caption, and the definition stays as it was.
using ReportParameters = QHash<QString, QString>;

class TextItem : public ReportItem {
public:
    TextContent content = TextContent::Caption;
    QString caption;                  // Caption; "\n" separates lines
    QString parameter;                // Caption: the fill parameter whose value follows the caption
    DataSet* source = nullptr;        // Field: nullptr is the report's own source
    QString fieldName;                // Field and Sum
    const Group* sumGroup = nullptr;  // Sum over this group's instance; nullptr: the whole report
    QString displayFormat;            // Field and Sum (see FormatFloat); empty prints the value's text
    ReportFont font;
    TextAlign alignment = TextAlign::Left;
    bool autoSize = false;  // width fitted to the text
};

// A horizontal rule along the item's top edge, `width` long.
class LineItem : public ReportItem {
public:
    double penWidthPt = 0.75;
};

// A filled rectangle without outline, drawn behind the band's texts.
class ShapeItem : public ReportItem {
public:
    QColor fill = Qt::lightGray;
};

// An image from a blob field, drawn centred in the item's box, keeping its
// proportions.
class ImageItem : public ReportItem {
public:
    DataSet* source = nullptr;
    QString fieldName;
};

// Holds items: bands and regions.
class ItemContainer {
public:
    explicit ItemContainer(Report& report) : report_(&report) {}
    virtual ~ItemContainer() = default;
    ItemContainer(const ItemContainer&) = delete;
    ItemContainer& operator=(const ItemContainer&) = delete;

    // Texts take the report's default font; change `font` afterwards.
    TextItem& addLabel(const QString& caption, double left, double top, double width = 0.0);
    TextItem& addField(const QString& fieldName, double left, double top, double width = 0.0,
                       DataSet* source = nullptr);
    TextItem& addSum(const QString& fieldName, double left, double top, double width, const Group* over = nullptr);
    TextItem& addPageCount(double left, double top, double width);
    LineItem& addLine(double left, double top, double width, double penWidthPt = 0.75);
    ShapeItem& addShape(double left, double top, double width, double height, const QColor& fill);
    ImageItem& addImage(DataSet* source, const QString& fieldName, double left, double top, double width,
                        double height);
    // A child report on its own source, printing all its rows each time the
    // band prints. Define its bands and groups on the answer's report().
    SubReportItem& addSubReport(DataSet* source, double left, double top, double width);
    RegionItem& addRegion(double left, double top, double width, double height);

    const std::vector<std::unique_ptr<ReportItem>>& items() const { return items_; }
    Report& report() const { return *report_; }

private:
    template <class T>
    T& add(double left, double top, double width, double height);
    TextItem& addText(TextContent content, double left, double top, double width);

    Report* report_;
    std::vector<std::unique_ptr<ReportItem>> items_;
};

// What the handlers of one fill have changed: the visibility of bands and
// items, the captions and fonts of texts. What no handler changed is as the
// definition has it.
class FillState {
public:
    bool visible(const ReportItem& item) const;
    bool visible(const Band& band) const;
    QString caption(const TextItem& item) const;
    const ReportFont& font(const TextItem& item) const;

    void setVisible(const ReportItem& item, bool visible);
    void setVisible(const Band& band, bool visible);
    void setCaption(const TextItem& item, const QString& caption);
    void setFont(const TextItem& item, const ReportFont& font);

private:
    QHash<const void*, bool> visible_;  // items and bands
    QHash<const TextItem*, QString> captions_;
    QHash<const TextItem*, ReportFont> fonts_;
};

class Band : public ItemContainer {
public:
    using ItemContainer::ItemContainer;

    double height = 0.0;
    bool visible = true;
    bool growWithContent = false;  // height of what it prints instead of `height`
    std::function<void(FillState& state)> beforePrint;
};

// A group of items that moves together. Its items keep band coordinates;
// with sub-reports in `shiftBelow`, they move down by the most that any of
// them prints beyond its designed height (below the taller of two boxes
// side by side).
class RegionItem : public ReportItem, public ItemContainer {
public:
    using ItemContainer::ItemContainer;

    std::vector<const SubReportItem*> shiftBelow;
};

class SubReportItem : public ReportItem {
public:
    SubReportItem();
    ~SubReportItem() override;

    Report& report() const { return *child_; }

private:
    std::unique_ptr<Report> child_;
};

class Group {
public:
    Group(Report& report, const QString& field);
    Group(const Group&) = delete;
    Group& operator=(const Group&) = delete;

    QString fieldName;
    bool newPage = false;        // each instance but the report's first starts a page
    bool keepTogether = false;   // moves to a new page when it fits there but not here
    bool reprintHeader = false;  // header printed again on the pages the group continues on
    bool headsSummary = false;   // header of its last instance printed again above a summary that starts a page

    Band& header() { return header_; }
    Band& footer() { return footer_; }
    const Band& header() const { return header_; }
    const Band& footer() const { return footer_; }

private:
    Band header_;
    Band footer_;
};

class Report {
public:
    explicit Report(DataSet* source = nullptr);
    ~Report();
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    DataSet* dataSource = nullptr;  // rows in its current order and filter
    ReportFont defaultFont;         // font of the texts added from now on
    QSizeF paperSize{297.0, 210.0};
    double margin = 6.35;  // on all four sides

    Band& pageHeader() { return pageHeader_; }
    Band& pageFooter() { return pageFooter_; }  // of fixed height, at the bottom of every page
    Band& title() { return title_; }
    Band& detail() { return detail_; }
    Band& summary() { return summary_; }
    const Band& pageHeader() const { return pageHeader_; }
    const Band& pageFooter() const { return pageFooter_; }
    const Band& title() const { return title_; }
    const Band& detail() const { return detail_; }
    const Band& summary() const { return summary_; }

    // Adds a group inside the groups added before it.
    Group& addGroup(const QString& fieldName);
    int groupCount() const { return static_cast<int>(groups_.size()); }
    Group& group(int index) { return *groups_.at(index); }
    const Group& group(int index) const { return *groups_.at(index); }

private:
    Band pageHeader_;
    Band pageFooter_;
    Band title_;
    Band detail_;
    Band summary_;
    std::vector<std::unique_ptr<Group>> groups_;
};

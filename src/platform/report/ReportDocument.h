#pragma once
// The filled report: pages of positioned drawing operations in millimetres
// from the paper's top-left corner. The preview, the printer, the PDF writer
// and every exporter read this; none of them lays anything out again.

#include <QColor>
#include <QImage>
#include <QLineF>
#include <QList>
#include <QRectF>
#include <QString>
#include <optional>
#include <variant>

#include "ReportText.h"

struct PageText {
    QRectF rect;  // the text's box; alignment is horizontal within it, text at its top
    QString text;
    ReportFont font;
    TextAlign align = TextAlign::Left;
    bool pageCount = false;  // text is the page count, resolved when drawn
    bool clip = false;       // cut at the box's left and right edges when drawn
    // A number: the value the text was formatted from and its display
    // pattern, so that an export can write it as a number.
    std::optional<double> value{};
    QString pattern{};

    bool operator==(const PageText&) const = default;
};

struct PageLine {
    QLineF line;
    double widthPt = 0.75;

    bool operator==(const PageLine&) const = default;
};

// A filled rectangle without outline (shading).
struct PageBox {
    QRectF rect;
    QColor fill;

    bool operator==(const PageBox&) const = default;
};

// An image drawn to fill `rect` (already fitted to the image's proportions).
struct PageImage {
    QRectF rect;
    QImage image;

    bool operator==(const PageImage&) const = default;
};

using PageOp = std::variant<PageText, PageLine, PageBox, PageImage>;

struct ReportPage {
    QList<PageOp> ops;  // in drawing order

    bool operator==(const ReportPage&) const = default;
};

// The page count wording of the engine: "Página N de M".
QString PageCountText(int pageNumber, int pageCount);

// Moves an operation by `offset` millimetres.
void MoveOp(PageOp& op, QPointF offset);

struct ReportDocument {
    QString title = QStringLiteral("Report");
    QSizeF paperSize{297.0, 210.0};  // millimetres, A4 landscape
    QList<ReportPage> pages;

    int pageCount() const { return static_cast<int>(pages.size()); }
    // The whole text of a text on page `pageIndex` (from 0), as searched.
    QString textOf(const PageText& text, int pageIndex) const;
    // What of it is drawn: a clipped text only as far as it fits its box.
    QString printedText(const PageText& text, int pageIndex) const;
    // Where the drawn text lies: its box, widened by its alignment where the
    // text is wider (an amount printed whole past its box).
    QRectF printedRect(const PageText& text, int pageIndex) const;

    bool operator==(const ReportDocument&) const = default;
};

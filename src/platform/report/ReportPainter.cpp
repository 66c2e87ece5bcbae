/*
 * Paints one page of a filled document on any QPainter by converting millimetres to device dots at
 * the device's logical resolution. Texts are drawn through a scaled coordinate system that matches
 * the resolution they were measured at. RenderReportPage and the printer code both draw through
 * DrawReportPage, and ReportPageLayout gives the paper in Qt's terms.
 */
#include "ReportPainter.h"

#include <QPageSize>
#include <QPaintDevice>
#include <QPainter>

namespace {

// The resolution texts are measured at, expressed per millimetre.
constexpr double kReferenceDotsPerMm = kTextMeasureDpi / 25.4;

Qt::Alignment qtAlignment(TextAlign align)
{
    switch (align) {
    case TextAlign::Center: return Qt::AlignHCenter;
    case TextAlign::Right: return Qt::AlignRight;
    case TextAlign::Left: break;
    }
    return Qt::AlignLeft;
}

// Texts are laid out at the resolution they were measured at and scaled to
// the device. On a screen, glyph advances rounded to whole pixels would
// otherwise make a line of text several percent wider than its box.
void drawText(QPainter& painter, const PageText& text, const QString& content, double dotsPerMm)
{
    // The font is shrunk by the same factor the painter is scaled by, so the glyphs reach their
    // real size on the device. With a device at twice the reference resolution, a 10 pt font is
    // set to 5 pt and then drawn at scale 2.
    const double scale = dotsPerMm / kReferenceDotsPerMm;
    QFont font = ToQFont(text.font);
    font.setPointSizeF(text.font.pointSize / scale);
    const QRectF& mm = text.rect;
    painter.save();
    painter.scale(scale, scale);
    painter.setPen(Qt::black);
    painter.setFont(font);
    // The box is given in reference dots because the painter is scaled; Qt is told not to clip to
    // it.
    painter.drawText(QRectF(mm.x() * kReferenceDotsPerMm, mm.y() * kReferenceDotsPerMm,
                            mm.width() * kReferenceDotsPerMm, mm.height() * kReferenceDotsPerMm),
                     qtAlignment(text.align) | Qt::AlignTop | Qt::TextDontClip, content);
    painter.restore();
}

}  // namespace

void DrawReportPage(QPainter& painter, const ReportDocument& document, int pageIndex)
{
    // One resolution, the horizontal one, is used for both axes.
    const double dotsPerMm = painter.device()->logicalDpiX() / 25.4;
    auto dots = [dotsPerMm](const QRectF& mm) {
        return QRectF(mm.x() * dotsPerMm, mm.y() * dotsPerMm, mm.width() * dotsPerMm, mm.height() * dotsPerMm);
    };
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (const PageOp& op : document.pages.at(pageIndex).ops) {
        if (auto* text = std::get_if<PageText>(&op)) {
            drawText(painter, *text, document.printedText(*text, pageIndex), dotsPerMm);
        } else if (auto* line = std::get_if<PageLine>(&op)) {
            QPen pen(Qt::black);
            // The pen width goes from points to millimetres to dots.
            pen.setWidthF(line->widthPt * 25.4 / 72.0 * dotsPerMm);
            // Flat caps end the line exactly at its end points instead of extending it by half the
            // pen width.
            pen.setCapStyle(Qt::FlatCap);
            painter.setPen(pen);
            painter.drawLine(QLineF(line->line.p1() * dotsPerMm, line->line.p2() * dotsPerMm));
        } else if (auto* box = std::get_if<PageBox>(&op)) {
            painter.fillRect(dots(box->rect), box->fill);
        } else if (auto* image = std::get_if<PageImage>(&op)) {
            painter.drawImage(dots(image->rect), image->image);
        }
    }
    painter.restore();
}

QImage RenderReportPage(const ReportDocument& document, int pageIndex, double dpi)
{
    const double dotsPerMm = dpi / 25.4;
    // The image is the paper size at the given resolution. For example, 210 mm at 300 dpi (11.81
    // dots per mm) gives 2480 pixels.
    QImage image(qRound(document.paperSize.width() * dotsPerMm), qRound(document.paperSize.height() * dotsPerMm),
                 QImage::Format_RGB32);
    // The image's resolution is set to the one asked for, because DrawReportPage reads its scale
    // from the device's logical resolution.
    image.setDotsPerMeterX(qRound(dotsPerMm * 1000.0));
    image.setDotsPerMeterY(qRound(dotsPerMm * 1000.0));
    // Format_RGB32 starts out uninitialised, so the paper is filled white before drawing.
    image.fill(Qt::white);
    QPainter painter(&image);
    DrawReportPage(painter, document, pageIndex);
    return image;
}

QPageLayout ReportPageLayout(const ReportDocument& document)
{
    const QSizeF size = document.paperSize;
    // QPageSize takes the portrait dimensions, and the orientation turns them. A 297×210 mm paper
    // becomes 210×297 with Landscape.
    const bool landscape = size.width() > size.height();
    const QSizeF portrait = landscape ? size.transposed() : size;
    return QPageLayout(QPageSize(portrait, QPageSize::Millimeter),
                       landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                       QPageLayout::Millimeter);
}

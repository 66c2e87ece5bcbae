/*
 * Resolves what a text operation shows and where it lies on the page. With the page-count flag
 * set, the stored text is replaced by the page wording built from the page index and the
 * document's page count. Clipping then cuts that text to its box, and the drawn box is widened by
 * the printed text's measured width. MoveOp shifts any operation by an offset.
 */
#include "ReportDocument.h"

QString PageCountText(int pageNumber, int pageCount)
{
    return QStringLiteral("Página %1 de %2").arg(pageNumber).arg(pageCount);
}

void MoveOp(PageOp& op, QPointF offset)
{
    std::visit(
        [&](auto& o) {
            using T = std::decay_t<decltype(o)>;
            // Every alternative but PageLine carries a rect, so a line is moved through its QLineF
            // instead.
            if constexpr (std::is_same_v<T, PageLine>)
                o.line.translate(offset);
            else
                o.rect.translate(offset);
        },
        op);
}

QString ReportDocument::textOf(const PageText& text, int pageIndex) const
{
    // pageIndex counts from 0 and the wording from 1: index 0 of a 3-page document gives "Página 1
    // de 3".
    return text.pageCount ? PageCountText(pageIndex + 1, pageCount()) : text.text;
}

QString ReportDocument::printedText(const PageText& text, int pageIndex) const
{
    const QString whole = textOf(text, pageIndex);
    return text.clip ? FitTextMm(text.font, whole, text.rect.width(), text.align) : whole;
}

QRectF ReportDocument::printedRect(const PageText& text, int pageIndex) const
{
    QRectF rect = text.rect;
    // Positive only when the printed text is wider than its box; otherwise the box is returned as
    // it is.
    const double extra = TextWidthMm(text.font, printedText(text, pageIndex)) - rect.width();
    if (extra > 0) {
        // Right-aligned text grows leftward, left-aligned text rightward, and centred text by half
        // on each side: a box 20 wide with 24 of text spans 2 more on each side.
        if (text.align == TextAlign::Right)
            rect.setLeft(rect.left() - extra);
        else if (text.align == TextAlign::Center)
            rect.adjust(-extra / 2, 0, extra / 2, 0);
        else
            rect.setRight(rect.right() + extra);
    }
    return rect;
}

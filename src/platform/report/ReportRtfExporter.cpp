/*
 * Writes a document as RTF, giving each page its own section with its paper size and zero margins.
 * Texts and images go into frames at absolute page positions; lines and boxes become drawing
 * shapes. Fonts are numbered as pages use them, and the font table is written afterwards, so the
 * whole body is built before the header.
 */
#include "ReportRtfExporter.h"

#include <QBuffer>
#include <QFontInfo>
#include <QHash>

#include "ReportError.h"
#include "ReportFiles.h"

namespace {

int twips(double mm)
{
    // RTF measures in twips, 1440 per inch; 10 mm becomes 393.7, rounded to 394.
    return qRound(mm * 1440.0 / 25.4);
}

// Text in RTF: the special characters escaped, lines broken, and every
// character beyond ASCII as its Unicode number followed by a fallback for
// readers that do not know it (the Latin-1 byte, or "?").
QByteArray rtfText(const QString& text)
{
    QByteArray out;
    for (QChar c : text) {
        const ushort u = c.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            out += '\\';
            out += char(u);
        } else if (u == '\n') {
            out += "\\line ";
        } else if (u == '\t') {
            out += "\\tab ";
        } else if (u < 0x20) {
            // Control characters other than newline and tab are dropped.
            continue;
        } else if (u < 0x80) {
            out += char(u);
        } else {
            out += "\\u" + QByteArray::number(static_cast<short>(u));
            out += u >= 0xA0 && u <= 0xFF ? "\\'" + QByteArray::number(u, 16) : QByteArray("?");
        }
    }
    return out;
}

// The fonts a document uses, numbered as the RTF font table lists them.
struct FontTable {
    QStringList families;

    int font(const ReportFont& font)
    {
        // The family is the one the font actually resolves to on this system, so different
        // requested names that resolve to the same family share one entry.
        const QString family = QFontInfo(ToQFont(font)).family();
        if (!families.contains(family))
            families.append(family);
        // A family's number is its position in the list: the first font used is \f0, the document
        // default.
        return static_cast<int>(families.indexOf(family));
    }
};

// Builds a drawing shape anchored to the page. The types used are 1 for boxes and 20 for lines,
// and behindText sends a shape behind the text.
QByteArray shape(const QRectF& box, int type, const QByteArray& properties, bool behindText)
{
    return "{\\shp{\\*\\shpinst\\shpleft" + QByteArray::number(twips(box.left())) + "\\shptop" +
           QByteArray::number(twips(box.top())) + "\\shpright" + QByteArray::number(twips(box.right())) +
           "\\shpbottom" + QByteArray::number(twips(box.bottom())) +
           "\\shpfhdr0\\shpbxpage\\shpbxignore\\shpbypage\\shpbyignore\\shpwr3\\shpwrk0\\shpfblwtxt" +
           (behindText ? "1" : "0") + "{\\sp{\\sn shapeType}{\\sv " + QByteArray::number(type) + "}}" + properties +
           "}}";
}

QByteArray property(const char* name, int value)
{
    return QByteArray("{\\sp{\\sn ") + name + "}{\\sv " + QByteArray::number(value) + "}}";
}

// A paragraph in a frame at `box` on the page.
QByteArray frame(const QRectF& box)
{
    return "{\\pard\\plain\\pvpg\\phpg\\posx" + QByteArray::number(twips(box.left())) + "\\posy" +
           QByteArray::number(twips(box.top())) + "\\absw" + QByteArray::number(qMax(1, twips(box.width()))) +
           "\\absh" + QByteArray::number(qMax(1, twips(box.height()))) + "\\dxfrtext0\\sb0\\sa0";
}

QByteArray page(const ReportDocument& document, int index, FontTable& fonts)
{
    QByteArray shapes;
    QByteArray frames;
    for (const PageOp& op : document.pages[index].ops) {
        if (const auto* text = std::get_if<PageText>(&op)) {
            // Frames wrap what does not fit them: room for a reader's own
            // glyph widths, on the side the text grows to.
            QRectF box = document.printedRect(*text, index);
            // The slack is 1 mm plus 5% of the width: a 40 mm box gains 3 mm, on the left for
            // right alignment, split between both sides for centring, otherwise on the right.
            const double slack = 1.0 + 0.05 * box.width();
            if (text->align == TextAlign::Right)
                box.setLeft(box.left() - slack);
            else if (text->align == TextAlign::Center)
                box.adjust(-slack / 2, 0, slack / 2, 0);
            else
                box.setRight(box.right() + slack);
            const char* align = text->align == TextAlign::Right    ? "\\qr"
                                : text->align == TextAlign::Center ? "\\qc"
                                                                   : "\\ql";
            // \fs is in half points, so a 10 pt font is written as 20.
            frames += frame(box) + align + "\\f" + QByteArray::number(fonts.font(text->font)) + "\\fs" +
                      QByteArray::number(qRound(text->font.pointSize * 2)) + (text->font.bold ? "\\b" : "") +
                      (text->font.italic ? "\\i" : "") + " " + rtfText(document.printedText(*text, index)) + "\\par}\n";
        } else if (const auto* line = std::get_if<PageLine>(&op)) {
            const QLineF& l = line->line;
            // The normalized bounding box loses the line's direction. A line whose dx and dy have
            // opposite signs runs upward, so it is flipped vertically; horizontal and vertical
            // lines never are.
            const bool upward = (l.dx() < 0) != (l.dy() < 0) && l.dx() != 0 && l.dy() != 0;
            shapes += shape(QRectF(l.p1(), l.p2()).normalized(), 20,
                            property("lineWidth", qRound(line->widthPt * 12700)) + property("fFlipV", upward ? 1 : 0),
                            false) +
                      "\n";
        } else if (const auto* box = std::get_if<PageBox>(&op)) {
            const QColor c = box->fill;
            // RTF shape colours pack blue, green, red from high to low: pure red (255, 0, 0) gives
            // 255.
            shapes += shape(box->rect, 1,
                            property("fillColor", c.red() + 256 * c.green() + 65536 * c.blue()) +
                                property("fFilled", 1) + property("fLine", 0),
                            true) +
                      "\n";
        } else if (const auto* image = std::get_if<PageImage>(&op)) {
            const QImage picture = ExportedImage(*image);
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            if (!picture.save(&buffer, "PNG"))
                throw ReportError(QStringLiteral("Não foi possível gravar a imagem do relatório"));
            // The picture is embedded as hex PNG data. Its pixel size goes in \picw and \pich, and
            // the size it should display at, in twips, goes in the goal values.
            frames += frame(image->rect) + "{\\pict\\pngblip\\picw" + QByteArray::number(picture.width()) + "\\pich" +
                      QByteArray::number(picture.height()) + "\\picwgoal" +
                      QByteArray::number(twips(image->rect.width())) + "\\pichgoal" +
                      QByteArray::number(twips(image->rect.height())) + "\n" + png.toHex() + "}\\par}\n";
        }
    }
    // The frames and the shapes hang on the page's one paragraph of body
    // text, empty, after them.
    return frames + "{\\pard\\plain\\fs2 " + shapes + "\\par}\n";
}

}  // namespace

QString RtfExporter::description() const
{
    return QStringLiteral("Documento RTF");
}

QByteArray ReportAsRtf(const ReportDocument& document)
{
    FontTable fonts;
    // Paper size in twips, repeated in each section and in the document header.
    const QByteArray width = QByteArray::number(twips(document.paperSize.width()));
    const QByteArray height = QByteArray::number(twips(document.paperSize.height()));
    const bool landscape = document.paperSize.width() > document.paperSize.height();
    const QByteArray section = "\\sectd\\sbkpage" + QByteArray(landscape ? "\\lndscpsxn" : "") + "\\pgwsxn" + width +
                               "\\pghsxn" + height + "\\marglsxn0\\margrsxn0\\margtsxn0\\margbsxn0\n";
    QByteArray body;
    // Sections are separated by \sect, so the first page opens without one.
    for (int index = 0; index < document.pageCount(); ++index) {
        if (index > 0)
            body += "\\sect\n";
        body += section + page(document, index, fonts);
    }

    // The font table is written only now, because page() filled it while building the body.
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl";
    // Each font's table number is its index, matching the \f numbers the pages used.
    for (int i = 0; i < fonts.families.size(); ++i)
        rtf += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset0 " + rtfText(fonts.families[i]) + ";}";
    rtf += "}\n{\\colortbl;\\red0\\green0\\blue0;}\n{\\info{\\title " + rtfText(document.title) + "}}\n\\paperw" +
           width + "\\paperh" + height + "\\margl0\\margr0\\margt0\\margb0" + (landscape ? "\\landscape" : "") + "\n" +
           body + "}\n";
    return rtf;
}

void RtfExporter::add(const ReportDocument& document, const QString& path, FileSet& files) const
{
    AddReportFileContents(files, path, ReportAsRtf(document));
}

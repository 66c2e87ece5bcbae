/*
 * Writes a report as one HTML or XHTML file per page, each an absolutely positioned copy of the
 * page in millimetres. Texts become divs on their printed box, lines and shading become filled
 * divs, and images become img tags that point to PNG files beside the pages. Every page is built
 * in memory first. Then all pages and the distinct images are added to the file set, and page and
 * image files an older output left beyond the new ones are marked for removal. In a document of
 * several pages, each page links to its neighbours.
 */
#include "ReportHtmlExporter.h"

#include <QBuffer>
#include <QColor>
#include <QFileInfo>
#include <QFontInfo>
#include <QIODevice>
#include <QUrl>

#include "ReportError.h"
#include "ReportFiles.h"

namespace {

// Text as XML character data or attribute value. Characters XML does not
// allow (control characters) become the replacement character.
QString escaped(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        switch (c.unicode()) {
        case '&': out += QStringLiteral("&amp;"); break;
        case '<': out += QStringLiteral("&lt;"); break;
        case '>': out += QStringLiteral("&gt;"); break;
        case '"': out += QStringLiteral("&quot;"); break;
        // The apostrophe is written as a numeric reference so that one form works in both HTML and
        // XHTML.
        case '\'': out += QStringLiteral("&#39;"); break;
        default:
            // Below 0x20 only newline and tab are kept, so a carriage return also becomes the
            // replacement character.
            if (c.unicode() < 0x20 && c != QLatin1Char('\n') && c != QLatin1Char('\t'))
                out += QChar(QChar::ReplacementCharacter);
            else
                out += c;
        }
    }
    return out;
}

QString mm(double value)
{
    // Always two decimals in millimetres: 12.5 gives "12.50mm".
    return QString::number(value, 'f', 2) + QStringLiteral("mm");
}

QString place(const QRectF& rect)
{
    // The four CSS box properties of a rect, used by every absolutely positioned element.
    return QStringLiteral("left:%1;top:%2;width:%3;height:%4;")
        .arg(mm(rect.left()), mm(rect.top()), mm(rect.width()), mm(rect.height()));
}

QString link(const QString& file)
{
    // Only the file name is linked, because pages and images share one folder. It is
    // percent-encoded for the URL and then escaped for the attribute.
    return escaped(QString::fromUtf8(QUrl::toPercentEncoding(QFileInfo(file).fileName())));
}

QString fontStyle(const ReportFont& font)
{
    // The height of two lines less that of one is the advance from one line to the next, so
    // stacked lines are spaced as they are when drawn.
    const double spacing = TextHeightMm(font, 2) - TextHeightMm(font);
    // The family drawn with here, then a kind a reader without it may use.
    const QFontInfo drawn(ToQFont(font));
    // Fixed pitch is checked first. Otherwise a family name containing "Sans" selects sans-serif,
    // and any other name selects serif.
    const QString kind = drawn.fixedPitch()                                ? QStringLiteral("monospace")
                         : drawn.family().contains(QStringLiteral("Sans")) ? QStringLiteral("sans-serif")
                                                                           : QStringLiteral("serif");
    return QStringLiteral("font-family:'%1',%2;font-size:%3pt;line-height:%4;%5%6")
        .arg(drawn.family(), kind, QString::number(font.pointSize), mm(spacing),
             font.bold ? QStringLiteral("font-weight:bold;") : QString(),
             font.italic ? QStringLiteral("font-style:italic;") : QString());
}

QString textAlign(TextAlign align)
{
    switch (align) {
    case TextAlign::Right: return QStringLiteral("text-align:right;");
    case TextAlign::Center: return QStringLiteral("text-align:center;");
    case TextAlign::Left: break;
    }
    // Left alignment adds no rule, leaving the text on CSS's default alignment.
    return QString();
}

// The distinct images of the document, each written once beside the pages.
struct ImageFiles {
    QList<QImage> images;  // as written, at the export resolution
    QStringList files;

    QString fileOf(const QImage& image, const QString& path)
    {
        // indexOf compares images by their pixels, so the same picture placed on several pages is
        // written once and shares one file.
        const qsizetype known = images.indexOf(image);
        if (known >= 0)
            return files[known];
        images.append(image);
        // Numbered from 1 in the order first seen: name_img1.png, name_img2.png and so on.
        files.append(SideFileName(path, QStringLiteral("_img%1.png").arg(images.size())));
        return files.last();
    }
};

}  // namespace

QString HtmlExporter::description() const
{
    return kind_ == Xhtml ? QStringLiteral("Página XHTML") : QStringLiteral("Página HTML");
}

QString HtmlExporter::suffix() const
{
    return kind_ == Xhtml ? QStringLiteral("xhtml") : QStringLiteral("html");
}

void HtmlExporter::add(const ReportDocument& document, const QString& path, FileSet& files) const
{
    const QStringList pages = PageFileNames(path, document.pageCount());
    ImageFiles images;
    QList<QByteArray> contents;
    for (int page = 0; page < document.pageCount(); ++page) {
        QString html;
        if (kind_ == Xhtml) {
            html += QStringLiteral(
                "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" "
                "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">\n"
                "<html xmlns=\"http://www.w3.org/1999/xhtml\" xml:lang=\"pt-BR\" lang=\"pt-BR\">\n<head>\n"
                "<meta http-equiv=\"Content-Type\" content=\"application/xhtml+xml; charset=UTF-8\" />\n");
        } else {
            html += QStringLiteral("<!DOCTYPE html>\n<html lang=\"pt-BR\">\n<head>\n<meta charset=\"UTF-8\" />\n");
        }
        // The title carries the page number, counting from 1.
        html += QStringLiteral("<title>%1 - %2</title>\n").arg(escaped(document.title), QString::number(page + 1));
        html += QStringLiteral(
                    "<style type=\"text/css\">\n"
                    "body { background: #808080; margin: 8px; }\n"
                    ".page { position: relative; overflow: hidden; background: #ffffff; width: %1; height: %2; }\n"
                    ".page div, .page img { position: absolute; margin: 0; padding: 0; }\n"
                    ".t { white-space: pre; color: #000000; }\n"
                    ".cut { overflow: hidden; }\n"
                    ".nav { font-family: sans-serif; }\n"
                    ".nav a { color: #ffffff; margin-right: 2em; }\n"
                    "</style>\n</head>\n<body>\n<div class=\"page\">\n")
                    .arg(mm(document.paperSize.width()), mm(document.paperSize.height()));
        for (const PageOp& op : document.pages[page].ops) {
            if (const auto* text = std::get_if<PageText>(&op)) {
                // Uses printedRect and printedText, so an amount wider than its box is shown
                // whole. A clipped text gets the extra class cut, which hides overflow at its box.
                html +=
                    QStringLiteral("<div class=\"t%1\" style=\"%2%3%4\">%5</div>\n")
                        .arg(text->clip ? QStringLiteral(" cut") : QString(), place(document.printedRect(*text, page)),
                             fontStyle(text->font), textAlign(text->align), escaped(document.printedText(*text, page)));
            } else if (const auto* line = std::get_if<PageLine>(&op)) {
                // A rule as a black box as thick as its pen; the engine's
                // rules run across or down the page.
                const double pen = line->widthPt * 25.4 / 72.0;
                // The box spans the line's ends and grows by half the pen above and below; a 0.75
                // pt pen is about 0.26 mm. A horizontal rule (dy 0) needs nothing more. Any other
                // rule is also widened by the pen, which gives a vertical rule its thickness.
                const QRectF box =
                    QRectF(line->line.p1(), line->line.p2()).normalized().adjusted(0, -pen / 2, 0, pen / 2);
                html += QStringLiteral("<div style=\"%1background:#000000;\"></div>\n")
                            .arg(place(line->line.dy() == 0 ? box : box.adjusted(-pen / 2, 0, pen / 2, 0)));
            } else if (const auto* box = std::get_if<PageBox>(&op)) {
                // QColor::name gives "#rrggbb", so any transparency in the fill is dropped.
                html +=
                    QStringLiteral("<div style=\"%1background:%2;\"></div>\n").arg(place(box->rect), box->fill.name());
            } else if (const auto* image = std::get_if<PageImage>(&op)) {
                // The image is rescaled and reduced to a palette on each occurrence before the
                // lookup, so duplicates are matched by their exported pixels.
                html += QStringLiteral("<img src=\"%1\" alt=\"\" style=\"%2\" />\n")
                            .arg(link(images.fileOf(ExportedImage(*image), path)), place(image->rect));
            }
        }
        html += QStringLiteral("</div>\n");
        // Navigation appears only when there are several pages; the first page has no back link
        // and the last no forward link.
        if (document.pageCount() > 1) {
            html += QStringLiteral("<p class=\"nav\">");
            if (page > 0)
                html += QStringLiteral("<a href=\"%1\">&lt;&lt;</a>").arg(link(pages[page - 1]));
            if (page + 1 < document.pageCount())
                html += QStringLiteral("<a href=\"%1\">&gt;&gt;</a>").arg(link(pages[page + 1]));
            html += QStringLiteral("</p>\n");
        }
        html += QStringLiteral("</body>\n</html>\n");
        // Encoded as UTF-8 to match the charset each page declares.
        contents.append(html.toUtf8());
    }

    // Files are added only after every page has been built, and contents holds one entry per name
    // in pages.
    for (int page = 0; page < pages.size(); ++page)
        AddReportFileContents(files, pages[page], contents[page]);
    for (int i = 0; i < images.files.size(); ++i) {
        AddReportFile(files, images.files[i],
                      [&](QIODevice& file) { SaveImage(file, images.images[i], "PNG", -1, images.files[i]); });
    }
    RemoveOlderPageFiles(files, path, document.pageCount());
    // Image leftovers start at 1 because images are numbered from 1: with 2 images, name_img3.png
    // and above are removed.
    RemoveOlderNumberedFiles(files, path, QStringLiteral("_img"), QStringLiteral(".png"), 1,
                             static_cast<int>(images.files.size()));
}

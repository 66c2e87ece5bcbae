/*
 * Measures and fits report text. Widths and heights come from font metrics taken on a
 * fixed-resolution image, so they do not depend on any screen or printer, and results are in
 * millimetres. FitText trims each line of a text to a width, counting whole visible characters and
 * keeping the side its alignment shows.
 */
#include "ReportText.h"

#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QStringList>
#include <QTextBoundaryFinder>
#include <memory>

namespace {

constexpr double kMeasureDpi = kTextMeasureDpi;
constexpr double kMmPerInch = 25.4;

const QImage& measureDevice()
{
    // A tiny image serves only as a device with the measuring resolution; nothing is drawn on it.
    static const QImage device = [] {
        QImage image(4, 4, QImage::Format_RGB32);
        image.setDotsPerMeterX(qRound(kMeasureDpi / kMmPerInch * 1000.0));
        image.setDotsPerMeterY(qRound(kMeasureDpi / kMmPerInch * 1000.0));
        return image;
    }();
    return device;
}

const QFontMetricsF& metrics(const ReportFont& font)
{
    // Metrics are cached per family, size, bold and italic. Each is kept in a shared_ptr, so the
    // reference returned stays valid when the hash grows.
    static QHash<QString, std::shared_ptr<QFontMetricsF>> cache;
    const QString key = QStringLiteral("%1|%2|%3|%4")
                            .arg(font.family, QString::number(font.pointSize), QString::number(font.bold),
                                 QString::number(font.italic));
    auto it = cache.find(key);
    if (it == cache.end())
        it = cache.insert(key, std::make_shared<QFontMetricsF>(ToQFont(font), &measureDevice()));
    return **it;
}

double toMm(double dots)
{
    return dots / kMeasureDpi * kMmPerInch;
}

}  // namespace

QFont ToQFont(const ReportFont& font)
{
    QFont qfont(font.family);
    qfont.setPointSizeF(font.pointSize);
    qfont.setBold(font.bold);
    qfont.setItalic(font.italic);
    // Hinting is off so that glyph advances follow the font size instead of being adjusted to the
    // pixel grid.
    qfont.setHintingPreference(QFont::PreferNoHinting);
    return qfont;
}

double TextWidthMm(const ReportFont& font, const QString& text)
{
    double widest = 0.0;
    const QFontMetricsF& fm = metrics(font);
    // A text with several lines is as wide as its widest line.
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = qMax(widest, fm.horizontalAdvance(line));
    return toMm(widest);
}

double TextHeightMm(const ReportFont& font, int lines)
{
    const QFontMetricsF& fm = metrics(font);
    if (lines <= 0)
        return 0.0;
    // Height counts the first line's height plus one line spacing for each further line: 3 lines
    // give height + 2 × spacing.
    return toMm(fm.height() + (lines - 1) * fm.lineSpacing());
}

namespace {

// Positions between the characters a person sees (grapheme clusters).
QList<qsizetype> characterBounds(const QString& line)
{
    // Starts at 0 and adds each later boundary, so "abc" gives {0, 1, 2, 3}, and bounds.size() − 1
    // is the number of characters.
    QList<qsizetype> bounds{0};
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, line);
    while (finder.toNextBoundary() > 0)
        bounds.append(finder.position());
    return bounds;
}

// The longest part of one line that fits in `width`, taken from the side
// the alignment keeps.
QString fitLine(const QString& line, double width, TextAlign align,
                const std::function<double(const QString&)>& measure)
{
    constexpr double kTolerance = 1e-6;
    if (measure(line) <= width + kTolerance)
        return line;
    const QList<qsizetype> bounds = characterBounds(line);
    // The search assumes zero characters always fit and the whole line never does, which the test
    // above has just shown.
    const int total = static_cast<int>(bounds.size()) - 1;
    auto piece = [&](int kept) {
        int from = 0;
        if (align == TextAlign::Right)
            from = total - kept;
        else if (align == TextAlign::Center)
            from = (total - kept) / 2;
        return line.mid(bounds[from], bounds[from + kept] - bounds[from]);
    };
    // The widest piece that fits: binary search on the characters kept.
    int fits = 0;
    int tooWide = total;
    // Halves the gap between the counts that fit and those that are too wide. For 10 characters it
    // tries 5, then 7 or 2, and so on, until the two counts are next to each other.
    while (tooWide - fits > 1) {
        const int kept = (fits + tooWide) / 2;
        (measure(piece(kept)) <= width + kTolerance ? fits : tooWide) = kept;
    }
    // Zero characters kept gives an empty line.
    return piece(fits);
}

}  // namespace

QString FitText(const QString& text, double width, TextAlign align,
                const std::function<double(const QString&)>& measure)
{
    // Each line is fitted on its own, and the line breaks are kept.
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines)
        line = fitLine(line, width, align, measure);
    return lines.join(QLatin1Char('\n'));
}

QString FitTextMm(const ReportFont& font, const QString& text, double width, TextAlign align)
{
    return FitText(text, width, align, [&font](const QString& piece) { return TextWidthMm(font, piece); });
}

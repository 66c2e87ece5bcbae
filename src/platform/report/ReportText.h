#pragma once
// Fonts and text measures of the report engine. Everything is measured in
// millimetres, without hinting, so a layout made once holds on the screen,
// the printer and the PDF alike.

#include <QFont>
#include <QString>
#include <functional>

// Texts are measured on a device of this resolution, fine enough that
// rounding to device pixels does not show in millimetres; painters lay texts
// out at the same resolution.
inline constexpr double kTextMeasureDpi = 1200.0;

struct ReportFont {
    QString family = QStringLiteral("Arial");
    double pointSize = 10.0;
    bool bold = false;
    bool italic = false;

    bool operator==(const ReportFont&) const = default;
};

enum class TextAlign { Left, Center, Right };

// The font to draw with; family names go through the program's font
// substitutions ("Roman 20cpi" and the like).
QFont ToQFont(const ReportFont& font);

// Width of the widest line of `text` ("\n" separates lines).
double TextWidthMm(const ReportFont& font, const QString& text);

// Height of `lines` lines of text.
double TextHeightMm(const ReportFont& font, int lines = 1);

// The part of `text` that fits in `width` when it is aligned by `align`
// within its box: a left-aligned text loses its end, a right-aligned one its
// start, a centred one both ends. Only whole characters are kept; each line
// ("\n") is cut on its own. `measure` gives the width of a piece of text.
QString FitText(const QString& text, double width, TextAlign align,
                const std::function<double(const QString&)>& measure);

// The same, measured in millimetres in `font`.
QString FitTextMm(const ReportFont& font, const QString& text, double width, TextAlign align);

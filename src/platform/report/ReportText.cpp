#include "ReportText.h"

#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QStringList>
#include <memory>

namespace {

constexpr double kMeasureDpi = kTextMeasureDpi;
constexpr double kMmPerInch = 25.4;

const QImage& measureDevice()
{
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
    static QHash<QString, std::shared_ptr<QFontMetricsF>> cache;
    const QString key = QStringLiteral("%1|%2|%3|%4")
                            .arg(font.family, QString::number(font.pointSize),
                                 QString::number(font.bold), QString::number(font.italic));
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
    qfont.setHintingPreference(QFont::PreferNoHinting);
    return qfont;
}

double TextWidthMm(const ReportFont& font, const QString& text)
{
    double widest = 0.0;
    const QFontMetricsF& fm = metrics(font);
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = qMax(widest, fm.horizontalAdvance(line));
    return toMm(widest);
}

double TextHeightMm(const ReportFont& font, int lines)
{
    const QFontMetricsF& fm = metrics(font);
    if (lines <= 0)
        return 0.0;
    return toMm(fm.height() + (lines - 1) * fm.lineSpacing());
}

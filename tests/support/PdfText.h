#pragma once
// A PDF file read back for tests: its text as pdftotext lays it out, its words
// with their boxes, and the rules of a page as pdftoppm draws it.

#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <algorithm>

namespace pdftext_detail {

// The standard output of a program of poppler-utils. One that cannot run,
// does not finish or reports an error fails the calling test; the output is
// then empty.
inline QByteArray run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    const bool finished = process.waitForFinished(60000);
    if (!finished || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << " failed on " << arguments.join(QLatin1Char(' ')).toStdString()
                      << ": "
                      << (finished ? QString::fromLocal8Bit(process.readAllStandardError()).trimmed()
                                   : process.errorString())
                             .toStdString();
        return {};
    }
    return process.readAllStandardOutput();
}

inline QString unescaped(QString text)
{
    text.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    text.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    text.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    text.replace(QStringLiteral("&apos;"), QStringLiteral("'"));
    text.replace(QStringLiteral("&#39;"), QStringLiteral("'"));
    return text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
}

}  // namespace pdftext_detail

// The text as pdftotext -layout lays it out, pages separated by form feeds.
inline QString PdfText(const QString& path)
{
    return QString::fromUtf8(
        pdftext_detail::run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")}));
}

// A line of that layout: the pieces in order, any run of blanks between them.
inline QRegularExpression PdfLine(const QStringList& pieces)
{
    QStringList escaped;
    for (const QString& piece : pieces)
        escaped << QRegularExpression::escape(piece);
    return QRegularExpression(escaped.join(QStringLiteral(" +")));
}

// A word of a PDF page as pdftotext -bbox finds it: its text and its box in
// millimetres from the paper's top-left corner. The box's height follows the
// font's size (ascent to descent).
struct PdfWord {
    QString text;
    QRectF box;
};

// The words of every page, page by page, top to bottom as pdftotext reads them.
inline QList<QList<PdfWord>> PdfWords(const QString& path)
{
    const QString html = QString::fromUtf8(
        pdftext_detail::run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")}));
    constexpr double kMmPerPoint = 25.4 / 72.0;
    static const QRegularExpression tag(QStringLiteral(
        R"re(<page [^>]*>|<word xMin="([-\d.]+)" yMin="([-\d.]+)" xMax="([-\d.]+)" yMax="([-\d.]+)">([^<]*)</word>)re"));
    QList<QList<PdfWord>> pages;
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        if (match.captured(0).startsWith(QStringLiteral("<page"))) {
            pages.append(QList<PdfWord>());
            continue;
        }
        if (pages.isEmpty())
            continue;
        const QPointF topLeft(match.captured(1).toDouble(), match.captured(2).toDouble());
        const QPointF bottomRight(match.captured(3).toDouble(), match.captured(4).toDouble());
        pages.last().append(PdfWord{pdftext_detail::unescaped(match.captured(5)),
                                    QRectF(topLeft * kMmPerPoint, bottomRight * kMmPerPoint)});
    }
    return pages;
}

// The words of `words` that read `text`, top to bottom.
inline QList<PdfWord> PdfWordsReading(const QList<PdfWord>& words, const QString& text)
{
    QList<PdfWord> found;
    for (const PdfWord& word : words)
        if (word.text == text)
            found.append(word);
    std::stable_sort(found.begin(), found.end(),
                     [](const PdfWord& a, const PdfWord& b) { return a.box.top() < b.box.top(); });
    return found;
}

// Where the horizontal rules of page `page` (from 1) lie, in millimetres from
// the paper's top: the page drawn by pdftoppm, a rule being a dark run at
// least `minLength` mm long.
inline QList<double> PdfRules(const QString& path, int page, double minLength = 100.0)
{
    constexpr double kDpi = 200.0;
    constexpr double kMmPerDot = 25.4 / kDpi;
    const QByteArray pgm =
        pdftext_detail::run(QStringLiteral("pdftoppm"),
                            {QStringLiteral("-r"), QString::number(kDpi), QStringLiteral("-gray"), QStringLiteral("-f"),
                             QString::number(page), QStringLiteral("-l"), QString::number(page), path});
    const QImage image = QImage::fromData(pgm, "PGM").convertToFormat(QImage::Format_Grayscale8);
    EXPECT_FALSE(image.isNull()) << "pdftoppm drew nothing of page " << page;
    QList<double> rules;
    int first = -1;  // first dot row of the rule being read
    for (int y = 0; y <= image.height(); ++y) {
        int longest = 0;
        if (y < image.height()) {
            const uchar* row = image.constScanLine(y);
            for (int x = 0, run = 0; x < image.width(); ++x) {
                run = row[x] < 128 ? run + 1 : 0;
                longest = qMax(longest, run);
            }
        }
        const bool rule = longest * kMmPerDot >= minLength;
        if (rule && first < 0)
            first = y;
        else if (!rule && first >= 0) {
            rules.append((first + y) / 2.0 * kMmPerDot);
            first = -1;
        }
    }
    return rules;
}

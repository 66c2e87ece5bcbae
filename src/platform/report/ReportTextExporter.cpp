#include "ReportTextExporter.h"

#include <QIODevice>
#include <QVector>
#include <cmath>

#include "ReportFiles.h"

namespace {

constexpr double kColumnMm = 25.4 / 10.0;  // 10 characters per inch
constexpr double kLineMm = 25.4 / 6.0;     // 6 lines per inch

class PageGrid {
public:
    explicit PageGrid(QSizeF paper)
        : columns_(qCeil(paper.width() / kColumnMm)),
          lines_(qCeil(paper.height() / kLineMm), QString(columns_, QLatin1Char(' '))),
          rules_(lines_.size(), QString(columns_, QLatin1Char(' ')))
    {
    }

    // Writes the non-blank characters of `text` from `column` on: what is
    // printed later covers what was there, as on paper.
    void put(int line, int column, const QString& text) { write(lines_, line, column, text); }

    // A rule, as dashes; shown only on a line that holds no text, since
    // rules lie between the lines of text that the grid rounds them to.
    void rule(int line, int from, int to) { write(rules_, line, from, QString(qMax(0, to - from), QLatin1Char('-'))); }

    QString text() const
    {
        QStringList rows;
        for (qsizetype i = 0; i < lines_.size(); ++i) {
            const QString& row = lines_[i].trimmed().isEmpty() ? rules_[i] : lines_[i];
            rows.append(row.left(row.size() - trailingBlanks(row)));
        }
        while (!rows.isEmpty() && rows.last().isEmpty())
            rows.removeLast();
        return rows.join(QLatin1Char('\n')) + QLatin1Char('\n');
    }

private:
    void write(QVector<QString>& grid, int line, int column, const QString& text)
    {
        if (line < 0 || line >= grid.size())
            return;
        QString& row = grid[line];
        for (int i = 0; i < text.size(); ++i) {
            const int at = column + i;
            if (at >= 0 && at < columns_ && text[i] != QLatin1Char(' '))
                row[at] = text[i];
        }
    }

    static qsizetype trailingBlanks(const QString& row)
    {
        qsizetype blanks = 0;
        while (blanks < row.size() && row[row.size() - 1 - blanks] == QLatin1Char(' '))
            ++blanks;
        return blanks;
    }

    int columns_;
    QVector<QString> lines_;
    QVector<QString> rules_;
};

int column(double mm)
{
    return static_cast<int>(std::lround(mm / kColumnMm));
}

void putText(PageGrid& grid, const ReportDocument& document, const PageText& text, int page)
{
    // What is printed on paper: a text cut at its box there is cut here too.
    const QStringList lines = document.printedText(text, page).split(QLatin1Char('\n'));
    const double lineHeight = TextHeightMm(text.font);
    const double spacing = TextHeightMm(text.font, 2) - lineHeight;
    for (int i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        int start = column(text.rect.left());
        if (text.align == TextAlign::Right)
            start = column(text.rect.right()) - static_cast<int>(line.size());
        else if (text.align == TextAlign::Center)
            start = static_cast<int>(std::lround(text.rect.center().x() / kColumnMm - line.size() / 2.0));
        // The grid line that holds the middle of the text's line.
        const double middle = text.rect.top() + i * spacing + lineHeight / 2;
        grid.put(static_cast<int>(middle / kLineMm), start, line);
    }
}

}  // namespace

QString TextExporter::description() const
{
    return QStringLiteral("Arquivo texto");
}

QString ReportAsText(const ReportDocument& document)
{
    QStringList pages;
    for (int page = 0; page < document.pageCount(); ++page) {
        PageGrid grid(document.paperSize);
        for (const PageOp& op : document.pages[page].ops) {
            if (const auto* text = std::get_if<PageText>(&op)) {
                putText(grid, document, *text, page);
            } else if (const auto* rule = std::get_if<PageLine>(&op); rule && rule->line.dy() == 0) {
                // Rules across the page; other drawings have no place on a
                // text grid.
                grid.rule(static_cast<int>(rule->line.y1() / kLineMm), column(qMin(rule->line.x1(), rule->line.x2())),
                          column(qMax(rule->line.x1(), rule->line.x2())));
            }
        }
        pages.append(grid.text());
    }
    return pages.join(QLatin1Char('\f'));
}

void TextExporter::write(const ReportDocument& document, const QString& path) const
{
    WriteFileContents(path, ReportAsText(document).toUtf8());
}

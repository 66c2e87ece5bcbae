#include "ReportTextExporter.h"

#include <QIODevice>
#include <QMap>
#include <QVector>
#include <algorithm>
#include <cmath>

#include "ReportFiles.h"

namespace {

constexpr double kColumnMm = 25.4 / 10.0;  // 10 characters per inch
constexpr double kLineMm = 25.4 / 6.0;     // 6 lines per inch

// The texts of one page on the grid. Type on paper is denser than 10
// characters and 6 lines an inch, so neighbours may meet. Lines of text that
// lie apart on paper stay apart: one that the grid would put on the line of
// the one above goes to the next line. Along a line, a number is never cut or
// covered (a number run into another reads as a third one): it moves right
// past the number before it; any other text is cut where the next one begins.
class PageGrid {
public:
    explicit PageGrid(QSizeF paper) : columns_(qCeil(paper.width() / kColumnMm)) {}

    // A line of text whose middle lies `middle` mm from the paper's top.
    void put(double middle, int column, const QString& text, bool number)
    {
        // Leading blanks are indentation: the text starts after them.
        qsizetype lead = 0;
        while (lead < text.size() && text[lead] == QLatin1Char(' '))
            ++lead;
        const QString visible = text.mid(lead).trimmed();
        if (!visible.isEmpty())
            pieces_.append(Piece{middle, column + static_cast<int>(lead), visible, number});
    }

    // A rule at `y` mm, as dashes; shown only on a line that holds no text,
    // since rules lie between the lines of text.
    void rule(double y, int from, int to) { rules_.append(Rule{y, qMax(0, from), qMin(columns_, to)}); }

    QString text() const
    {
        QMap<int, QString> lines;
        QList<Piece> sorted = pieces_;
        std::stable_sort(sorted.begin(), sorted.end(), [](const Piece& a, const Piece& b) { return a.middle < b.middle; });
        int last = -1;
        for (qsizetype i = 0; i < sorted.size();) {
            qsizetype end = i + 1;
            while (end < sorted.size() && sorted[end].middle - sorted[i].middle <= kSameLineMm)
                ++end;
            last = qMax(lineAt(sorted[i].middle), last + 1);
            lines.insert(last, row(sorted.mid(i, end - i)));
            i = end;
        }
        QMap<int, QString> ruled;  // the longest rule of each line
        for (const Rule& rule : rules_) {
            const QString dashes = QString(rule.from, QLatin1Char(' ')) + QString(rule.to - rule.from, QLatin1Char('-'));
            QString& line = ruled[lineAt(rule.y)];
            if (dashes.trimmed().size() > line.trimmed().size())
                line = dashes;
        }
        for (auto it = ruled.cbegin(); it != ruled.cend(); ++it)
            if (!lines.contains(it.key()))
                lines.insert(it.key(), it.value());
        QStringList rows;
        for (auto it = lines.cbegin(); it != lines.cend(); ++it) {
            while (rows.size() < it.key())
                rows.append(QString());
            rows.append(it.value());
        }
        return rows.join(QLatin1Char('\n')) + QLatin1Char('\n');
    }

private:
    static constexpr double kSameLineMm = 1.0;  // texts whose middles lie this close share a line

    struct Piece {
        double middle;
        int column;
        QString text;
        bool number;
    };
    struct Rule {
        double y;
        int from;
        int to;
    };

    static int lineAt(double mm) { return static_cast<int>(mm / kLineMm); }

    static QString row(QList<Piece> pieces)
    {
        std::stable_sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) { return a.column < b.column; });
        QString out;
        int numberEnd = -1;  // where the last number placed ends
        for (const Piece& piece : pieces) {
            const int at = qMax(piece.column, numberEnd + 1);  // one blank after a number
            if (at <= out.size() && !out.isEmpty())
                out.truncate(qMax(numberEnd, at - 1));  // the text before is cut one blank short
            out = out.leftJustified(at, QLatin1Char(' ')) + piece.text;
            if (piece.number)
                numberEnd = static_cast<int>(out.size());
        }
        return out;
    }

    int columns_;
    QList<Piece> pieces_;
    QList<Rule> rules_;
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
        grid.put(middle, start, line, text.value || text.pageCount);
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
                grid.rule(rule->line.y1(), column(qMin(rule->line.x1(), rule->line.x2())),
                          column(qMax(rule->line.x1(), rule->line.x2())));
            }
        }
        pages.append(grid.text());
    }
    return pages.join(QLatin1Char('\f'));
}

void TextExporter::add(const ReportDocument& document, const QString& path, FileSet& files) const
{
    AddReportFileContents(files, path, ReportAsText(document).toUtf8());
}

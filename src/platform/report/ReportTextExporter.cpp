#include "ReportTextExporter.h"

#include <QIODevice>
#include <QMap>
#include <algorithm>
#include <cmath>
#include <utility>

#include "ReportFiles.h"

namespace {

constexpr double kColumnMm = 25.4 / 10.0;  // 10 characters per inch
constexpr double kLineMm = 25.4 / 6.0;     // 6 lines per inch
constexpr double kSameLineMm = 1.0;        // texts whose middles lie this close share a line
constexpr double kSameEdgeMm = 0.01;       // edges this close are one edge

int nearestColumn(double mm)
{
    return static_cast<int>(std::lround(mm / kColumnMm));
}

// One line of one text, on its way to the grid. Its anchor is the edge its
// alignment holds on paper (left edge, right edge or centre): texts anchored
// at one edge on paper are anchored at one column on the grid.
struct Piece {
    double middle = 0.0;  // of the line of type, from the paper's top
    double left = 0.0;    // where it starts on paper: the order along a line
    double anchorMm = 0.0;
    QString text;
    int before = 0;  // characters left of the anchor
    int anchor = -1;
    int line = -1;  // on the page's grid
};

struct Rule {
    double y = 0.0;
    double from = 0.0;
    double to = 0.0;
};

struct Page {
    QList<Piece> pieces;      // sorted by middle, then by where they start
    QList<QList<int>> lines;  // the pieces of each line of text, top down
    QList<Rule> rules;
};

void addText(Page& page, const ReportDocument& document, const PageText& text, int pageIndex)
{
    // What is printed on paper: a text cut at its box there is cut here too.
    const QStringList lines = document.printedText(text, pageIndex).split(QLatin1Char('\n'));
    const double lineHeight = TextHeightMm(text.font);
    const double spacing = TextHeightMm(text.font, 2) - lineHeight;
    for (int i = 0; i < lines.size(); ++i) {
        Piece piece;
        piece.text = lines[i];
        if (text.align == TextAlign::Left) {
            while (piece.text.endsWith(QLatin1Char(' ')))
                piece.text.chop(1);
        }
        if (piece.text.trimmed().isEmpty())
            continue;
        const int length = static_cast<int>(piece.text.size());
        piece.middle = text.rect.top() + i * spacing + lineHeight / 2;
        switch (text.align) {
        case TextAlign::Left:
            piece.anchorMm = text.rect.left();
            piece.left = text.rect.left();
            break;
        case TextAlign::Right:
            piece.anchorMm = text.rect.right();
            piece.before = length;
            piece.left = text.rect.right() - TextWidthMm(text.font, piece.text);
            break;
        case TextAlign::Center:
            piece.anchorMm = text.rect.center().x();
            piece.before = length / 2;
            piece.left = text.rect.center().x() - TextWidthMm(text.font, piece.text) / 2;
            break;
        }
        page.pieces.append(piece);
    }
}

// Gives each line of text a line of the grid: the one that holds its middle
// on paper, or the next free one when the line above took it (type on paper
// is denser than 6 lines an inch); lines pushed past the sheet's foot move
// up into the gaps above them.
void placeLines(Page& page, QSizeF paper)
{
    std::stable_sort(page.pieces.begin(), page.pieces.end(),
                     [](const Piece& a, const Piece& b) { return a.middle < b.middle; });
    for (qsizetype i = 0; i < page.pieces.size();) {
        qsizetype end = i + 1;
        while (end < page.pieces.size() && page.pieces[end].middle - page.pieces[i].middle <= kSameLineMm)
            ++end;
        QList<int> line;
        for (qsizetype p = i; p < end; ++p)
            line.append(static_cast<int>(p));
        std::stable_sort(line.begin(), line.end(),
                         [&page](int a, int b) { return page.pieces[a].left < page.pieces[b].left; });
        page.lines.append(line);
        i = end;
    }
    const int lastLine = static_cast<int>(paper.height() / kLineMm) - 1;
    const qsizetype count = page.lines.size();
    QList<int> at(count);
    for (qsizetype k = 0; k < count; ++k) {
        at[k] = static_cast<int>(page.pieces[page.lines[k].first()].middle / kLineMm);
        if (k > 0)
            at[k] = qMax(at[k], at[k - 1] + 1);
    }
    for (qsizetype k = count - 1; k >= 0; --k)
        at[k] = qMin(at[k], k == count - 1 ? lastLine : at[k + 1] - 1);
    for (qsizetype k = 0; k < count; ++k) {
        at[k] = qMax(at[k], k == 0 ? 0 : at[k - 1] + 1);  // more lines than the sheet holds run on
        for (const int p : page.lines[k])
            page.pieces[p].line = at[k];
    }
}

// The columns of the anchors: each as near its place on paper as it can be,
// and far enough right of the anchors before it that the texts of a line
// never touch (one blank between them). Anchors are taken left to right, so
// one pass settles every column.
class ColumnMap {
public:
    explicit ColumnMap(QList<Page>& pages)
    {
        for (const Page& page : pages)
            for (const Piece& piece : page.pieces)
                edges_.append(piece.anchorMm);
        std::sort(edges_.begin(), edges_.end());
        QList<double> unique;
        for (const double edge : edges_)
            if (unique.isEmpty() || edge - unique.last() > kSameEdgeMm)
                unique.append(edge);
        edges_ = unique;
        for (Page& page : pages)
            for (Piece& piece : page.pieces)
                piece.anchor = indexOf(piece.anchorMm);

        // needs[k]: (anchor before k, columns k must lie right of it).
        QList<QList<std::pair<int, int>>> needs(edges_.size());
        for (const Page& page : pages) {
            for (const QList<int>& line : page.lines) {
                for (qsizetype i = 1; i < line.size(); ++i) {
                    const Piece& a = page.pieces[line[i - 1]];
                    const Piece& b = page.pieces[line[i]];
                    if (a.anchor < b.anchor)
                        needs[b.anchor].append(
                            std::make_pair(a.anchor, static_cast<int>(a.text.size()) - a.before + 1 + b.before));
                }
            }
        }
        columns_.resize(edges_.size());
        for (qsizetype k = 0; k < edges_.size(); ++k) {
            int at = nearestColumn(edges_[k]);
            if (k > 0)
                at = qMax(at, columns_[k - 1]);
            for (const auto& [from, distance] : needs[k])
                at = qMax(at, columns_[from] + distance);
            columns_[k] = at;
        }
    }

    int column(int anchor) const { return columns_[anchor]; }

    // The column of any place on paper: the columns in between anchors keep
    // their distance on paper from the anchor to their left.
    int columnAt(double mm) const
    {
        const auto next = std::upper_bound(edges_.cbegin(), edges_.cend(), mm);
        const qsizetype k = next - edges_.cbegin();
        if (k == 0)
            return edges_.isEmpty() ? nearestColumn(mm) : qMin(nearestColumn(mm), columns_[0]);
        const int at = columns_[k - 1] + nearestColumn(mm - edges_[k - 1]);
        return k < edges_.size() ? qMin(at, columns_[k]) : at;
    }

private:
    int indexOf(double mm) const
    {
        const auto found = std::lower_bound(edges_.cbegin(), edges_.cend(), mm - kSameEdgeMm);
        return static_cast<int>(found - edges_.cbegin());
    }

    QList<double> edges_;  // anchors on paper, left to right
    QList<int> columns_;
};

QString pageText(const Page& page, const ColumnMap& columns, QSizeF paper)
{
    QMap<int, QString> lines;
    for (const QList<int>& indexes : page.lines) {
        QString out;
        int free = 0;  // the first column the next text may take
        for (const int index : indexes) {
            const Piece& piece = page.pieces[index];
            // Texts that overlap on paper keep their order on the grid.
            const int start = qMax(columns.column(piece.anchor) - piece.before, free);
            out = out.leftJustified(start, QLatin1Char(' ')) + piece.text;
            free = static_cast<int>(out.size()) + 1;
        }
        lines.insert(page.pieces[indexes.first()].line, out);
    }

    // Rules lie between lines of text: each shows on a free line between the
    // texts above and below it, the longest where two meet.
    const int lastLine = static_cast<int>(paper.height() / kLineMm) - 1;
    QMap<int, QString> ruled;
    for (const Rule& rule : page.rules) {
        int above = -1;
        int below = qMax(lastLine + 1, lines.isEmpty() ? 0 : lines.lastKey() + 1);
        for (const QList<int>& indexes : page.lines) {
            const Piece& first = page.pieces[indexes.first()];
            if (first.middle < rule.y)
                above = first.line;
            else {
                below = first.line;
                break;
            }
        }
        if (below - above < 2)
            continue;
        const int line = qBound(above + 1, static_cast<int>(rule.y / kLineMm), below - 1);
        const int from = qMax(0, columns.columnAt(rule.from));
        const QString dashes =
            QString(from, QLatin1Char(' ')) + QString(qMax(1, columns.columnAt(rule.to) - from), QLatin1Char('-'));
        QString& current = ruled[line];
        if (dashes.trimmed().size() > current.trimmed().size())
            current = dashes;
    }
    for (auto it = ruled.cbegin(); it != ruled.cend(); ++it)
        lines.insert(it.key(), it.value());

    QStringList rows;
    for (auto it = lines.cbegin(); it != lines.cend(); ++it) {
        while (rows.size() < it.key())
            rows.append(QString());
        rows.append(it.value());
    }
    return rows.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

}  // namespace

QString TextExporter::description() const
{
    return QStringLiteral("Arquivo texto");
}

QString ReportAsText(const ReportDocument& document)
{
    QList<Page> pages(document.pageCount());
    for (int index = 0; index < document.pageCount(); ++index) {
        Page& page = pages[index];
        for (const PageOp& op : document.pages[index].ops) {
            if (const auto* text = std::get_if<PageText>(&op)) {
                addText(page, document, *text, index);
            } else if (const auto* line = std::get_if<PageLine>(&op); line && line->line.dy() == 0) {
                // Rules across the page; other drawings have no place on a
                // text grid.
                page.rules.append(Rule{line->line.y1(), qMin(line->line.x1(), line->line.x2()),
                                       qMax(line->line.x1(), line->line.x2())});
            }
        }
        placeLines(page, document.paperSize);
    }
    const ColumnMap columns(pages);
    QStringList texts;
    for (const Page& page : pages)
        texts.append(pageText(page, columns, document.paperSize));
    return texts.join(QLatin1Char('\f'));
}

void TextExporter::add(const ReportDocument& document, const QString& path, FileSet& files) const
{
    AddReportFileContents(files, path, ReportAsText(document).toUtf8());
}

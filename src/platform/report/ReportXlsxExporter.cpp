#include "ReportXlsxExporter.h"

#include <xlsxwriter.h>

#include <QFile>
#include <QHash>
#include <QMap>
#include <QSet>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "ReportError.h"
#include "ReportFiles.h"
#include "ReportText.h"
#include "dataset/NumberFormat.h"

namespace {

// Texts whose lines start within this distance share a row.
constexpr double kRowToleranceMm = 1.0;
// Table cells anchored within this distance of each other make one column,
// and a text reaching this far past its column's edge still fits in it.
constexpr double kEdgeToleranceMm = 1.0;
// The spreadsheet's default column width in characters (64 pixels), the
// narrowest a column is made.
constexpr double kMinimumWidth = (64.0 - 5.0) / 7.0;

// One line of a text, where it lies on the page.
struct Piece {
    double top = 0.0;
    TextAlign align = TextAlign::Left;
    TextAlign side = TextAlign::Left;  // what it is anchored by: its left edge, right edge or centre
    double anchor = 0.0;
    double inkLeft = 0.0;  // where its characters are drawn
    double inkRight = 0.0;
    double boxLeft = 0.0;
    double boxRight = 0.0;
    QString text{};
    std::optional<double> value{};
    QString pattern{};
    bool bold = false;
    bool italic = false;
};

Piece pieceOf(const PageText& text, const QString& line, double top)
{
    const QRectF& box = text.rect;
    const double width = TextWidthMm(text.font, line);
    Piece piece;
    piece.top = top;
    piece.align = text.align;
    piece.side = text.align;
    switch (text.align) {
    case TextAlign::Left:
        piece.anchor = box.left();
        piece.inkLeft = box.left();
        piece.inkRight = box.left() + width;
        break;
    case TextAlign::Right:
        piece.anchor = box.right();
        piece.inkLeft = box.right() - width;
        piece.inkRight = box.right();
        break;
    case TextAlign::Center:
        piece.anchor = box.center().x();
        piece.inkLeft = piece.anchor - width / 2.0;
        piece.inkRight = piece.anchor + width / 2.0;
        break;
    }
    if (text.clip) {
        piece.inkLeft = qMax(piece.inkLeft, box.left());
        piece.inkRight = qMin(piece.inkRight, box.right());
    }
    piece.boxLeft = box.left();
    piece.boxRight = box.right();
    piece.text = line;
    piece.bold = text.font.bold;
    piece.italic = text.font.italic;
    return piece;
}

// The rows of a page: its texts' lines, those that start together in one.
QList<QList<Piece>> rowsOf(const ReportDocument& document, int page)
{
    QList<Piece> pieces;
    for (const PageOp& op : document.pages[page].ops) {
        const auto* text = std::get_if<PageText>(&op);
        if (!text)
            continue;
        const QStringList lines = document.textOf(*text, page).split(QLatin1Char('\n'));
        const double spacing = TextHeightMm(text->font, 2) - TextHeightMm(text->font);
        for (int i = 0; i < lines.size(); ++i) {
            if (lines[i].trimmed().isEmpty())
                continue;
            Piece piece = pieceOf(*text, lines[i], text->rect.top() + i * spacing);
            if (lines.size() == 1) {
                piece.value = text->value;
                piece.pattern = text->pattern;
            }
            // A centred amount belongs to the column its box ends in, where
            // the right-aligned amounts and headers of its column end.
            if (piece.value && piece.align == TextAlign::Center) {
                piece.side = TextAlign::Right;
                piece.anchor = piece.boxRight;
            }
            pieces.append(piece);
        }
    }
    std::stable_sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) { return a.top < b.top; });
    QList<QList<Piece>> rows;
    for (qsizetype i = 0; i < pieces.size();) {
        qsizetype end = i + 1;
        while (end < pieces.size() && pieces[end].top - pieces[i].top <= kRowToleranceMm)
            ++end;
        rows.append(pieces.mid(i, end - i));
        i = end;
    }
    return rows;
}

bool holdsANumber(const QList<Piece>& row)
{
    return std::any_of(row.begin(), row.end(), [](const Piece& piece) { return piece.value.has_value(); });
}

// The sheet's columns, made from the statement's table: the texts of the
// rows that hold an amount (of every row when none does). Their cells
// anchored together (left edges, right edges or centres) make a column; a
// column ends at its right-aligned cells' edge, or where the next one's
// left-aligned cells start, or else where its own texts end. Titles, page
// headers and footers take the column they are anchored in.
class Columns {
public:
    Columns(const QList<QList<Piece>>& rows, double paperWidth) : paperWidth_(paperWidth)
    {
        const bool anyNumber = std::any_of(rows.begin(), rows.end(), holdsANumber);
        QList<const Piece*> cells;
        for (const QList<Piece>& row : rows)
            if (!anyNumber || holdsANumber(row))
                for (const Piece& piece : row)
                    cells.append(&piece);
        std::sort(cells.begin(), cells.end(), [](const Piece* a, const Piece* b) { return a->anchor < b->anchor; });
        struct Anchors {
            double first = 0.0;
            double last = 0.0;
            bool left = true;   // all of them left-aligned
            bool right = true;  // all of them right-aligned
            double inkRight = 0.0;
        };
        QList<Anchors> anchors;
        for (const Piece* cell : cells) {
            if (anchors.isEmpty() || cell->anchor - anchors.last().last > kEdgeToleranceMm)
                anchors.append(Anchors{cell->anchor, cell->anchor, true, true, cell->inkRight});
            Anchors& column = anchors.last();
            column.last = cell->anchor;
            column.left = column.left && cell->side == TextAlign::Left;
            column.right = column.right && cell->side == TextAlign::Right;
            column.inkRight = qMax(column.inkRight, cell->inkRight);
        }
        for (qsizetype i = 0; i + 1 < anchors.size(); ++i) {
            const Anchors& column = anchors[i];
            const Anchors& next = anchors[i + 1];
            if (next.left)
                edges_.append(next.first);
            else if (column.right)
                edges_.append(column.last);
            else
                edges_.append(std::clamp(column.inkRight, column.last, next.first));
        }
    }

    int count() const { return static_cast<int>(edges_.size()) + 1; }

    // The column a text is anchored in.
    int of(const Piece& piece) const
    {
        switch (piece.side) {
        case TextAlign::Left: return before(piece.anchor + kEdgeToleranceMm, true);
        case TextAlign::Right: return before(piece.anchor - kEdgeToleranceMm, false);
        case TextAlign::Center: break;
        }
        return before(piece.anchor, true);
    }

    // The columns a text from `left` to `right` on the page reaches over.
    std::pair<int, int> over(double left, double right) const
    {
        return {before(left + kEdgeToleranceMm, true), before(right - kEdgeToleranceMm, false)};
    }

    // The columns more than half inside a box from `left` to `right` (none:
    // the first after the last).
    std::pair<int, int> inside(double left, double right) const
    {
        int first = count();
        int last = -1;
        for (int column = 0; column < count(); ++column) {
            const double start = column == 0 ? 0.0 : edges_[column - 1];
            const double end = column + 1 == count() ? qMax(start, paperWidth_) : edges_[column];
            if (qMin(end, right) - qMax(start, left) > (end - start) / 2.0) {
                first = qMin(first, column);
                last = column;
            }
        }
        return {first, last};
    }

private:
    // The number of column edges before `x` (and at it, with `at`).
    int before(double x, bool at) const
    {
        const auto end =
            at ? std::upper_bound(edges_.begin(), edges_.end(), x) : std::lower_bound(edges_.begin(), edges_.end(), x);
        return static_cast<int>(end - edges_.begin());
    }

    double paperWidth_;
    QList<double> edges_;  // between columns, in millimetres from the paper's left
};

class Sheet {
public:
    explicit Sheet(const QString& file) : workbook_(workbook_new(QFile::encodeName(file).constData()))
    {
        if (!workbook_)
            throw ReportError(QStringLiteral("Não foi possível criar a planilha %1").arg(file));
        sheet_ = workbook_add_worksheet(workbook_, nullptr);
    }
    ~Sheet()
    {
        if (workbook_)
            workbook_close(workbook_);
    }
    Sheet(const Sheet&) = delete;
    Sheet& operator=(const Sheet&) = delete;

    // Gives each column the width of its widest cell, and a column without
    // cells, or with narrower ones, the spreadsheet's default, so that no
    // amount shows as "####". Once every row is written.
    void setColumns(int count)
    {
        for (int column = 0; column < qMax(count, static_cast<int>(widths_.size())); ++column)
            check(worksheet_set_column(sheet_, static_cast<lxw_col_t>(column), static_cast<lxw_col_t>(column),
                                       qMax(kMinimumWidth, widths_.value(column)), nullptr));
    }

    // One row. A number has a cell of its own, so it stays a number: where
    // its column is taken by another number it moves right, and a text in
    // a number's cell moves to the next free one. Texts that meet in a
    // cell are joined by a blank. A text that reaches over other columns on
    // the page does not widen its own: a centred one is merged across the
    // free columns of its box, another runs over its empty neighbours (to
    // the left when it is right-aligned); only where they are taken does it
    // widen its column.
    void writeRow(int row, QList<Piece> pieces, const Columns& columns)
    {
        std::stable_sort(pieces.begin(), pieces.end(),
                         [](const Piece& a, const Piece& b) { return a.inkLeft < b.inkLeft; });
        QMap<int, const Piece*> numbers;
        for (const Piece& piece : pieces) {
            if (!piece.value)
                continue;
            int column = columns.of(piece);
            while (numbers.contains(column))
                ++column;
            numbers.insert(column, &piece);
        }
        QMap<int, QList<const Piece*>> texts;
        for (const Piece& piece : pieces) {
            if (piece.value)
                continue;
            int column = columns.of(piece);
            while (numbers.contains(column))
                ++column;
            texts[column].append(&piece);
        }
        QSet<int> taken;
        for (auto it = numbers.cbegin(); it != numbers.cend(); ++it)
            taken.insert(it.key());
        for (auto it = texts.cbegin(); it != texts.cend(); ++it)
            taken.insert(it.key());
        const auto free = [&taken](int from, int to) {
            for (int column = from; column <= to; ++column)
                if (taken.contains(column))
                    return false;
            return true;
        };

        const auto r = static_cast<lxw_row_t>(row);
        for (auto it = numbers.cbegin(); it != numbers.cend(); ++it) {
            const Piece& number = *it.value();
            widen(it.key(), number.text, number.bold);
            check(worksheet_write_number(sheet_, r, static_cast<lxw_col_t>(it.key()), *number.value,
                                         format(number.pattern, number)));
        }
        struct Cell {
            int column = 0;
            QString text;
            const Piece* first = nullptr;
            int from = 0;  // the columns its text reaches over on the page
            int to = 0;
        };
        QList<Cell> cells;
        for (auto it = texts.cbegin(); it != texts.cend(); ++it) {
            Cell cell{it.key(), QString(), it.value().first(), it.key(), it.key()};
            QStringList joined;
            for (const Piece* piece : it.value()) {
                joined.append(piece->text);
                auto [from, to] = columns.over(piece->inkLeft, piece->inkRight);
                if (piece->align == TextAlign::Center) {
                    // A centred text is centred in its box.
                    const auto [first, last] = columns.inside(piece->boxLeft, piece->boxRight);
                    if (first <= last) {
                        from = qMin(from, first);
                        to = qMax(to, last);
                    }
                }
                cell.from = qMin(cell.from, from);
                cell.to = qMax(cell.to, to);
            }
            cell.text = joined.join(QLatin1Char(' '));
            cells.append(cell);
        }
        // Centred texts first, so that a text running over its neighbours
        // finds the columns they are merged across taken.
        std::stable_partition(cells.begin(), cells.end(),
                              [](const Cell& cell) { return cell.first->align == TextAlign::Center; });
        for (const Cell& cell : cells) {
            const Piece& first = *cell.first;
            const QByteArray text = cell.text.toUtf8();
            if (first.align == TextAlign::Center) {
                int from = cell.column;
                int to = cell.column;
                while (from > cell.from && !taken.contains(from - 1))
                    taken.insert(--from);
                while (to < cell.to && !taken.contains(to + 1))
                    taken.insert(++to);
                if (from < to) {
                    check(worksheet_merge_range(sheet_, r, static_cast<lxw_col_t>(from), r, static_cast<lxw_col_t>(to),
                                                text.constData(), format(QString(), first)));
                    continue;
                }
            }
            const bool runsOver = first.align == TextAlign::Right
                                      ? cell.from < cell.column && free(cell.from, cell.column - 1)
                                      : cell.to > cell.column && free(cell.column + 1, cell.to);
            if (!runsOver)
                widen(cell.column, cell.text, first.bold);
            check(worksheet_write_string(sheet_, r, static_cast<lxw_col_t>(cell.column), text.constData(),
                                         format(QString(), first)));
        }
    }

    void close(const QString& path)
    {
        // The library reports a failed write by its own code only; the
        // system's reason (a full disk) is what errno holds then.
        errno = 0;
        const lxw_error error = workbook_close(workbook_);
        const int cause = errno;
        workbook_ = nullptr;
        check(error, path, cause);
    }

private:
    // A cell's text as its column's width in characters (its leading blanks
    // show, its trailing ones do not): a tenth more for bold type, and a
    // character and a half of padding.
    void widen(int column, const QString& text, bool bold)
    {
        qsizetype shown = text.size();
        while (shown > 0 && text.at(shown - 1).isSpace())
            --shown;
        const double width = static_cast<double>(shown) * (bold ? 1.1 : 1.0) + 1.5;
        if (column >= widths_.size())
            widths_.resize(column + 1);
        widths_[column] = qMax(widths_[column], width);
    }

    void check(lxw_error error, const QString& path = QString(), int cause = 0) const
    {
        if (error == LXW_NO_ERROR)
            return;
        QString reason = QString::fromUtf8(lxw_strerror(error));
        if (cause != 0)
            reason += QStringLiteral(" (%1)").arg(QString::fromLocal8Bit(std::strerror(cause)));
        throw ReportError(QStringLiteral("Não foi possível gravar a planilha %1: %2").arg(path, reason));
    }

    // The style of a cell: the number pattern, the type and the text's
    // alignment on the page where a spreadsheet would align it otherwise
    // (it shows texts on the left and numbers on the right by itself).
    lxw_format* format(const QString& pattern, const Piece& piece)
    {
        uint8_t align = LXW_ALIGN_NONE;
        if (piece.align == TextAlign::Center)
            align = LXW_ALIGN_CENTER;
        else if (piece.align == TextAlign::Right && !piece.value)
            align = LXW_ALIGN_RIGHT;
        else if (piece.align == TextAlign::Left && piece.value)
            align = LXW_ALIGN_LEFT;
        const QString key =
            QStringLiteral("%1|%2|%3|%4")
                .arg(pattern, QString::number(piece.bold), QString::number(piece.italic), QString::number(align));
        lxw_format*& style = formats_[key];
        if (!style) {
            style = workbook_add_format(workbook_);
            if (!pattern.isEmpty())
                format_set_num_format(style, SpreadsheetNumberFormat(pattern).toUtf8().constData());
            if (piece.bold)
                format_set_bold(style);
            if (piece.italic)
                format_set_italic(style);
            if (align != LXW_ALIGN_NONE)
                format_set_align(style, align);
        }
        return style;
    }

    lxw_workbook* workbook_;
    lxw_worksheet* sheet_ = nullptr;
    QHash<QString, lxw_format*> formats_;
    QList<double> widths_;  // in characters, by column
};

}  // namespace

QString XlsxExporter::description() const
{
    return QStringLiteral("Planilha Excel");
}

void XlsxExporter::add(const ReportDocument& document, const QString& path, FileSet& files) const
{
    // The library writes to a file name: the sheet is made in a folder of
    // its own, then written to `path` like every other file.
    QTemporaryDir folder;
    if (!folder.isValid())
        throw ReportError(QStringLiteral("Não foi possível criar a pasta temporária da planilha"));
    const QString made = folder.filePath(QStringLiteral("Report.xlsx"));
    {
        Sheet sheet(made);
        QList<QList<Piece>> rows;
        for (int page = 0; page < document.pageCount(); ++page)
            rows += rowsOf(document, page);
        const Columns columns(rows, document.paperSize.width());
        for (int row = 0; row < rows.size(); ++row)
            sheet.writeRow(row, rows[row], columns);
        sheet.setColumns(columns.count());
        sheet.close(path);
    }
    QFile file(made);
    if (!file.open(QIODevice::ReadOnly))
        throw ReportError(QStringLiteral("Não foi possível gravar a planilha %1: %2").arg(path, file.errorString()));
    AddReportFileContents(files, path, file.readAll());
}

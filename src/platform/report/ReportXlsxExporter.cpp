#include "ReportXlsxExporter.h"

#include <xlsxwriter.h>

#include <QFile>
#include <QHash>
#include <QMap>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "ReportError.h"
#include "ReportFiles.h"
#include "dataset/NumberFormat.h"

namespace {

constexpr double kColumnMm = 16.934;
// Texts whose lines start within this distance share a row.
constexpr double kRowToleranceMm = 1.0;

// One line of a text, at the cell it falls in.
struct Piece {
    double top = 0.0;
    double left = 0.0;
    int column = 0;
    QString text;
    std::optional<double> value{};
    QString pattern{};
    bool bold = false;
    bool italic = false;
};

int columnOf(const PageText& text)
{
    double x = text.rect.left();
    if (text.align == TextAlign::Right)
        x = text.rect.right() - 0.01;
    else if (text.align == TextAlign::Center)
        x = text.rect.center().x();
    return qMax(0, static_cast<int>(std::floor(x / kColumnMm)));
}

QList<Piece> piecesOf(const ReportDocument& document, int page)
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
            Piece piece{text->rect.top() + i * spacing, text->rect.left(), columnOf(*text), lines[i]};
            if (lines.size() == 1) {
                piece.value = text->value;
                piece.pattern = text->pattern;
            }
            piece.bold = text->font.bold;
            piece.italic = text->font.italic;
            pieces.append(piece);
        }
    }
    std::stable_sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) { return a.top < b.top; });
    return pieces;
}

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
    // cells, or with narrower ones, the width of the page's grid, so that
    // no amount shows as "####". Once every row is written.
    void setColumns(int count)
    {
        // Column widths are in characters of the default font: 7 pixels each
        // and 5 of padding at 96 dots per inch.
        const double grid = (kColumnMm / 25.4 * 96.0 - 5.0) / 7.0;
        for (int column = 0; column < qMax(count, static_cast<int>(widths_.size())); ++column)
            check(worksheet_set_column(sheet_, static_cast<lxw_col_t>(column), static_cast<lxw_col_t>(column),
                                       qMax(grid, widths_.value(column)), nullptr));
    }

    // One row. A number has a cell of its own, so it stays a number: where
    // its column is taken by another number it moves right, and a text in
    // a number's cell moves to the next free one. Texts that meet in a
    // cell are joined by a blank.
    void writeRow(int row, QList<Piece> pieces)
    {
        std::stable_sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) { return a.left < b.left; });
        QMap<int, Piece> numbers;
        for (const Piece& piece : pieces) {
            int column = piece.column;
            while (piece.value && numbers.contains(column))
                ++column;
            if (piece.value)
                numbers.insert(column, piece);
        }
        QMap<int, QList<Piece>> texts;
        for (const Piece& piece : pieces) {
            int column = piece.column;
            while (!piece.value && numbers.contains(column))
                ++column;
            if (!piece.value)
                texts[column].append(piece);
        }
        const auto r = static_cast<lxw_row_t>(row);
        for (auto it = numbers.cbegin(); it != numbers.cend(); ++it) {
            const Piece& number = it.value();
            widen(it.key(), number.text, number.bold);
            check(worksheet_write_number(sheet_, r, static_cast<lxw_col_t>(it.key()), *number.value,
                                         format(number.pattern, number.bold, number.italic)));
        }
        for (auto it = texts.cbegin(); it != texts.cend(); ++it) {
            QStringList joined;
            for (const Piece& piece : it.value())
                joined.append(piece.text);
            const Piece& first = it.value().first();
            const QString text = joined.join(QLatin1Char(' '));
            widen(it.key(), text, first.bold);
            check(worksheet_write_string(sheet_, r, static_cast<lxw_col_t>(it.key()), text.toUtf8().constData(),
                                         format(QString(), first.bold, first.italic)));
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

    lxw_format* format(const QString& pattern, bool bold, bool italic)
    {
        const QString key = QStringLiteral("%1|%2|%3").arg(pattern, QString::number(bold), QString::number(italic));
        lxw_format*& style = formats_[key];
        if (!style) {
            style = workbook_add_format(workbook_);
            if (!pattern.isEmpty())
                format_set_num_format(style, SpreadsheetNumberFormat(pattern).toUtf8().constData());
            if (bold)
                format_set_bold(style);
            if (italic)
                format_set_italic(style);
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
        int row = 0;
        for (int page = 0; page < document.pageCount(); ++page) {
            const QList<Piece> pieces = piecesOf(document, page);
            for (qsizetype i = 0; i < pieces.size();) {
                qsizetype end = i + 1;
                while (end < pieces.size() && pieces[end].top - pieces[i].top <= kRowToleranceMm)
                    ++end;
                sheet.writeRow(row++, pieces.mid(i, end - i));
                i = end;
            }
        }
        sheet.setColumns(static_cast<int>(std::ceil(document.paperSize.width() / kColumnMm)));
        sheet.close(path);
    }
    QFile file(made);
    if (!file.open(QIODevice::ReadOnly))
        throw ReportError(QStringLiteral("Não foi possível gravar a planilha %1: %2").arg(path, file.errorString()));
    AddReportFileContents(files, path, file.readAll());
}

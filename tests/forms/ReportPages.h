#pragma once
// Reading a statement report back: the texts of a page of the page model,
// the text of its PDF as pdftotext lays it out, page by page, and its text
// export.

#include <QFile>
#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QTemporaryDir>
#include <vector>

#include "report/ReportArchive.h"
#include "report/ReportDocument.h"
#include "report/ReportExporters.h"
#include "support/PdfText.h"

// The texts of a page that begin with `start` (leading blanks ignored), in
// drawing order.
inline std::vector<PageText> TextsStartingWith(const ReportPage& page, const QString& start)
{
    std::vector<PageText> found;
    for (const PageOp& op : page.ops)
        if (const auto* text = std::get_if<PageText>(&op); text && text->text.trimmed().startsWith(start))
            found.push_back(*text);
    return found;
}

// The texts of a page as they print, the page count resolved.
inline QStringList PageTexts(const ReportDocument& document, int page)
{
    QStringList texts;
    for (const PageOp& op : document.pages[page].ops)
        if (const auto* text = std::get_if<PageText>(&op))
            texts << document.textOf(*text, page);
    return texts;
}

// The texts printed on the line of `text` (the same top), left to right.
inline QStringList LineOf(const ReportPage& page, const PageText& text)
{
    std::vector<PageText> line;
    for (const PageOp& op : page.ops)
        if (const auto* other = std::get_if<PageText>(&op); other && qAbs(other->rect.top() - text.rect.top()) < 0.01)
            line.push_back(*other);
    std::sort(line.begin(), line.end(),
              [](const PageText& a, const PageText& b) { return a.rect.left() < b.rect.left(); });
    QStringList texts;
    for (const PageText& t : line)
        texts << t.text;
    return texts;
}

// The document written as a PDF and read back, one text per page.
inline QStringList PdfPages(const ReportDocument& document)
{
    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("Report.pdf"));
    PdfExporter().write(document, pdf);
    QStringList pages = PdfText(pdf).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// Writes the document as a text file, reads it back and checks, page by
// page, that every text of the page is there whole (as cut on paper), the
// texts that share a line on paper on one line of text in their order, lines
// in their order down the page, and the amounts of one column on paper
// ending in one column of text on every page. A report page is one page of
// text, no longer than the sheet at 6 lines an inch.
inline void ExpectTextFileHoldsEveryText(const ReportDocument& document)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Report.txt"));
    ReportExporterFor(path)->write(document, path);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList pages = QString::fromUtf8(file.readAll()).split(QLatin1Char('\f'));
    ASSERT_EQ(pages.size(), document.pageCount());
    QHash<qint64, QSet<qsizetype>> amountEnds;  // right edge on paper (hundredths of a mm) -> ends in the text
    for (int page = 0; page < document.pageCount(); ++page) {
        SCOPED_TRACE("page " + std::to_string(page + 1));
        const QStringList lines = pages[page].split(QLatin1Char('\n'));
        EXPECT_LE(lines.size() - 1, static_cast<qsizetype>(document.paperSize.height() / (25.4 / 6.0)));

        // The texts by line on paper (one top), top down, each line left to right.
        QMap<qint64, QList<PageText>> paperLines;
        for (const PageOp& op : document.pages[page].ops) {
            const auto* printed = std::get_if<PageText>(&op);
            if (!printed)
                continue;
            const QStringList parts = document.printedText(*printed, page).split(QLatin1Char('\n'));
            for (int i = 0; i < parts.size(); ++i) {
                if (parts[i].trimmed().isEmpty())
                    continue;
                PageText part = *printed;
                part.text = parts[i].trimmed();
                part.pageCount = false;
                const double top =
                    printed->rect.top() + i * (TextHeightMm(printed->font, 2) - TextHeightMm(printed->font));
                paperLines[qRound64(top * 100)].append(part);
            }
        }
        qsizetype from = 0;  // lines of text above this were matched already
        bool shown = false;  // the page's text, with the first failure
        for (auto it = paperLines.begin(); it != paperLines.end(); ++it) {
            QList<PageText>& line = it.value();
            std::stable_sort(line.begin(), line.end(), [&](const PageText& a, const PageText& b) {
                return document.printedRect(a, page).left() < document.printedRect(b, page).left();
            });
            QStringList pattern;
            for (const PageText& piece : line)
                pattern << QStringLiteral("(%1)").arg(QRegularExpression::escape(piece.text));
            const QRegularExpression expected(QStringLiteral("(?:^|(?<= ))") + pattern.join(QStringLiteral(" +")) +
                                              QStringLiteral("(?= |$)"));
            QRegularExpressionMatch match;
            qsizetype at = from;
            while (at < lines.size() && !(match = expected.match(lines[at])).hasMatch())
                ++at;
            if (at == lines.size()) {
                ADD_FAILURE() << "not found whole and in order below line " << from << ": "
                              << pattern.join(QLatin1Char(' ')).toStdString()
                              << (shown ? std::string() : "\n" + pages[page].toStdString());
                shown = true;
                continue;
            }
            from = at;
            for (int i = 0; i < line.size(); ++i)
                if (line[i].value && line[i].align == TextAlign::Right)
                    amountEnds[qRound64(line[i].rect.right() * 100)].insert(match.capturedEnd(i + 1));
        }
    }
    for (auto it = amountEnds.cbegin(); it != amountEnds.cend(); ++it) {
        QStringList ends;
        for (const qsizetype end : it.value())
            ends << QString::number(end);
        EXPECT_EQ(it.value().size(), 1) << "amounts ending at " << it.key() / 100.0 << " mm end in columns "
                                        << ends.join(QLatin1Char(' ')).toStdString();
    }
}

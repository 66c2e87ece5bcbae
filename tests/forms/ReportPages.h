#pragma once
// Reading a statement report back: the texts of a page of the page model,
// and the text of its PDF as pdftotext lays it out, page by page.

#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <vector>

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
    std::sort(line.begin(), line.end(), [](const PageText& a, const PageText& b) { return a.rect.left() < b.rect.left(); });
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

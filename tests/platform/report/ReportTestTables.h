#pragma once
// Small in-memory tables and page-model look-ups for the report engine tests.

#include <gtest/gtest.h>

#include <QList>
#include <QVariant>
#include <memory>
#include <ostream>
#include <utility>

#include "dataset/DataSet.h"
#include "report/FontSubstitutions.h"
#include "report/ReportDocument.h"
#include "support/QStringPrinter.h"

// A table with the given fields and rows, open, on its first row.
inline std::unique_ptr<DataSet> MakeTable(const QList<FieldDef>& fields, const QList<QVector<QVariant>>& rows)
{
    auto table = std::make_unique<DataSet>();
    for (const FieldDef& field : fields)
        table->addField(field);
    for (const QVector<QVariant>& row : rows)
        table->appendRow(row);
    table->open();
    return table;
}

inline FieldDef TextField(const QString& name)
{
    return FieldDef{name, FieldType::String, 60};
}

inline FieldDef FloatField(const QString& name)
{
    return FieldDef{name, FieldType::Float};
}

struct FoundText {
    int page;
    PageText text;
};

// Every text of the document whose printed text is `wanted`, page by page.
inline QList<FoundText> FindTexts(const ReportDocument& document, const QString& wanted)
{
    QList<FoundText> found;
    for (int page = 0; page < document.pageCount(); ++page)
        for (const PageOp& op : document.pages[page].ops)
            if (const auto* text = std::get_if<PageText>(&op); text && document.textOf(*text, page) == wanted)
                found.append(FoundText{page, *text});
    return found;
}

// The printed texts of one page, in drawing order.
inline QStringList PageTexts(const ReportDocument& document, int page)
{
    QStringList texts;
    for (const PageOp& op : document.pages[page].ops)
        if (const auto* text = std::get_if<PageText>(&op))
            texts.append(document.textOf(*text, page));
    return texts;
}

// The report tests measure and draw with the program's font substitutions.
class ReportTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { InstallFontSubstitutions(); }
};

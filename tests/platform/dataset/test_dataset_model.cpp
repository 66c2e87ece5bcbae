// The item model a grid shows an in-memory table through, and the sum of a
// field over the table's rows.

#include <gtest/gtest.h>
#include <QAbstractItemModelTester>
#include <QDate>
#include <QSignalSpy>

#include "dataset/DataSetModel.h"
#include "support/QStringPrinter.h"

namespace {

// CONTA String(6), DATA Date, VALOR Bcd(2), N Integer.
void define(DataSet& ds)
{
    ds.addField({QStringLiteral("CONTA"), FieldType::String, 6});
    ds.addField({QStringLiteral("DATA"), FieldType::Date});
    ds.addField({QStringLiteral("VALOR"), FieldType::Bcd, 0, 2});
    ds.addField({QStringLiteral("N"), FieldType::Integer});
    ds.createDataSet();
}

QString cellText(const QAbstractItemModel& model, int row, int column)
{
    return model.index(row, column).data().toString();
}

TEST(DataSetModel, ShowsTheVisibleRowsAsTheFieldsShowThemWithoutCopyingThem)
{
    DataSet ds;
    define(ds);
    ds.appendRow({QStringLiteral("2"), QDate(2014, 1, 10), qint64(123456), 7});
    ds.appendRow({QStringLiteral("1"), QVariant(), QVariant(), QVariant()});
    DataSetModel model(ds);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);
    model.setColumns({{QStringLiteral("conta"), QStringLiteral("Conta"), {}},
                      {QStringLiteral("DATA"), QStringLiteral("DATA"), {}},
                      {QStringLiteral("VALOR"), QStringLiteral("VALOR"),
                       [](const FieldDef& def, const QVariant& cell) {
                           return cell.isValid() ? QStringLiteral("R$ %1").arg(cell.toLongLong()) : QStringLiteral("-");
                       }},
                      {QStringLiteral("N"), QStringLiteral("N"), {}},
                      {QStringLiteral("FALTA"), QStringLiteral("FALTA"), {}}});

    ASSERT_EQ(model.rowCount(), 2);
    ASSERT_EQ(model.columnCount(), 5);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Conta"));
    EXPECT_EQ(cellText(model, 0, 0), QStringLiteral("2"));
    EXPECT_EQ(cellText(model, 0, 1), QStringLiteral("10/01/2014"));
    EXPECT_EQ(cellText(model, 0, 2), QStringLiteral("R$ 123456"));  // the column's own text, given the stored cell
    EXPECT_EQ(cellText(model, 0, 3), QStringLiteral("7"));
    EXPECT_EQ(cellText(model, 0, 4), QString());  // a field the table does not have
    EXPECT_EQ(cellText(model, 1, 1), QString());  // Null
    EXPECT_EQ(cellText(model, 1, 2), QStringLiteral("-"));
    EXPECT_EQ(model.index(0, 3).data(Qt::TextAlignmentRole).value<Qt::Alignment>(), Qt::AlignVCenter | Qt::AlignRight);
    EXPECT_EQ(model.index(0, 0).data(Qt::TextAlignmentRole).value<Qt::Alignment>(), Qt::AlignVCenter | Qt::AlignLeft);
    EXPECT_FALSE(model.flags(model.index(0, 0)).testFlag(Qt::ItemIsEditable));

    // Order and filter of the table are the grid's, once refreshed.
    ds.setIndexFieldNames(QStringLiteral("CONTA"));
    ds.setFilter(QStringLiteral("CONTA <> '9'"));
    ds.setFiltered(true);
    model.refresh();
    EXPECT_EQ(cellText(model, 0, 0), QStringLiteral("1"));

    // A closed table shows nothing; a filter that does not parse shows nothing and throws.
    ds.close();
    model.refresh();
    EXPECT_EQ(model.rowCount(), 0);
    ds.open();
    EXPECT_THROW(ds.setFilter(QStringLiteral("CONTA = ")), DataSetError);
    EXPECT_THROW(model.refresh(), DataSetError);
    EXPECT_EQ(model.rowCount(), 0);
    ds.setFilter(QString());
    model.refresh();
    EXPECT_EQ(model.rowCount(), 2);

    // Rows the table lost before the grid was refreshed read as nothing.
    ds.emptyRows();
    EXPECT_EQ(model.index(1, 0).data(), QVariant());
}

TEST(DataSetModel, TheIndicatorMarksTheTablesCurrentRow)
{
    DataSet ds;
    define(ds);
    for (int i = 0; i < 3; ++i)
        ds.appendRow({QString::number(i)});
    DataSetModel model(ds);
    model.setColumns({{QStringLiteral("CONTA"), QStringLiteral("CONTA"), {}}});
    ds.first();
    const auto marked = [&] {
        QList<int> rows;
        for (int r = 0; r < model.rowCount(); ++r)
            if (!model.headerData(r, Qt::Vertical).toString().isEmpty())
                rows << r;
        return rows;
    };
    EXPECT_EQ(marked(), QList<int>{0});
    QSignalSpy changed(&model, &QAbstractItemModel::headerDataChanged);
    model.setCurrentRow(2);
    EXPECT_EQ(ds.recNo(), 2);
    EXPECT_EQ(ds.fieldByName(QStringLiteral("CONTA")).asString(), QStringLiteral("2"));
    EXPECT_EQ(marked(), QList<int>{2});
    EXPECT_EQ(changed.size(), 2);  // the old row and the new one
    model.setCurrentRow(5);        // no such row: nothing moves
    EXPECT_EQ(ds.recNo(), 2);
}

TEST(DataSetModel, AMillionRowsShowAtOnce)
{
    DataSet ds;
    define(ds);
    for (int i = 0; i < 1000000; ++i)
        ds.appendRow({QString::number(i % 1000), QVariant(), qint64(i)});
    DataSetModel model(ds);
    model.setColumns({{QStringLiteral("VALOR"), QStringLiteral("VALOR"), {}}});
    EXPECT_EQ(model.rowCount(), 1000000);
    EXPECT_EQ(cellText(model, 999999, 0), QStringLiteral("9999,99"));
}

TEST(DataSetSum, AddsTheVisibleRowsExactlyAndIsNullWithoutRows)
{
    DataSet ds;
    define(ds);
    EXPECT_FALSE(ds.sum(QStringLiteral("VALOR")).isValid());
    // A million cents: as doubles they would not add up to 10000 exactly.
    for (int i = 0; i < 1000000; ++i)
        ds.appendRow({QStringLiteral("A"), QVariant(), qint64(1), 1});
    ds.appendRow({QStringLiteral("B"), QVariant(), qint64(-5), QVariant()});
    ds.appendRow({QStringLiteral("B"), QVariant(), QVariant(), 2});
    EXPECT_EQ(ds.sum(QStringLiteral("valor")).toDouble(), 9999.95);
    EXPECT_EQ(ds.sum(QStringLiteral("N")).toLongLong(), 1000002);

    ds.setFilter(QStringLiteral("CONTA = 'B'"));
    ds.setFiltered(true);
    EXPECT_EQ(ds.sum(QStringLiteral("VALOR")).toDouble(), -0.05);
    ds.setFilter(QStringLiteral("CONTA = 'C'"));
    EXPECT_FALSE(ds.sum(QStringLiteral("VALOR")).isValid());
    EXPECT_THROW(ds.sum(QStringLiteral("CONTA")), DataSetError);
    EXPECT_THROW(ds.sum(QStringLiteral("NADA")), DataSetError);
}

}  // namespace

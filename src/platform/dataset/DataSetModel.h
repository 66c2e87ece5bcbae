#pragma once
// A Qt item model over an in-memory table, for a read-only grid: one row per
// visible row of the table (its filter and order), one column per listed
// field. Cells are read from the table when the view asks for them, so a
// table of a million rows shows at once and nothing is copied.
//
// The table's current row is the grid's: the vertical header marks it, as
// the row indicator of a data-aware grid does.

#include <QAbstractTableModel>
#include <QVector>
#include <functional>

#include "DataSet.h"

class DataSetModel : public QAbstractTableModel {
public:
    // How a column shows a stored cell; by default as the field shows it.
    using CellText = std::function<QString(const FieldDef&, const QVariant&)>;

    struct Column {
        QString fieldName;
        QString title;
        CellText text;  // empty: the field's own text
    };

    explicit DataSetModel(DataSet& dataSet, QObject* parent = nullptr);

    void setColumns(const QVector<Column>& columns);
    const QVector<Column>& columns() const { return columns_; }

    // Shows the table as it stands now; call it after the table was opened,
    // closed, refilled, filtered or reordered. A closed table shows no rows;
    // a table whose rows cannot be walked (a filter that does not parse)
    // shows none and the error is thrown.
    void refresh();

    // Makes `row` the table's current row and marks it.
    void setCurrentRow(int row);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    DataSet& dataSet_;
    QVector<Column> columns_;
    QVector<int> fieldIndexes_;  // per column, the table's field; -1 when absent
    int rows_ = 0;
};

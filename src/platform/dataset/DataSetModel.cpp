/*
 * Shows a DataSet as a read-only Qt table without copying it. refresh() resolves each column's
 * field once and caches the row count, which rowCount() and data() then trust until the next
 * refresh. data() reads each cell from the table on demand and formats it with the column's own
 * CellText or the field's display text. The vertical header marks the table's current row, and
 * setCurrentRow() moves that row and repaints just the two header sections involved.
 */
#include "DataSetModel.h"

#include "FieldValue.h"

namespace {
// The row indicator's mark of the current row.
const QString kCurrentRowMark = QString(QChar(0x25B6));
}  // namespace

// The model keeps a reference, so the DataSet must outlive it.
DataSetModel::DataSetModel(DataSet& dataSet, QObject* parent) : QAbstractTableModel(parent), dataSet_(dataSet) {}

void DataSetModel::setColumns(const QVector<Column>& columns)
{
    columns_ = columns;
    refresh();
}

void DataSetModel::refresh()
{
    beginResetModel();
    // Both caches are cleared inside the reset, so a failure below leaves zero rows and no
    // resolved fields, which views read as an empty grid.
    fieldIndexes_.clear();
    rows_ = 0;
    try {
        for (const Column& column : columns_)
            fieldIndexes_.append(dataSet_.fieldIndex(column.fieldName));
        rows_ = dataSet_.active() ? dataSet_.recordCount() : 0;  // throws on a filter that does not parse
    } catch (...) {
        // Ends the reset before rethrowing, so attached views are never left in the middle of a
        // reset.
        endResetModel();  // shown empty
        throw;
    }
    endResetModel();
}

void DataSetModel::setCurrentRow(int row)
{
    const int previous = dataSet_.active() ? dataSet_.recNo() : -1;
    // An out-of-range row, or the row that is already current, changes nothing and emits nothing.
    if (row < 0 || row >= rows_ || row == previous)
        return;
    dataSet_.setRecNo(row);
    // The old row is repainted only while it still lies within the cached count.
    if (previous >= 0 && previous < rows_)
        emit headerDataChanged(Qt::Vertical, previous, previous);
    emit headerDataChanged(Qt::Vertical, row, row);
}

int DataSetModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : rows_;
}

int DataSetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant DataSetModel::data(const QModelIndex& index, int role) const
{
    // Rows beyond the table's own count: it changed and refresh() is yet to come.
    if (!index.isValid() || index.row() >= rows_ || index.column() >= columns_.size() || !dataSet_.active() ||
        index.row() >= dataSet_.recordCount())
        return QVariant();
    const int field = fieldIndexes_[index.column()];
    if (field < 0)
        return QVariant();
    const FieldDef& def = dataSet_.fieldDef(field);
    switch (role) {
    case Qt::DisplayRole: {
        const QVariant cell = dataSet_.cell(index.row(), field);
        const CellText& text = columns_[index.column()].text;
        return text ? text(def, cell) : fieldvalue::displayText(def, cell);
    }
    case Qt::TextAlignmentRole:
        // Numbers line up on the right, everything else on the left.
        return QVariant::fromValue(Qt::AlignVCenter |
                                   (fieldvalue::isNumeric(def.type) ? Qt::AlignRight : Qt::AlignLeft));
    default: return QVariant();
    }
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Horizontal)
        return section < columns_.size() ? columns_[section].title : QVariant();
    return dataSet_.active() && section == dataSet_.recNo() ? kCurrentRowMark : QString();
}

Qt::ItemFlags DataSetModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

/*
 * Implements field reads, table structure, open and close, navigation over the view and sums.
 * Field reads go through DataSet::currentValue, which requires an active table and gives Null past
 * the last visible row. The as* methods then convert by field type and throw DataSetError for
 * types they do not take. addField and clearFields end in fieldsChanged, which drops the parsed
 * filter and the anchor and invalidates the view. Each moving call runs post() first and
 * ensureView() before it touches view_ or current_.
 */
#include "DataSet.h"

#include "FieldValue.h"
#include "FilterExpression.h"  // the view holds the parsed filter

#include <cmath>

using fieldvalue::floatText;
using fieldvalue::parseFloat;

QDateTime ZeroDateTime()
{
    // Midnight of 30/12/1899, used for Null dates and as the date of Time fields.
    return QDateTime(QDate(1899, 12, 30), QTime(0, 0));
}

// ---- Field -----------------------------------------------------------------

const FieldDef& Field::def() const
{
    return dataSet_->fieldDef(index_);
}

QVariant Field::value() const
{
    return dataSet_->currentValue(index_);
}

QString Field::asString() const
{
    return fieldvalue::displayText(def(), value());
}

double Field::asFloat() const
{
    const QVariant v = value();
    if (!v.isValid())
        return 0.0;
    switch (def().type) {
    case FieldType::Bcd:
    case FieldType::Integer:
    case FieldType::LargeInt:
    // Number types are converted by fieldvalue::number with the definition; for a Bcd it receives
    // the scaled stored qint64.
    case FieldType::Float: return fieldvalue::number(def(), v);
    case FieldType::String: return parseFloat(v.toString());
    default: throw DataSetError(QStringLiteral("Field '%1' cannot be read as a number").arg(def().name));
    }
}

qint64 Field::asInteger() const
{
    const QVariant v = value();
    if (!v.isValid())
        return 0;
    switch (def().type) {
    case FieldType::Integer:
    case FieldType::LargeInt: return v.toLongLong();
    case FieldType::Float:
    // std::nearbyint rounds in the current mode, ties to even by default, so 2.5 gives 2 and 3.5
    // gives 4.
    case FieldType::Bcd: return static_cast<qint64>(std::nearbyint(asFloat()));
    case FieldType::String: return fieldvalue::parseInteger(v.toString());
    case FieldType::Boolean: return v.toBool() ? 1 : 0;
    default: throw DataSetError(QStringLiteral("Field '%1' cannot be read as an integer").arg(def().name));
    }
}

QDateTime Field::asDateTime() const
{
    const QVariant v = value();
    if (!v.isValid())
        return ZeroDateTime();
    switch (def().type) {
    case FieldType::Date: return QDateTime(v.toDate(), QTime(0, 0));
    // A time of 14:30 reads as 30/12/1899 14:30.
    case FieldType::Time: return QDateTime(ZeroDateTime().date(), v.toTime());
    case FieldType::DateTime: return v.toDateTime();
    case FieldType::String: {
        // Only the day/month/year layout is accepted, after trimming; any other text throws.
        const QDate date = QDate::fromString(v.toString().trimmed(), QStringLiteral("dd/MM/yyyy"));
        if (!date.isValid())
            throw DataSetError(QStringLiteral("'%1' is not a valid date").arg(v.toString()));
        return QDateTime(date, QTime(0, 0));
    }
    default: throw DataSetError(QStringLiteral("Field '%1' cannot be read as a date").arg(def().name));
    }
}

QByteArray Field::asBytes() const
{
    const QVariant v = value();
    if (!v.isValid())
        return QByteArray();
    // Byte arrays come back as stored; anything else as the UTF-8 of its display text.
    if (v.typeId() == QMetaType::QByteArray)
        return v.toByteArray();
    return asString().toUtf8();
}

// ---- DataSet: structure and state -------------------------------------

DataSet::DataSet() = default;
DataSet::~DataSet() = default;

int DataSet::fieldIndex(const QString& name) const
{
    // A linear search with case ignored, so "valor" finds a field named "VALOR".
    for (int i = 0; i < fields_.size(); ++i)
        if (fields_[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void DataSet::addField(const FieldDef& def)
{
    // The duplicate check runs before anything changes, so a failing call leaves the table as it
    // was.
    if (fieldIndex(def.name) >= 0)
        throw DataSetError(QStringLiteral("Duplicate field name '%1'").arg(def.name));
    // A pending row is stored under the old field list first. Then every existing row gets a Null
    // cell, so each row keeps one cell per field.
    post();
    fields_.append(def);
    for (auto& row : rows_)
        row.append(QVariant());
    fieldsChanged();
}

void DataSet::clearFields()
{
    // dropPending runs here instead of post(), as all fields and rows are cleared next.
    dropPending();
    fields_.clear();
    rows_.clear();
    fieldsChanged();
    // The position is reset after fieldsChanged has invalidated the view.
    current_ = 0;
}

void DataSet::createDataSet()
{
    // An empty definition throws. Otherwise the rows are emptied, the fields kept and the table
    // made active.
    if (fields_.isEmpty())
        throw DataSetError(QStringLiteral("Cannot create a dataset without fields"));
    emptyRows();
    active_ = true;
}

void DataSet::open()
{
    if (active_)
        return;
    // doOpen fills the rows before active_ is set. The view is then invalidated and the walk
    // starts at the first visible row.
    doOpen();
    active_ = true;
    invalidateView();
    current_ = 0;
}

void DataSet::close()
{
    // The rows stay after closing. A later open() calls doOpen again, which for a client dataset
    // asks its provider anew.
    post();
    active_ = false;
    current_ = 0;
}

void DataSet::requireActive() const
{
    if (!active_)
        throw DataSetError(QStringLiteral("Cannot perform this operation on a closed dataset"));
}

int DataSet::requiredField(const QString& name) const
{
    const int index = fieldIndex(name);
    if (index < 0)
        throw DataSetError(QStringLiteral("Field '%1' not found").arg(name));
    return index;
}

QVector<int> DataSet::resolveFields(const QString& names) const
{
    QVector<int> columns;
    // "A; B;;C" resolves to the columns of A, B and C. Blank parts are skipped, order and repeats
    // are kept, and an unknown name throws.
    for (const QString& part : names.split(QLatin1Char(';'))) {
        const QString name = part.trimmed();
        if (name.isEmpty())
            continue;
        columns.append(requiredField(name));
    }
    return columns;
}

void DataSet::fieldsChanged()
{
    // The anchor is cleared so the rebuilt view does not try to stay on a row by its old position.
    filter_.reset();  // bound to the old field list
    anchorRow_ = -1;
    invalidateView();
}

// ---- DataSet: navigation -----------------------------------------------

int DataSet::recordCount() const
{
    ensureView();
    return static_cast<int>(view_.size());
}

void DataSet::first()
{
    post();
    ensureView();
    current_ = 0;
}

void DataSet::next()
{
    post();
    ensureView();
    // next() stops at view_.size(), the eof position; further calls stay there.
    if (current_ < view_.size())
        ++current_;
}

bool DataSet::eof() const
{
    ensureView();
    return current_ >= view_.size();
}

int DataSet::recNo() const
{
    ensureView();
    return static_cast<int>(current_);
}

void DataSet::setRecNo(int position)
{
    post();
    ensureView();
    // Positions 0..recordCount() are accepted; with 3 visible rows, 3 means past the end.
    if (position < 0 || position > view_.size())
        throw DataSetError(QStringLiteral("Row %1 is out of range").arg(position));
    current_ = position;
}

Field DataSet::fieldByName(const QString& name) const
{
    return Field(*this, requiredField(name));
}

QVariant DataSet::cell(int position, int column) const
{
    ensureView();
    // `position` must be below recordCount(); the cell comes from the stored row that view slot
    // maps to.
    return rows_.at(view_.at(position)).at(column);
}

QVariant DataSet::sum(const QString& fieldName) const
{
    const int column = requiredField(fieldName);
    const FieldDef& def = fields_[column];
    // A non-numeric field throws before the view is built.
    if (!fieldvalue::isNumeric(def.type))
        throw DataSetError(QStringLiteral("Field '%1' cannot be summed").arg(def.name));
    ensureView();
    // An empty view gives Null, not 0.
    if (view_.isEmpty())
        return QVariant();
    if (def.type == FieldType::Float) {
        double total = 0;
        for (const int row : view_)
            total += rows_[row][column].toDouble();
        return total;
    }
    // Whole numbers and scaled decimals add exactly; one division at the end.
    qint64 total = 0;
    for (const int row : view_)
        total += rows_[row][column].toLongLong();
    return def.type == FieldType::Bcd ? fieldvalue::number(def, total) : QVariant(total);
}

QVariant DataSet::currentValue(int column) const
{
    requireActive();
    ensureView();
    if (current_ >= view_.size())
        return QVariant();  // no current row: every field reads as Null
    return rows_[view_[current_]].at(column);
}

// ---- ClientDataSet ---------------------------------------------------------

void ClientDataSet::doOpen()
{
    // Without a provider, open() keeps whatever rows the table already holds.
    if (provider_)
        provider_->provide(*this, commandText_, params_);
}

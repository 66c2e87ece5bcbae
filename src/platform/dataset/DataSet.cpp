#include "DataSet.h"

#include "DataPacket.h"
#include "FieldValue.h"
#include "FilterExpression.h"

#include <algorithm>
#include <cmath>

using fieldvalue::floatText;
using fieldvalue::parseFloat;

QDateTime ZeroDateTime()
{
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
    const QVariant v = value();
    if (!v.isValid())
        return QString();
    switch (def().type) {
    case FieldType::Float: return floatText(v.toDouble());
    case FieldType::Bcd: return floatText(asFloat());
    case FieldType::Date: return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case FieldType::Time: return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    case FieldType::DateTime: {
        const QDateTime stamp = v.toDateTime();
        if (stamp.time() == QTime(0, 0))
            return stamp.date().toString(QStringLiteral("dd/MM/yyyy"));
        return stamp.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    }
    case FieldType::Boolean: return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case FieldType::Blob: return QString::fromLatin1(v.toByteArray());
    default: return v.toString();
    }
}

double Field::asFloat() const
{
    const QVariant v = value();
    if (!v.isValid())
        return 0.0;
    switch (def().type) {
    case FieldType::Bcd:
        // The scaled integer becomes a double here, once: the division by an
        // exact power of ten gives the double nearest to the decimal value.
    case FieldType::Integer:
    case FieldType::LargeInt:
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
    case FieldType::Time: return QDateTime(ZeroDateTime().date(), v.toTime());
    case FieldType::DateTime: return v.toDateTime();
    case FieldType::String: {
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
    if (v.typeId() == QMetaType::QByteArray)
        return v.toByteArray();
    return asString().toUtf8();
}

// ---- DataSet: structure and state -------------------------------------

DataSet::DataSet() = default;
DataSet::~DataSet() = default;

int DataSet::fieldIndex(const QString& name) const
{
    for (int i = 0; i < fields_.size(); ++i)
        if (fields_[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void DataSet::addField(const FieldDef& def)
{
    if (fieldIndex(def.name) >= 0)
        throw DataSetError(QStringLiteral("Duplicate field name '%1'").arg(def.name));
    post();
    fields_.append(def);
    for (auto& row : rows_)
        row.append(QVariant());
    fieldsChanged();
}

void DataSet::clearFields()
{
    dropPending();
    fields_.clear();
    rows_.clear();
    fieldsChanged();
    current_ = 0;
}

void DataSet::createDataSet()
{
    if (fields_.isEmpty())
        throw DataSetError(QStringLiteral("Cannot create a dataset without fields"));
    emptyRows();
    active_ = true;
}

void DataSet::open()
{
    if (active_)
        return;
    doOpen();
    active_ = true;
    invalidateView();
    current_ = 0;
}

void DataSet::close()
{
    post();
    active_ = false;
    current_ = 0;
}

void DataSet::requireActive() const
{
    if (!active_)
        throw DataSetError(QStringLiteral("Cannot perform this operation on a closed dataset"));
}

QVector<int> DataSet::resolveFields(const QString& names) const
{
    QVector<int> columns;
    for (const QString& part : names.split(QLatin1Char(';'))) {
        const QString name = part.trimmed();
        if (name.isEmpty())
            continue;
        const int index = fieldIndex(name);
        if (index < 0)
            throw DataSetError(QStringLiteral("Field '%1' not found").arg(name));
        columns.append(index);
    }
    return columns;
}

void DataSet::fieldsChanged()
{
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
    if (position < 0 || position > view_.size())
        throw DataSetError(QStringLiteral("Row %1 is out of range").arg(position));
    current_ = position;
}

Field DataSet::fieldByName(const QString& name) const
{
    const int index = fieldIndex(name);
    if (index < 0)
        throw DataSetError(QStringLiteral("Field '%1' not found").arg(name));
    return Field(*this, index);
}

QVariant DataSet::cell(int position, int column) const
{
    ensureView();
    return rows_.at(view_.at(position)).at(column);
}

QVariant DataSet::currentValue(int column) const
{
    requireActive();
    ensureView();
    if (current_ >= view_.size())
        return QVariant();  // no current row: every field reads as Null
    return rows_[view_[current_]].at(column);
}

// ---- DataSet: editing --------------------------------------------------

void DataSet::append()
{
    requireActive();
    post();
    ensureView();
    rows_.append(QVector<QVariant>(fields_.size()));
    editRow_ = static_cast<int>(rows_.size() - 1);
    view_.append(editRow_);  // shown at the end until it is posted
    current_ = view_.size() - 1;
    editOriginal_.clear();
    editing_ = true;
    appending_ = true;
}

void DataSet::edit()
{
    requireActive();
    if (editing_)
        return;
    ensureView();
    if (current_ >= view_.size())
        throw DataSetError(QStringLiteral("There is no current row to edit"));
    editRow_ = view_[current_];
    editOriginal_ = rows_[editRow_];
    editing_ = true;
    appending_ = false;
}

void DataSet::setFieldValue(const QString& fieldName, const QVariant& value)
{
    if (!editing_)
        throw DataSetError(QStringLiteral("Dataset not in edit or insert mode"));
    const int column = fieldIndex(fieldName);
    if (column < 0)
        throw DataSetError(QStringLiteral("Field '%1' not found").arg(fieldName));
    rows_[editRow_][column] = fieldvalue::stored(fields_[column], value);
}

void DataSet::post()
{
    if (!editing_)
        return;
    if (onCalcFields_)
        onCalcFields_(*this);
    const int row = editRow_;
    const bool appended = appending_;
    dropPending();
    if (appended) {
        placeAppendedRow(row);
        return;
    }
    if (!viewValid_)
        return;
    // Only what depends on a changed column is rebuilt: the merge passes
    // change amounts, which neither the order, the filter nor the keys use.
    QVector<int> changed;
    for (int c = 0; c < fields_.size(); ++c)
        if (rows_[row][c] != editOriginal_.value(c))
            changed.append(c);
    const auto touches = [&changed](const QVector<int>& columns) {
        return std::any_of(changed.begin(), changed.end(), [&columns](int c) { return columns.contains(c); });
    };
    if (touches(indexColumns_) || (filter_ && filterActive() && touches(filter_->columns()))) {
        invalidateView(row);
        return;
    }
    for (auto it = locateTables_.begin(); it != locateTables_.end();)
        it = touches(it->first) ? locateTables_.erase(it) : std::next(it);
}

void DataSet::dropPending()
{
    editing_ = false;
    appending_ = false;
    editRow_ = -1;
}

// Moves a just-posted new row from the end of the view to where the filter
// and the index put it.
void DataSet::placeAppendedRow(int row)
{
    if (!viewValid_) {
        invalidateView(row);
        return;
    }
    view_.removeLast();
    if (filter_ && filterActive() && !filter_->matches(rows_[row])) {
        current_ = view_.size();
        return;
    }
    const qsizetype position = positionOf(row);  // after the rows of equal keys: it is the newest
    view_.insert(position, row);
    current_ = position;
    for (auto& [columns, table] : locateTables_)
        table[rowKey(rows_[row], columns)].append(row);
}

void DataSet::appendRow(QVector<QVariant> values)
{
    post();
    values.resize(fields_.size());
    rows_.append(std::move(values));
    invalidateView();
}

void DataSet::emptyRows()
{
    dropPending();
    rows_.clear();
    anchorRow_ = -1;
    invalidateView();
    current_ = 0;
}

void DataSet::copyFrom(const DataSet& other)
{
    if (&other == this)
        return;
    dropPending();
    fields_ = other.fields_;
    rows_ = other.rows_;
    fieldsChanged();
    current_ = 0;
}

void DataSet::saveToFile(const QString& path)
{
    post();
    writeDataPacket(fields_, rows_, path);
}

// ---- DataSet: locate, filter, index -----------------------------------

QString DataSet::rowKey(const QVector<QVariant>& cells, const QVector<int>& columns) const
{
    QString key;
    for (int c : columns) {
        const QString piece = fieldvalue::key(fields_[c], cells[c]);
        key += QString::number(piece.size()) + QLatin1Char(':') + piece;
    }
    return key;
}

bool DataSet::locate(const QString& keyFields, const QVariantList& values)
{
    requireActive();
    post();
    const QVector<int> columns = resolveFields(keyFields);
    if (columns.isEmpty() || columns.size() != values.size())
        throw DataSetError(QStringLiteral("Locate on '%1' needs one value for each key field").arg(keyFields));
    QVector<QVariant> probe(fields_.size());
    for (int i = 0; i < columns.size(); ++i)
        probe[columns[i]] = fieldvalue::stored(fields_[columns[i]], values[i]);
    ensureView();
    auto table = locateTables_.find(columns);
    if (table == locateTables_.end()) {
        QHash<QString, QVector<int>> rowsByKey;
        rowsByKey.reserve(view_.size());
        for (int row : view_)
            rowsByKey[rowKey(rows_[row], columns)].append(row);
        table = locateTables_.emplace(columns, std::move(rowsByKey)).first;
    }
    const auto found = table->second.constFind(rowKey(probe, columns));
    if (found == table->second.constEnd())
        return false;
    qsizetype first = view_.size();
    for (int row : *found)
        first = std::min(first, positionOf(row));
    current_ = first;
    return true;
}

bool DataSet::filterActive() const
{
    return filtered_ && !filterText_.trimmed().isEmpty();
}

const FilterExpression* DataSet::boundFilter() const
{
    if (!filter_) {
        auto parsed = std::make_unique<FilterExpression>(filterText_);
        parsed->bind(fields_);
        filter_ = std::move(parsed);
    }
    return filter_.get();
}

void DataSet::setFilter(const QString& text)
{
    post();
    filterText_ = text;
    filter_.reset();
    anchorRow_ = -1;
    invalidateView();
    current_ = 0;
    if (filterActive())
        boundFilter();  // a text that does not parse throws here
}

void DataSet::setFiltered(bool on)
{
    post();
    if (on != filtered_) {
        filtered_ = on;
        anchorRow_ = -1;
        invalidateView();
        current_ = 0;
    }
    if (filterActive())
        boundFilter();
}

void DataSet::setIndexFieldNames(const QString& names)
{
    post();
    resolveFields(names);  // an unknown field throws before anything changes
    if (names == indexNames_)
        return;
    indexNames_ = names;
    invalidateView(viewValid_ && current_ < view_.size() ? view_[current_] : -1);
}

bool DataSet::lessByIndex(int a, int b) const
{
    for (int c : indexColumns_) {
        const int order = fieldvalue::compare(fields_[c], rows_[a][c], rows_[b][c]);
        if (order != 0)
            return order < 0;
    }
    return false;
}

// The view is ordered by the index and, among equal keys, by the order rows
// were added in, so a row's position is found by binary search.
qsizetype DataSet::positionOf(int row) const
{
    const auto before = [this](int a, int b) { return lessByIndex(a, b) || (!lessByIndex(b, a) && a < b); };
    return std::lower_bound(view_.begin(), view_.end(), row, before) - view_.begin();
}

void DataSet::invalidateView(int anchorRow)
{
    viewValid_ = false;
    if (anchorRow >= 0)
        anchorRow_ = anchorRow;
    locateTables_.clear();
}

void DataSet::ensureView() const
{
    if (!viewValid_)
        rebuildView();
}

void DataSet::rebuildView() const
{
    indexColumns_ = resolveFields(indexNames_);
    const FilterExpression* filter = filterActive() ? boundFilter() : nullptr;
    QVector<int> view;
    view.reserve(rows_.size());
    for (int row = 0; row < rows_.size(); ++row)
        if (!filter || filter->matches(rows_[row]))
            view.append(row);
    if (!indexColumns_.isEmpty())
        std::stable_sort(view.begin(), view.end(), [this](int a, int b) { return lessByIndex(a, b); });
    qsizetype position = current_;
    if (anchorRow_ >= 0) {
        const qsizetype anchored = view.indexOf(anchorRow_);
        if (anchored >= 0)
            position = anchored;
    }
    view_ = std::move(view);
    current_ = std::min(position, view_.size());
    anchorRow_ = -1;
    locateTables_.clear();
    viewValid_ = true;
}

// ---- ClientDataSet ---------------------------------------------------------

void ClientDataSet::doOpen()
{
    if (provider_)
        provider_->provide(*this, commandText_);
}

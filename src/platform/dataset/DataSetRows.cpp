// The rows side of the table: editing, the view (filter and index) and
// locate.

#include "DataSet.h"

#include "DataPacket.h"
#include "FieldValue.h"
#include "FilterExpression.h"

#include <algorithm>

// ---- DataSet: editing --------------------------------------------------

void DataSet::append()
{
    requireActive();
    // A pending edit is posted first, so at most one row is being edited at a time.
    post();
    // The view must be valid here, because the new row is added to it directly rather than through
    // a rebuild.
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
    // editRow_ is an index into rows_, not a view position; the copy in editOriginal_ is what
    // post() compares against to find the changed columns.
    editRow_ = view_[current_];
    editOriginal_ = rows_[editRow_];
    editing_ = true;
    appending_ = false;
}

void DataSet::setFieldValue(const QString& fieldName, const QVariant& value)
{
    if (!editing_)
        throw DataSetError(QStringLiteral("Dataset not in edit or insert mode"));
    const int column = requiredField(fieldName);
    // The value is converted to the field's stored form and written straight into the row; a
    // conversion that throws leaves the cell as it was.
    rows_[editRow_][column] = fieldvalue::stored(fields_[column], value);
}

void DataSet::post()
{
    if (!editing_)
        return;
    // Calculated fields run while the row is still in edit mode, so they can still set values
    // through setFieldValue().
    if (onCalcFields_)
        onCalcFields_(*this);
    const int row = editRow_;
    const bool appended = appending_;
    dropPending();
    if (appended) {
        placeAppendedRow(row);
        return;
    }
    // An invalid view is rebuilt on its next use anyway, so there is nothing to patch.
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
    // A change to an index column or an active filter column can move or hide the row, so the view
    // is rebuilt, anchored on the edited row so that it stays current if it is still visible.
    if (touches(indexColumns_) || (filter_ && filterActive() && touches(filter_->columns()))) {
        invalidateView(row);
        return;
    }
    // Otherwise no view position changes; only the locate tables keyed on a changed column are
    // dropped, and the next locate() on those columns rebuilds them.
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
    // Removes the placeholder that append() put at the end of the view.
    view_.removeLast();
    if (filter_ && filterActive() && !filter_->matches(rows_[row])) {
        // A new row that the filter rejects stays in rows_ but not in the view; current_ becomes
        // view_.size(), meaning there is no current row.
        current_ = view_.size();
        return;
    }
    const qsizetype position = positionOf(row);  // after the rows of equal keys: it is the newest
    view_.insert(position, row);
    current_ = position;
    // Each cached locate table gains the row instead of being rebuilt.
    for (auto& [columns, table] : locateTables_)
        table[rowKey(rows_[row], columns)].append(row);
}

void DataSet::appendRow(QVector<QVariant> values)
{
    post();
    // resize() pads a short row with Null and cuts a long one to the field count.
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
    // A pending edit is discarded, not posted, because its row is replaced.
    dropPending();
    fields_ = other.fields_;
    rows_ = other.rows_;
    fieldsChanged();
    current_ = 0;
}

void DataSet::saveToFile(const QString& path)
{
    // Posts first so that a pending edit reaches the file.
    post();
    writeDataPacket(fields_, rows_, path);
}

// ---- DataSet: locate, filter, index -----------------------------------

QString DataSet::rowKey(const QVector<QVariant>& cells, const QVector<int>& columns) const
{
    QString key;
    for (int c : columns) {
        const QString piece = fieldvalue::key(fields_[c], cells[c]);
        // Each piece is prefixed with its length, so different splits never give the same key:
        // ('ab','c') gives "2:ab1:c" and ('a','bc') gives "1:a2:bc". A Null piece gives "0:", the
        // same as an empty text.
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
    // The probe is a row with only the key cells set, converted as setFieldValue() converts them,
    // so it keys exactly as a stored row would; a value that cannot be converted throws here.
    QVector<QVariant> probe(fields_.size());
    for (int i = 0; i < columns.size(); ++i)
        probe[columns[i]] = fieldvalue::stored(fields_[columns[i]], values[i]);
    ensureView();
    auto table = locateTables_.find(columns);
    // There is one hash per distinct column list, built lazily over the visible rows only, so rows
    // hidden by the filter are never found. It lives until the view is invalidated or a post()
    // changes one of its columns.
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
    // A key may match several rows; the one earliest in the view becomes current, and each
    // candidate costs one binary search.
    qsizetype first = view_.size();
    for (int row : *found)
        first = std::min(first, positionOf(row));
    current_ = first;
    return true;
}

bool DataSet::filterActive() const
{
    // A blank text filters nothing even when filtering is on.
    return filtered_ && !filterText_.trimmed().isEmpty();
}

const FilterExpression* DataSet::boundFilter() const
{
    // The filter is parsed and bound on first use and then cached; if parsing or binding throws,
    // nothing is cached and the next call tries again.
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
    // The new text stays set even when the check throws.
    if (filterActive())
        checkFilter();
}

void DataSet::setFiltered(bool on)
{
    post();
    // Only a real change resets the view, but the filter is checked either way.
    if (on != filtered_) {
        filtered_ = on;
        anchorRow_ = -1;
        invalidateView();
        current_ = 0;
    }
    if (filterActive())
        checkFilter();
}

// A filter in effect fails as soon as it is set: a text that does not parse,
// and, once the table has fields, a field it does not have.
void DataSet::checkFilter() const
{
    // Without fields only the syntax can be checked, and the parsed expression is discarded.
    if (fields_.isEmpty())
        FilterExpression{filterText_};
    else
        boundFilter();
}

void DataSet::setIndexFieldNames(const QString& names)
{
    post();
    if (!fields_.isEmpty())
        resolveFields(names);  // an unknown field throws before anything changes
    if (names == indexNames_)
        return;
    indexNames_ = names;
    // Anchors on the current row, so the same row stays current after the reorder.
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
    // Breaking ties by row number reproduces the stable sort in rebuildView() over a view built in
    // row order, so lower_bound finds a row's exact position; for a new row, which has the highest
    // number, that is the end of its run of equal keys.
    const auto before = [this](int a, int b) { return lessByIndex(a, b) || (!lessByIndex(b, a) && a < b); };
    return std::lower_bound(view_.begin(), view_.end(), row, before) - view_.begin();
}

void DataSet::invalidateView(int anchorRow)
{
    viewValid_ = false;
    // A negative anchor keeps any anchor that is already set.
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
    // The index names are resolved again on every rebuild, since setIndexFieldNames() checks them
    // only when fields exist.
    indexColumns_ = resolveFields(indexNames_);
    // A filter text that does not parse, or that names an unknown field, throws here from any
    // caller of ensureView().
    const FilterExpression* filter = filterActive() ? boundFilter() : nullptr;
    QVector<int> view;
    view.reserve(rows_.size());
    for (int row = 0; row < rows_.size(); ++row)
        if (!filter || filter->matches(rows_[row]))
            view.append(row);
    if (!indexColumns_.isEmpty())
        std::stable_sort(view.begin(), view.end(), [this](int a, int b) { return lessByIndex(a, b); });
    // The current position carries over as a number, unless an anchor row is set and still
    // visible, in which case it follows that row.
    qsizetype position = current_;
    if (anchorRow_ >= 0) {
        const qsizetype anchored = view.indexOf(anchorRow_);
        if (anchored >= 0)
            position = anchored;
    }
    view_ = std::move(view);
    // Clamped: with current_ at 7 and 3 visible rows it becomes 3, which means no current row.
    current_ = std::min(position, view_.size());
    anchorRow_ = -1;
    locateTables_.clear();
    viewValid_ = true;
}

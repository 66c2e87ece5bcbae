#pragma once
// The in-memory table behind every dataset of the program: field
// definitions, rows and a current row. Query results, client datasets and
// the statements' tables are all DataSets.
//
// Rows are kept in the order they were added. What is walked (first, next,
// eof, recNo, recordCount, field reads) is the view: the rows the filter lets
// through, in index order. The view and the look-up tables of locate are
// built when first needed and kept until a row change touches what they
// depend on.

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QVariant>
#include <QVector>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>

#include "errors/ProgramError.h"

enum class FieldType { Integer, LargeInt, String, Float, Bcd, Date, Time, DateTime, Blob, Boolean };

struct FieldDef {
    QString name;
    FieldType type = FieldType::String;
    int size = 0;   // characters of a String
    int scale = 0;  // decimal places of a Bcd (its value is stored scaled, as qint64)
    bool required = false;
    // A stored calculated field: part of every row like a data field, set by
    // the table's calculation handler each time a row is posted.
    bool calculated = false;
};

// Errors of the in-memory table (unknown field, bad conversion, closed table).
class DataSetError : public ProgramError {
public:
    using ProgramError::ProgramError;
};

// The date-time a Null reads as: day zero of the old platform, 30/12/1899.
QDateTime ZeroDateTime();

class DataSet;
class FilterExpression;

// A field of the current row. Null reads as "" (text), 0 (numbers) and
// ZeroDateTime() (dates).
class Field {
public:
    Field(const DataSet& dataSet, int index) : dataSet_(&dataSet), index_(index) {}

    const FieldDef& def() const;
    QString fieldName() const { return def().name; }
    bool isNull() const { return !value().isValid(); }
    QVariant value() const;  // as stored; Bcd as scaled qint64

    QString asString() const;
    double asFloat() const;
    qint64 asInteger() const;
    QDateTime asDateTime() const;
    QByteArray asBytes() const;

private:
    const DataSet* dataSet_;
    int index_;
};

class DataSet {
public:
    DataSet();
    virtual ~DataSet();
    DataSet(const DataSet&) = delete;
    DataSet& operator=(const DataSet&) = delete;

    // Structure.
    int fieldCount() const { return static_cast<int>(fields_.size()); }
    const FieldDef& fieldDef(int index) const { return fields_.at(index); }
    int fieldIndex(const QString& name) const;  // without regard to case; -1 when absent
    void addField(const FieldDef& def);
    void clearFields();
    // Makes the defined table empty and active ("define if empty" ends here).
    void createDataSet();

    // State.
    bool active() const { return active_; }
    virtual void open();   // does nothing when active; keeps the rows
    virtual void close();  // posts a pending row; keeps definition and rows

    // Navigation over the visible rows (index order, filter applied).
    int recordCount() const;
    void first();
    void next();
    bool eof() const;
    bool bof() const { return recNo() == 0; }
    // Position of the current row among the visible rows, from 0; setRecNo
    // moves there (recordCount() means past the end).
    int recNo() const;
    void setRecNo(int position);

    Field fieldByName(const QString& name) const;  // throws when the field does not exist
    Field field(int index) const { return Field(*this, index); }
    QVariant cell(int position, int column) const;  // visible row at `position`
    // Sum of a numeric field over the visible rows, Null counting as 0; Null
    // (an invalid QVariant) when no row is visible. Whole numbers and
    // decimals (Bcd) add exactly, so the sum of a million amounts in cents is
    // the exact sum.
    QVariant sum(const QString& fieldName) const;

    // Editing. A pending row (appended or edited) is stored by post(), and by
    // every operation that moves, filters, orders or saves.
    void append();  // new row at the end, all Null, current
    void edit();    // the current row becomes changeable
    void post();    // does nothing when no row is pending
    bool editing() const { return editing_; }
    // Sets a field of the pending row: an invalid QVariant is Null, a text is
    // cut to the field's width, numbers are converted (a text that is not a
    // number throws DataSetError; an empty one sets a numeric field to Null).
    void setFieldValue(const QString& fieldName, const QVariant& value);
    // Runs on every post while the row is still pending, to set the stored
    // calculated fields with setFieldValue.
    void setOnCalcFields(std::function<void(DataSet&)> handler) { onCalcFields_ = std::move(handler); }

    // Makes current the first visible row whose key fields ("A;B;C") equal
    // `values`, compared as the fields store them; false (current row kept)
    // when there is none.
    bool locate(const QString& keyFields, const QVariantList& values);

    // Filter: a filter expression; only effective while filtering is on and
    // the text is not blank. A text that does not parse throws DataSetError
    // when it takes effect, and again on every walk until it is replaced.
    void setFilter(const QString& text);
    QString filter() const { return filterText_; }
    void setFiltered(bool on);
    bool filtered() const { return filtered_; }

    // Index: field names separated by ";", ascending, stable (equal keys keep
    // the order rows were added in). Empty means the order of adding.
    void setIndexFieldNames(const QString& names);
    QString indexFieldNames() const { return indexNames_; }

    // Filling without editing: a posted row at the end (query results).
    void appendRow(QVector<QVariant> values);
    void emptyRows();  // keeps definition, filter and index
    // Replaces this table's fields and rows with a copy of `other`'s rows as
    // they stand (all of them, in the order they were added); the filter and
    // index of this table stay as they are.
    void copyFrom(const DataSet& other);

    // Writes the definition and all rows, whatever the filter, as an XML data
    // packet, replacing `path` atomically. Posts a pending row first.
    void saveToFile(const QString& path);

protected:
    // Fills the table when it opens (queries and client datasets).
    virtual void doOpen() {}
    void setActive(bool active) { active_ = active; }

private:
    friend class Field;
    QVariant currentValue(int column) const;
    void requireActive() const;
    int requiredField(const QString& name) const;  // fieldIndex, throwing when absent
    QVector<int> resolveFields(const QString& names) const;
    void dropPending();
    void fieldsChanged();

    // View and look-up tables.
    void ensureView() const;
    void rebuildView() const;
    void invalidateView(int anchorRow = -1);
    void placeAppendedRow(int row);
    bool filterActive() const;
    const FilterExpression* boundFilter() const;
    void checkFilter() const;
    bool lessByIndex(int a, int b) const;
    qsizetype positionOf(int row) const;
    QString rowKey(const QVector<QVariant>& cells, const QVector<int>& columns) const;

    QVector<FieldDef> fields_;
    QVector<QVector<QVariant>> rows_;
    bool active_ = false;

    // Editing.
    bool editing_ = false;
    bool appending_ = false;
    int editRow_ = -1;
    QVector<QVariant> editOriginal_;
    std::function<void(DataSet&)> onCalcFields_;

    // Filter and index settings.
    QString filterText_;
    bool filtered_ = false;
    QString indexNames_;

    // Derived state, rebuilt lazily.
    mutable QVector<int> view_;  // stored rows, in the order walked
    mutable bool viewValid_ = true;
    mutable qsizetype current_ = 0;  // position in view_
    mutable int anchorRow_ = -1;     // stored row to stay on when the view is rebuilt
    mutable QVector<int> indexColumns_;
    mutable std::unique_ptr<FilterExpression> filter_;  // parsed and bound, or null
    // Per list of key columns: key -> the visible rows that hold it.
    mutable std::map<QVector<int>, QHash<QString, QVector<int>>> locateTables_;
};

// Where a client dataset's rows come from when it opens.
class DataProvider {
public:
    virtual ~DataProvider() = default;
    // Replaces `target`'s fields and rows with the result of `commandText`
    // (or of the provider's own command when it is empty), run with the
    // values of its parameters.
    virtual void provide(DataSet& target, const QString& commandText, const QVariantList& params) = 0;
};

// A table that gets its rows from a provider when it opens.
class ClientDataSet : public DataSet {
public:
    void setProvider(DataProvider* provider) { provider_ = provider; }
    DataProvider* provider() const { return provider_; }
    void setCommandText(const QString& text) { commandText_ = text; }
    QString commandText() const { return commandText_; }
    // Values of the command's "?" parameters, in order.
    void setParams(const QVariantList& values) { params_ = values; }
    QVariantList params() const { return params_; }

protected:
    void doOpen() override;

private:
    DataProvider* provider_ = nullptr;
    QString commandText_;
    QVariantList params_;
};

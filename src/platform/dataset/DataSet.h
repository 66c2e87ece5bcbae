#pragma once
// The in-memory table behind every dataset of the program: field
// definitions, rows and a current row. Query results, client datasets and
// the statements' tables are all DataSets.

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <QVector>
#include <stdexcept>

enum class FieldType { Integer, LargeInt, String, Float, Bcd, Date, Time, DateTime, Blob, Boolean };

struct FieldDef {
    QString name;
    FieldType type = FieldType::String;
    int size = 0;   // characters of a String
    int scale = 0;  // decimal places of a Bcd (its value is stored scaled, as qint64)
    bool required = false;
};

// Errors of the in-memory table (unknown field, bad conversion, closed table).
// what() is UTF-8.
class DataSetError : public std::runtime_error {
public:
    explicit DataSetError(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromUtf8(what()); }
};

// The date-time a Null reads as: day zero of the old platform, 30/12/1899.
QDateTime ZeroDateTime();

class DataSet;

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
    DataSet() = default;
    virtual ~DataSet() = default;
    DataSet(const DataSet&) = delete;
    DataSet& operator=(const DataSet&) = delete;

    // Structure.
    int fieldCount() const { return static_cast<int>(fields_.size()); }
    const FieldDef& fieldDef(int index) const { return fields_.at(index); }
    int fieldIndex(const QString& name) const;  // without regard to case; -1 when absent
    void addField(const FieldDef& def);
    void clearFields();

    // State and rows.
    bool active() const { return active_; }
    virtual void open();
    virtual void close();
    int recordCount() const { return static_cast<int>(rows_.size()); }

    // Navigation over the rows.
    void first();
    void next();
    bool eof() const { return current_ >= rows_.size(); }
    bool bof() const { return current_ == 0; }
    // Position of the current row among the visible rows (current order and
    // filter), from 0; setRecNo moves there (recordCount() means past the end).
    int recNo() const { return static_cast<int>(current_); }
    void setRecNo(int position);

    Field fieldByName(const QString& name) const;  // throws when the field does not exist
    Field field(int index) const { return Field(*this, index); }

    // Filling: rows are appended in order; the current row moves to the first.
    void appendRow(QVector<QVariant> values);
    void emptyRows();
    // Replaces this table's fields and rows with a copy of `other`'s.
    void copyFrom(const DataSet& other);

    QVariant cell(int row, int column) const { return rows_.at(row).at(column); }

protected:
    // Fills the table when it opens (queries and client datasets).
    virtual void doOpen() {}
    void setActive(bool active) { active_ = active; }

private:
    friend class Field;
    QVariant currentValue(int column) const;

    QVector<FieldDef> fields_;
    QVector<QVector<QVariant>> rows_;
    qsizetype current_ = 0;
    bool active_ = false;
};

// Where a client dataset's rows come from when it opens.
class DataProvider {
public:
    virtual ~DataProvider() = default;
    // Replaces `target`'s fields and rows with the result of `commandText`
    // (or of the provider's own command when it is empty).
    virtual void provide(DataSet& target, const QString& commandText) = 0;
};

// A table that gets its rows from a provider when it opens.
class ClientDataSet : public DataSet {
public:
    void setProvider(DataProvider* provider) { provider_ = provider; }
    DataProvider* provider() const { return provider_; }
    void setCommandText(const QString& text) { commandText_ = text; }
    QString commandText() const { return commandText_; }

protected:
    void doOpen() override;

private:
    DataProvider* provider_ = nullptr;
    QString commandText_;
};

#include "DataSet.h"

#include <QLocale>
#include <cmath>

namespace {
double pow10(int scale)
{
    double factor = 1.0;
    for (int i = 0; i < scale; ++i)
        factor *= 10.0;
    return factor;
}

// Floating-point text as the old platform wrote it: up to 15 significant
// digits, decimal comma, no thousands separators.
QString floatText(double value)
{
    QString text = QString::number(value, 'g', 15);
    text.replace(QLatin1Char('.'), QLatin1Char(','));
    return text;
}

double parseFloat(const QString& text)
{
    QString normal = text.trimmed();
    normal.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = normal.toDouble(&ok);
    if (!ok)
        throw DataSetError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
    return value;
}
}  // namespace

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
        return static_cast<double>(v.toLongLong()) / pow10(def().scale);
    case FieldType::Integer:
    case FieldType::LargeInt: return static_cast<double>(v.toLongLong());
    case FieldType::Float: return v.toDouble();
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
    case FieldType::String: {
        bool ok = false;
        const qint64 n = v.toString().trimmed().toLongLong(&ok);
        if (!ok)
            throw DataSetError(QStringLiteral("'%1' is not a valid integer value").arg(v.toString()));
        return n;
    }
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

// ---- DataSet ---------------------------------------------------------------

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
    fields_.append(def);
    for (auto& row : rows_)
        row.append(QVariant());
}

void DataSet::clearFields()
{
    fields_.clear();
    rows_.clear();
    current_ = 0;
}

void DataSet::open()
{
    if (active_)
        return;
    doOpen();
    active_ = true;
    current_ = 0;
}

void DataSet::close()
{
    active_ = false;
    current_ = 0;
}

void DataSet::first()
{
    current_ = 0;
}

void DataSet::setRecNo(int position)
{
    if (position < 0 || position > rows_.size())
        throw DataSetError(QStringLiteral("Row %1 is out of range").arg(position));
    current_ = position;
}

void DataSet::next()
{
    if (current_ < rows_.size())
        ++current_;
}

Field DataSet::fieldByName(const QString& name) const
{
    const int index = fieldIndex(name);
    if (index < 0)
        throw DataSetError(QStringLiteral("Field '%1' not found").arg(name));
    return Field(*this, index);
}

QVariant DataSet::currentValue(int column) const
{
    if (!active_)
        throw DataSetError(QStringLiteral("Cannot perform this operation on a closed dataset"));
    if (current_ >= rows_.size())
        return QVariant();  // no current row: every field reads as Null
    return rows_[current_].at(column);
}

void DataSet::appendRow(QVector<QVariant> values)
{
    values.resize(fields_.size());
    rows_.append(std::move(values));
}

void DataSet::emptyRows()
{
    rows_.clear();
    current_ = 0;
}

void DataSet::copyFrom(const DataSet& other)
{
    fields_ = other.fields_;
    rows_ = other.rows_;
    current_ = 0;
}

// ---- ClientDataSet ---------------------------------------------------------

void ClientDataSet::doOpen()
{
    if (provider_)
        provider_->provide(*this, commandText_);
}

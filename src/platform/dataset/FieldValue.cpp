/*
 * Converts incoming values into the stored form of each field type and turns stored cells into
 * comparison numbers and texts, locate keys and display texts. stored() is the single entry point
 * for writing: integers are range-checked, Bcd values are held as an integer scaled by the field's
 * scale, and strings are cut to the field's size. number(), compare() and key() read those forms
 * back, treating Null as 0 or as the empty text. Decimal texts are written with a comma and read
 * with either a comma or a point.
 */
#include "FieldValue.h"

#include <cmath>
#include <limits>

namespace fieldvalue {
namespace {
double pow10(int scale)
{
    // A scale of 0 or less gives 1; a scale of 2 gives 100.
    double factor = 1.0;
    for (int i = 0; i < scale; ++i)
        factor *= 10.0;
    return factor;
}

bool isWhole(FieldType type)
{
    return type == FieldType::Integer || type == FieldType::LargeInt;
}

qint64 toWhole(const FieldDef& def, const QVariant& value)
{
    qint64 n = 0;
    switch (value.typeId()) {
    // A text must be a whole number: "12,5" throws rather than being rounded.
    case QMetaType::QString: n = parseInteger(value.toString()); break;
    case QMetaType::Double:
    case QMetaType::Float: {
        // Rounds in the current rounding mode, which by default is to nearest with ties to even,
        // so 2.5 becomes 2; NaN, infinities and anything beyond the bound throw before the cast to
        // qint64.
        const double d = std::nearbyint(value.toDouble());
        if (!std::isfinite(d) || std::fabs(d) > 9.0e18)
            throw DataSetError(QStringLiteral("'%1' is not a valid integer value").arg(value.toString()));
        n = static_cast<qint64>(d);
        break;
    }
    default: {
        bool ok = false;
        n = value.toLongLong(&ok);
        if (!ok)
            throw DataSetError(QStringLiteral("'%1' is not a valid integer value").arg(value.toString()));
    }
    }
    // Integer fields are checked against the 32-bit range before stored() narrows the value;
    // LargeInt is bounded only by qint64.
    if (def.type == FieldType::Integer &&
        (n < std::numeric_limits<qint32>::min() || n > std::numeric_limits<qint32>::max()))
        throw DataSetError(
            QStringLiteral("%1 is out of range for the integer field '%2'").arg(QString::number(n), def.name));
    return n;
}

double toDouble(const QVariant& value)
{
    // Text goes through parseFloat(), so a decimal comma is accepted.
    if (value.typeId() == QMetaType::QString)
        return parseFloat(value.toString());
    bool ok = false;
    const double d = value.toDouble(&ok);
    if (!ok)
        throw DataSetError(QStringLiteral("'%1' is not a valid floating point value").arg(value.toString()));
    return d;
}
}  // namespace

bool isNumeric(FieldType type)
{
    return isWhole(type) || type == FieldType::Float || type == FieldType::Bcd;
}

QVariant stored(const FieldDef& def, const QVariant& value)
{
    if (!value.isValid())
        return QVariant();
    // An empty text clears a numeric field, as setting a number field from
    // its text always did.
    if (isNumeric(def.type) && value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty())
        return QVariant();
    switch (def.type) {
    case FieldType::Integer: return QVariant(static_cast<qint32>(toWhole(def, value)));
    case FieldType::LargeInt: return QVariant(toWhole(def, value));
    case FieldType::Float: return QVariant(toDouble(value));
    // Bcd is kept as the value times 10 to the scale, rounded half away from zero: 3.14159 at
    // scale 2 is stored as 314.
    case FieldType::Bcd: return QVariant(static_cast<qint64>(std::llround(toDouble(value) * pow10(def.scale))));
    case FieldType::String: {
        // A double becomes text with a decimal comma, as floatText() writes it; a size of 0 or
        // less means there is no width limit.
        QString s = value.typeId() == QMetaType::Double ? floatText(value.toDouble()) : value.toString();
        if (def.size > 0 && s.size() > def.size)
            s.truncate(def.size);
        return QVariant(s);
    }
    default: return value;
    }
}

QString text(const QVariant& cell)
{
    return cell.isValid() ? cell.toString() : QString();
}

double number(const FieldDef& def, const QVariant& cell)
{
    if (!cell.isValid())
        return 0.0;
    // A Bcd's scaled integer becomes a double here, once: the division by an
    // exact power of ten gives the double nearest to the decimal value.
    if (def.type == FieldType::Bcd)
        return static_cast<double>(cell.toLongLong()) / pow10(def.scale);
    return cell.toDouble();
}

int compare(const FieldDef& def, const QVariant& a, const QVariant& b)
{
    if (isWhole(def.type)) {
        // Whole numbers compare as qint64, so no precision is lost to doubles; Null counts as 0.
        const qint64 x = a.isValid() ? a.toLongLong() : 0;
        const qint64 y = b.isValid() ? b.toLongLong() : 0;
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (isNumeric(def.type)) {
        const double x = number(def, a);
        const double y = number(def, b);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    // Every non-numeric type, dates included, compares by its QVariant text, with Null as the
    // empty text.
    return text(a).compare(text(b), Qt::CaseSensitive);
}

QString key(const FieldDef& def, const QVariant& cell)
{
    if (!cell.isValid())
        return QString();
    // 17 significant digits give distinct texts for distinct doubles, so locate does not merge two
    // different Float values. A Null and an empty text both key as the empty string.
    if (def.type == FieldType::Float)
        return QString::number(cell.toDouble(), 'g', 17);
    return cell.toString();
}

QString displayText(const FieldDef& def, const QVariant& cell)
{
    if (!cell.isValid())
        return QString();
    switch (def.type) {
    case FieldType::Float:
    case FieldType::Bcd: return floatText(number(def, cell));
    case FieldType::Date: return cell.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case FieldType::Time: return cell.toTime().toString(QStringLiteral("HH:mm:ss"));
    case FieldType::DateTime: {
        const QDateTime stamp = cell.toDateTime();
        // A DateTime at exactly midnight shows as its date alone.
        if (stamp.time() == QTime(0, 0))
            return stamp.date().toString(QStringLiteral("dd/MM/yyyy"));
        return stamp.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    }
    case FieldType::Boolean: return cell.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case FieldType::Blob: return QString::fromLatin1(cell.toByteArray());
    default: return cell.toString();
    }
}

QString floatText(double value)
{
    // 15 significant digits, with the point turned into a comma: 0.1 shows as "0,1".
    QString text = QString::number(value, 'g', 15);
    text.replace(QLatin1Char('.'), QLatin1Char(','));
    return text;
}

double parseFloat(const QString& text)
{
    QString normal = text.trimmed();
    // Both "1,5" and "1.5" read as 1.5.
    normal.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = normal.toDouble(&ok);
    if (!ok)
        throw DataSetError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
    return value;
}

qint64 parseInteger(const QString& text)
{
    bool ok = false;
    const qint64 n = text.trimmed().toLongLong(&ok);
    // No decimal part is allowed, and the surrounding blanks are ignored.
    if (!ok)
        throw DataSetError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return n;
}

}  // namespace fieldvalue

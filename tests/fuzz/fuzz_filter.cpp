// Fuzz target: the input, as UTF-8, is a filter set on a small table with a
// field of every kind (Nulls included) and walked. A text that does not
// parse or bind gives DataSetError; one that does selects exactly the rows
// that "NOT (text)" leaves out.

#include <QSet>
#include <cstdint>
#include <cstdlib>
#include <optional>

#include "dataset/DataSet.h"

namespace {

void fill(DataSet& t)
{
    t.addField({QStringLiteral("K"), FieldType::Integer});
    t.addField({QStringLiteral("SEQ"), FieldType::Integer});
    t.addField({QStringLiteral("BIG"), FieldType::LargeInt});
    t.addField({QStringLiteral("NOME"), FieldType::String, 20});
    t.addField({QStringLiteral("VALOR"), FieldType::Float});
    t.addField({QStringLiteral("SALDO"), FieldType::Bcd, 0, 2});
    t.addField({QStringLiteral("DATA"), FieldType::Date});
    t.addField({QStringLiteral("SIM"), FieldType::Boolean});
    t.createDataSet();
    const QVariant null;
    const QVariantList rows[] = {
        {0, 1, qint64(1) << 40, "abc", 1.5, 1234, QDate(2014, 3, 31), true},
        {1, 61, -7, "D'ÁGUA", -0.0, -5, QDate(2000, 1, 1), false},
        {2, null, null, null, null, null, null, null},
        {3, 0, 0, "", 1e300, 0, QDate(2014, 12, 31), true},
        {4, -3, 9, "100%_x*", 3.0, 99999, null, false},
        {5, 7, 2, "3.1.90.11.00", 0.1, 10, QDate(1999, 2, 28), null},
    };
    for (const QVariantList& values : rows) {
        t.append();
        for (int i = 0; i < values.size(); ++i)
            t.setFieldValue(t.fieldDef(i).name, values[i]);
        t.post();
    }
}

DataSet& table()
{
    static DataSet ds;
    [[maybe_unused]] static const bool filled = (fill(ds), true);
    return ds;
}

// The keys of the rows `filter` lets through; nothing when it is refused.
std::optional<QSet<qint64>> select(const QString& filter)
{
    DataSet& t = table();
    try {
        t.setFilter(filter);
        t.setFiltered(true);
        QSet<qint64> keys;
        for (t.first(); !t.eof(); t.next())
            keys.insert(t.fieldByName(QStringLiteral("K")).asInteger());
        if (keys.size() != t.recordCount())
            std::abort();
        return keys;
    } catch (const DataSetError&) {
        return std::nullopt;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const std::optional<QSet<qint64>> rows = select(text);
    if (!rows)
        return 0;
    // Refused only where the extra nesting passes the limit.
    const std::optional<QSet<qint64>> others = select(QStringLiteral("NOT (") + text + QStringLiteral(")"));
    const std::optional<QSet<qint64>> all = select(QString());
    if (others && (rows->intersects(*others) || rows->size() + others->size() != all->size()))
        std::abort();
    return 0;
}

// The in-memory table: defining, appending, editing, locating, ordering,
// copying and emptying, as the statement computations use them.

#include <gtest/gtest.h>

#include "dataset/DataSet.h"

namespace {

// QUADRO Integer, RECEITA String(8), NOME String(5), VALOR Float.
void define(DataSet& ds)
{
    // The widths 8 and 5 are what the truncation and locate cases below rely on.
    ds.addField({QStringLiteral("QUADRO"), FieldType::Integer});
    ds.addField({QStringLiteral("RECEITA"), FieldType::String, 8});
    ds.addField({QStringLiteral("NOME"), FieldType::String, 5});
    ds.addField({QStringLiteral("VALOR"), FieldType::Float});
    ds.createDataSet();
}

// NOME and VALOR default to Null. The row is posted, so it is current but no longer editing
// afterwards.
void add(DataSet& ds, const QVariant& quadro, const QVariant& receita, const QVariant& nome = QVariant(),
         const QVariant& valor = QVariant())
{
    ds.append();
    ds.setFieldValue(QStringLiteral("QUADRO"), quadro);
    ds.setFieldValue(QStringLiteral("RECEITA"), receita);
    ds.setFieldValue(QStringLiteral("NOME"), nome);
    ds.setFieldValue(QStringLiteral("VALOR"), valor);
    ds.post();
}

// The visible rows as "QUADRO/RECEITA" texts, walked with first/next/eof.
QStringList walk(DataSet& ds)
{
    QStringList rows;
    // A Null QUADRO reads as the empty text, which gives entries such as "/B".
    for (ds.first(); !ds.eof(); ds.next())
        rows << ds.fieldByName(QStringLiteral("QUADRO")).asString() + QLatin1Char('/') +
                    ds.fieldByName(QStringLiteral("RECEITA")).asString();
    return rows;
}

TEST(DataSet, AppendedRowsStartNullAndStoreConvertedValues)
{
    DataSet ds;
    // A fresh table has no fields. createDataSet refuses to run until at least one is added.
    EXPECT_EQ(ds.fieldCount(), 0);
    EXPECT_THROW(ds.createDataSet(), DataSetError);  // nothing defined
    define(ds);
    EXPECT_EQ(ds.fieldCount(), 4);
    // createDataSet also opens the table.
    EXPECT_TRUE(ds.active());

    ds.append();
    EXPECT_TRUE(ds.editing());
    EXPECT_TRUE(ds.fieldByName(QStringLiteral("VALOR")).isNull());
    // Field names match regardless of case. The text "0061" is stored as the integer 61.
    ds.setFieldValue(QStringLiteral("quadro"), QStringLiteral("0061"));    // text to integer
    ds.setFieldValue(QStringLiteral("NOME"), QStringLiteral("ABCDEFGH"));  // cut to 5
    ds.setFieldValue(QStringLiteral("VALOR"), QStringLiteral("1234,56"));  // text to float
    ds.setFieldValue(QStringLiteral("RECEITA"), 11120100);                 // number to text
    // A text that is not a whole integer is refused, and QUADRO keeps the 61 set just before.
    EXPECT_THROW(ds.setFieldValue(QStringLiteral("QUADRO"), QStringLiteral("6a")), DataSetError);
    EXPECT_THROW(ds.setFieldValue(QStringLiteral("VALOR"), QStringLiteral("x")), DataSetError);
    // An unknown field name is refused rather than ignored.
    EXPECT_THROW(ds.setFieldValue(QStringLiteral("NADA"), 1), DataSetError);
    ds.post();
    EXPECT_FALSE(ds.editing());
    ds.post();  // nothing pending: no effect

    EXPECT_EQ(ds.fieldByName(QStringLiteral("QUADRO")).asInteger(), 61);  // the failed set left it alone
    EXPECT_EQ(ds.fieldByName(QStringLiteral("NOME")).asString(), QStringLiteral("ABCDE"));
    EXPECT_DOUBLE_EQ(ds.fieldByName(QStringLiteral("VALOR")).asFloat(), 1234.56);
    EXPECT_EQ(ds.fieldByName(QStringLiteral("RECEITA")).asString(), QStringLiteral("11120100"));

    // A row posted with no values has every field Null.
    ds.append();
    ds.post();
    EXPECT_EQ(ds.recordCount(), 2);
    EXPECT_EQ(ds.fieldByName(QStringLiteral("NOME")).asString(), QString());  // Null reads as ""
    EXPECT_EQ(ds.fieldByName(QStringLiteral("VALOR")).asFloat(), 0.0);        // and as 0
    ds.edit();
    ds.setFieldValue(QStringLiteral("VALOR"), 2.5);
    ds.setFieldValue(QStringLiteral("VALOR"), QVariant());  // back to Null
    ds.setFieldValue(QStringLiteral("QUADRO"), 5);
    // For a numeric field, blank text is treated like QVariant(): the field goes back to Null.
    ds.setFieldValue(QStringLiteral("QUADRO"), QStringLiteral(" "));  // an empty text clears a number
    ds.post();
    EXPECT_TRUE(ds.fieldByName(QStringLiteral("VALOR")).isNull());
    EXPECT_TRUE(ds.fieldByName(QStringLiteral("QUADRO")).isNull());
}

TEST(DataSet, SettingAFieldNeedsAPendingRowAndAnOpenTable)
{
    DataSet ds;
    define(ds);
    EXPECT_THROW(ds.edit(), DataSetError);  // no current row
    add(ds, 1, QStringLiteral("A"));
    // After add the row is already posted. Setting a field without edit or append first is
    // refused.
    EXPECT_THROW(ds.setFieldValue(QStringLiteral("NOME"), QStringLiteral("X")), DataSetError);
    ds.close();
    // A closed table refuses appends, and reads of its fields, as well.
    EXPECT_THROW(ds.append(), DataSetError);
    EXPECT_THROW(ds.fieldByName(QStringLiteral("NOME")).asString(), DataSetError);
}

TEST(DataSet, ClosingAndOpeningKeepDefinitionAndRows)
{
    DataSet ds;
    define(ds);
    add(ds, 1, QStringLiteral("A"));
    ds.append();  // still pending when the table closes: stored, not lost
    ds.setFieldValue(QStringLiteral("RECEITA"), QStringLiteral("B"));
    ds.close();
    EXPECT_FALSE(ds.active());
    // Opening again keeps both the definition and the rows, including the row that was pending
    // when the table closed.
    ds.open();
    ds.open();  // already open: nothing changes
    // The pending row's QUADRO was never set, so it walks as "/B".
    EXPECT_EQ(walk(ds), (QStringList{QStringLiteral("1/A"), QStringLiteral("/B")}));

    // emptyRows keeps the four fields, and an empty table is at eof.
    ds.emptyRows();
    EXPECT_EQ(ds.recordCount(), 0);
    EXPECT_EQ(ds.fieldCount(), 4);
    EXPECT_TRUE(ds.eof());
}

TEST(DataSet, APendingRowIsStoredByTheNextOperation)
{
    DataSet ds;
    define(ds);
    add(ds, 1, QStringLiteral("A"), QVariant(), 1.0);
    add(ds, 2, QStringLiteral("B"), QVariant(), 2.0);

    // A formula row: edit, then a new filter, a new index or an append stores it.
    ASSERT_TRUE(ds.locate(QStringLiteral("RECEITA"), {QStringLiteral("A")}));
    ds.edit();
    ds.setFieldValue(QStringLiteral("VALOR"), 10.0);
    // Changing the filter text alone, even before filtering is switched on, stores the pending
    // edit of row A.
    ds.setFilter(QStringLiteral("QUADRO = 2"));
    EXPECT_FALSE(ds.editing());

    ds.setFiltered(true);
    ds.first();
    ds.edit();
    ds.setFieldValue(QStringLiteral("VALOR"), 20.0);
    // A new index stores the edit of row B, which is the only row visible under QUADRO = 2.
    ds.setIndexFieldNames(QStringLiteral("RECEITA"));
    EXPECT_FALSE(ds.editing());

    // With the filter off, the RECEITA index walks A (10) and then B (20), showing that both edits
    // were kept.
    ds.setFiltered(false);
    ds.first();
    EXPECT_DOUBLE_EQ(ds.fieldByName(QStringLiteral("VALOR")).asFloat(), 10.0);
    ds.next();
    EXPECT_DOUBLE_EQ(ds.fieldByName(QStringLiteral("VALOR")).asFloat(), 20.0);

    ds.edit();
    ds.setFieldValue(QStringLiteral("VALOR"), 30.0);
    ds.append();  // stores the edit, then starts the new row
    ds.post();
    // locate must reach the row changed just before the append. Its 30 replaced the 20.
    ASSERT_TRUE(ds.locate(QStringLiteral("RECEITA"), {QStringLiteral("B")}));
    EXPECT_DOUBLE_EQ(ds.fieldByName(QStringLiteral("VALOR")).asFloat(), 30.0);
}

TEST(DataSet, LocateComparesKeysAsTheyAreStored)
{
    DataSet ds;
    define(ds);
    add(ds, 1, QStringLiteral("11120100"), QStringLiteral("IPTU"));
    add(ds, 2, QStringLiteral("11120100"), QStringLiteral("Q2"));
    add(ds, 1, QStringLiteral("1112"), QStringLiteral("ISS"));
    add(ds, 1, QVariant(), QStringLiteral("NULL"));
    add(ds, QString(), QStringLiteral("1112"), QStringLiteral("NOQ"));
    const QString keys = QStringLiteral("QUADRO;RECEITA");

    const struct {
        QVariantList values;
        const char* found;  // NOME of the row found, or nullptr
    } cases[] = {
        {{1, QStringLiteral("11120100")}, "IPTU"},
        {{2, QStringLiteral("11120100")}, "Q2"},
        {{QStringLiteral("02"), QStringLiteral("11120100")}, "Q2"},  // integer key compared as a number
        {{1, QStringLiteral("111201009999")}, "IPTU"},               // cut to the field's width first
        {{1, QStringLiteral("1112")}, "ISS"},                        // whole values, not prefixes
        {{1, QStringLiteral("111")}, nullptr},
        {{1, QStringLiteral("1112 ")}, nullptr},
        {{1, QString()}, "NULL"},  // Null equals the empty text
        {{1, QVariant()}, "NULL"},
        {{3, QStringLiteral("1112")}, nullptr},
        {{QString(), QStringLiteral("1112")}, "NOQ"},  // Null integer: the empty text
        {{0, QStringLiteral("1112")}, nullptr},        // and not 0
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.values[0].toString() + QLatin1Char(';') + c.values[1].toString()).toStdString());
        // Each case starts from the first row, IPTU. A failed locate must leave that row current.
        ds.setRecNo(0);
        EXPECT_EQ(ds.locate(keys, c.values), c.found != nullptr);
        // Not found: the current row stays where it was.
        EXPECT_EQ(ds.fieldByName(QStringLiteral("NOME")).asString(), QString::fromLatin1(c.found ? c.found : "IPTU"));
    }
    // Three ways to be refused: fewer values than key fields, an unknown field, and "x" for the
    // integer QUADRO.
    EXPECT_THROW(ds.locate(keys, {1}), DataSetError);  // one value per key
    EXPECT_THROW(ds.locate(QStringLiteral("NADA"), {1}), DataSetError);
    EXPECT_THROW(ds.locate(keys, {QStringLiteral("x"), QStringLiteral("1")}), DataSetError);
}

TEST(DataSet, LocateFollowsAppendsAndEditsOfKeys)
{
    // The merge of passes: look up, update when found, append when not;
    // a row appended by one pass is found by the next.
    DataSet ds;
    define(ds);
    const QString keys = QStringLiteral("QUADRO;RECEITA");
    // Pass two finds B (1 + 10 = 11) and appends C with 10. It then finds that new C and adds 10,
    // giving 20. The result is three rows, not four.
    const QStringList passOne{QStringLiteral("A"), QStringLiteral("B")};
    const QStringList passTwo{QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("C")};
    for (const QString& r : passOne)
        add(ds, 1, r, QVariant(), 1.0);
    for (const QString& r : passTwo) {
        if (ds.locate(keys, {1, r})) {
            ds.edit();
            ds.setFieldValue(QStringLiteral("VALOR"), ds.fieldByName(QStringLiteral("VALOR")).asFloat() + 10.0);
            ds.post();
        } else {
            add(ds, 1, r, QVariant(), 10.0);
        }
    }
    EXPECT_EQ(walk(ds), (QStringList{QStringLiteral("1/A"), QStringLiteral("1/B"), QStringLiteral("1/C")}));
    ASSERT_TRUE(ds.locate(keys, {1, QStringLiteral("C")}));
    EXPECT_DOUBLE_EQ(ds.fieldByName(QStringLiteral("VALOR")).asFloat(), 20.0);
    ASSERT_TRUE(ds.locate(keys, {1, QStringLiteral("B")}));
    EXPECT_DOUBLE_EQ(ds.fieldByName(QStringLiteral("VALOR")).asFloat(), 11.0);

    // Changing a key moves the row in the look-up too.
    ds.edit();
    ds.setFieldValue(QStringLiteral("RECEITA"), QStringLiteral("Z"));
    ds.post();
    // After B is renamed to Z, the old key no longer matches and the new one does.
    EXPECT_FALSE(ds.locate(keys, {1, QStringLiteral("B")}));
    EXPECT_TRUE(ds.locate(keys, {1, QStringLiteral("Z")}));
}

TEST(DataSet, LocateFindsTheFirstVisibleRowInTheCurrentOrder)
{
    DataSet ds;
    define(ds);
    add(ds, 2, QStringLiteral("X"), QStringLiteral("first"));
    add(ds, 1, QStringLiteral("X"), QStringLiteral("secnd"));
    add(ds, 3, QStringLiteral("X"), QStringLiteral("third"));
    const auto found = [&ds]() {
        return ds.locate(QStringLiteral("RECEITA"), {QStringLiteral("X")})
                   ? ds.fieldByName(QStringLiteral("NOME")).asString() + QLatin1Char('@') + QString::number(ds.recNo())
                   : QStringLiteral("none");
    };
    // Without an index, order of adding is used, and recNo counts from 0.
    EXPECT_EQ(found(), QStringLiteral("first@0"));
    ds.setIndexFieldNames(QStringLiteral("QUADRO"));
    // Under the QUADRO index, secnd (1) comes first and takes position 0.
    EXPECT_EQ(found(), QStringLiteral("secnd@0"));
    add(ds, 0, QStringLiteral("X"), QStringLiteral("new"));    // goes before every row
    add(ds, 2, QStringLiteral("X"), QStringLiteral("after"));  // after "first", its equal
    EXPECT_EQ(found(), QStringLiteral("new@0"));
    ASSERT_TRUE(ds.locate(QStringLiteral("NOME"), {QStringLiteral("after")}));
    // The order is 0 new, 1 secnd, 2 first, 2 after, 3 third, which puts after at position 3.
    EXPECT_EQ(ds.recNo(), 3);
    ds.edit();
    // after moves to 9 and new moves to 5, giving 1 2 3 5 9.
    ds.setFieldValue(QStringLiteral("QUADRO"), 9);
    ds.post();
    ASSERT_TRUE(ds.locate(QStringLiteral("NOME"), {QStringLiteral("new")}));
    ds.edit();
    ds.setFieldValue(QStringLiteral("QUADRO"), 5);
    ds.post();
    EXPECT_EQ(found(), QStringLiteral("secnd@0"));  // order now 1 2 3 5 9
    ds.setFilter(QStringLiteral("QUADRO > 1"));
    ds.setFiltered(true);
    // recNo counts visible rows only. With QUADRO > 1, first (2) is at 0.
    EXPECT_EQ(found(), QStringLiteral("first@0"));
    ds.setFilter(QStringLiteral("QUADRO > 3"));
    // With QUADRO > 3 only new (5) and after (9) remain. Changing the filter text takes effect
    // while filtering stays on.
    EXPECT_EQ(found(), QStringLiteral("new@0"));
    ds.setFilter(QStringLiteral("QUADRO > 9"));
    EXPECT_EQ(found(), QStringLiteral("none"));
}

TEST(DataSet, MergingTenThousandRowsIntoAnOrderedTable)
{
    // Each pass looks up every result row and appends the ones not found.
    // The time it takes (against twice the rows) is one of korv_bench's
    // figures.
    DataSet ds;
    define(ds);
    ds.setIndexFieldNames(QStringLiteral("RECEITA"));
    const int n = 10000;
    // 7919 shares no factor with 1000003, so every i below 1000003 gives a different code. The
    // codes are not ascending, so indexed appends land all over the order. The largest product,
    // 14999 * 7919 = 118777081, fits in int.
    const auto code = [](int i) { return QString::number(i * 7919 % 1000003); };
    for (int i = 0; i < n; ++i)
        add(ds, 1, code(i), QVariant(), 1.0);
    // i = 5000..9999 are found and set to 2.0. i = 10000..14999 are appended with 3.0, giving
    // 10000 + 5000 rows.
    for (int i = n / 2; i < n + n / 2; ++i) {
        if (ds.locate(QStringLiteral("QUADRO;RECEITA"), {1, code(i)})) {
            ds.edit();
            ds.setFieldValue(QStringLiteral("VALOR"), 2.0);
            ds.post();
        } else {
            add(ds, 1, code(i), QVariant(), 3.0);
        }
    }
    EXPECT_EQ(ds.recordCount(), n + n / 2);
    // code(n) is among the appended codes, so it holds 3.0.
    ASSERT_TRUE(ds.locate(QStringLiteral("QUADRO;RECEITA"), {1, code(n)}));
    EXPECT_DOUBLE_EQ(ds.fieldByName(QStringLiteral("VALOR")).asFloat(), 3.0);
}

TEST(DataSet, IndexIsAStableAscendingOrderWithNullFirst)
{
    DataSet ds;
    define(ds);
    add(ds, 2, QStringLiteral("B"), QStringLiteral("r1"));
    add(ds, 10, QStringLiteral("A"), QStringLiteral("r2"));
    add(ds, 2, QStringLiteral("A"), QStringLiteral("r3"));
    add(ds, 2, QStringLiteral("A"), QStringLiteral("r4"));  // same keys as r3: stays after it
    add(ds, QVariant(), QStringLiteral("b"), QStringLiteral("r5"));
    add(ds, 2, QVariant(), QStringLiteral("r6"));
    const auto names = [&ds]() {
        QStringList out;
        for (ds.first(); !ds.eof(); ds.next())
            out << ds.fieldByName(QStringLiteral("NOME")).asString();
        return out.join(QLatin1Char(' '));
    };
    // The refused index leaves no order in place, so rows still walk in order of adding.
    EXPECT_THROW(ds.setIndexFieldNames(QStringLiteral("QUADRO;NADA")), DataSetError);
    EXPECT_EQ(names(), QStringLiteral("r1 r2 r3 r4 r5 r6"));  // order of adding
    ds.setIndexFieldNames(QStringLiteral("QUADRO;RECEITA"));
    EXPECT_EQ(ds.indexFieldNames(), QStringLiteral("QUADRO;RECEITA"));
    // Integers as numbers (2 before 10), Null as 0 and as "", texts case-sensitively.
    EXPECT_EQ(names(), QStringLiteral("r5 r6 r3 r4 r1 r2"));

    // New and changed rows take their place in the order.
    add(ds, 2, QStringLiteral("A"), QStringLiteral("r7"));
    // r7 (2, A) sorts after its equals r3 and r4: r5 r6 r3 r4 r7, which is position 4.
    EXPECT_EQ(ds.recNo(), 4);  // the posted row stays current
    ASSERT_TRUE(ds.locate(QStringLiteral("NOME"), {QStringLiteral("r5")}));
    ds.edit();
    ds.setFieldValue(QStringLiteral("QUADRO"), 99);
    ds.post();
    EXPECT_EQ(ds.fieldByName(QStringLiteral("NOME")).asString(), QStringLiteral("r5"));
    // r5 now has the largest QUADRO, so it is the last of seven rows, at position 6, and is still
    // current.
    EXPECT_EQ(ds.recNo(), 6);
    EXPECT_EQ(names(), QStringLiteral("r6 r3 r4 r7 r1 r2 r5"));

    // An empty index name goes back to order of adding, with r7 at the end.
    ds.setIndexFieldNames(QString());
    EXPECT_EQ(names(), QStringLiteral("r1 r2 r3 r4 r5 r6 r7"));
}

TEST(DataSet, NavigationCountsOnlyTheVisibleRows)
{
    DataSet ds;
    define(ds);
    for (int i = 1; i <= 6; ++i)
        add(ds, i % 2, QString::number(i));
    ds.setFilter(QStringLiteral("QUADRO = 1"));
    EXPECT_EQ(ds.recordCount(), 6);  // not filtering yet
    ds.setFiltered(true);
    EXPECT_EQ(ds.recordCount(), 3);
    // setRecNo and cell use positions among the visible rows. Visible row 2 is "5", and cell(1, 1)
    // is RECEITA of visible row 1, "3".
    ds.setRecNo(2);
    EXPECT_EQ(ds.fieldByName(QStringLiteral("RECEITA")).asString(), QStringLiteral("5"));
    EXPECT_EQ(ds.cell(1, 1).toString(), QStringLiteral("3"));
    // A position equal to recordCount means eof. Any position past it is refused.
    ds.setRecNo(3);
    EXPECT_TRUE(ds.eof());
    EXPECT_THROW(ds.setRecNo(4), DataSetError);

    // A new row the filter hides is kept, only not walked.
    add(ds, 0, QStringLiteral("7"));
    // Posting a row the filter hides leaves the table at eof rather than on that row.
    EXPECT_TRUE(ds.eof());
    add(ds, 1, QStringLiteral("8"));
    EXPECT_EQ(walk(ds), (QStringList{QStringLiteral("1/1"), QStringLiteral("1/3"), QStringLiteral("1/5"),
                                     QStringLiteral("1/8")}));
    // An edit that takes a row out of the filter hides it.
    ds.first();
    ds.edit();
    ds.setFieldValue(QStringLiteral("QUADRO"), 0);
    ds.post();
    // Row 1/1 now fails QUADRO = 1, leaving 3, 5 and 8 visible.
    EXPECT_EQ(ds.recordCount(), 3);
    ds.setFiltered(false);
    EXPECT_EQ(ds.recordCount(), 8);
}

TEST(DataSet, CopyTakesDefinitionAndAllRowsAndStaysIndependent)
{
    DataSet source;
    define(source);
    add(source, 2, QStringLiteral("B"));
    add(source, 1, QStringLiteral("A"));
    source.setIndexFieldNames(QStringLiteral("QUADRO"));
    source.setFilter(QStringLiteral("QUADRO = 1"));
    source.setFiltered(true);

    DataSet copy;
    copy.copyFrom(source);
    // The test opens the copy before reading it.
    copy.open();
    EXPECT_EQ(copy.fieldCount(), 4);
    // Filter and index are not copied, and the copy walks every row in order of adding.
    EXPECT_EQ(copy.filter(), QString());
    EXPECT_EQ(copy.indexFieldNames(), QString());
    EXPECT_EQ(walk(copy), (QStringList{QStringLiteral("2/B"), QStringLiteral("1/A")}));  // all, in order added

    copy.first();
    copy.edit();
    copy.setFieldValue(QStringLiteral("RECEITA"), QStringLiteral("changed"));
    copy.post();
    // Edits to the copy and appends to the source do not reach each other. The source keeps its
    // filter and index.
    add(source, 1, QStringLiteral("C"));
    EXPECT_EQ(walk(source), (QStringList{QStringLiteral("1/A"), QStringLiteral("1/C")}));
    EXPECT_EQ(walk(copy), (QStringList{QStringLiteral("2/changed"), QStringLiteral("1/A")}));
}

TEST(DataSet, CalculationHandlerSetsStoredFieldsOnEveryPost)
{
    DataSet ds;
    ds.addField({QStringLiteral("SALDO_ANT"), FieldType::Float});
    ds.addField({QStringLiteral("ARRECADADO"), FieldType::Float});
    FieldDef soma{QStringLiteral("SOMAF"), FieldType::Float};
    // The field is marked calculated. Its value comes only from the handler, which runs on each
    // post and whose result is stored.
    soma.calculated = true;
    ds.addField(soma);
    ds.createDataSet();
    ds.setOnCalcFields([](DataSet& d) {
        d.setFieldValue(QStringLiteral("SOMAF"), d.fieldByName(QStringLiteral("SALDO_ANT")).asFloat() +
                                                     d.fieldByName(QStringLiteral("ARRECADADO")).asFloat());
    });
    ds.append();
    ds.setFieldValue(QStringLiteral("SALDO_ANT"), 1.5);
    ds.post();
    // ARRECADADO is still Null, which reads as 0, so 1.5 + 0 = 1.5.
    EXPECT_DOUBLE_EQ(ds.fieldByName(QStringLiteral("SOMAF")).asFloat(), 1.5);
    ds.edit();
    ds.setFieldValue(QStringLiteral("ARRECADADO"), 2.0);
    ds.post();
    EXPECT_DOUBLE_EQ(ds.fieldByName(QStringLiteral("SOMAF")).asFloat(), 3.5);
    EXPECT_TRUE(ds.fieldDef(2).calculated);
}

TEST(DataSet, OrderAndFilterSetBeforeTheFieldsTakeEffectOnceDefined)
{
    DataSet ds;
    // The order and the filter are set while no fields exist yet.
    ds.setIndexFieldNames(QStringLiteral("RECEITA"));
    ds.setFiltered(true);
    ds.setFilter(QStringLiteral("QUADRO = 1"));
    EXPECT_THROW(ds.setFilter(QStringLiteral("QUADRO = ")), DataSetError);  // parsed all the same
    // The filter is set again, so the outcome does not depend on what the refused text left
    // behind.
    ds.setFilter(QStringLiteral("QUADRO = 1"));
    define(ds);
    add(ds, 1, QStringLiteral("B"));
    add(ds, 2, QStringLiteral("A"));
    add(ds, 1, QStringLiteral("A"));
    // Once defined, the table applies both settings: 2/A is hidden, and the RECEITA order puts 1/A
    // before 1/B.
    EXPECT_EQ(walk(ds), (QStringList{QStringLiteral("1/A"), QStringLiteral("1/B")}));
}

}  // namespace

// Filter expressions: what each form of condition selects, precedence, the
// Null rule, the filters the statements use, and errors that name the text
// and the position.

#include <gtest/gtest.h>

#include "dataset/DataSet.h"
#include "dataset/FilterExpression.h"

namespace {

// The table's fields in column order; add() pairs its values with these names by position, so a
// list of values may stop early and leave the later fields unset.
const char* const kFields[] = {"NOME",      "QUADRO",    "SEQ",   "FONGRUPO", "VINGRUPO",
                               "VINCODIGO", "SUBFUNCAO", "CATEC", "TITULO"};

void define(DataSet& ds)
{
    for (const char* name : kFields) {
        const QString n = QString::fromLatin1(name);
        // Only QUADRO and SEQ are Integer; the error cases below rely on that split when they
        // refuse a text constant or a pattern against them.
        const bool integer = n == QLatin1String("QUADRO") || n == QLatin1String("SEQ");
        ds.addField({n, integer ? FieldType::Integer : FieldType::String, 20});
    }
    ds.createDataSet();
}

// Appends and posts one row, setting only as many fields as there are values; a default QVariant
// in the list stores a Null.
void add(DataSet& ds, const QVariantList& values)
{
    ds.append();
    for (int i = 0; i < values.size(); ++i)
        ds.setFieldValue(QString::fromLatin1(kFields[i]), values[i]);
    ds.post();
}

// Turns the given filter on and collects NOME of every row the walk reaches, in table order,
// joined by single blanks; a filter that selects nothing gives the empty string.
QString visible(DataSet& ds, const QString& filter)
{
    // Setting the text before turning filtering on makes setFiltered the call that puts it in
    // effect; while filtering stays on from a previous call, setFilter replaces the text in effect
    // at once.
    ds.setFilter(filter);
    ds.setFiltered(true);
    QStringList names;
    for (ds.first(); !ds.eof(); ds.next())
        names << ds.fieldByName(QStringLiteral("NOME")).asString();
    return names.join(QLatin1Char(' '));
}

// Seven rows r1 to r7 are built fresh for each test, so a filter set by one test never carries
// into another.
class FilterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        define(ds);
        const QVariant null;
        // NOME, QUADRO, SEQ, FONGRUPO, VINGRUPO, VINCODIGO, SUBFUNCAO, CATEC, TITULO
        add(ds, {"r1", 1, 1, "02", "200", "001", "361", "3.1.90.11.00", "A"});
        add(ds, {"r2", 1, 61, "05", "261", "000", "365", "3.1.90.91.01", "B"});
        // r3 has the only Null CATEC; the Null cases below select it through comparisons with the
        // empty text.
        add(ds, {"r3", 2, 3, "01", "263", "100", "122", null, "C"});
        add(ds, {"r4", 2, 7, "02", "000", "002", "368", "4.4.90.52.00", "D"});
        add(ds, {"r5", 1, 21, "05", "253", "003", "366", "3.1.90.13.01", "E"});
        add(ds, {"r6", 2, 22, "92", "2", "000", "367", "3.3.90.39.00", "F"});
        // r7 has SEQ 0, a lowercase CATEC for the case-sensitivity cases and a TITULO with an
        // apostrophe, which a quoted constant writes doubled.
        add(ds, {"r7", 1, 0, "02", "211", "004", "361", "abc", "D'ÁGUA"});
    }
    DataSet ds;
};

TEST_F(FilterTest, SelectsWhatEachConditionSays)
{
    // Each case pairs a filter with the NOME values it must select, in row order; for example
    // CATEC > '3.1.90.91.01' picks r4 (4.4...), r6 (3.3...) and r7 (abc) by text order, while r3's
    // Null, compared as the empty text, sorts below all of them.
    const struct {
        const char* filter;
        const char* rows;
    } cases[] = {
        // Integer constants, leading zeros, and every comparison.
        {"SEQ = 0061", "r2"},
        {"SEQ = 61", "r2"},
        {"QUADRO = 2 AND SEQ = 0003", "r3"},
        {" (SEQ  <= 21) ", "r1 r3 r4 r5 r7"},
        {" (SEQ  > 21) ", "r2 r6"},
        {"SEQ < 3", "r1 r7"},
        {"SEQ >= 22", "r2 r6"},
        {"SEQ <> 0", "r1 r2 r3 r4 r5 r6"},
        // Texts: whole values, prefixes with '*', case-sensitive.
        {"VINGRUPO = '2*'", "r1 r2 r3 r5 r6 r7"},
        {"VINGRUPO = '2'", "r6"},
        {"VINGRUPO = '25*' OR VINGRUPO = '26*'", "r2 r3 r5"},
        {"VINGRUPO <> '2*'", "r4"},
        {"CATEC = '3.1.90.11*' OR CATEC = '3.1.90.13*'", "r1 r5"},
        {"CATEC = 'abc'", "r7"},
        {"CATEC = 'ABC'", ""},
        {"CATEC > '3.1.90.91.01'", "r4 r6 r7"},
        {"TITULO = 'D''ÁGUA'", "r7"},
        // LIKE: '%' any run, '_' one character, the whole value.
        {"CATEC LIKE '_.1.%'", "r1 r2 r5"},
        {"CATEC LIKE '3%00'", "r1 r6"},
        {"CATEC LIKE '3.1'", ""},
        {"CATEC LIKE 'A%'", ""},
        {"(CATEC LIKE '_.1.%')  AND (NOT CATEC LIKE '_._.__.91%')", "r1 r5"},
        // Null compares as the empty text, also under NOT and <>.
        {"CATEC = ''", "r3"},
        {"NOT CATEC = '3.1.90.11*'", "r2 r3 r4 r5 r6 r7"},
        {"CATEC <> '3.1.90.11*'", "r2 r3 r4 r5 r6 r7"},
        {"NOT CATEC LIKE '_._.__.91%'", "r1 r3 r4 r5 r6 r7"},
        // NOT binds tighter than AND, AND tighter than OR.
        {"QUADRO = 2 OR QUADRO = 1 AND SEQ = 1", "r1 r3 r4 r6"},
        {"(QUADRO = 2 OR QUADRO = 1) AND SEQ = 1", "r1"},
        {"NOT QUADRO = 1 AND SEQ = 7", "r4"},
        {"NOT (QUADRO = 1 AND SEQ = 7)", "r1 r2 r3 r4 r5 r6 r7"},
        {"NOT NOT SEQ = 7", "r4"},
        // Blanks anywhere or nowhere, keywords and field names in any case.
        {"  (  QUADRO=1)AND(SEQ<>1 )  ", "r2 r5 r7"},
        {"fongrupo = '02' and not VinGrupo = '000'", "r1 r7"},
        {"   ", "r1 r2 r3 r4 r5 r6 r7"},
    };
    // All cases run in one test, so SCOPED_TRACE names the failing filter; as one example, QUADRO
    // = 2 OR QUADRO = 1 AND SEQ = 1 reads as QUADRO = 2 OR (QUADRO = 1 AND SEQ = 1), giving r3,
    // r4, r6 from the first part and r1 from the second.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filter);
        EXPECT_EQ(visible(ds, QString::fromUtf8(c.filter)), QString::fromLatin1(c.rows));
    }
}

// A chain of any length parses, binds, selects and is freed without using
// more stack than a short one; only nesting (brackets, NOT) has a limit.
TEST_F(FilterTest, ChainsOfAnyLengthSelectLikeShortOnes)
{
    // Builds count copies of term followed by last, joined by the keyword with a blank on each
    // side, so the text holds count + 1 conditions and only the last one differs.
    const auto chain = [](const QString& term, const char* keyword, int count, const QString& last) {
        QStringList terms(count, term);
        terms.append(last);
        return terms.join(QLatin1Char(' ') + QLatin1String(keyword) + QLatin1Char(' '));
    };
    const int n = 200000;
    // 200000 copies of QUADRO = 2 ANDed with SEQ = 7 leave only r4, the one row with QUADRO 2 and
    // SEQ 7; the OR chain likewise reduces to SEQ = 1, since no row has SEQ 99.
    EXPECT_EQ(visible(ds, chain(QStringLiteral("QUADRO = 2"), "AND", n, QStringLiteral("SEQ = 7"))), "r4");
    EXPECT_EQ(visible(ds, chain(QStringLiteral("SEQ = 99"), "OR", n, QStringLiteral("SEQ = 1"))), "r1");
    // By precedence the repeated term is SEQ = 3 OR ((NOT QUADRO = 2) AND SEQ = 0), true for r3
    // and r7; the final CATEC = '' keeps r3, whose Null compares as the empty text, and drops r7
    // with abc.
    EXPECT_EQ(visible(ds, chain(QStringLiteral("(SEQ = 3 OR NOT QUADRO = 2 AND SEQ = 0)"), "AND", n,
                                QStringLiteral("CATEC = ''"))),
              "r3");
    // 510 N characters become 255 copies of NOT and a blank; an odd count of negations acts as one
    // NOT, so every row but r4 passes, and a depth of 255 stays within the nesting limit.
    EXPECT_EQ(visible(ds, QString(255 * 2, QLatin1Char('N')).replace(QStringLiteral("NN"), QStringLiteral("NOT ")) +
                              QStringLiteral("SEQ = 7")),
              "r1 r2 r3 r5 r6 r7");
    // 200000 nested NOTs exceed the nesting limit, so the constructor alone already throws.
    EXPECT_THROW(FilterExpression(QStringLiteral("NOT ").repeated(n) + QStringLiteral("SEQ = 7")), DataSetError);
}

TEST_F(FilterTest, WalksOnlyWhileFilteringIsOnAndANewTextReplacesTheOld)
{
    // With filtering off the text is only stored: the count stays at seven until setFiltered turns
    // it on and only the three QUADRO 2 rows (r3, r4, r6) remain.
    ds.setFilter(QStringLiteral("QUADRO = 2"));
    EXPECT_EQ(ds.recordCount(), 7);
    ds.setFiltered(true);
    EXPECT_EQ(ds.recordCount(), 3);
    // A new text while filtering is on takes effect at once and replaces the old one rather than
    // combining with it; SEQ = 1 alone leaves r1.
    ds.setFilter(QStringLiteral("SEQ = 1"));
    EXPECT_EQ(ds.recordCount(), 1);
    ds.setFiltered(false);
    EXPECT_EQ(ds.recordCount(), 7);
}

TEST(FilterErrors, NameTheTextAndThePosition)
{
    // The same names and types as define(), given to bind directly, so these errors come from a
    // FilterExpression without any DataSet.
    QVector<FieldDef> fields;
    for (const char* name : kFields)
        fields.append(
            {QString::fromLatin1(name),
             qstrcmp(name, "SEQ") == 0 || qstrcmp(name, "QUADRO") == 0 ? FieldType::Integer : FieldType::String, 20});
    // Positions count characters from 1; an error at the end points one past the last character,
    // as the 6-character SEQ = with its trailing blank reports 7, while SEQ 5 points at the 5
    // standing where an operator belongs.
    const struct {
        const char* filter;
        int position;
    } cases[] = {
        {"SEQ = ", 7},  // constant missing at the end
        {"SEQ 5", 5},   // no operator
        {"SEQ == 5", 6},
        {"(SEQ = 1", 9},         // unclosed parenthesis
        {"SEQ = 1)", 8},         // stray parenthesis
        {"SEQ = 1 SEQ = 2", 9},  // two conditions without AND/OR
        {"SEQ = 1 AND", 12},
        {"AND SEQ = 1", 1},
        {"()", 2},
        {"CATEC = 'abc", 9},       // text without its closing apostrophe
        {"SEQ = 1 & SEQ = 2", 9},  // unknown character
        {"SEQ = \"1\"", 7},
        {"NADA = 1", 1},        // unknown field
        {"SEQ = 'x'", 7},       // not a number for an integer field
        {"SEQ LIKE '1%'", 10},  // patterns need a text field
        {"SEQ = '6*'", 7},
        {"CATEC = 5", 9},  // a text field needs a text constant
        {"CATEC LIKE 5", 12},
        {"CATEC > '3*'", 9},  // a prefix only with = or <>
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filter);
        const QString text = QString::fromLatin1(c.filter);
        // Syntax and field errors may throw from the constructor or from bind; the same message
        // checks apply whichever throws, and reaching ADD_FAILURE means the text was accepted.
        try {
            FilterExpression filter(text);
            filter.bind(fields);
            ADD_FAILURE() << "accepted";
        } catch (const DataSetError& e) {
            // The message must quote the whole filter text in double quotes and give the position
            // followed by a colon.
            EXPECT_TRUE(e.message().contains(QLatin1Char('"') + text + QLatin1Char('"'))) << e.what();
            EXPECT_TRUE(e.message().contains(QStringLiteral("position %1:").arg(c.position))) << e.what();
        }
    }
    // A "%1" in the text stays as written in the message.
    try {
        // The text has 18 characters and ends after AND, so position 19 is one past its end; the
        // exact match shows the %1 inside the quoted text is left as written.
        FilterExpression(QStringLiteral("NOME LIKE '%1' AND"));
        ADD_FAILURE() << "accepted";
    } catch (const DataSetError& e) {
        EXPECT_EQ(e.message(),
                  QStringLiteral(
                      "Error in the filter expression \"NOME LIKE '%1' AND\" at position 19: field name expected"));
    }
    // Nesting deep enough to exhaust the stack is refused, not a crash.
    EXPECT_THROW(FilterExpression(QString(100000, QLatin1Char('(')) + QStringLiteral("SEQ = 1")), DataSetError);
}

TEST_F(FilterTest, AFilterThatDoesNotParseNeverLetsRowsThrough)
{
    // Nothing follows OR, so this text never parses.
    const QString bad = QStringLiteral("SEQ = 1 OR");
    ds.setFilter(bad);  // filtering off: not in effect yet
    EXPECT_EQ(ds.recordCount(), 7);
    // setFiltered(true) throws but still leaves filtering on, so the broken text stays in effect
    // instead of every row showing.
    EXPECT_THROW(ds.setFiltered(true), DataSetError);
    EXPECT_TRUE(ds.filtered());
    // Every walk keeps failing until the text is replaced.
    EXPECT_THROW(ds.first(), DataSetError);
    EXPECT_THROW(ds.eof(), DataSetError);
    EXPECT_THROW(ds.recordCount(), DataSetError);
    EXPECT_THROW(ds.locate(QStringLiteral("SEQ"), {1}), DataSetError);

    // With filtering on, setFilter puts the text in effect at once, so the unknown field throws
    // here; recordCount keeps throwing until visible() installs a text that parses.
    EXPECT_THROW(ds.setFilter(QStringLiteral("NADA = 1")), DataSetError);  // filtering on: fails at once
    EXPECT_THROW(ds.recordCount(), DataSetError);
    EXPECT_EQ(visible(ds, QStringLiteral("SEQ = 1")), QStringLiteral("r1"));
}

// Every row of a grid of the values the statements' filters look at.
class StatementFilterTest : public ::testing::Test {
protected:
    // The cross product of the listed values, 4 x 4 x 11 x 7 x 2 = 2464 rows, so every combination
    // the statement filters test appears; TITULO is never set.
    void SetUp() override
    {
        define(ds);
        const QVariantList sources{"01", "02", "05", "92"};
        const QVariantList subfunctions{"361", "365", "122", "367"};
        const QVariantList ties{"200", "211", "221", "251", "253", "260", "261", "263", "264", "000", "2"};
        // One category is Null, so rows that differ from others only in CATEC exercise the rule
        // that Null compares as the empty text.
        const QVariantList categories{"3.1.90.11.00", "3.1.90.13.01", "3.3.90.39.00", "3.1.90.91.01",
                                      "3.1.90.01.00", QVariant(),     "4.1.90.03.00"};
        const QVariantList codes{"000", "001"};
        int n = 0;
        // A braced list is evaluated left to right, so n++ runs before n % 3 and n % 5: the first
        // row gets NOME 0, QUADRO 1 and SEQ 1, the second NOME 1, QUADRO 2 and SEQ 2.
        for (const auto& f : sources)
            for (const auto& s : subfunctions)
                for (const auto& v : ties)
                    for (const auto& c : categories)
                        for (const auto& code : codes)
                            add(ds, {QString::number(n++), n % 3, n % 5, f, v, code, s, c});
    }

    // The rows a filter lets through, as a set of NOME.
    QSet<QString> rows(const char* filter)
    {
        // Collecting into a set makes the comparisons below ignore row order.
        ds.setFilter(QString::fromLatin1(filter));
        ds.setFiltered(true);
        QSet<QString> out;
        for (ds.first(); !ds.eof(); ds.next())
            out.insert(ds.fieldByName(QStringLiteral("NOME")).asString());
        return out;
    }

    // The rows for which `predicate` holds over the fields it reads.
    template <typename P>
    QSet<QString> rowsWhere(P predicate)
    {
        // Turns filtering off so the walk visits all 2464 rows and the predicate alone decides;
        // rows() turns it back on with each new text.
        ds.setFiltered(false);
        QSet<QString> out;
        for (ds.first(); !ds.eof(); ds.next()) {
            // f reads a field by name as text, the form the predicates compare with their string
            // constants.
            const auto f = [this](const char* name) { return ds.fieldByName(QString::fromLatin1(name)).asString(); };
            if (predicate(f))
                out.insert(f("NOME"));
        }
        return out;
    }

    DataSet ds;
};

TEST_F(StatementFilterTest, BudgetAndExecutionFiltersAreTheUnionsTheirPartsDescribe)
{
    const char* f1 =
        "  (((FONGRUPO = '02' OR FONGRUPO = '05') AND (SUBFUNCAO = '361' OR SUBFUNCAO = '365' OR SUBFUNCAO = '366' OR "
        "SUBFUNCAO = '367' OR SUBFUNCAO = '368') AND (CATEC = '3.1.90.11*' OR CATEC = '3.1.90.13*')) OR (     "
        "(FONGRUPO = '02' OR FONGRUPO = '05') AND (SUBFUNCAO = '361' OR SUBFUNCAO = '365' OR SUBFUNCAO = '366' OR "
        "SUBFUNCAO = '367' OR SUBFUNCAO = '368') AND ((NOT CATEC = '3.1.90.11*') AND (NOT CATEC = '3.1.90.13*')))) ";
    const char* f2 =
        "    (FONGRUPO  = '02' OR FONGRUPO = '05') AND (((VINGRUPO  = '260' OR VINGRUPO = '262' OR VINGRUPO = '263')   "
        "AND (SUBFUNCAO = '361' OR SUBFUNCAO = '365' OR SUBFUNCAO = '366' OR SUBFUNCAO = '367' OR SUBFUNCAO = '368'))  "
        "OR ((VINGRUPO = '261')  AND (SUBFUNCAO = '361' OR SUBFUNCAO = '365' OR SUBFUNCAO = '366' OR SUBFUNCAO = '367' "
        "OR SUBFUNCAO = '368')  AND (CATEC LIKE '_.1.%')  AND (NOT CATEC LIKE '_._.__.91%'))) ";
    const char* f3 =
        "    (FONGRUPO = '02' OR FONGRUPO = '05') AND (SUBFUNCAO = '361' OR SUBFUNCAO = '365' OR SUBFUNCAO = '366' OR "
        "SUBFUNCAO = '367' OR SUBFUNCAO = '368') AND (CATEC = '3.1.90.11*' OR CATEC = '3.1.90.13*') ";
    const char* f4 =
        "    (FONGRUPO = '02' OR FONGRUPO = '05') AND (VINGRUPO = '261') AND (SUBFUNCAO = '361' OR SUBFUNCAO = '365' "
        "OR "
        "SUBFUNCAO = '366' OR SUBFUNCAO = '367' OR SUBFUNCAO = '368') AND (CATEC LIKE '_.1.%') AND (NOT CATEC LIKE "
        "'_._.__.91%') ";
    const char* f5 =
        "    (FONGRUPO = '02' OR FONGRUPO = '05') AND (SUBFUNCAO = '361' OR SUBFUNCAO = '365' OR SUBFUNCAO = '366' OR "
        "SUBFUNCAO = '367' OR SUBFUNCAO = '368') AND ((NOT CATEC = '3.1.90.11*') AND (NOT CATEC = '3.1.90.13*')) ";
    const char* f6 =
        "    (FONGRUPO  = '02' OR FONGRUPO = '05') AND (VINGRUPO  = '260' OR VINGRUPO = '262' OR VINGRUPO = '263') AND "
        "(SUBFUNCAO = '361' OR SUBFUNCAO = '365' OR SUBFUNCAO = '366' OR SUBFUNCAO = '367' OR SUBFUNCAO = '368')";

    // f1 is f3 OR f5 and f2 is f4 OR f6 written out in one text; f5 negates f3's category test
    // while keeping its other terms, so the two cannot share a row.
    const QSet<QString> budget3 = rows(f3), budget5 = rows(f5), exec4 = rows(f4), exec6 = rows(f6);
    // Non-empty parts keep the equalities below from holding trivially between empty sets.
    EXPECT_FALSE(budget3.isEmpty());
    EXPECT_FALSE(exec4.isEmpty());
    EXPECT_TRUE(budget3.intersects(budget5) == false);
    // The unions check that the long combined texts parse with the same grouping and precedence as
    // their parts.
    EXPECT_EQ(rows(f1), budget3 | budget5);
    EXPECT_EQ(rows(f2), exec4 | exec6);

    // F4 in words: sources 02/05, tie group 261, the usual subfunctions, a
    // category whose second part is 1 and whose fourth does not begin with 91.
    EXPECT_EQ(exec4, rowsWhere([](auto f) {
                  // A Null or empty CATEC splits into one empty part, so parts.size() > 3 fails
                  // for it, as LIKE '_.1.%' does in the filter.
                  const QStringList parts = f("CATEC").split(QLatin1Char('.'));
                  return (f("FONGRUPO") == QLatin1String("02") || f("FONGRUPO") == QLatin1String("05")) &&
                         f("VINGRUPO") == QLatin1String("261") &&
                         QStringList({"361", "365", "366", "367", "368"}).contains(f("SUBFUNCAO")) &&
                         parts.size() > 3 && parts[1] == QLatin1String("1") &&
                         !parts[3].startsWith(QLatin1String("91"));
              }));
    // F5 keeps the rows without a category (Null compares as the empty text).
    EXPECT_TRUE(rowsWhere([](auto f) {
                    // Every row with no category, source 02 and subfunction 361 must be in
                    // budget5; subtract leaves what budget5 lacks, which must be nothing.
                    return f("CATEC").isEmpty() && f("FONGRUPO") == QLatin1String("02") &&
                           f("SUBFUNCAO") == QLatin1String("361");
                })
                    .subtract(budget5)
                    .isEmpty());
}

TEST_F(StatementFilterTest, TiedResourceFiltersSelectTheListedTieGroups)
{
    // step3 puts VINGRUPO = '2*' in front of the list and step4 puts it twice; both must select
    // the same rows as the list alone with VINCODIGO <> '000'.
    const char* step3 =
        " (VINGRUPO = '2*') AND  (VINGRUPO = '200' OR VINGRUPO = '210' OR VINGRUPO = '220' OR   VINGRUPO = '230' OR "
        "VINGRUPO = '240' OR VINGRUPO = '25*' OR VINGRUPO = '26*') AND  (VINCODIGO <> '000') ";
    const char* step4 =
        " (VINGRUPO = '2*') AND  (VINGRUPO = '2*') AND  (VINGRUPO = '200' OR VINGRUPO = '210' OR VINGRUPO = '220' OR  "
        " VINGRUPO = '230' OR VINGRUPO = '240' OR VINGRUPO = '25*' OR VINGRUPO = '26*') AND  (VINCODIGO <> '000') ";
    // The grid's values 000 and 2 fail here: 2 begins with 2 but is neither listed nor begins with
    // 25 or 26.
    const QSet<QString> expected = rowsWhere([](auto f) {
        const QString v = f("VINGRUPO");
        return (QStringList({"200", "210", "220", "230", "240"}).contains(v) || v.startsWith(QLatin1String("25")) ||
                v.startsWith(QLatin1String("26"))) &&
               f("VINCODIGO") != QLatin1String("000");
    });
    EXPECT_FALSE(expected.isEmpty());
    EXPECT_EQ(rows(step3), expected);
    EXPECT_EQ(rows(step4), expected);
}

TEST_F(StatementFilterTest, TheStatementsOtherFilterShapesParse)
{
    // Filters checked only for being accepted; some name values absent from the grid, such as
    // sources 03 and 04 or QUADRO 5, and must pass even when they select nothing.
    const char* const filters[] = {
        " (FONGRUPO = '02' OR FONGRUPO = '05') AND (SUBFUNCAO = '361*') AND (CATEC <> '3.1.90.11*' AND CATEC <> "
        "'3.1.90.13*') ",
        "   ((FONGRUPO = '01' OR FONGRUPO = '03' OR FONGRUPO = '04') AND (     ((VINGRUPO   = '200') AND ((SUBFUNCAO "
        "= '122')    OR (SUBFUNCAO = '365')))   OR (((VINGRUPO  = '210') OR   (VINGRUPO  = '211')) AND ((SUBFUNCAO = "
        "'122') OR (SUBFUNCAO = '365') OR (SUBFUNCAO = '366') OR (SUBFUNCAO = '367') OR (SUBFUNCAO = '368')))   OR "
        "(((VINGRUPO  = '240') OR   (VINGRUPO  = '241')) AND  (SUBFUNCAO = '367')))) ",
        " (QUADRO = 1) AND (SEQ = 0001) AND  (VINGRUPO = '2*') AND  (VINGRUPO = '200' OR VINGRUPO = '210' OR VINGRUPO "
        "= '220' OR   VINGRUPO = '230' OR VINGRUPO = '240' OR VINGRUPO = '25*' OR VINGRUPO = '26*') AND  (VINCODIGO "
        "<> '000') ",
        "QUADRO = 1 AND SEQ = 0002 AND VINGRUPO = '253*'",
        " (SEQ = 0002) AND (FONGRUPO = '01') AND (VINGRUPO = '211') ",
        " (VINGRUPO = '252*' OR VINGRUPO = '250*' OR VINGRUPO = '253*')  AND (CATEC = '3.1.90.03*')",
        " (QUADRO = 5) AND (SEQ = 1) ",
        " SEQ = 1 ",
        " (SEQ = 0030) OR  (SEQ = 0050) OR  (SEQ = 0061) ",
    };
    for (const char* filter : filters) {
        SCOPED_TRACE(filter);
        // rows() sets the text and turns filtering on, which is where a rejected text would throw.
        EXPECT_NO_THROW(rows(filter));
    }
}

}  // namespace

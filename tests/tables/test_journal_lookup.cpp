// The journal lookup's query: its SQL text exactly as the window has always
// sent it, and the typed values as parameters in the order of their filters.

#include <gtest/gtest.h>

#include "JournalLookup.h"

namespace {

// The lookup's SQL as written out in full, without a filter.
const QString kBase = QStringLiteral(
    "SELECT"
    "        P.BALCO,"
    "         P.DATAE,"
    "         COALESCE(P.CDFUNCAO,    D.FUNCAO,    SUBSTRING(E.CFPRO_ANT FROM 1 FOR 2)) AS \"FUNCAO\","
    "         COALESCE(P.CDSUBFUNCAO, D.SUBFUNCAO, SUBSTRING(E.CFPRO_ANT FROM 4 FOR 3)) AS \"SUBFUNCAO\","
    "         P.FONGRUPO, COALESCE(P.VINGRUPO,'000') AS \"VINGRUPO\","
    "         COALESCE(P.VINCODIGO,'000') AS \"VINCODIGO\","
    "         COALESCE(P.CDCATEC, E.CATEC, D.CATEC, E.CATEC_ANT) AS \"CATEC\", T.NOME,"
    "         CAST(COALESCE(SUM(P.CREDI)-SUM(P.DEBIT),0) AS NUMERIC(14,2)) AS \"EMPENHADO\""
    "         FROM CONDIA_TCE P"
    "         LEFT JOIN FONGRUPO F     ON F.FONGRUPO  = P.FONGRUPO"
    "         LEFT JOIN VINCODIGO V    ON V.VINGRUPO  = P.VINGRUPO AND V.VINCODIGO = P.VINCODIGO"
    "         LEFT JOIN DESDIS D       ON D.FICHA     = P.FICHA_DES"
    "         LEFT JOIN DESPES E       ON E.PKEMP     = P.PKEMP"
    "         LEFT JOIN TABCATEC T     ON T.CATEC     = COALESCE(P.CDCATEC, E.CATEC, D.CATEC, E.CATEC_ANT)"
    "         LEFT JOIN TABSUBFUNCAO S ON S.SUBFUNCAO = COALESCE(P.CDSUBFUNCAO, D.SUBFUNCAO, SUBSTRING(E.CFPRO_ANT "
    "FROM 4 FOR 3))"
    "     WHERE (NOT P.BALCO IS NULL) ");
// The filters go between the base's WHERE and this tail. GROUP BY 1 to 9 names every selected
// column except the summed tenth, EMPENHADO. The order leaves out SUBFUNCAO, VINCODIGO and NOME.
const QString kGroupOrder = QStringLiteral("        GROUP BY 1,2,3,4,5,6,7,8,9        ORDER BY 1,2,3,5,6,8");

TEST(JournalLookup, WithoutFiltersTheBaseQuery)
{
    const JournalLookupQuery query = JournalLookupSql({});
    // With an empty filter, no condition text is added between the base and the grouping tail.
    EXPECT_EQ(query.sql, kBase + kGroupOrder);
    // There are no placeholders, so there are no parameters.
    EXPECT_TRUE(query.params.isEmpty());
}

TEST(JournalLookup, EveryFilterInItsOrderWithItsParameters)
{
    JournalLookupFilter filter;
    // The account is matched against P.BALCO with LIKE as a prefix, so "2921" is sent as "2921%".
    filter.conta = QStringLiteral("2921");
    // This flag switches the date range on. Both ends are inclusive and are passed as QDate
    // values.
    filter.porPeriodo = true;
    filter.dataIni = QDate(2014, 1, 1);
    filter.dataFim = QDate(2014, 3, 31);
    // The subfunction bounds are cast to BIGINT and compared numerically, so they are sent without
    // a trailing "%".
    filter.subfuncaoDe = QStringLiteral("361");
    filter.subfuncaoAte = QStringLiteral("368");
    // CATEC is filtered on E.CATEC alone, not on the coalesced column that the query selects.
    filter.catec = QStringLiteral("3190");
    filter.fongrupo = QStringLiteral("01");
    // The function code is an exact BIGINT comparison with "=", so "12" is sent unchanged.
    filter.funcao = QStringLiteral("12");
    filter.vinGrupo = QStringLiteral("220");
    filter.vinCodigo = QStringLiteral("001");
    const JournalLookupQuery query = JournalLookupSql(filter);
    // Each condition opens with " AND" so that it follows "(NOT P.BALCO IS NULL) " directly.
    EXPECT_EQ(query.sql,
              kBase +
                  QStringLiteral(
                      " AND (P.BALCO LIKE CAST(? AS VARCHAR(255))) "
                      " AND (P.DATAE >= ? AND P.DATAE <= ?)"
                      " AND (((COALESCE(P.CDSUBFUNCAO, D.SUBFUNCAO, SUBSTRING(E.CFPRO_ANT FROM 4 FOR 3)) >= "
                      "CAST(? AS BIGINT))   AND  (COALESCE(P.CDSUBFUNCAO, D.SUBFUNCAO, SUBSTRING(E.CFPRO_ANT FROM 4 "
                      "FOR 3)) <= CAST(? AS BIGINT)))) "
                      " AND (E.CATEC LIKE CAST(? AS VARCHAR(255))) "
                      " AND (P.FONGRUPO LIKE CAST(? AS VARCHAR(255))) "
                      " AND (COALESCE(P.CDFUNCAO,    D.FUNCAO,    SUBSTRING(E.CFPRO_ANT FROM 1 FOR 2)) =  CAST(? AS "
                      "BIGINT)) "
                      " AND (P.VINGRUPO LIKE CAST(? AS VARCHAR(255))) "
                      " AND (P.VINCODIGO LIKE CAST(? AS VARCHAR(255))) ") +
                  kGroupOrder);
    // Ten parameters match the ten placeholders in order. Only LIKE filters get "%" appended.
    const QVariantList expected = {QStringLiteral("2921%"), QDate(2014, 1, 1),     QDate(2014, 3, 31),
                                   QStringLiteral("361"),   QStringLiteral("368"), QStringLiteral("3190%"),
                                   QStringLiteral("01%"),   QStringLiteral("12"),  QStringLiteral("220%"),
                                   QStringLiteral("001%")};
    EXPECT_EQ(query.params, expected);
}

// A subfunction range needs both ends; the period is set as a whole.
TEST(JournalLookup, AHalfRangeSetsNoFilter)
{
    JournalLookupFilter filter;
    filter.subfuncaoDe = QStringLiteral("361");
    filter.dataIni = QDate(2014, 1, 1);
    // The range's lower end alone, and a start date without porPeriodo or an end date, each leave
    // the SQL exactly as the base.
    EXPECT_EQ(JournalLookupSql(filter).sql, kBase + kGroupOrder);
}

}  // namespace

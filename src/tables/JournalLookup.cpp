#include "JournalLookup.h"

#include "ComputationFrame.h"

namespace {

// One row per account, date, function, subfunction, source group, tie
// group, tie code, category and category name, with the journal's credits
// minus debits.
const QString kBase =
    QStringLiteral(
        "SELECT"
        "        P.BALCO,"
        "         P.DATAE,"
        "         ") +
    kEntryFunction + QStringLiteral(" AS \"FUNCAO\",         ") + kEntrySubfunction +
    QStringLiteral(
        " AS \"SUBFUNCAO\","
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
        "         LEFT JOIN TABSUBFUNCAO S ON S.SUBFUNCAO = ") +
    kEntrySubfunction + QStringLiteral("     WHERE (NOT P.BALCO IS NULL) ");
const QString kGroupOrder =
    QStringLiteral("        GROUP BY 1,2,3,4,5,6,7,8,9") + QStringLiteral("        ORDER BY 1,2,3,5,6,8");

// The filters, in the order they are appended. The texts are prefixes: LIKE
// with a "%" added to the value, which is cast so that it may be longer than
// the column (a longer prefix finds nothing; it is no error). The function
// and subfunction compare as numbers, as digits typed into the SQL did.
const QString kFiltroConta = QStringLiteral(" AND (P.BALCO LIKE CAST(? AS VARCHAR(255))) ");
const QString kFiltroDatas = QStringLiteral(" AND (P.DATAE >= ? AND P.DATAE <= ?)");
const QString kFiltroSubFuncao = QStringLiteral(" AND (((") + kEntrySubfunction +
                                 QStringLiteral(" >= CAST(? AS BIGINT)) ") + QStringLiteral("  AND  (") +
                                 kEntrySubfunction + QStringLiteral(" <= CAST(? AS BIGINT)))) ");
const QString kFiltroCatec = QStringLiteral(" AND (E.CATEC LIKE CAST(? AS VARCHAR(255))) ");
const QString kFiltroFon = QStringLiteral(" AND (P.FONGRUPO LIKE CAST(? AS VARCHAR(255))) ");
const QString kFiltroFuncao = QStringLiteral(" AND (") + kEntryFunction + QStringLiteral(" =  CAST(? AS BIGINT)) ");
const QString kFiltroVinGrupo = QStringLiteral(" AND (P.VINGRUPO LIKE CAST(? AS VARCHAR(255))) ");
const QString kFiltroVinCodigo = QStringLiteral(" AND (P.VINCODIGO LIKE CAST(? AS VARCHAR(255))) ");

QString likePrefix(const QString& text)
{
    return text + QLatin1Char('%');
}

}  // namespace

JournalLookupQuery JournalLookupSql(const JournalLookupFilter& filter)
{
    JournalLookupQuery query;
    QString filtro;
    const auto add = [&](const QString& condition, const QVariantList& values) {
        filtro += condition;
        query.params += values;
    };
    if (!filter.conta.isEmpty())
        add(kFiltroConta, {likePrefix(filter.conta)});
    if (filter.porPeriodo)
        add(kFiltroDatas, {filter.dataIni, filter.dataFim});
    if (!filter.subfuncaoDe.isEmpty() && !filter.subfuncaoAte.isEmpty())
        add(kFiltroSubFuncao, {filter.subfuncaoDe, filter.subfuncaoAte});
    if (!filter.catec.isEmpty())
        add(kFiltroCatec, {likePrefix(filter.catec)});
    if (!filter.fongrupo.isEmpty())
        add(kFiltroFon, {likePrefix(filter.fongrupo)});
    if (!filter.funcao.isEmpty())
        add(kFiltroFuncao, {filter.funcao});
    if (!filter.vinGrupo.isEmpty())
        add(kFiltroVinGrupo, {likePrefix(filter.vinGrupo)});
    if (!filter.vinCodigo.isEmpty())
        add(kFiltroVinCodigo, {likePrefix(filter.vinCodigo)});
    query.sql = kBase + filtro + kGroupOrder;
    return query;
}

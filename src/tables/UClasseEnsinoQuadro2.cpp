/*
 * Builds statement 2 into CDS from four lines. For each line, GeraLinha runs three grouped queries
 * over CONDIA_TCE (initial forecast, updated forecast, collection) and merges them into one row
 * per source group, tie group, tie code and revenue code. GeraQuadro defines the layout and builds
 * each line's three WHERE clauses from the period end date and month. It then calls GeraLinha line
 * by line and indexes the result. The descriptive columns come from left joins to FONGRUPO,
 * VINCODIGO and RECTAB.
 */
#include "UClasseEnsinoQuadro2.h"

namespace {

// The seven non-amount columns each query returns, in select order, handed to DetailRules as the
// descriptive fields of a row.
const QStringList kDescricao = {QStringLiteral("FONGRUPO"),      QStringLiteral("FONGRUPODESC"),
                                QStringLiteral("VINGRUPO"),      QStringLiteral("VINCODIGO"),
                                QStringLiteral("VINCODIGONOME"), QStringLiteral("CODRE"),
                                QStringLiteral("NOMRE")};

// The query of one pass: the descriptive columns, the pass's amount, the
// lookup tables; the clause follows.
QString selectText(const QString& amount)
{
    // The amount is the eighth select item. RECTAB is matched on the code with '00' appended, and
    // the caller's clause and GROUP BY follow the trailing blank.
    return QStringLiteral(
               "SELECT P.FONGRUPO, F.FONGRUPODESC, P.VINGRUPO, P.VINCODIGO, V.VINCODIGONOME, P.CODRE, "
               "R.NOMRE, ") +
           amount +
           QStringLiteral(
               " FROM CONDIA_TCE P LEFT JOIN FONGRUPO F ON F.FONGRUPO  = P.FONGRUPO LEFT JOIN VINCODIGO V "
               "ON V.VINGRUPO = P.VINGRUPO AND V.VINCODIGO = P.VINCODIGO LEFT JOIN RECTAB R ON "
               "R.CODRENUMERO = (P.CODRE||'00') ");
}

}  // namespace

void TEnsinoQ2::GeraQuadro(DataSet& CDS, const StatementPeriod& Periodo)
{
    QVector<FieldDef> layout = {
        {QStringLiteral("QUADRO"), FieldType::Integer},
        {QStringLiteral("SEQ"), FieldType::Integer},
        {QStringLiteral("TITULO"), FieldType::String, 255},
    };
    layout << SourceAndTieFields();
    layout << FieldDef{QStringLiteral("CODRE"), FieldType::String, 13}
           << FieldDef{QStringLiteral("NOMRE"), FieldType::String, 60};
    for (const QString& campo : RevenueAmountFields)
        layout << FieldDef{campo, FieldType::Float};
    DefineIfEmpty(CDS, layout);

    // D bounds the entry date in every clause; M bounds P.MES in the collected clauses only.
    const QString D = SqlDateLiteral(Periodo.DataFim);
    const QString M = MonthOfDate(Periodo.DataFim);
    // This leaves the date parenthesis open, so every clause built on data starts with ")" to
    // close it.
    const QString data = QStringLiteral("WHERE (P.DATAE <= ") + D;

    // Quadro 1, line 1: transfers tied to education, other than FUNDEB.
    const QString transferencias =
        QStringLiteral(" AND (P.VINGRUPO LIKE '2%' AND P.VINGRUPO NOT LIKE '26%') ") +
        QStringLiteral(
            " AND ((P.CODRE LIKE '172135%') OR (P.CODRE LIKE '17610200%') OR (P.CODRE LIKE '17620200%') OR "
            "(P.CODRE LIKE '21140100%') OR (P.CODRE LIKE '21230100%') OR ") +
        QStringLiteral(
            "      (P.CODRE LIKE '24210200%') OR (P.CODRE LIKE '24220200%') OR (P.CODRE LIKE '24710200%') "
            "OR (P.CODRE LIKE '24720200%')) ") +
        QStringLiteral(" AND (P.FONGRUPO IN ('02','05')) ");
    const QString inicio1 = QStringLiteral("WHERE      (P.DATAE <= ") + D + QStringLiteral(") ");
    // The initial forecast takes account 29111 and the updated forecast every 2911 account, each
    // with the transfer conditions.
    const QString prevIni1 = inicio1 + QStringLiteral(" AND (P.BALCO LIKE '29111%') ") + transferencias;
    const QString prevAtual1 = inicio1 + QStringLiteral(" AND (P.BALCO LIKE '2911%') ") + transferencias;
    const QString acumulado1 =
        data +
        QStringLiteral(") AND (P.BALCO LIKE '19114%') AND (P.VINGRUPO LIKE '2%' AND P.VINGRUPO NOT LIKE '26%') ") +
        QStringLiteral(" AND (P.CODRE NOT LIKE '13250105') AND (P.FONGRUPO IN ('02','05')) AND (P.MES <= ") + M +
        QStringLiteral(")  ");

    // Lines 2 to 4: the date bound, then each clause's own tail; the
    // collected clause ends with the month bound.
    const QString fimMes = M + QStringLiteral(") ");
    // Each entry carries a line's quadro, SEQ, title and three clauses; GeraLinha is called in
    // entry order.
    const struct {
        int quadro;
        int seq;
        QString titulo;
        QString prevIni;
        QString prevAtual;
        QString acumulado;
    } linhas[] = {
        {1, 1, QStringLiteral("TRANSFERÊNCIAS"), prevIni1, prevAtual1, acumulado1},
        // Financial income of the tied resources.
        {1, 2, QStringLiteral("APLICAÇÕES FINANCEIRAS"),
         data + QStringLiteral(") AND (P.BALCO LIKE '29111%') AND (P.FONGRUPO IN ('01','02','05')) AND (P.CODRE LIKE "
                               "'13250105') "),
         data + QStringLiteral(") AND (P.BALCO LIKE '2911%') AND (P.FONGRUPO IN ('01','02','05')) AND (P.CODRE LIKE "
                               "'13250105') "),
         data +
             QStringLiteral(") AND (P.FONGRUPO IN ('01','02','05')) AND (P.BALCO LIKE '19114%') AND (P.CODRE LIKE "
                            "'13250105%' OR P.CODRE LIKE '13250201%') AND (P.VINGRUPO NOT LIKE '263%') AND "
                            "(P.VINGRUPO LIKE '2%')AND (P.MES <= ") +
             fimMes},
        // FUNDEB transfers.
        {2, 3, QStringLiteral("TRANSFERÊNCIAS"),
         data + QStringLiteral(")  AND (P.BALCO LIKE '29111%') AND (P.FONGRUPO IN ('02','05')) AND (P.CODRE LIKE "
                               "'172401%' OR P.CODRE LIKE '172402%') "),
         data + QStringLiteral(")  AND (P.BALCO LIKE '2911%')  AND (P.FONGRUPO IN ('02','05')) AND (P.CODRE LIKE "
                               "'172401%' OR P.CODRE LIKE '172402%') "),
         data +
             QStringLiteral(")  AND (P.BALCO LIKE '19114%') AND (P.CODRE LIKE '172401%' OR P.CODRE LIKE "
                            "'172402%') AND (P.FONGRUPO IN ('02','05')) AND (P.VINGRUPO LIKE '26%' AND P.VINGRUPO "
                            "NOT LIKE '263%') AND (P.MES <= ") +
             fimMes},
        // Financial income of FUNDEB.
        {2, 4, QStringLiteral("APLICAÇÕES FINANCEIRAS"),
         data + QStringLiteral(")  AND (P.BALCO LIKE '29111%') AND (P.FONGRUPO IN ('02','05')) AND (P.CODRE LIKE "
                               "'13250102%') "),
         data + QStringLiteral(")  AND (P.BALCO LIKE '2911%')  AND (P.FONGRUPO IN ('02','05')) AND (P.CODRE LIKE "
                               "'13250102%') "),
         data +
             QStringLiteral(")  AND (P.BALCO LIKE '19114%') AND (P.CODRE LIKE '13250102%') AND (P.FONGRUPO IN "
                            "('02','05')) AND (P.MES <= ") +
             fimMes},
    };
    for (const auto& l : linhas)
        GeraLinha(l.quadro, l.seq, l.titulo, l.prevIni, l.prevAtual, l.acumulado, Periodo.Divisor, CDS);

    // Rows sort by quadro and line, then by source group, tie group, tie code and revenue code.
    CDS.setIndexFieldNames(QStringLiteral("QUADRO;SEQ;FONGRUPO;VINGRUPO;VINCODIGO;CODRE"));
    CDS.open();
}

// The flow matches statement 1, but rows are grouped by source and tie columns as well as the
// revenue code. COALESCE turns a null difference into 0.
void TEnsinoQ2::GeraLinha(int Quadro, int Seq, const QString& Titulo, const QString& WherePrevIni,
                          const QString& WherePrevAtual, const QString& WhereAcumulado, qint32 Divisor, DataSet& CDS)
{
    if (!BeginRevenueLine(CDS, Quadro, Seq, Titulo, WherePrevIni))
        return;

    const QString tail = QStringLiteral(
                             "GROUP BY P.FONGRUPO, F.FONGRUPODESC, P.VINGRUPO, P.VINCODIGO, "
                             "V.VINCODIGONOME, P.CODRE, R.NOMRE ") +
                         QStringLiteral(
                             "ORDER BY P.FONGRUPO, F.FONGRUPODESC, P.VINGRUPO, P.VINCODIGO, "
                             "V.VINCODIGONOME, P.CODRE, R.NOMRE");
    const QVector<Pass> passes = {
        MakePass(selectText(QStringLiteral("CAST(COALESCE(SUM(P.CREDI)-SUM(P.DEBIT),0) AS NUMERIC(14,2)) AS "
                                           "\"PREVISAO\"")),
                 WherePrevIni, tail, QStringLiteral("PREVISAO"), RevenueAmountFields[0]),
        MakePass(selectText(QStringLiteral("CAST(COALESCE(SUM(P.CREDI)-SUM(P.DEBIT),0) AS NUMERIC(14,2)) AS "
                                           "\"ATUALIZADO\"")),
                 WherePrevAtual, tail, QStringLiteral("ATUALIZADO"), RevenueAmountFields[1]),
        MakePass(selectText(QStringLiteral("CAST(COALESCE(SUM(P.DEBIT)-SUM(P.CREDI),0) AS NUMERIC(14,2)) AS "
                                           "\"ACUMULADO\"")),
                 WhereAcumulado, tail, QStringLiteral("ACUMULADO"), RevenueAmountFields[2]),
    };
    // FONGRUPO, VINGRUPO, VINCODIGO and CODRE are passed as key fields, and Quadro, Seq and Titulo
    // as the values for new rows, so the three passes meet on the same combination.
    const MergeRules rules = DetailRules(
        Quadro, Seq, Titulo,
        {QStringLiteral("FONGRUPO"), QStringLiteral("VINGRUPO"), QStringLiteral("VINCODIGO"), QStringLiteral("CODRE")},
        kDescricao, RevenueAmountFields);
    MergePasses(CDS, passes, rules, Divisor);
}

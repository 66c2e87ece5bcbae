#include "UClasseEnsinoQuadro4.h"

#include "funcoes.h"

namespace {

// The queries of one kind of line: the columns before the amount and the
// joins after it, for the balance pass and for the two movement passes.
struct Consultas {
    // Ends with a comma just before the amount expression, so GeraLinha can append the pass's SUM
    // column; VINGRUPO and VINCODIGO fall back to the entry's value, then to '000', as the ON
    // clause of the VINCODIGO join does.
    QString saldoColunas;
    // Starts with a space and FROM because it is appended straight after the amount's alias.
    QString saldoJuncoes;
    QString movimentoColunas;
    QString movimentoJuncoes;
    // The GROUP BY positions cover every column before the amount, so each query returns one
    // summed amount per unit, tie and account.
    QString agrupamento;
};

// Section 1: no source group.
const Consultas kSecao1 = {
    QStringLiteral("SELECT P.UG, E.NOME, E.ADM, COALESCE(C.VINGRUPO, P.VINGRUPO,'000') AS \"VINGRUPO\", "
                   "COALESCE(C.VINCODIGO, P.VINCODIGO,'000') AS \"VINCODIGO\", V.VINCODIGONOME, C.BANCO, C.AGENCIA, "
                   "P.CONTA, C.RECUR, "),
    QStringLiteral(" FROM CONDIA_TCE P LEFT JOIN DESCON C       ON C.CONTA     = P.CONTA LEFT JOIN VINCODIGO V    "
                   "ON V.VINGRUPO  = COALESCE(C.VINGRUPO, P.VINGRUPO,'000') AND V.VINCODIGO = COALESCE(C.VINCODIGO, "
                   "P.VINCODIGO,'000') LEFT JOIN TABEMPRESA E   ON E.EMPRESA   = P.UG "),
    QStringLiteral("SELECT     P.UG, E.NOME, E.ADM,     COALESCE(C.VINGRUPO, P.VINGRUPO,'000') AS \"VINGRUPO\",     "
                   "COALESCE(C.VINCODIGO, P.VINCODIGO,'000') AS \"VINCODIGO\",     V.VINCODIGONOME,     C.BANCO, "
                   "C.AGENCIA, P.CONTA, C.RECUR,     "),
    QStringLiteral(" FROM CONDIA_TCE P     LEFT JOIN DESCON C       ON C.CONTA     = P.CONTA     LEFT JOIN FONGRUPO "
                   "F     ON F.FONGRUPO  = P.FONGRUPO     LEFT JOIN VINCODIGO V    ON V.VINGRUPO  = "
                   "COALESCE(C.VINGRUPO, P.VINGRUPO,'000') AND V.VINCODIGO = COALESCE(C.VINCODIGO, "
                   "P.VINCODIGO,'000')     LEFT JOIN TABEMPRESA E   ON E.EMPRESA   = P.UG "),
    QStringLiteral("GROUP BY 1,2,3,4,5,6,7,8,9,10 ORDER BY 1,3,4,5,7"),
};

// Line 6: the register's source group, registered accounts only.
const Consultas kLinha6 = {
    QStringLiteral("SELECT P.UG, E.NOME, E.ADM, C.FONGRUPO, F.FONGRUPODESC, COALESCE(C.VINGRUPO, P.VINGRUPO,'000') "
                   "AS \"VINGRUPO\", COALESCE(C.VINCODIGO, P.VINCODIGO,'000') AS \"VINCODIGO\", V.VINCODIGONOME, "
                   "C.BANCO, C.AGENCIA, P.CONTA, C.RECUR, "),
    QStringLiteral(" FROM CONDIA_TCE P INNER JOIN DESCON C       ON C.CONTA     = P.CONTA LEFT JOIN FONGRUPO F     "
                   "ON F.FONGRUPO  = C.FONGRUPO LEFT JOIN VINCODIGO V    ON V.VINGRUPO  = COALESCE(C.VINGRUPO, "
                   "P.VINGRUPO,'000') AND V.VINCODIGO = COALESCE(C.VINCODIGO, P.VINCODIGO,'000') LEFT JOIN "
                   "TABEMPRESA E   ON E.EMPRESA   = P.UG "),
    QStringLiteral("SELECT     P.UG, E.NOME, E.ADM, C.FONGRUPO, F.FONGRUPODESC,     COALESCE(C.VINGRUPO, "
                   "P.VINGRUPO,'000') AS \"VINGRUPO\",     COALESCE(C.VINCODIGO, P.VINCODIGO,'000') AS "
                   "\"VINCODIGO\",     V.VINCODIGONOME,     C.BANCO, C.AGENCIA, P.CONTA, C.RECUR,     "),
    QStringLiteral(" FROM CONDIA_TCE P     INNER JOIN DESCON C      ON C.CONTA     = P.CONTA     LEFT JOIN FONGRUPO "
                   "F     ON F.FONGRUPO  = C.FONGRUPO     LEFT JOIN VINCODIGO V    ON V.VINGRUPO  = "
                   "COALESCE(C.VINGRUPO, P.VINGRUPO,'000') AND V.VINCODIGO = COALESCE(C.VINCODIGO, "
                   "P.VINCODIGO,'000')     LEFT JOIN TABEMPRESA E   ON E.EMPRESA   = P.UG "),
    QStringLiteral("GROUP BY 1,2,3,4,5,6,7,8,9,10,11,12 ORDER BY 1,3,4,5,6"),
};

// Line 7: the journal entry's source group; the three passes share their text.
const QString kLinha7Colunas = QStringLiteral(
    "SELECT P.UG, E.NOME, E.ADM, P.FONGRUPO, F.FONGRUPODESC, COALESCE(C.VINGRUPO, P.VINGRUPO,'000') AS "
    "\"VINGRUPO\", COALESCE(C.VINCODIGO, P.VINCODIGO,'000') AS \"VINCODIGO\", V.VINCODIGONOME, C.BANCO, C.AGENCIA, "
    "P.CONTA, C.RECUR, ");
const QString kLinha7Juncoes = QStringLiteral(
    " FROM CONDIA_TCE P LEFT JOIN DESCON C       ON C.CONTA     = P.CONTA LEFT JOIN FONGRUPO F     ON F.FONGRUPO  = "
    "P.FONGRUPO LEFT JOIN VINCODIGO V    ON V.VINGRUPO  = COALESCE(C.VINGRUPO, P.VINGRUPO,'000') AND V.VINCODIGO = "
    "COALESCE(C.VINCODIGO, P.VINCODIGO,'000') LEFT JOIN TABEMPRESA E   ON E.EMPRESA   = P.UG ");
// The balance and movement passes use the same columns and joins, so both halves of the struct
// point at the same text.
const Consultas kLinha7 = {kLinha7Colunas, kLinha7Juncoes, kLinha7Colunas, kLinha7Juncoes,
                           QStringLiteral("GROUP BY 1,2,3,4,5,6,7,8,9,10,11,12 ORDER BY 1,3,4,5,6")};

// The columns every appended row takes from its query row as text; the
// first are stored under the same names, NOME and RECUR under their own.
const QStringList kDescricao = {
    QStringLiteral("ADM"),   QStringLiteral("VINGRUPO"), QStringLiteral("VINCODIGO"), QStringLiteral("VINCODIGONOME"),
    QStringLiteral("BANCO"), QStringLiteral("AGENCIA"),  QStringLiteral("CONTA")};

// The managing unit, stored from its text (Null when the entry has none).
QString unidade(const DataSet& query)
{
    // Used both in the merge key and for the new row's UG, so a row found again in a later pass
    // compares with the same value it was stored with.
    return query.fieldByName(QStringLiteral("UG")).asString();
}

// Sets the balance and its side of every row from its three amounts, which
// are already in the statement's unit.
void recalculaSaldos(DataSet& CDS)
{
    // Walks every row of CDS, not only the current line's, so rows of earlier lines are recomputed
    // on each call; the result stays the same because it depends only on the three stored amounts.
    const QString campos[] = {QStringLiteral("SALDO_ANT"), QStringLiteral("ENTRADAS"), QStringLiteral("SAIDAS")};
    for (CDS.first(); !CDS.eof(); CDS.next()) {
        // A Null amount stops the run with ComputationError before any arithmetic; rows earlier in
        // the loop keep the balance already posted.
        for (const QString& campo : campos)
            if (CDS.fieldByName(campo).isNull())
                throw ComputationError(
                    QStringLiteral("Could not convert variant of type (Null) into type (Double): %1").arg(campo));
        // Rounded to two places before the side is chosen: SALDO_ANT 100.00, ENTRADAS 50.25 and
        // SAIDAS 200.00 give -49.75, so TIPO is C.
        const double saldo =
            ArredondaValor(CDS.fieldByName(campos[0]).asFloat() + CDS.fieldByName(campos[1]).asFloat() -
                               CDS.fieldByName(campos[2]).asFloat(),
                           2);
        CDS.edit();
        CDS.setFieldValue(QStringLiteral("SALDO"), saldo);
        // Only a positive balance is D; zero and negative balances are both C.
        CDS.setFieldValue(QStringLiteral("TIPO"), saldo > 0 ? QStringLiteral("D") : QStringLiteral("C"));
        CDS.post();
    }
}

}  // namespace

void TEnsinoQ4::GeraQuadro(DataSet& CDS, const StatementPeriod& Periodo)
{
    // The three passes fill SALDO_ANT, ENTRADAS and SAIDAS; SALDO and TIPO are derived from them
    // after each line's merge.
    QVector<FieldDef> layout = {
        {QStringLiteral("QUADRO"), FieldType::Integer},
        {QStringLiteral("SEQ"), FieldType::Integer},
        {QStringLiteral("ADM"), FieldType::String, 3},
        {QStringLiteral("FONGRUPO"), FieldType::String, 3},
        {QStringLiteral("FONGRUPODESC"), FieldType::String, 70},
        {QStringLiteral("UG"), FieldType::Integer},
        {QStringLiteral("NOMEEMPRESA"), FieldType::String, 80},
        {QStringLiteral("GRUPO"), FieldType::String, 60},
        {QStringLiteral("TITULO"), FieldType::String, 255},
        {QStringLiteral("VINGRUPO"), FieldType::String, 3},
        {QStringLiteral("VINCODIGO"), FieldType::String, 3},
        {QStringLiteral("VINCODIGONOME"), FieldType::String, 70},
        {QStringLiteral("BANCO"), FieldType::String, 3},
        {QStringLiteral("AGENCIA"), FieldType::String, 6},
        {QStringLiteral("CONTA"), FieldType::String, 12},
        {QStringLiteral("CONTANOME"), FieldType::String, 16},
        {QStringLiteral("SALDO_ANT"), FieldType::Float},
        {QStringLiteral("ENTRADAS"), FieldType::Float},
        {QStringLiteral("SAIDAS"), FieldType::Float},
        {QStringLiteral("SALDO"), FieldType::Float},
        {QStringLiteral("TIPO"), FieldType::String, 3},
        {QStringLiteral("TIPOANT"), FieldType::String, 3},
    };
    // The layout is applied only to a CDS with no fields, so a CDS the caller has already defined
    // is used as it is.
    DefineIfEmpty(CDS, layout);
    SaveLayoutFile(CDS, QStringLiteral("TREMALVORINEQ4.XML"));

    // Every clause: the line's accounts up to the period end whose tie group
    // (the register's, else the entry's) begins with 2; the balance takes
    // the opening entries (IE up to 3), the movement the others but 35 and 36.
    const QString DataFim = SqlDateLiteral(Periodo.DataFim);
    // Unlike the selected columns, this has no '000' fallback: when neither the register nor the
    // entry has a tie group, COALESCE gives NULL, LIKE is not true and the entry is left out.
    const QString vinculo = QStringLiteral(" AND (COALESCE(C.VINGRUPO, P.VINGRUPO) LIKE '2%') ");
    // The account prefix is spliced into a LIKE pattern, so it matches every longer account code
    // that starts with it; only an upper date bound is set, so every qualifying opening entry up
    // to DataFim counts.
    const auto saldo = [&](const QString& conta) {
        return QStringLiteral("WHERE (P.BALCO LIKE '") + conta +
               QStringLiteral("%')  AND (P.IE <= 3)  AND (P.DATAE <= ") + DataFim + QStringLiteral(") ") + vinculo;
    };
    // Both the entries pass and the exits pass use this clause, summing DEBIT and CREDI
    // respectively; IE 35 and 36 are in neither the movement nor, being above 3, the balance.
    const auto movimento = [&](const QString& conta) {
        return QStringLiteral("WHERE (P.BALCO LIKE '") + conta +
               QStringLiteral("%')  AND (P.IE > 3 AND P.IE <> 35 AND P.IE <> 36)  AND (P.DATAE <= ") + DataFim +
               QStringLiteral(") ") + vinculo;
    };
    const QString anteriores = QStringLiteral("  AND (COALESCE(C.VINGRUPO, P.VINGRUPO) LIKE '2%') ") +
                               QStringLiteral("  AND (P.FONGRUPO IN ('91','92','93','94','95','97')) ");
    // Uses the same IE split as saldo and movimento, but with the fixed account prefix 1932901
    // instead of a line's prefix.
    const QString saldo7 = QStringLiteral("WHERE (P.BALCO LIKE '1932901%')   AND (P.IE <= 3)   AND (P.DATAE <= ") +
                           DataFim + QStringLiteral(") ") + anteriores;
    const QString movimento7 = QStringLiteral(
                                   "WHERE (P.BALCO LIKE '1932901%')   AND (P.IE > 3 AND P.IE <> 35 AND "
                                   "P.IE <> 36)   AND (P.DATAE <= ") +
                               DataFim + QStringLiteral(") ") + anteriores;

    const QString disponibilidades = QStringLiteral("DISPONIBILIDADES");
    const QString aplicacoes = QStringLiteral("APLICAÇÕES FINANCEIRAS");
    // One entry per line, in the order GeraLinha is called; QUADRO and SEQ go into every row the
    // line creates.
    const struct {
        int quadro;
        int seq;
        QString grupo;
        QString titulo;
        QString saldo;
        QString movimento;
    } linhas[] = {
        {1, 1, disponibilidades, QStringLiteral("CAIXA"), saldo("11111"), movimento("11111")},
        {1, 2, disponibilidades, QStringLiteral("BANCOS"), saldo("11112"), movimento("11112")},
        {1, 3, aplicacoes, QStringLiteral("POUPANÇA"), saldo("1111307"), movimento("1111307")},
        {1, 4, aplicacoes, QStringLiteral("FUNDO DE APLICAÇÃO FINANCEIRA"), saldo("1111308"), movimento("1111308")},
        {1, 5, aplicacoes, QStringLiteral("OUTRAS APLICAÇÕES"), saldo("1111309"), movimento("1111309")},
        {2, 6, QStringLiteral("DO EXERCÍCIO"), QString(), saldo("11112"), movimento("11112")},
        {2, 7, QStringLiteral("DE EXERCÍCIOS ANTERIORES"), QString(), saldo7, movimento7},
    };
    // Each line runs its three passes and the balance recompute before the next line starts; the
    // same where clause goes to the entries and exits passes.
    for (const auto& l : linhas)
        GeraLinha(l.quadro, l.seq, l.grupo, l.titulo, l.saldo, l.movimento, l.movimento, Periodo.Divisor, CDS);

    // Set after all lines are merged; because UG comes first, a managing unit's rows of both
    // sections print together.
    CDS.setIndexFieldNames(QStringLiteral("UG;ADM;SEQ;FONGRUPO;GRUPO;TITULO;VINGRUPO;VINCODIGO"));
    CDS.open();
}

void TEnsinoQ4::GeraLinha(int Quadro, int Seq, const QString& Grupo, const QString& Titulo,
                          const QString& WhereSaldoAnt, const QString& WhereEntradas, const QString& WhereSaidas,
                          qint32 Divisor, DataSet& CDS)
{
    // CDS is opened before the section check, so a call with any other Quadro still leaves it open
    // and adds nothing.
    CDS.open();
    if (Quadro != 1 && Quadro != 2)
        return;
    // Section 1 always uses kSecao1; in section 2, Seq 6 selects kLinha6 and any other Seq selects
    // kLinha7.
    const Consultas& q = Quadro == 1 ? kSecao1 : Seq == 6 ? kLinha6 : kLinha7;
    const bool secao2 = Quadro != 1;
    // Passes 0, 1 and 2 are balance, entries and exits, and fillNewRow's switch relies on this
    // order; each amount is COALESCEd to 0 and cast to two decimals, and the balance pass pairs
    // the query column SALDO with the row field SALDO_ANT.
    const QVector<Pass> passes = {
        MakePass(q.saldoColunas +
                     QStringLiteral("CAST(COALESCE(SUM(P.DEBIT)-SUM(P.CREDI),0) AS NUMERIC(14,2)) AS \"SALDO\"") +
                     q.saldoJuncoes,
                 WhereSaldoAnt, q.agrupamento, QStringLiteral("SALDO"), QStringLiteral("SALDO_ANT")),
        MakePass(q.movimentoColunas +
                     QStringLiteral("CAST(COALESCE(SUM(P.DEBIT),0) AS NUMERIC(14,2)) AS \"ENTRADAS\"") +
                     q.movimentoJuncoes,
                 WhereEntradas, q.agrupamento, QStringLiteral("ENTRADAS"), QStringLiteral("ENTRADAS")),
        MakePass(q.movimentoColunas + QStringLiteral("CAST(COALESCE(SUM(P.CREDI),0) AS NUMERIC(14,2)) AS \"SAIDAS\"") +
                     q.movimentoJuncoes,
                 WhereSaidas, q.agrupamento, QStringLiteral("SAIDAS"), QStringLiteral("SAIDAS")),
    };

    MergeRules rules;
    rules.keyFields = secao2 ? QStringLiteral("QUADRO;GRUPO;TITULO;UG;ADM;FONGRUPO;VINGRUPO;VINCODIGO;CONTA")
                             : QStringLiteral("QUADRO;GRUPO;TITULO;UG;ADM;VINGRUPO;VINCODIGO;CONTA");
    // FONGRUPO is read only in section 2, because kSecao1 does not select it.
    rules.keyValues = [&](const DataSet& query) {
        QVariantList values{Quadro, Grupo, Titulo, unidade(query), query.fieldByName(QStringLiteral("ADM")).asString()};
        if (secao2)
            values << query.fieldByName(QStringLiteral("FONGRUPO")).asString();
        for (const char* column : {"VINGRUPO", "VINCODIGO", "CONTA"})
            values << query.fieldByName(QLatin1String(column)).asString();
        return values;
    };
    // Runs for a query row that matches no existing row, with the index of the pass that found it.
    rules.fillNewRow = [&](DataSet& table, const DataSet& query, int pass) {
        table.setFieldValue(QStringLiteral("QUADRO"), Quadro);
        table.setFieldValue(QStringLiteral("SEQ"), Seq);
        table.setFieldValue(QStringLiteral("GRUPO"), Grupo);
        table.setFieldValue(QStringLiteral("TITULO"), Titulo);
        table.setFieldValue(QStringLiteral("UG"), unidade(query));
        CopyColumnsAsText(table, query, kDescricao);
        table.setFieldValue(QStringLiteral("NOMEEMPRESA"), query.fieldByName(QStringLiteral("NOME")).asString());
        table.setFieldValue(QStringLiteral("CONTANOME"), query.fieldByName(QStringLiteral("RECUR")).asString());
        if (secao2)
            CopyColumnsAsText(table, query, {QStringLiteral("FONGRUPO"), QStringLiteral("FONGRUPODESC")});
        // The amounts a new row starts with; the pass's own is set after.
        // SALDO and TIPO are placeholders that the recompute replaces.
        switch (pass) {
        // Balance pass: a query balance of exactly 0 makes TIPOANT C.
        case 0:
            SetFields(table, {QStringLiteral("ENTRADAS"), QStringLiteral("SAIDAS"), QStringLiteral("SALDO")}, 0.0);
            table.setFieldValue(QStringLiteral("TIPO"), QString(""));
            // The side of the balance brought forward, before division and rounding.
            table.setFieldValue(QStringLiteral("TIPOANT"), query.fieldByName(QStringLiteral("SALDO")).asFloat() > 0
                                                               ? QStringLiteral("D")
                                                               : QStringLiteral("C"));
            break;
        // A row first seen in the entries pass had no opening balance, so SALDO_ANT is 0 and
        // TIPOANT is C; TIPO is preset only in section 2, and in section 1 it stays unset until
        // recalculaSaldos.
        case 1:
            SetFields(table, {QStringLiteral("SALDO_ANT"), QStringLiteral("SALDO")}, 0.0);
            if (secao2)
                table.setFieldValue(QStringLiteral("TIPO"), QStringLiteral("C"));
            table.setFieldValue(QStringLiteral("TIPOANT"), QStringLiteral("C"));
            break;
        // Exits pass, or any later index: the two earlier amounts start at 0.
        default:
            SetFields(table, {QStringLiteral("SALDO_ANT"), QStringLiteral("ENTRADAS")}, 0.0);
            table.setFieldValue(QStringLiteral("TIPOANT"), QStringLiteral("C"));
            break;
        }
    };
    // Divisor travels with the passes, so the stored amounts are already in the statement's unit
    // when recalculaSaldos reads them.
    MergePasses(CDS, passes, rules, Divisor);
    // Runs after all three passes so that each balance uses the final amounts of its row.
    recalculaSaldos(CDS);
}

/*
 * Builds statement 1 into CDS in one fixed sequence of steps: title rows, detail rows read from
 * CONDIA_TCE grouped by revenue code, and formula rows that write the sums of other lines into a
 * line's title row. Helper functions assemble each line's three WHERE clauses (initial forecast,
 * updated forecast, collection) from account prefixes, revenue code conditions and the period end.
 * GeraQuadro runs the steps in array order. It hands title and detail steps to GeraLinha and
 * formula steps to TotalizaLinha, so every line a formula names must be filled by an earlier step.
 * The rows are finally indexed by QUADRO;SEQ;RECEITA.
 */
#include "UClasseEnsinoQuadro1.h"

#include "BaseDadosConfig.h"
#include "funcoes.h"

namespace {

// The three WHERE clauses of a line, one per amount column, in the order GeraLinha takes them:
// PREV_INICIAL, PREV_ATUAL, ACUMULADO.
struct Clauses {
    QString prevIni;
    QString prevAtual;
    QString acumulado;
};

// Quadro 1: initial forecast, updated forecast (without the deductions of
// account 29113) and collection, each bounded by the period end.
Clauses quadro1(const QString& codes, const QString& DataFim)
{
    // Each clause starts with WHERE, so codes must be a bare condition. For example, codes
    // "(P.CODRE LIKE '1112%')" with DataFim D gives " WHERE (P.BALCO LIKE '29111%') AND (P.CODRE
    // LIKE '1112%') AND (P.DATAE <= D) " for the initial forecast. The updated forecast takes
    // every 2911 account except 29113.
    return {
        QStringLiteral(" WHERE (P.BALCO LIKE '29111%') AND ") + codes + QStringLiteral(" AND (P.DATAE <= ") + DataFim +
            QStringLiteral(") "),
        QStringLiteral(" WHERE (P.BALCO LIKE '2911%')  AND ") + codes + QStringLiteral(" AND (P.DATAE <= ") + DataFim +
            QStringLiteral(") AND (P.BALCO NOT LIKE '29113%') "),
        QStringLiteral(" WHERE (P.BALCO LIKE '19114%') AND ") + codes + QStringLiteral(" AND (P.DATAE <= ") + DataFim +
            QStringLiteral(") "),
    };
}

// Quadro 2: both forecasts from the deduction account 29113, collection from
// 19115.
Clauses quadro2(const QString& codes, const QString& DataFim)
{
    // The deduction account has no initial/updated split here, so the same text serves both
    // forecast columns.
    const QString previsao = QStringLiteral(" WHERE (P.BALCO LIKE '29113%') AND ") + codes +
                             QStringLiteral(" AND (P.DATAE <= ") + DataFim + QStringLiteral(")");
    return {previsao, previsao,
            QStringLiteral(" WHERE (P.BALCO LIKE '19115%') AND ") + codes + QStringLiteral(" AND (P.DATAE <= ") +
                DataFim + QStringLiteral(")")};
}

// Line 21, fines and interest: codes 1911 and 1913 without their 35, 36, 98
// and 99 subdivisions, with fragments of their own.
Clauses juros(const QString& DataFim)
{
    // The three clauses share one code condition and differ only in account and, for the updated
    // forecast, the 29113 exclusion, as quadro1 builds them.
    return {
        QStringLiteral(" WHERE (P.BALCO LIKE '29111%')  AND        (((P.CODRE LIKE '1911%') AND (P.CODRE NOT LIKE "
                       "'191135%' AND P.CODRE NOT LIKE '191136%' AND P.CODRE NOT LIKE '191198%' AND P.CODRE NOT LIKE "
                       "'191199%')) OR         ((P.CODRE LIKE '1913%') AND (P.CODRE NOT LIKE '191335%' AND P.CODRE "
                       "NOT LIKE '191336%' AND P.CODRE NOT LIKE '191398%' AND P.CODRE NOT LIKE '191399%'))) AND "
                       "(P.DATAE <= ") +
            DataFim + QStringLiteral(")"),
        QStringLiteral(" WHERE (P.BALCO LIKE '2911%')  AND        (((P.CODRE LIKE '1911%') AND (P.CODRE NOT LIKE "
                       "'191135%' AND P.CODRE NOT LIKE '191136%' AND P.CODRE NOT LIKE '191198%' AND P.CODRE NOT LIKE "
                       "'191199%')) OR         ((P.CODRE LIKE '1913%') AND (P.CODRE NOT LIKE '191335%' AND P.CODRE "
                       "NOT LIKE '191336%' AND P.CODRE NOT LIKE '191398%' AND P.CODRE NOT LIKE '191399%'))) AND "
                       "(P.DATAE <= ") +
            DataFim + QStringLiteral(") AND (P.BALCO NOT LIKE '29113%') "),
        QStringLiteral(" WHERE (P.BALCO LIKE '19114%') AND        (((P.CODRE LIKE '1911%') AND (P.CODRE NOT LIKE "
                       "'191135%' AND P.CODRE NOT LIKE '191136%' AND P.CODRE NOT LIKE '191198%' AND P.CODRE NOT LIKE "
                       "'191199%')) OR          ((P.CODRE LIKE '1913%') AND (P.CODRE NOT LIKE '191335%' AND P.CODRE "
                       "NOT LIKE '191336%' AND P.CODRE NOT LIKE '191398%' AND P.CODRE NOT LIKE '191399%'))) AND "
                       "(P.DATAE <= ") +
            DataFim + QStringLiteral(")"),
    };
}

// One step of the statement: a line (title or detail) or a formula row.
struct Passo {
    // True sends the step to TotalizaLinha, which uses only seq and texto and ignores quadro and
    // clausulas.
    bool formula;
    int quadro;
    int seq;
    QString texto;  // the title, or the formula
    Clauses clausulas;
};

// A line whose clauses are all empty: its title row only.
Passo titulo(int quadro, int seq, const QString& texto)
{
    return {false, quadro, seq, texto, Clauses()};
}

// A line of detail rows, one per revenue code its clauses find.
Passo detalhe(int quadro, int seq, const Clauses& clausulas)
{
    // The eleven blanks become the start of each detail row's TITULO, before the code and name, so
    // the detail sits indented under its title.
    return {false, quadro, seq, QString(11, u' '), clausulas};
}

// The amounts of line `seq` as the sum of the lines the formula names.
Passo formula(int seq, const QString& texto)
{
    // The quadro is 0 because TotalizaLinha finds the target row by SEQ alone.
    return {true, 0, seq, texto, Clauses()};
}

// Only these four characters end a number in a formula; every other character, digits included, is
// appended to the number being read.
bool isOperator(QChar c)
{
    return c == u'+' || c == u'-' || c == u'*' || c == u'/';
}

}  // namespace

void TEnsinoQ1::GeraQuadro(DataSet& CDS, const StatementPeriod& Periodo)
{
    DefineIfEmpty(CDS, {
                           {QStringLiteral("QUADRO"), FieldType::Integer},
                           {QStringLiteral("SEQ"), FieldType::Integer},
                           {QStringLiteral("RECEITA"), FieldType::String, 13},
                           {QStringLiteral("TITULO"), FieldType::String, 255},
                           {QStringLiteral("PREV_INICIAL"), FieldType::Float},
                           {QStringLiteral("PREV_ATUAL"), FieldType::Float},
                           {QStringLiteral("ACUMULADO"), FieldType::Float},
                       });

    // Every clause compares P.DATAE with this literal, so all amounts are cumulative up to the
    // period end.
    const QString DataFim = SqlDateLiteral(Periodo.DataFim);
    const Passo passos[] = {
        titulo(1, 1, QStringLiteral("A) RECEITAS TOTAIS DE IMPOSTOS E TRANSFERÊNCIAS")),
        titulo(1, 2, QStringLiteral("    PROPRIOS")),
        titulo(1, 3, QStringLiteral("       IMPOSTOS")),
        detalhe(1, 4, quadro1(QStringLiteral("(P.CODRE LIKE '1112%' OR P.CODRE LIKE '1113%')"), DataFim)),
        formula(3, QStringLiteral("4+")),
        titulo(1, 10, QStringLiteral("       DÍVIDA ATIVA DE IMPOSTOS")),
        detalhe(1, 11,
                quadro1(QStringLiteral("(P.CODRE LIKE '193111%' OR P.CODRE LIKE '193112%' OR P.CODRE LIKE '193113%')"),
                        DataFim)),
        formula(10, QStringLiteral("11+")),
        titulo(1, 20, QStringLiteral("       JUROS E MULTAS DE IMPOSTOS E DE DÍVIDA ATIVA DE IMPOSTOS")),
        detalhe(1, 21, juros(DataFim)),
        formula(20, QStringLiteral("21+")),
        formula(2, QStringLiteral("3+10+20+")),
        titulo(1, 30, QStringLiteral("    TRANSFERÊNCIAS")),
        titulo(1, 31, QStringLiteral("       FEDERAIS")),
        detalhe(1, 32, quadro1(QStringLiteral("(P.CODRE LIKE '172101%' OR P.CODRE LIKE '172136%')"), DataFim)),
        formula(31, QStringLiteral("32+")),
        titulo(1, 40, QStringLiteral("       ESTADUAIS")),
        detalhe(1, 41,
                quadro1(QStringLiteral("((P.CODRE LIKE '172201%') AND (P.CODRE NOT LIKE '17220113%') AND "
                                       "(P.CODRE NOT LIKE '17220199%'))"),
                        DataFim)),
        formula(40, QStringLiteral("41+")),
        formula(30, QStringLiteral("31+40+")),
        titulo(1, 50, QStringLiteral("TOTAL DE RECEITAS")),
        formula(50, QStringLiteral("2+30+")),
        titulo(2, 60, QStringLiteral("B) DEDUÇÕES PARA FORMAÇÃO DO FUNDEB")),
        titulo(2, 61, QStringLiteral("    REDUÇÕES DE TRANSFERÊNCIAS")),
        titulo(2, 62, QStringLiteral("       FEDERAIS")),
        detalhe(2, 63, quadro2(QStringLiteral("(P.CODRE LIKE '172101%' OR P.CODRE LIKE '172136%')"), DataFim)),
        formula(62, QStringLiteral("63+")),
        titulo(2, 70, QStringLiteral("       ESTADUAIS")),
        detalhe(2, 71, quadro2(QStringLiteral("(P.CODRE LIKE '172201%')"), DataFim)),
        formula(70, QStringLiteral("71+")),
        formula(61, QStringLiteral("62+70+")),
        titulo(2, 80, QStringLiteral("TOTAL LÍQUIDO")),
        formula(80, QStringLiteral("61+50+")),
    };
    for (const Passo& p : passos) {
        if (p.formula)
            TotalizaLinha(QStringLiteral("SEQ"), p.seq, p.texto, CDS);
        else
            GeraLinha(p.quadro, p.seq, p.texto, p.clausulas.prevIni, p.clausulas.prevAtual, p.clausulas.acumulado,
                      Periodo.Divisor, CDS);
    }

    // The index keeps each line's rows together, quadro by quadro in SEQ order, with revenue codes
    // ordered within a line.
    CDS.setIndexFieldNames(QStringLiteral("QUADRO;SEQ;RECEITA"));
    CDS.open();
}

// Runs three queries over CONDIA_TCE, one per amount column, and merges their rows into CDS by
// quadro and revenue code. BeginRevenueLine decides first whether the line goes on to these
// queries.
void TEnsinoQ1::GeraLinha(int Quadro, int Seq, const QString& Titulo, const QString& WherePrevIni,
                          const QString& WherePrevAtual, const QString& WhereAcumulado, qint32 Divisor, DataSet& CDS)
{
    if (!BeginRevenueLine(CDS, Quadro, Seq, Titulo, WherePrevIni))
        return;

    const QString groupBy = QStringLiteral("GROUP BY P.CODRE, R.NOMRE ");
    // Forecasts are credits minus debits and the collection is debits minus credits. The name
    // comes from RECTAB, joined on the code with '00' appended. Each pass names its query column
    // and the CDS field it fills.
    const QVector<Pass> passes = {
        MakePass(QStringLiteral("SELECT P.CODRE, R.NOMRE, CAST(SUM(P.CREDI)-SUM(P.DEBIT) AS NUMERIC(14,2)) AS "
                                "\"PREVISAO\" FROM CONDIA_TCE P LEFT JOIN RECTAB R ON R.CODRENUMERO = "
                                "(P.CODRE||'00') "),
                 WherePrevIni, groupBy, QStringLiteral("PREVISAO"), RevenueAmountFields[0]),
        MakePass(QStringLiteral("SELECT P.CODRE, R.NOMRE, CAST(SUM(P.CREDI)-SUM(P.DEBIT) AS NUMERIC(14,2)) AS "
                                "\"ATUALIZAD0\" FROM CONDIA_TCE P LEFT JOIN RECTAB R ON R.CODRENUMERO = "
                                "(P.CODRE||'00') "),
                 WherePrevAtual, groupBy, QStringLiteral("ATUALIZAD0"), RevenueAmountFields[1]),
        MakePass(QStringLiteral("SELECT P.CODRE, R.NOMRE, CAST(SUM(P.DEBIT)-SUM(P.CREDI) AS NUMERIC(14,2)) AS "
                                "\"ACUMULADO\" FROM CONDIA_TCE P LEFT JOIN RECTAB R ON R.CODRENUMERO = "
                                "(P.CODRE||'00') "),
                 WhereAcumulado, groupBy, QStringLiteral("ACUMULADO"), RevenueAmountFields[2]),
    };
    MergeRules rules;
    // Keying on QUADRO;RECEITA puts the three passes' amounts for a code into the one row that
    // code has in this quadro.
    rules.keyFields = QStringLiteral("QUADRO;RECEITA");
    rules.keyValues = [&](const DataSet& query) {
        return QVariantList{Quadro, query.fieldByName(QStringLiteral("CODRE")).asString()};
    };
    // A code first seen in any pass gets a new row with all three amounts at zero, so a pass that
    // never returns the code leaves zero there. TITULO becomes Titulo, the code, " - " and the
    // RECTAB name.
    rules.fillNewRow = [&](DataSet& table, const DataSet& query, int) {
        const QString codre = query.fieldByName(QStringLiteral("CODRE")).asString();
        table.setFieldValue(QStringLiteral("QUADRO"), Quadro);
        table.setFieldValue(QStringLiteral("SEQ"), Seq);
        table.setFieldValue(QStringLiteral("RECEITA"), codre);
        table.setFieldValue(QStringLiteral("TITULO"), Titulo + codre + QStringLiteral(" - ") +
                                                          query.fieldByName(QStringLiteral("NOMRE")).asString());
        SetFields(table, RevenueAmountFields, 0.0);
    };
    MergePasses(CDS, passes, rules, Divisor);
}

// Evaluates Formula left to right with no precedence: each operator applies the sums of the line
// number just before it to the running total. For "3+10+20+", each total = 0 + sum(SEQ=3) +
// sum(SEQ=10) + sum(SEQ=20). A formula must end with an operator, or its last number is never
// used.
void TEnsinoQ1::TotalizaLinha(const QString& Campo, int Seq, const QString& Formula, DataSet& CDS)
{
    // Running totals of PREV_INICIAL, PREV_ATUAL and ACUMULADO.
    double total[3] = {0.0, 0.0, 0.0};
    QString numero;
    for (const QChar c : Formula) {
        if (!isOperator(c)) {
            numero += c;
            TextoParaInteiro(numero);  // a formula holds line numbers only
            continue;
        }
        // The filter text is, for example, "SEQ = 10", so soma holds the three amount sums over
        // every row of that line.
        const QVector<double> soma = SumOverFilter(CDS, Campo + QStringLiteral(" = ") + numero, RevenueAmountFields);
        for (int i = 0; i < 3; ++i) {
            switch (c.unicode()) {
            case u'+': total[i] += soma[i]; break;
            case u'-': total[i] -= soma[i]; break;
            case u'*': total[i] *= soma[i]; break;
            default:
                // A zero first operand zeroes all three; a zero in another
                // column zeroes that column rather than make an infinity.
                total[i] = (soma[0] == 0.0 || soma[i] == 0.0) ? 0.0 : total[i] / soma[i];
                break;
            }
        }
        numero.clear();
    }

    // Dropping the filter lets locate search every row rather than only the last line summed.
    CDS.setFilter(QString());
    CDS.setFiltered(false);
    CDS.open();
    // locate finds the first row whose SEQ equals Seq; if there is none, the totals are discarded.
    if (CDS.locate(Campo, {Seq})) {
        CDS.edit();
        for (int i = 0; i < 3; ++i)
            CDS.setFieldValue(RevenueAmountFields[i], ArredondaValor(total[i], 2));
        CDS.post();
    }
}

/*
 * Builds statement 3, education spending, into CDS from two lines. Each line is filled by five
 * grouped queries over CONDIA_TCE: initial and updated budget, committed, liquidated and paid
 * amounts. Constants hold the account prefixes and the function and subfunction conditions;
 * clausula joins an account, the period end and those conditions into one WHERE clause. GeraLinha
 * builds one pass per amount with selectText and merges the passes through DetailRules. The merge
 * is keyed by function, subfunction, source group, tie group, tie code and CATEC.
 */
#include "UClasseEnsinoQuadro3.h"

namespace {

const QStringList kDescricao = {QStringLiteral("FUNCAO"),       QStringLiteral("SUBFUNCAO"),
                                QStringLiteral("FUNCAONOME"),   QStringLiteral("FONGRUPO"),
                                QStringLiteral("FONGRUPODESC"), QStringLiteral("VINGRUPO"),
                                QStringLiteral("VINCODIGO"),    QStringLiteral("VINCODIGONOME"),
                                QStringLiteral("CATEC"),        QStringLiteral("NOME")};
// The amount columns, in the order of the clauses and signs GeraLinha pairs with them; each name
// is both the query alias and the CDS field.
const QStringList kAmountFields = {QStringLiteral("INICIAL"), QStringLiteral("ATUALIZADO"), QStringLiteral("EMPENHADO"),
                                   QStringLiteral("LIQUIDADO"), QStringLiteral("PAGO")};

// Conditions on the function and subfunction.
const QString kFuncao12 = QStringLiteral("  AND (") + kEntryFunction + QStringLiteral(" = 12) ");
// kDe361 opens a parenthesis that kAte368 closes, and kE122 opens one that kOu306 closes. Each
// pair must be used together, with kOu181 only between kE122 and kOu306.
const QString kDe361 = QStringLiteral("  AND ((") + kEntrySubfunction + QStringLiteral(" >= 361) ");
const QString kAte368 = QStringLiteral("  AND (") + kEntrySubfunction + QStringLiteral(" <= 368)) ");
const QString kE122 = QStringLiteral("  AND ((") + kEntrySubfunction + QStringLiteral(" = 122) ");
const QString kOu181 = QStringLiteral("    OR (") + kEntrySubfunction + QStringLiteral(" = 181) ");
const QString kOu306 = QStringLiteral("    OR (") + kEntrySubfunction + QStringLiteral(" = 306)) ");

// A condition without its last blank.
QString semBranco(const QString& condicao)
{
    // Each condition ends in one blank, so chopped(1) removes just that blank and the SQL keeps
    // its meaning.
    return condicao.chopped(1);
}

// The clause of a pass: its account and the period end, the function and
// subfunction conditions, and no source group beginning with 9.
QString clausula(const QString& abertura, const QString& condicoes, const QString& DataFim)
{
    // For example, clausula(kPago, c, D) gives "WHERE (P.BALCO LIKE '193130102%')   AND (P.DATAE
    // <= D) " + c + "  AND (P.FONGRUPO NOT LIKE '9%')".
    return abertura + DataFim + QStringLiteral(") ") + condicoes + QStringLiteral("  AND (P.FONGRUPO NOT LIKE '9%')");
}

const QString kInicial = QStringLiteral("WHERE (P.BALCO LIKE '192110000%')   AND (P.DATAE <= ");
const QString kAtualizado = QStringLiteral("WHERE (P.BALCO LIKE '1921%')   AND (P.DATAE <= ");
const QString kEmpenhado = QStringLiteral("WHERE (P.BALCO LIKE '29213%')   AND (P.DATAE <= ");
const QString kLiquidado = QStringLiteral("WHERE (P.BALCO LIKE '292130200%')   AND (P.DATAE <= ");
const QString kPago = QStringLiteral("WHERE (P.BALCO LIKE '193130102%')   AND (P.DATAE <= ");

// The SELECT of a pass, whose eleventh column is the pass's amount.
QString selectText(const QString& amount)
{
    // VINGRUPO and VINCODIGO fall back to '000' when null. CATEC is the first non-null of
    // P.CDCATEC, E.CATEC, D.CATEC and E.CATEC_ANT, and TABCATEC is joined on that same expression
    // so NOME matches CATEC.
    return QStringLiteral("SELECT ") + kEntryFunction + QStringLiteral(" AS \"FUNCAO\", ") + kEntrySubfunction +
           QStringLiteral(
               " AS \"SUBFUNCAO\", S.NOME AS "
               "\"FUNCAONOME\", P.FONGRUPO, F.FONGRUPODESC, COALESCE(P.VINGRUPO,'000') AS \"VINGRUPO\", "
               "COALESCE(P.VINCODIGO,'000') AS \"VINCODIGO\", V.VINCODIGONOME, COALESCE(P.CDCATEC, E.CATEC, D.CATEC, "
               "E.CATEC_ANT) AS \"CATEC\", T.NOME, ") +
           amount +
           QStringLiteral(
               " FROM CONDIA_TCE P LEFT JOIN FONGRUPO F     ON F.FONGRUPO  = P.FONGRUPO LEFT JOIN VINCODIGO V    ON "
               "V.VINGRUPO  = P.VINGRUPO AND V.VINCODIGO = P.VINCODIGO LEFT JOIN DESDIS D       ON D.FICHA     = "
               "P.FICHA_DES LEFT JOIN DESPES E       ON E.PKEMP     = P.PKEMP LEFT JOIN TABCATEC T     ON T.CATEC     "
               "= COALESCE(P.CDCATEC, E.CATEC, D.CATEC, E.CATEC_ANT) LEFT JOIN TABSUBFUNCAO S ON S.SUBFUNCAO = ") +
           kEntrySubfunction + QStringLiteral(" ");
}

}  // namespace

void TEnsinoQ3::GeraQuadro(DataSet& CDS, const StatementPeriod& Periodo)
{
    QVector<FieldDef> layout = {
        {QStringLiteral("QUADRO"), FieldType::Integer},        {QStringLiteral("SEQ"), FieldType::Integer},
        {QStringLiteral("FUNCAO"), FieldType::String, 3},      {QStringLiteral("SUBFUNCAO"), FieldType::String, 3},
        {QStringLiteral("FUNCAONOME"), FieldType::String, 70}, {QStringLiteral("TITULO"), FieldType::String, 255},
    };
    layout << SourceAndTieFields();
    layout << FieldDef{QStringLiteral("CATEC"), FieldType::String, 13}
           << FieldDef{QStringLiteral("NOME"), FieldType::String, 60};
    for (const QString& campo : kAmountFields)
        layout << FieldDef{campo, FieldType::Float};
    DefineIfEmpty(CDS, layout);

    const QString DataFim = SqlDateLiteral(Periodo.DataFim);

    // Line 1: subfunctions 361 to 368.
    const QString dotacao1 = kFuncao12 + kDe361 + kAte368;
    GeraLinha(1, 1, QStringLiteral("FUNÇÃO: 12 - EDUCAÇÃO / SUBFUNÇÕES TÍPICAS DE EDUCAÇÃO"),
              clausula(kInicial, dotacao1, DataFim), clausula(kAtualizado, dotacao1, DataFim),
              clausula(kEmpenhado, semBranco(kFuncao12) + semBranco(kDe361) + kAte368, DataFim),
              clausula(kLiquidado, semBranco(kFuncao12) + semBranco(kDe361) + semBranco(kAte368), DataFim),
              clausula(kPago, semBranco(kFuncao12) + semBranco(kDe361) + semBranco(kAte368), DataFim), Periodo.Divisor,
              CDS);

    // Line 2: subfunctions 122 and 306; the execution also takes 181.
    const QString dotacao2 = kFuncao12 + kE122 + kOu306;
    // The execution clauses add subfunction 181 between 122 and 306. Committed, liquidated and
    // paid amounts therefore cover three subfunctions, while the budget amounts cover two.
    const QString execucao2 = semBranco(kFuncao12) + kE122 + kOu181 + kOu306;
    GeraLinha(2, 3, QStringLiteral("FUNÇÃO: 12 - EDUCAÇÃO / SUBFUNÇÕES ATÍPICAS DE EDUCAÇÃO"),
              clausula(kInicial, dotacao2, DataFim), clausula(kAtualizado, dotacao2, DataFim),
              clausula(kEmpenhado, execucao2, DataFim), clausula(kLiquidado, execucao2, DataFim),
              clausula(kPago, execucao2, DataFim), Periodo.Divisor, CDS);

    // The index omits SEQ, so rows sort by quadro, then function, subfunction, source group, tie
    // group, tie code and CATEC.
    CDS.setIndexFieldNames(QStringLiteral("QUADRO;FUNCAO;SUBFUNCAO;FONGRUPO;VINGRUPO;VINCODIGO;CATEC"));
    CDS.open();
}

void TEnsinoQ3::GeraLinha(int Quadro, int Seq, const QString& Titulo, const QString& WhereInicial,
                          const QString& WhereAtualizado, const QString& WhereEmpenhado, const QString& WhereLiquidado,
                          const QString& WherePago, qint32 Divisor, DataSet& CDS)
{
    // CDS is opened before the range check, so a Quadro outside 1 to 4 returns with CDS open and
    // no rows added.
    CDS.open();
    if (Quadro < 1 || Quadro > 4)
        return;

    // GROUP BY covers all ten descriptive columns, and ORDER BY uses select positions 1, 2, 3, 5,
    // 6 and 8.
    const QString tail = QStringLiteral("GROUP BY 1,2,3,4,5,6,7,8,9,10 ") + QStringLiteral("ORDER BY 1,2,3,5,6,8");
    const QString debitos = QStringLiteral("CAST(COALESCE(SUM(P.DEBIT)-SUM(P.CREDI),0) AS NUMERIC(14,2)) AS ");
    const QString creditos = QStringLiteral("CAST(COALESCE(SUM(P.CREDI)-SUM(P.DEBIT),0) AS NUMERIC(14,2)) AS ");
    const QString clauses[] = {WhereInicial, WhereAtualizado, WhereEmpenhado, WhereLiquidado, WherePago};
    // Budget and paid amounts are debits minus credits; committed and liquidated amounts are
    // credits minus debits. signs[i] pairs with clauses[i] and kAmountFields[i].
    const QString signs[] = {debitos, debitos, creditos, creditos, debitos};
    QVector<Pass> passes;
    for (int i = 0; i < kAmountFields.size(); ++i) {
        const QString& campo = kAmountFields[i];
        // The alias is the field name in quotes, for example "EMPENHADO", and the pass fills the
        // CDS field of the same name.
        passes << MakePass(selectText(signs[i] + QLatin1Char('"') + campo + QLatin1Char('"')), clauses[i], tail, campo,
                           campo);
    }

    const MergeRules rules =
        DetailRules(Quadro, Seq, Titulo,
                    {QStringLiteral("FUNCAO"), QStringLiteral("SUBFUNCAO"), QStringLiteral("FONGRUPO"),
                     QStringLiteral("VINGRUPO"), QStringLiteral("VINCODIGO"), QStringLiteral("CATEC")},
                    kDescricao, kAmountFields);
    MergePasses(CDS, passes, rules, Divisor);
}

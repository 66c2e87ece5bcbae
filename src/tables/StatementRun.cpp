/*
 * Runs a statement's computation on its datasets, and keeps the table tying each statement to its
 * dataset names, compute function, unit totals and optional field setup. StatementRun::run first
 * rebuilds the revenue numbers when the row asks, then empties the open datasets. It then opens a
 * PrintSession whose walk computes the same statement on scratch tables, and only after that runs
 * the real computation. The table is built once by runOf, in the statement list's order, so
 * StatementRunOf can index it. The remaining functions read the fiscal year and option, and check
 * a period against the fiscal year and the journal.
 */
#include "StatementRun.h"

#include <stdexcept>

#include "BaseDados.h"
#include "BaseDadosConfig.h"
#include "UClasseEnsinoQuadro1.h"
#include "UClasseEnsinoQuadro2.h"
#include "UClasseEnsinoQuadro3.h"
#include "UClasseEnsinoQuadro4.h"
#include "UClasseEnsinoQuadro5.h"
#include "UClasseEnsinoQuadro51.h"
#include "UClasseEnsinoQuadro6.h"
#include "UClasseEnsinoQuadro7.h"
#include "UClasseEnsinoQuadro9.h"
#include "firebird/DatabaseError.h"
#include "funcoes.h"

namespace {

// The message raised when UpdateRevenueCodes meets a row another user holds.
const QString kTabelaReceitasEmUso = QString::fromUtf8(
    "Outro usuário está alterando a tabela de receitas neste momento. Nenhuma alteração foi feita, \r"
    "tente novamente em alguns instantes!");

// CODRENUMERO as the digits of CODRE: characters 1-4, 6-7, 9-10 and 12-13.
const QString kRebuiltNumber = QStringLiteral(
    "CAST(SUBSTRING(RECTAB.CODRE FROM 1 FOR 4)||  SUBSTRING(RECTAB.CODRE FROM 6 FOR 2)||  "
    "SUBSTRING(RECTAB.CODRE FROM 9 FOR 2)||  SUBSTRING(RECTAB.CODRE FROM 12 FOR 2) AS VARCHAR(13))");

// A statement of one dataset.
template <typename Quadro>
void computeOne(const QVector<DataSet*>& dataSets, const StatementPeriod& Periodo)
{
    // Only the first dataset is filled.
    Quadro::GeraQuadro(*dataSets[0], Periodo);
}

// A statement printed in sections: A, B and C in that order, since a later
// section reads totals an earlier one leaves.
template <typename Quadro>
void computeSections(const QVector<DataSet*>& dataSets, const StatementPeriod& Periodo)
{
    Quadro::GeraQuadroA(*dataSets[0], Periodo);
    Quadro::GeraQuadroB(*dataSets[1], Periodo);
    Quadro::GeraQuadroC(*dataSets[2], Periodo);
}

// The window shows statement 7 by source group, tie group and tie code.
void computeQuadro7(const QVector<DataSet*>& dataSets, const StatementPeriod& Periodo)
{
    TEnsinoQ7::GeraQuadro(*dataSets[0], Periodo);
    // The order is set after GeraQuadro has filled the rows.
    dataSets[0]->setIndexFieldNames(QStringLiteral("FONGRUPO;VINGRUPO;VINCODIGO"));
}

// Section A's rows go to two columns: cdsQ9A1 shows those up to SEQ 21,
// cdsQ9A2, a copy of all of them, those above.
void computeQuadro9(const QVector<DataSet*>& dataSets, const StatementPeriod& Periodo)
{
    DataSet& cdsQ9A1 = *dataSets[0];
    DataSet& cdsQ9A2 = *dataSets[1];
    TEnsinoQ9::GeraQuadroA(cdsQ9A1, Periodo);
    TEnsinoQ9::GeraQuadroB(*dataSets[2], Periodo);
    // The copy holds all of section A's rows; the filters below split them between the two
    // columns.
    cdsQ9A2.copyFrom(cdsQ9A1);
    const std::pair<DataSet*, QString> colunas[] = {{&cdsQ9A1, QStringLiteral(" (SEQ  <= 21) ")},
                                                    {&cdsQ9A2, QStringLiteral(" (SEQ  > 21) ")}};
    for (const auto& [coluna, filtro] : colunas) {
        coluna->setFilter(filtro);
        coluna->setFiltered(true);
        coluna->setIndexFieldNames(QStringLiteral("SEQ"));
        // Each column is reopened with its filter and SEQ order already in place.
        coluna->open();
    }
}

void defineQuadro7(const QVector<DataSet*>& dataSets)
{
    // Statement 7's stored calculated fields, which StatementTables defines before any run.
    UClasseEnsinoQuadro7::DefineCdsQ7(*dataSets[0]);
}

}  // namespace

QString ReadFiscalYear()
{
    // Closing first makes open read the record again instead of keeping the earlier row.
    dm->cdsCliente.close();
    dm->cdsCliente.open();
    return dm->cdsCliente.fieldByName(QStringLiteral("Mexer")).asString();
}

void LoadParamQuadro2()
{
    ParamQuadro2 = ReadQuadro2Option();
}

void QuarterDates(int quarter, const QString& AnoExercicio, QDate& DataIni, QDate& DataFim)
{
    // Example: quarter 2 gives primeiro 3*1+1 = 4 and ultimo 6, so the period runs from April 1 to
    // the day UltimoDiaMes gives for month 6.
    const auto ano = static_cast<quint16>(TextoParaInteiro(AnoExercicio));
    const int primeiro = 3 * (quarter - 1) + 1;
    const auto ultimo = static_cast<quint16>(primeiro + 2);
    const quint16 dia = UltimoDiaMes(ultimo, ano);
    DataIni = QDate(ano, primeiro, 1);
    DataFim = QDate(ano, ultimo, dia);
}

bool PeriodEndInFiscalYear(const QDate& DataFim, const QString& Exercicio)
{
    // An invalid DataFim answers false before Exercicio is converted.
    return DataFim.isValid() && DataFim.year() == TextoParaInteiro(Exercicio.trimmed());
}

bool JournalCoversPeriod(const QDate& DataFim)
{
    SqlQuery& query = dm->qrAtualiza;
    query.close();
    query.setSql(QStringLiteral("SELECT MAX(DATAE) AS \"DATA\" FROM CONDIA_TCE"));
    query.open();
    const QDateTime ultima = query.fieldByName(QStringLiteral("DATA")).asDateTime();
    // A last date equal to ZeroDateTime counts as an empty journal.
    if (ultima == ZeroDateTime())
        return false;
    // Only months are compared: a DataFim in June against a last date in May gives 6 <= 5, which
    // is false; days and years are not compared.
    return DataFim.month() <= ultima.date().month();
}

void UpdateRevenueCodes()
{
    try {
        // The update runs in its own transaction, committed only when execSql succeeds.
        SqlTransaction transaction(dm->Conexao);
        dm->qrAtualiza.close();
        // Example: a CODRE of 1234.56.78.90 gives CODRENUMERO 1234567890. The IS DISTINCT FROM
        // test also rewrites a NULL number and skips rows that are already right.
        dm->qrAtualiza.setSql(QStringLiteral("UPDATE RECTAB SET RECTAB.CODRENUMERO = ") + kRebuiltNumber +
                              QStringLiteral(" WHERE (RECTAB.CODRE SIMILAR TO '[0-9]{4}.[0-9]{2}.[0-9]{2}.[0-9]{2}')"
                                             " AND (RECTAB.CODRENUMERO IS DISTINCT FROM ") +
                              kRebuiltNumber + QStringLiteral(")"));
        dm->qrAtualiza.execSql();
        transaction.commit();
    } catch (const DatabaseError& error) {
        // A row another user holds past the connection's lock timeout; the
        // transaction was rolled back on the way out.
        if (!error.rowLocked())
            throw;
        // A locked row becomes the user message; other database errors were rethrown as they came.
        throw ComputationError(kTabelaReceitasEmUso);
    }
}

void StatementRun::run(const QVector<DataSet*>& tables, const StatementPeriod& period, PrintStrategy strategy) const
{
    if (updatesRevenueCodes)
        UpdateRevenueCodes();
    const auto empty = [&] {
        // Only open datasets are emptied; closed ones are left as they are.
        for (DataSet* table : tables)
            if (table->active())
                table->emptyRows();
    };
    empty();
    // The basic statements: their rows follow from the period, the option
    // and the journal alone.
    const QVector<EntryPoint> basic = {TEnsinoQ1::GeraQuadro, TEnsinoQ2::GeraQuadro, TEnsinoQ3::GeraQuadro,
                                       TEnsinoQ4::GeraQuadro};
    // Totals from every statement in the table are handed over, so the walk puts back all of them,
    // whichever statement it computes.
    QVector<double*> totals;
    for (const StatementRun& unit : StatementRuns())
        totals << unit.unitValues;
    // The walk that learns the print's SELECTs runs on datasets of its own.
    const PrintSession print(strategy, basic, totals, [this, &period] {
        // The scratch tables are built from this row, so the walk never touches the caller's
        // datasets.
        const StatementTables scratch(*this);
        compute(scratch.pointers(), period);
    });
    try {
        // The session is still installed here, so every SELECT of the real run goes through it
        // until print goes out of scope.
        compute(tables, period);
    } catch (...) {
        empty();  // a failed run leaves no half-filled table behind
        throw;
    }
}

namespace {

// The computation row of each statement.
StatementRun runOf(Statement statement)
{
    switch (statement) {
    // The fields in order are id, number, dataset names, compute, updatesRevenueCodes,
    // defineFields and unitValues; only statement 1 rebuilds revenue codes.
    case Statement::Q1: return {statement, QStringLiteral("1"), {QStringLiteral("cdsQ1")}, computeOne<TEnsinoQ1>, true};
    case Statement::Q2: return {statement, QStringLiteral("2"), {QStringLiteral("cdsQ2")}, computeOne<TEnsinoQ2>};
    case Statement::Q3: return {statement, QStringLiteral("3"), {QStringLiteral("cdsQ3")}, computeOne<TEnsinoQ3>};
    case Statement::Q4: return {statement, QStringLiteral("4"), {QStringLiteral("cdsQ4")}, computeOne<TEnsinoQ4>};
    case Statement::Q5:
        return {statement,
                QStringLiteral("5"),
                {QStringLiteral("cdsQ5A"), QStringLiteral("cdsQ5B"), QStringLiteral("cdsQ5C")},
                computeSections<TEnsinoQ5>,
                false,
                nullptr,
                {&UClasseEnsinoQuadro5::TotalPrevAtual, &UClasseEnsinoQuadro5::TotalAcumulado,
                 &UClasseEnsinoQuadro5::TotalAcumuladoExercicio}};
    case Statement::Q51:
        return {statement,
                QStringLiteral("5.1"),
                {QStringLiteral("cdsQ51A"), QStringLiteral("cdsQ51B"), QStringLiteral("cdsQ51C")},
                computeSections<TEnsinoQ51>,
                false,
                nullptr,
                {&UClasseEnsinoQuadro51::TotalReceitas, &UClasseEnsinoQuadro51::TotalAplicado}};
    case Statement::Q6:
        return {statement,
                QStringLiteral("6"),
                {QStringLiteral("cdsQ6A"), QStringLiteral("cdsQ6B"), QStringLiteral("cdsQ6C")},
                computeSections<TEnsinoQ6>,
                false,
                nullptr,
                {&UClasseEnsinoQuadro6::TotalPrevAtual, &UClasseEnsinoQuadro6::TotalAcumulado}};
    case Statement::Q7:
        return {statement, QStringLiteral("7"), {QStringLiteral("cdsQ7")}, computeQuadro7, false, defineQuadro7};
    case Statement::Q9:
        return {statement,
                QStringLiteral("9"),
                {QStringLiteral("cdsQ9A1"), QStringLiteral("cdsQ9A2"), QStringLiteral("cdsQ9B")},
                computeQuadro9,
                false,
                nullptr,
                {&UClasseEnsinoQuadro9::TotalVinculados}};
    }
    // Reached only by a Statement value outside the enumerators.
    throw std::invalid_argument("no statement row");
}

}  // namespace

const QVector<StatementRun>& StatementRuns()
{
    // Built once on first use. Its indices are StatementIndex values, because EveryStatementRow
    // follows kStatements.
    static const QVector<StatementRun> runs = EveryStatementRow(runOf);
    return runs;
}

const StatementRun& StatementRunOf(Statement statement)
{
    // Every enumerator has a row, since the table is made from kStatements.
    return StatementRuns()[StatementIndex(statement)];
}

StatementTables::StatementTables(const StatementRun& run)
{
    // One empty dataset per name, owned by tables_; pointers_ gives the same datasets in the same
    // order.
    for (int i = 0; i < run.dataSets.size(); ++i) {
        tables_.push_back(std::make_unique<DataSet>());
        pointers_ << tables_.back().get();
    }
    // Only statement 7's row has defineFields; the other statements' datasets start with no
    // fields.
    if (run.defineFields)
        run.defineFields(pointers_);
}

const StatementRun* FindStatementRun(const QString& number)
{
    // A linear search that returns the first row whose number matches exactly, so "5.1" and "5"
    // stay distinct.
    for (const StatementRun& run : StatementRuns())
        if (run.number == number)
            return &run;
    return nullptr;
}

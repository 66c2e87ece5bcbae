/*
 * Runs SQL through an SqlConnection and turns its answers into DataSets. FillFromCursor builds the
 * target's fields from the cursor's column descriptions, then copies every fetched row.
 * SqlQuery::doOpen feeds it a cursor for the query's SQL and parameters. DataSetProvider re-opens
 * its SqlQuery with the client's parameters (and command text, when allowed) and copies the result
 * into the client's dataset.
 */
#include "SqlQuery.h"

#include "DatabaseError.h"

namespace {
FieldDef fieldFor(const dbx::ColumnInfo& column)
{
    FieldDef def;
    def.name = column.name;
    def.size = column.size;
    // A column that may be null is not required.
    def.required = !column.nullable;
    switch (column.kind) {
    case dbx::ColumnKind::Integer: def.type = FieldType::Integer; break;
    case dbx::ColumnKind::LargeInt: def.type = FieldType::LargeInt; break;
    case dbx::ColumnKind::Numeric:
        def.type = FieldType::Bcd;
        // Only Numeric columns carry a scale; every other kind keeps FieldDef's own scale.
        def.scale = column.scale;
        break;
    case dbx::ColumnKind::Float: def.type = FieldType::Float; break;
    case dbx::ColumnKind::Text: def.type = FieldType::String; break;
    case dbx::ColumnKind::Date: def.type = FieldType::Date; break;
    case dbx::ColumnKind::Time: def.type = FieldType::Time; break;
    case dbx::ColumnKind::Timestamp: def.type = FieldType::DateTime; break;
    case dbx::ColumnKind::Blob: def.type = FieldType::Blob; break;
    case dbx::ColumnKind::Boolean: def.type = FieldType::Boolean; break;
    }
    return def;
}
}  // namespace

void FillFromCursor(DataSet& target, dbx::ICursor& cursor)
{
    // Old fields go first, so a reopen never keeps columns of an earlier SELECT.
    target.clearFields();
    for (int i = 0; i < cursor.columnCount(); ++i) {
        const FieldDef def = fieldFor(cursor.column(i));
        // Two columns of one name (an unaliased expression twice): the old
        // platform numbered the later ones.
        FieldDef unique = def;
        // Three columns named SUM become SUM, SUM_1 and SUM_2: the third tries SUM, then SUM_1,
        // and takes the first free name.
        for (int n = 1; target.fieldIndex(unique.name) >= 0; ++n)
            unique.name = def.name + QLatin1Char('_') + QString::number(n);
        target.addField(unique);
    }
    dbx::Row row;
    dbx::DbxError error;
    // fetch answers false both at the end and on failure; only `error` tells them apart, and rows
    // appended before a failure stay.
    while (cursor.fetch(row, error))
        target.appendRow(row);
    if (error.failed)
        throw DatabaseError(error);
}

void SqlQuery::doOpen()
{
    if (!connection_)
        throw DatabaseError(QStringLiteral("The query has no connection"));
    // The cursor is a temporary that lives until FillFromCursor returns.
    FillFromCursor(*this, *connection_->openCursor(sql_, params_));
}

qint64 SqlQuery::execSql()
{
    if (!connection_)
        throw DatabaseError(QStringLiteral("The query has no connection"));
    return connection_->execute(sql_);
}

void DataSetProvider::provide(DataSet& target, const QString& commandText, const QVariantList& params)
{
    if (!source_)
        throw DatabaseError(QStringLiteral("The provider has no dataset"));
    if (!commandText.isEmpty()) {
        if (!allowCommandText_)
            throw DatabaseError(QStringLiteral("The provider does not allow command text"));
        source_->setSql(commandText);
    }
    // The parameters are set even when the query keeps its own SQL.
    source_->setParams(params);
    // Closing first makes open() run the statement again with the new parameters.
    source_->close();
    source_->open();
    target.copyFrom(*source_);
    // The source is left closed once its rows are copied.
    source_->close();
}

/*
 * Splits SQL scripts into statements and runs them one at a time through an SqlConnection; without
 * an explicit transaction each one commits on its own.
 */
#include "SqlScript.h"

#include "SqlConnection.h"

QStringList SplitSqlScript(const QString& text)
{
    QStringList statements;
    QString current;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const QString trimmed = line.trimmed();
        // Only whole lines that start with "--" are dropped.
        if (trimmed.startsWith(QLatin1String("--")))
            continue;
        current += line + QLatin1Char('\n');
        // A ";" inside a line does not split; only one that ends the trimmed line does.
        if (trimmed.endsWith(QLatin1Char(';'))) {
            QString statement = current.trimmed();
            statement.chop(1);
            // A line holding only ";" gives an empty statement, which is skipped.
            if (!statement.trimmed().isEmpty())
                statements << statement;
            current.clear();
        }
    }
    // A last statement without ";" is kept.
    if (!current.trimmed().isEmpty())
        statements << current.trimmed();
    return statements;
}

void RunSqlScript(SqlConnection& connection, const QString& text)
{
    for (const QString& statement : SplitSqlScript(text))
        connection.execute(statement);
}

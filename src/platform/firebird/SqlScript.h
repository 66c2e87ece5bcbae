#pragma once
// SQL scripts: the schema of the test fixtures and of the demo generator.

#include <QString>
#include <QStringList>

class SqlConnection;

// Splits a script into statements at ";" ending a line; "--" comment lines
// are dropped.
QStringList SplitSqlScript(const QString& text);

// Runs every statement of the script, in order.
void RunSqlScript(SqlConnection& connection, const QString& text);

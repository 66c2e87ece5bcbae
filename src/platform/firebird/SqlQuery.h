#pragma once
// A query on a connection. Opening it runs the SELECT and holds its rows
// as a DataSet; execSql runs any other statement.

#include "SqlConnection.h"
#include "dataset/DataSet.h"

// Replaces `target`'s fields and rows with the columns and rows `cursor`
// yields, as opening a query does.
void FillFromCursor(DataSet& target, dbx::ICursor& cursor);

class SqlQuery : public DataSet {
public:
    explicit SqlQuery(SqlConnection* connection = nullptr) : connection_(connection) {}

    void setConnection(SqlConnection* connection) { connection_ = connection; }
    SqlConnection* connection() const { return connection_; }
    void setSql(const QString& sql) { sql_ = sql; }
    QString sql() const { return sql_; }
    // Values of the SQL's "?" parameters, in order, for the next open.
    void setParams(const QVariantList& values) { params_ = values; }
    QVariantList params() const { return params_; }

    qint64 execSql();  // rows affected; throws DatabaseError

protected:
    void doOpen() override;

private:
    SqlConnection* connection_;
    QString sql_;
    QVariantList params_;
};

// Fills a client dataset from a query, as the old platform's providers did:
// the client may send its own command text, which replaces the query's SQL,
// and the values of its parameters.
class DataSetProvider : public DataProvider {
public:
    explicit DataSetProvider(SqlQuery* source = nullptr) : source_(source) {}
    void setDataSet(SqlQuery* source) { source_ = source; }
    void setAllowCommandText(bool allow) { allowCommandText_ = allow; }

    void provide(DataSet& target, const QString& commandText, const QVariantList& params) override;

private:
    SqlQuery* source_;
    bool allowCommandText_ = true;
};

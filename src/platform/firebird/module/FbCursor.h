#pragma once
#include <QVector>

#include "FbClient.h"

namespace dbxfb {

class FbConnection;

// Rows of one SELECT. A cursor that runs in a transaction of its own commits
// it when the last row has been read or when the cursor is released.
class FbCursor final : public dbx::ICursor {
public:
    // Reads `resultSet` of `statement` in `transaction`; `ownTransaction`,
    // when there is one, is that transaction, committed at the end. What it
    // is handed is released also when the constructor throws.
    FbCursor(FbConnection& connection, FbRef<Firebird::IStatement> statement, FbRef<Firebird::IResultSet> resultSet,
             FbRef<Firebird::IMessageMetadata> metadata, Firebird::ITransaction* transaction,
             FbTransaction ownTransaction);
    ~FbCursor() override;

    int columnCount() const override { return static_cast<int>(columns_.size()); }
    dbx::ColumnInfo column(int index) const override { return columns_.at(index); }
    bool fetch(dbx::Row& row, dbx::DbxError& error) override;

private:
    struct Slot {
        unsigned type = 0;
        int subType = 0;
        unsigned length = 0;
        unsigned offset = 0;
        unsigned nullOffset = 0;
    };
    QVariant readValue(const Slot& slot, const dbx::ColumnInfo& info, Firebird::ThrowStatusWrapper& status);
    QByteArray readBlob(ISC_QUAD id, Firebird::ThrowStatusWrapper& status);
    void finish(bool commit);

    FbConnection& connection_;
    // Declared so that they go in the order they must: the result set, the
    // metadata and the statement before the transaction ends.
    FbTransaction ownTransaction_;
    Firebird::ITransaction* transaction_;
    FbRef<Firebird::IStatement> statement_;
    FbRef<Firebird::IMessageMetadata> metadata_;
    FbRef<Firebird::IResultSet> resultSet_;
    QVector<dbx::ColumnInfo> columns_;
    QVector<Slot> cells_;
    QByteArray buffer_;
};

}  // namespace dbxfb

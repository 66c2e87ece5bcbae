#pragma once
#include <QVector>

#include "FbClient.h"

namespace dbxfb {

class FbConnection;

// Rows of one SELECT. A cursor that runs in a transaction of its own commits
// it when the last row has been read or when the cursor is released.
class FbCursor final : public dbx::ICursor {
public:
    // Takes ownership of the statement and result set; `ownTransaction` is
    // committed at the end when not null.
    FbCursor(FbConnection& connection, Firebird::IStatement* statement, Firebird::IResultSet* resultSet,
             Firebird::IMessageMetadata* metadata, Firebird::ITransaction* transaction, bool ownTransaction);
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
    Firebird::IStatement* statement_;
    Firebird::IResultSet* resultSet_;
    Firebird::IMessageMetadata* metadata_;
    Firebird::ITransaction* transaction_;
    bool ownTransaction_;
    QVector<dbx::ColumnInfo> columns_;
    QVector<Slot> cells_;
    QByteArray buffer_;
};

}  // namespace dbxfb

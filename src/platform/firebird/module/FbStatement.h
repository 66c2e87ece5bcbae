#pragma once
#include <QVector>

#include "FbClient.h"

namespace dbxfb {

class FbConnection;

// A prepared statement whose parameters all travel as VARCHAR text: the
// engine converts each to the type of its column, so one message layout
// serves numbers, dates and texts alike.
class FbStatement final : public dbx::IStatement {
public:
    // Runs `statement` with the text-only input layout `input`.
    FbStatement(FbConnection& connection, FbRef<Firebird::IStatement> statement,
                FbRef<Firebird::IMessageMetadata> input);
    ~FbStatement() override;

    int parameterCount() const override { return static_cast<int>(slots_.size()); }
    bool execute(const dbx::Row& parameters, qint64* rowsAffected, dbx::DbxError& error) override;

    // The statement's input layout with every parameter turned into a
    // nullable VARCHAR long enough for its values.
    static FbRef<Firebird::IMessageMetadata> textLayout(Firebird::ThrowStatusWrapper& status,
                                                        Firebird::IStatement* statement);

private:
    struct Slot {
        unsigned length = 0;
        unsigned offset = 0;
        unsigned nullOffset = 0;
    };
    bool fill(const dbx::Row& parameters, dbx::DbxError& error);

    FbConnection& connection_;
    FbRef<Firebird::IStatement> statement_;
    FbRef<Firebird::IMessageMetadata> input_;
    QVector<Slot> slots_;
    QByteArray buffer_;
};

}  // namespace dbxfb

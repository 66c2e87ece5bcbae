#pragma once
#include <QVector>

#include "FbClient.h"

namespace dbxfb {

class FbConnection;

// The input message of a statement whose parameters all travel as nullable
// VARCHAR text: the engine converts each to the type the statement gives it,
// so one message layout serves numbers, dates and texts alike.
class TextParameters {
public:
    // The layout of `statement`'s parameters: each long enough for any number
    // or date, for the texts of its column, and for `values` when given (the
    // values of a statement run once).
    TextParameters(Firebird::ThrowStatusWrapper& status, Firebird::IStatement* statement, const dbx::Row& values = {});

    int count() const { return static_cast<int>(slots_.size()); }
    // Writes `values` into the message; false, with the error set, when their
    // number or a value does not fit.
    bool fill(const dbx::Row& values, dbx::DbxError& error);
    Firebird::IMessageMetadata* layout() const { return layout_.get(); }
    void* data() { return buffer_.data(); }

private:
    struct Slot {
        unsigned length = 0;
        unsigned offset = 0;
        unsigned nullOffset = 0;
    };
    FbRef<Firebird::IMessageMetadata> layout_;
    QVector<Slot> slots_;
    QByteArray buffer_;
};

// A prepared statement run many times with "?" parameters.
class FbStatement final : public dbx::IStatement {
public:
    // Runs `statement`, whose parameters' layout it reads with `status`.
    FbStatement(FbConnection& connection, FbRef<Firebird::IStatement> statement, Firebird::ThrowStatusWrapper& status);
    ~FbStatement() override;

    int parameterCount() const override { return parameters_.count(); }
    bool execute(const dbx::Row& parameters, qint64* rowsAffected, dbx::DbxError& error) override;

private:
    FbConnection& connection_;
    FbRef<Firebird::IStatement> statement_;
    TextParameters parameters_;
};

}  // namespace dbxfb

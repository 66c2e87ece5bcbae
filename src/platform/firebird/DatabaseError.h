#pragma once
#include "errors/ProgramError.h"

// An error of the database layer, carrying the database's own message.
class DatabaseError : public ProgramError {
public:
    explicit DatabaseError(const QString& message, int sqlCode = 0, int gdsCode = 0)
        : ProgramError(message), sqlCode_(sqlCode), gdsCode_(gdsCode)
    {
    }
    int sqlCode() const { return sqlCode_; }
    int gdsCode() const { return gdsCode_; }

private:
    int sqlCode_;
    int gdsCode_;
};

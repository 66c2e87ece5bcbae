#pragma once
#include "errors/ProgramError.h"

// Errors of the report engine (files that cannot be written or read back,
// a definition that cannot be filled).
class ReportError : public ProgramError {
public:
    using ProgramError::ProgramError;
};

/*
 * Checks that the dataset, database, report, core, conversion and fatal errors can each be caught
 * as ProgramError with their text unchanged, both from message() and from what() read back as
 * UTF-8. The text mixes accents, curly quotes, the euro sign and an en dash.
 */
#include <gtest/gtest.h>

#include <functional>

#include "BaseDadosConfig.h"
#include "KorvError.h"
#include "dataset/DataSet.h"
#include "firebird/DatabaseError.h"
#include "report/ReportError.h"

namespace {

// Every layer's error is caught at the one root, its text intact through
// what() (UTF-8) and message().
TEST(ProgramError, EveryLayersErrorIsCaughtAtTheRootWithItsText)
{
    const QString text = QString::fromUtf8("Não foi possível: “€ 1.234,56” – ação");
    // Each error is thrown from its own lambda so that one loop can catch them all by the base
    // type and name the failing one.
    const std::pair<const char*, std::function<void()>> throwers[] = {
        {"DataSetError", [&] { throw DataSetError(text); }},
        {"DatabaseError", [&] { throw DatabaseError(text, -901, 335544344); }},
        {"ReportError", [&] { throw ReportError(text); }},
        {"KorvError", [&] { throw KorvError(text); }},
        {"ConversionError", [&] { throw ConversionError(text); }},
        {"FatalError", [&] { throw FatalError(text, QStringLiteral("Erro")); }},
    };
    for (const auto& [name, thrower] : throwers) {
        SCOPED_TRACE(name);
        try {
            thrower();
            ADD_FAILURE() << "nothing thrown";
        } catch (const ProgramError& error) {
            EXPECT_EQ(error.message(), text);
            EXPECT_EQ(QString::fromUtf8(error.what()), text);
        }
    }
}

}  // namespace

#include "funcoes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

struct RoundingCase {
    double value;
    int casas;
    double expected;
};

TEST(ArredondaValor, RoundsTheEighteenDigitExpansionHalfAwayFromZero)
{
    const std::vector<RoundingCase> cases = {
        // The double nearest to the decimal lies below it, or above it.
        {1.005, 2, 1.0},
        {2.675, 2, 2.67},
        {1234567.895, 2, 1234567.9},
        {0.005, 2, 0.01},
        {10.004999, 2, 10.0},
        // Exactly halves: away from zero, whatever the sign.
        {0.125, 2, 0.13},
        {-0.125, 2, -0.13},
        {0.5, 0, 1.0},
        {-0.5, 0, -1.0},
        {2.5, 0, 3.0},
        {1.5, 0, 2.0},
        // The double for 1000.005 lies below it, but its 18-digit expansion
        // is 1000.00500000000000, which rounds up.
        {1000.005, 2, 1000.01},
        // The double for 0.155 is 0.154999999999999999 at 18 digits (0.155 at
        // 17): the eighteenth digit keeps it below the half.
        {0.155, 2, 0.15},
        {0.105, 2, 0.1},
        // Carries through the kept digits.
        {9.996, 2, 10.0},
        {99.999, 2, 100.0},
        {-9.999, 2, -10.0},
        {0.995, 0, 1.0},
        {999999.9951, 2, 1000000.0},
        // Nothing to round, or everything dropped.
        {0.0, 2, 0.0},
        {42.0, 2, 42.0},
        {-3.14159, 0, -3.0},
        {1.23456, 4, 1.2346},
        {0.0049, 2, 0.0},
        {1e-30, 2, 0.0},
        // No decimals survive the 18 significant digits.
        {1e20, 2, 1e20},
        {123456789012345678901.0, 2, 123456789012345678901.0},
        {-9.87654321e25, 2, -9.87654321e25},
        // The double nearest 10^153 lies just below it and expands to
        // 1.00000000000000000e+153.
        {1e153, 2, 1e153},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ArredondaValor(c.value, c.casas), c.expected)
            << "ArredondaValor(" << c.value << ", " << c.casas << ")";
    }
}

TEST(ArredondaValor, SmallNegativesBecomePositiveZero)
{
    for (double value : {-0.004, -0.0, -1e-300}) {
        const double result = ArredondaValor(value, 2);
        EXPECT_EQ(result, 0.0) << value;
        EXPECT_FALSE(std::signbit(result)) << value;
    }
}

TEST(ArredondaValor, NonFiniteValuesComeBackUnchanged)
{
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(ArredondaValor(inf, 2), inf);
    EXPECT_EQ(ArredondaValor(-inf, 2), -inf);
    EXPECT_TRUE(std::isnan(ArredondaValor(std::numeric_limits<double>::quiet_NaN(), 2)));
}

struct MonthCase {
    quint16 mes;
    quint16 ano;
    quint16 expected;
};

TEST(UltimoDiaMes, GivesTheDayBeforeTheFirstOfTheNextMonth)
{
    const std::vector<MonthCase> cases = {
        {3, 2014, 31},
        {6, 2014, 30},
        {9, 2014, 30},
        {12, 2014, 31},
        {2, 2024, 29},
        {2, 2023, 28},
        {2, 1900, 28},
        {2, 2000, 29},
        {1, 2023, 31},
        {4, 2023, 30},
        {11, 2023, 30},
        {12, 9998, 31},
        {2, 1, 28},
        {2, 9996, 29},
        // Months past December wrap to January of the next year, and month 0
        // is the day before 1 January: both give 31.
        {13, 2014, 31},
        {0, 2014, 31},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UltimoDiaMes(c.mes, c.ano), c.expected) << "UltimoDiaMes(" << c.mes << ", " << c.ano << ")";
    }
}

TEST(UltimoDiaMes, YearsOutsideTheCalendarRaiseTheDateError)
{
    const std::vector<std::pair<quint16, quint16>> cases = {
        {3, 0}, {12, 0}, {3, 10000}, {12, 9999}, {0, 1}, {6, 65535},
    };
    for (const auto& [mes, ano] : cases) {
        EXPECT_THROW(UltimoDiaMes(mes, ano), DateConversionError) << mes << "/" << ano;
    }
    try {
        UltimoDiaMes(3, 0);
    } catch (const DateConversionError& e) {
        EXPECT_STREQ(e.what(), "Invalid argument to date encode");
    }
}

}  // namespace

#include "funcoes.h"

#include <QStringList>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

// The program needs no COM initialisation on this platform.

namespace {

// Adds one to the last digit of a decimal digit string, carrying to the left
// ("999" becomes "1000"); an empty string becomes "1".
void incrementDigits(std::string& digits)
{
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return;
        }
        *it = '0';
    }
    digits.insert(digits.begin(), '1');
}

bool isGregorianLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int month, int year)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2 && isGregorianLeapYear(year))
        return 29;
    return days[month - 1];
}

}  // namespace

double ArredondaValor(double Valor, int Casas)
{
    if (!std::isfinite(Valor))
        return Valor;
    // The fixed-point text holds 0 to 18 decimals.
    Casas = std::clamp(Casas, 0, 18);

    // The exact value of |Valor| correctly rounded to 18 significant digits,
    // as "d.ddddddddddddddddde[+-]x". The conversion does not depend on the
    // C locale, which the application sets from the environment. A carry of
    // that rounding (a double just below a power of ten) already shows up
    // here as "1.000...e(x+1)".
    char text[40];
    const auto written = std::to_chars(text, text + sizeof text, std::fabs(Valor), std::chars_format::scientific, 17);
    const std::string expansion(text, written.ptr);
    const auto ePos = expansion.find('e');
    std::string digits = expansion.substr(0, 1) + expansion.substr(2, ePos - 2);  // 18 digits
    int exponent = 0;
    {
        const char* first = expansion.data() + ePos + 1;
        const char* last = expansion.data() + expansion.size();
        const bool negative = *first == '-';
        if (*first == '+' || *first == '-')
            ++first;
        std::from_chars(first, last, exponent);
        if (negative)
            exponent = -exponent;
    }

    // The digits stand for digits * 10^(exponent - 17). Keep those down to
    // the Casas-th decimal; the first dropped digit decides the rounding.
    const int lastDigitPower = exponent - 17;
    const int dropped = std::max(0, -Casas - lastDigitPower);
    const int total = static_cast<int>(digits.size());
    std::string kept;
    char firstDropped = '0';
    if (dropped == 0) {
        kept = digits;
    } else if (dropped <= total) {
        kept = digits.substr(0, total - dropped);
        firstDropped = digits[total - dropped];
    }  // more dropped than there are digits: the value is below half a unit
    if (firstDropped >= '5')
        incrementDigits(kept);

    if (kept.find_first_not_of('0') == std::string::npos)
        return 0.0;  // never a negative zero

    // Read the rounded decimal back as the nearest double.
    const std::string rounded = kept + 'e' + std::to_string(lastDigitPower + dropped);
    double result = 0.0;
    std::from_chars(rounded.data(), rounded.data() + rounded.size(), result);
    return Valor < 0 ? -result : result;
}

quint16 UltimoDiaMes(quint16 Mes, quint16 Ano)
{
    if (Ano < 1 || Ano > 9999)
        throw DateConversionError();
    int month = Mes + 1;
    int year = Ano;
    if (month > 12) {
        month = 1;
        ++year;
    }
    if (year > 9999)
        throw DateConversionError();
    // The day before the first of month/year: the last day of the month
    // before it, which for January is 31 December of the year before.
    if (month == 1) {
        if (year - 1 < 1)
            throw DateConversionError();
        return 31;
    }
    return static_cast<quint16>(daysInMonth(month - 1, year));
}

QString VersaoExe()
{
    // The build sets the project's four-number version; a version given with
    // fewer numbers reads the missing ones as 0.
    QStringList parts = QStringLiteral(KORV_VERSION).split(QLatin1Char('.'));
    while (parts.size() < 4)
        parts << QStringLiteral("0");
    return parts.mid(0, 4).join(QLatin1Char('.'));
}

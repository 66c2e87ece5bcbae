#pragma once
#include <QString>
#include <QtGlobal>
#include "KorvError.h"

// General routines of the program: rounding of amounts, the last day of a
// month and the version. (The help routine AbreAjuda shows a message, so it
// lives with the windows: src/forms/Ajuda.h.)

// Raised when a date cannot be built from its year, month and day.
class DateConversionError : public KorvError {
public:
    DateConversionError() : KorvError(QStringLiteral("Invalid argument to date encode")) {}
};

// Valor rounded to Casas decimal places: the value is written with at most
// 18 significant digits, cut after the Casas-th decimal with halves going
// away from zero, and read back. NaN and infinities come back unchanged.
double ArredondaValor(double Valor, int Casas);

// The last day (28 to 31) of month Mes of year Ano: the day before the first
// of the following month. Throws DateConversionError for a year outside
// 1..9999.
quint16 UltimoDiaMes(quint16 Mes, quint16 Ano);

// The program's version as four numbers joined by "." (major, minor,
// release, build), as set in the build.
QString VersaoExe();

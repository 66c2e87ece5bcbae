#pragma once
#include <QString>

// Formats a number with a display-format pattern, always with Brazilian
// separators ("." thousands, "," decimals), whatever the machine's locale.
//
// The pattern has up to three sections separated by ";": positive, negative
// and zero. In a section "0" is a digit always shown, "#" a digit shown when
// significant, "," asks for thousands groups, "." marks the decimals; any
// other character (or text in quotes) is printed as it stands. The negative
// section prints the absolute value, so "#,0.00;#,0.00" prints negatives
// without a sign; with one section a negative value gets a leading "-".
// "0.00 %" prints the value as it is (not times 100).
//
// Rounding is half away from zero on the value's 15 significant digits, and
// a value that rounds to zero is printed by the positive (or zero) section:
// never "-0,00".
QString FormatFloat(const QString& pattern, double value);

// The same pattern as a spreadsheet number format (the codes of .xlsx
// files), so that a number written with it shows as FormatFloat prints it:
// sections, thousands groups, decimals and literal texts alike.
QString SpreadsheetNumberFormat(const QString& pattern);

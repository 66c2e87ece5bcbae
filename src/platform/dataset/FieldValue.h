#pragma once
// How a field stores, compares and keys its values. One set of rules for
// setting a field, locating, filtering and ordering: Null compares as the
// empty text and as 0; texts compare case-sensitively, code unit by code
// unit; integer fields compare as whole numbers.

#include "DataSet.h"

namespace fieldvalue {

bool isNumeric(FieldType type);

// `value` converted to what a field of `def` holds: a String is cut to its
// width, an Integer or Float is converted from text or number (a text that is
// not a number throws DataSetError, an empty or blank one is Null). An
// invalid QVariant is Null.
QVariant stored(const FieldDef& def, const QVariant& value);

// A stored cell as the text or the number it compares as.
QString text(const QVariant& cell);
double number(const FieldDef& def, const QVariant& cell);

// Three-way comparison of two stored cells of one field.
int compare(const FieldDef& def, const QVariant& a, const QVariant& b);

// A text that is equal for two stored cells exactly when locate takes them
// as equal.
QString key(const FieldDef& def, const QVariant& cell);

// A stored cell as a field shows it: "" for Null, dates dd/MM/yyyy (with
// the time when it is not midnight), decimals with a comma.
QString displayText(const FieldDef& def, const QVariant& cell);

// Floating-point text as the old platform wrote it (decimal comma) and its
// reading (comma or point).
QString floatText(double value);
double parseFloat(const QString& text);
qint64 parseInteger(const QString& text);

}  // namespace fieldvalue

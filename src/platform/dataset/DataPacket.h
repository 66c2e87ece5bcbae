#pragma once
// The layout file of a table: an XML data packet, version "2.0", of the
// client-dataset format. Fields go to METADATA/FIELDS in definition order;
// each row becomes a ROW element whose attributes are its non-Null values.

#include "DataSet.h"

// Writes `fields` and `rows` (in the order given) to `path` through a
// temporary file that replaces the old one only when complete. Throws
// DataSetError when the file cannot be written or a field type has no
// packet form.
void writeDataPacket(const QVector<FieldDef>& fields, const QVector<QVector<QVariant>>& rows, const QString& path);

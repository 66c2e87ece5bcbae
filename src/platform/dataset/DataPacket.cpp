#include "DataPacket.h"

#include <QLocale>
#include <QXmlStreamWriter>
#include <algorithm>

#include "files/SaveFile.h"

namespace {
// Field names become attribute names of ROW, so they must be XML names.
bool isXmlName(const QString& name)
{
    if (name.isEmpty() || !(name[0].isLetter() || name[0] == QLatin1Char('_')))
        return false;
    return std::all_of(name.begin(), name.end(), [](QChar c) {
        return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('-') || c == QLatin1Char('.');
    });
}

void writeField(QXmlStreamWriter& xml, const FieldDef& def)
{
    if (!isXmlName(def.name))
        throw DataSetError(QStringLiteral("Field name '%1' cannot be written to a data packet").arg(def.name));
    xml.writeEmptyElement(QStringLiteral("FIELD"));
    xml.writeAttribute(QStringLiteral("attrname"), def.name);
    switch (def.type) {
    case FieldType::Integer: xml.writeAttribute(QStringLiteral("fieldtype"), QStringLiteral("i4")); break;
    case FieldType::Float: xml.writeAttribute(QStringLiteral("fieldtype"), QStringLiteral("r8")); break;
    case FieldType::String:
        xml.writeAttribute(QStringLiteral("fieldtype"), QStringLiteral("string"));
        xml.writeAttribute(QStringLiteral("WIDTH"), QString::number(def.size));
        break;
    default: throw DataSetError(QStringLiteral("Field '%1' has a type that a data packet does not hold").arg(def.name));
    }
}

// Text as an XML 1.0 document can carry it: control characters other than
// tab, line feed and carriage return, U+FFFE, U+FFFF and unpaired surrogates
// are left out (the XML writer refuses them, and no escape can hold them).
QString xmlText(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode())) {
            out += text[i];
            out += text[++i];
        } else if ((c >= 0x20 || c == u'\t' || c == u'\n' || c == u'\r') && !QChar::isSurrogate(c) && c != 0xFFFE &&
                   c != 0xFFFF) {
            out += text[i];
        }
    }
    return out;
}

QString valueText(const FieldDef& def, const QVariant& value)
{
    if (def.type == FieldType::Float)  // the packet's numbers use a decimal point
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    return xmlText(value.toString());
}

// The packet's XML; false when it could not be written.
bool writePacket(QIODevice& file, const QVector<FieldDef>& fields, const QVector<QVector<QVariant>>& rows)
{
    QXmlStreamWriter xml(&file);
    xml.writeStartDocument(QStringLiteral("1.0"), true);
    xml.writeStartElement(QStringLiteral("DATAPACKET"));
    xml.writeAttribute(QStringLiteral("Version"), QStringLiteral("2.0"));
    xml.writeStartElement(QStringLiteral("METADATA"));
    xml.writeStartElement(QStringLiteral("FIELDS"));
    for (const FieldDef& def : fields)
        writeField(xml, def);
    xml.writeEndElement();  // FIELDS
    xml.writeEmptyElement(QStringLiteral("PARAMS"));
    xml.writeEndElement();  // METADATA
    xml.writeStartElement(QStringLiteral("ROWDATA"));
    for (const auto& row : rows) {
        xml.writeEmptyElement(QStringLiteral("ROW"));
        for (int c = 0; c < fields.size(); ++c)
            if (row.value(c).isValid())
                xml.writeAttribute(fields[c].name, valueText(fields[c], row[c]));
    }
    xml.writeEndElement();  // ROWDATA
    xml.writeEndElement();  // DATAPACKET
    xml.writeEndDocument();
    return !xml.hasError();
}

}  // namespace

void writeDataPacket(const QVector<FieldDef>& fields, const QVector<QVector<QVariant>>& rows, const QString& path)
{
    const QString failure = SaveFileAtomically(path, [&](QIODevice& file) { return writePacket(file, fields, rows); });
    if (!failure.isEmpty())
        throw DataSetError(QStringLiteral("Cannot write '%1': %2").arg(path, failure));
}

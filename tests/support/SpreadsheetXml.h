#pragma once
// A spreadsheet (.xlsx) read back for tests: a member of its zip as unzip
// extracts it, and its first sheet's column widths, cells, merged ranges and
// the cell formats they use.

#include <gtest/gtest.h>

#include <QList>
#include <QMap>
#include <QProcess>
#include <QString>
#include <QXmlStreamReader>
#include <optional>

// One member of a zip archive, as unzip extracts it. A failure fails the
// calling test; the member is then empty.
inline QByteArray ZipMember(const QString& archive, const QString& member)
{
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), archive, member});
    if (!unzip.waitForFinished(30000) || unzip.exitStatus() != QProcess::NormalExit || unzip.exitCode() != 0)
        ADD_FAILURE() << "unzip failed on " << archive.toStdString() << " " << member.toStdString();
    return unzip.readAllStandardOutput();
}

struct SheetCell {
    QString text;                  // a text cell's text
    std::optional<double> number;  // a number cell's value
    int style = 0;                 // its cell format, an index into SheetXml::formats
    int mergedTo = 0;              // the last column it is merged across, or 0
};

// A cell format: the number format code, bold type, horizontal alignment.
struct SheetFormat {
    QString numberFormat;  // empty for the general one
    bool bold = false;
    QString align;  // "left", "center", "right"; empty for the general one
};

struct SheetXml {
    QMap<int, double> widths;               // column (from 1) -> width in characters, as stored
    QMap<int, QMap<int, SheetCell>> cells;  // row -> column -> cell, both from 1
    QList<SheetFormat> formats;

    const SheetFormat& format(const SheetCell& cell) const { return formats.at(cell.style); }
};

namespace spreadsheet_detail {

// "AB12" -> column 28, row 12.
inline std::pair<int, int> cellAt(QStringView reference)
{
    int column = 0;
    qsizetype i = 0;
    for (; i < reference.size() && reference[i].isLetter(); ++i)
        column = column * 26 + (reference[i].unicode() - 'A' + 1);
    return {column, reference.mid(i).toInt()};
}

}  // namespace spreadsheet_detail

// The first sheet of `file`; what cannot be read fails the calling test.
inline SheetXml ReadSheet(const QString& file)
{
    using spreadsheet_detail::cellAt;
    QStringList strings;
    QXmlStreamReader shared(ZipMember(file, QStringLiteral("xl/sharedStrings.xml")));
    while (!shared.atEnd()) {
        shared.readNext();
        if (shared.isStartElement() && shared.name() == u"si")
            strings.append(QString());
        else if (shared.isStartElement() && shared.name() == u"t" && !strings.isEmpty())
            strings.last() += shared.readElementText();
    }

    SheetXml sheet;
    QMap<int, QString> numberFormats;
    QList<bool> fonts;  // bold, by font
    QXmlStreamReader styles(ZipMember(file, QStringLiteral("xl/styles.xml")));
    bool inCellFormats = false;
    while (!styles.atEnd()) {
        styles.readNext();
        const auto attribute = [&styles](const char* name) { return styles.attributes().value(QLatin1String(name)); };
        if (styles.isEndElement() && styles.name() == u"cellXfs")
            inCellFormats = false;
        if (!styles.isStartElement())
            continue;
        if (styles.name() == u"numFmt")
            numberFormats.insert(attribute("numFmtId").toInt(), attribute("formatCode").toString());
        else if (styles.name() == u"font")
            fonts.append(false);
        else if (styles.name() == u"b" && !fonts.isEmpty())
            fonts.last() = true;
        else if (styles.name() == u"cellXfs")
            inCellFormats = true;
        else if (inCellFormats && styles.name() == u"xf")
            sheet.formats.append(SheetFormat{numberFormats.value(attribute("numFmtId").toInt()),
                                             fonts.value(attribute("fontId").toInt()), QString()});
        else if (inCellFormats && styles.name() == u"alignment")
            sheet.formats.last().align = attribute("horizontal").toString();
    }

    QXmlStreamReader xml(ZipMember(file, QStringLiteral("xl/worksheets/sheet1.xml")));
    SheetCell* cell = nullptr;
    bool isText = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        const QXmlStreamAttributes attributes = xml.attributes();
        if (xml.name() == u"col") {
            for (int c = attributes.value(QLatin1String("min")).toInt();
                 c <= attributes.value(QLatin1String("max")).toInt(); ++c)
                sheet.widths[c] = attributes.value(QLatin1String("width")).toDouble();
        } else if (xml.name() == u"c") {
            const auto [column, row] = cellAt(attributes.value(QLatin1String("r")));
            cell = &sheet.cells[row][column];
            cell->style = attributes.value(QLatin1String("s")).toInt();
            isText = attributes.value(QLatin1String("t")) == QLatin1String("s");
        } else if (xml.name() == u"v" && cell) {
            const QString value = xml.readElementText();
            if (isText)
                cell->text = strings.value(value.toInt());
            else
                cell->number = value.toDouble();
        } else if (xml.name() == u"mergeCell") {
            const QStringList ends = attributes.value(QLatin1String("ref")).toString().split(QLatin1Char(':'));
            const auto [first, row] = cellAt(ends.first());
            sheet.cells[row][first].mergedTo = cellAt(ends.last()).first;
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return sheet;
}

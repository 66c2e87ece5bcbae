// Layout files: the table written as an XML data packet, all rows whatever
// the filter, replacing the old file only when the new one is complete.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include "dataset/DataSet.h"
#include "files/SaveFile.h"

namespace {

// The packet read back: element name and attributes, in document order.
QStringList readPacket(const QString& path)
{
    // EXPECT rather than ASSERT because gtest's ASSERT_* macros can only be used in functions that
    // return void, and this helper returns the list.
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    QStringList elements;
    while (!xml.atEnd()) {
        // Only start tags are recorded. End tags, text and the prolog are skipped, so nesting
        // shows only through document order.
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        QString line = xml.name().toString();
        // The reader hands back attribute values already unescaped, so expected texts can hold raw
        // <, ", & and ' characters.
        for (const auto& a : xml.attributes())
            line += QLatin1Char(' ') + a.name().toString() + QStringLiteral("=") + a.value().toString();
        elements << line;
    }
    // A malformed packet fails here, with the reader's own message attached.
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return elements;
}

// Three fields, one for each packet type the tests expect: i4, string with WIDTH=30, and r8.
void define(DataSet& ds)
{
    ds.addField({QStringLiteral("QUADRO"), FieldType::Integer});
    ds.addField({QStringLiteral("TITULO"), FieldType::String, 30});
    ds.addField({QStringLiteral("VALOR"), FieldType::Float});
    ds.createDataSet();
}

// A QVariant() argument leaves that field Null. The expected packets show a Null field as a
// missing attribute on its ROW.
void add(DataSet& ds, const QVariant& quadro, const QVariant& titulo, const QVariant& valor)
{
    ds.append();
    ds.setFieldValue(QStringLiteral("QUADRO"), quadro);
    ds.setFieldValue(QStringLiteral("TITULO"), titulo);
    ds.setFieldValue(QStringLiteral("VALOR"), valor);
    ds.post();
}

TEST(DataPacket, HoldsTheLayoutAndEveryRowsNonNullValues)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("TREMALVORINEQ4.XML"));
    DataSet ds;
    define(ds);
    // Markup characters and accented letters must come back unchanged once the reader unescapes
    // them.
    add(ds, 2, QStringLiteral("EDUCAÇÃO <\"&'>"), 1234.56);
    add(ds, 1, QVariant(), -0.1);
    // The index, the filter and the hidden row are all set up, yet the expected ROWs keep the
    // order of adding (2, then 1) and include QUADRO=1's sibling. Saving ignores both the index
    // and the filter.
    ds.setIndexFieldNames(QStringLiteral("QUADRO"));
    ds.setFilter(QStringLiteral("QUADRO = 1"));
    ds.setFiltered(true);
    ds.append();  // still pending when saved: stored first
    ds.setFieldValue(QStringLiteral("QUADRO"), 3);
    // Saving stores the pending QUADRO=3 row first, so it appears as the last ROW with its Null
    // fields left out. It also ends editing.
    ds.saveToFile(path);
    EXPECT_FALSE(ds.editing());

    EXPECT_EQ(readPacket(path), (QStringList{
                                    QStringLiteral("DATAPACKET Version=2.0"),
                                    QStringLiteral("METADATA"),
                                    QStringLiteral("FIELDS"),
                                    QStringLiteral("FIELD attrname=QUADRO fieldtype=i4"),
                                    QStringLiteral("FIELD attrname=TITULO fieldtype=string WIDTH=30"),
                                    QStringLiteral("FIELD attrname=VALOR fieldtype=r8"),
                                    QStringLiteral("PARAMS"),
                                    QStringLiteral("ROWDATA"),
                                    QStringLiteral("ROW QUADRO=2 TITULO=EDUCAÇÃO <\"&'> VALOR=1234.56"),
                                    QStringLiteral("ROW QUADRO=1 VALOR=-0.1"),
                                    QStringLiteral("ROW QUADRO=3"),
                                }));
}

TEST(DataPacket, LeavesOutTheCharactersXmlCannotCarry)
{
    struct Case {
        QString stored;
        QString read;
    };
    const Case cases[] = {
        {QStringLiteral("IPTU\x1B"), QStringLiteral("IPTU")},
        {QString::fromUtf16(u"A\0B", 3), QStringLiteral("AB")},
        {QString::fromUtf16(u"\x01\x1F\x7F"), QString::fromUtf16(u"\x7F")},
        {QString::fromUtf16(u"x\uFFFE\uFFFFy"), QStringLiteral("xy")},
        {QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b") + QChar(0xDC00) + QStringLiteral("c"),
         QStringLiteral("abc")},  // unpaired halves
        {QString::fromUtf16(u"\U0001F600 ok"), QString::fromUtf16(u"\U0001F600 ok")},
        {QStringLiteral("ÇÃO\t\r\nfim"), QStringLiteral("ÇÃO\t\r\nfim")},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.read.toStdString());
        DataSet ds;
        define(ds);
        add(ds, 1, c.stored, 1.0);
        // Every case uses the same path, so each save replaces the previous case's file.
        const QString path = dir.filePath(QStringLiteral("TREMALVORINEQ2.XML"));
        ASSERT_NO_THROW(ds.saveToFile(path));
        // Each save holds one row, so the last element read is that row.
        EXPECT_EQ(readPacket(path).last(),
                  QStringLiteral("ROW QUADRO=1 TITULO=") + c.read + QStringLiteral(" VALOR=1"));
    }
    // A writer that gives up names the file and the reason, never Qt's
    // "Unknown error" of a device without an error of its own.
    const QString failure = SaveFileAtomically(dir.filePath(QStringLiteral("X.XML")), [](QIODevice&) { return false; });
    // The message from a writer that gives up must be non-empty.
    EXPECT_FALSE(failure.isEmpty());
    EXPECT_FALSE(failure.contains(QStringLiteral("Unknown error"))) << failure.toStdString();
    // A failed write does not create the target file.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("X.XML"))));
}

// A table of one row already saved to `path`.
class SavedPacketTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Every test in this fixture starts with an existing one-row file at path.
        define(ds);
        add(ds, 1, QStringLiteral("A"), 1.0);
        ds.saveToFile(path);
    }
    // Only regular files are listed, so any temporary left beside the target would show up as a
    // second name.
    QStringList files() const { return QDir(dir.path()).entryList(QDir::Files); }

    QTemporaryDir dir;
    // Members initialise in declaration order, so dir already exists when path is built from it.
    // Moving path above dir would break this.
    const QString path = dir.filePath(QStringLiteral("TREMALVORINEQ5B.XML"));
    DataSet ds;
};

TEST_F(SavedPacketTest, ReplacesTheOldFileEvenWithoutRows)
{
    // emptyRows drops the rows but keeps the fields, so the save still writes metadata.
    ds.emptyRows();
    ds.saveToFile(path);
    const QStringList elements = readPacket(path);
    // ROWDATA being the last start element means no ROW was written.
    EXPECT_EQ(elements.last(), QStringLiteral("ROWDATA"));
    EXPECT_EQ(files(), QStringList{QStringLiteral("TREMALVORINEQ5B.XML")});
}

TEST_F(SavedPacketTest, AFailedWriteLeavesTheOldFileWhole)
{
    QFile before(path);
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    const QByteArray old = before.readAll();
    before.close();

    // The field is added after createDataSet. The save must then fail on its type.
    ds.addField({QStringLiteral("DIA"), FieldType::Date});  // no packet form for it
    EXPECT_THROW(ds.saveToFile(path), DataSetError);
    QFile after(path);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    // The refused save left the earlier bytes untouched and left no temporary beside them.
    EXPECT_EQ(after.readAll(), old);
    EXPECT_EQ(files(), QStringList{QStringLiteral("TREMALVORINEQ5B.XML")});

    // A target folder that does not exist is also reported as DataSetError, not as a crash or a
    // silent return.
    EXPECT_THROW(ds.saveToFile(dir.filePath(QStringLiteral("missing/folder/X.XML"))), DataSetError);
}

}  // namespace

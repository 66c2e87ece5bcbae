/*
 * Turns the rows of an executed Firebird SELECT into dbx rows. The constructor reads the output
 * metadata once. It caches each column's type, data offset and null-indicator offset in cells_,
 * keeps its dbx description in columns_, and sizes one message buffer for a whole row. fetch fills
 * that buffer from the result set, and readValue decodes each cell from it, reading BLOB contents
 * through the connection's attachment. When the rows run out, a fetch fails or the cursor is
 * destroyed, finish releases the result set, metadata and statement, then ends the cursor's own
 * transaction, committing unless a fetch failed.
 */
#include "FbCursor.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <cstring>

#include "FbConnection.h"
#include "firebird/Win1252.h"

using namespace Firebird;

namespace dbxfb {

namespace {
constexpr unsigned kCharsetOctets = 1;

// Example: a stored 0 gives 17 November 1858 and a stored 1 gives 18 November 1858.
QDate decodeDate(ISC_DATE value)
{
    // Firebird counts days from 17 November 1858.
    return QDate(1858, 11, 17).addDays(value);
}

// Dividing by 10 gives milliseconds and drops the last digit of precision; e.g. 36 000 000 becomes
// 3 600 000 ms, which is 01:00:00.
QTime decodeTime(ISC_TIME value)
{
    // Units of 1/10 000 second since midnight.
    return QTime::fromMSecsSinceStartOfDay(static_cast<int>(value / 10));
}

template <typename T>
T readAt(const char* data)
{
    // Copying rather than casting the pointer reads a value at any offset in the message buffer
    // without alignment or aliasing trouble.
    T value;
    std::memcpy(&value, data, sizeof value);
    return value;
}

dbx::ColumnKind integerKind(unsigned type, int scale)
{
    // A negative scale marks a NUMERIC or DECIMAL stored as an integer, e.g. NUMERIC(9,2) arrives
    // as SQL_LONG with scale -2.
    if (scale < 0)
        return dbx::ColumnKind::Numeric;
    return type == SQL_INT64 ? dbx::ColumnKind::LargeInt : dbx::ColumnKind::Integer;
}
}  // namespace

FbCursor::FbCursor(FbConnection& connection, FbRef<IStatement> statement, FbRef<IResultSet> resultSet,
                   FbRef<IMessageMetadata> metadata, ITransaction* transaction, FbTransaction ownTransaction)
    : connection_(connection),
      ownTransaction_(std::move(ownTransaction)),
      transaction_(transaction),
      statement_(std::move(statement)),
      metadata_(std::move(metadata)),
      resultSet_(std::move(resultSet))
{
    // A failing metadata call throws through the status wrapper and out of the constructor.
    FbStatus scoped(*connection_.client());
    ThrowStatusWrapper& status = *scoped;
    const unsigned count = metadata_->getCount(&status);
    // fetchNext writes every column of a row into this one buffer, at the offsets cached below.
    buffer_.resize(static_cast<qsizetype>(metadata_->getMessageLength(&status)));
    for (unsigned i = 0; i < count; ++i) {
        Slot slot;
        // Clearing the low bit drops Firebird's nullable flag, so the switches compare base types
        // only.
        slot.type = metadata_->getType(&status, i) & ~1u;
        slot.subType = metadata_->getSubType(&status, i);
        slot.length = metadata_->getLength(&status, i);
        slot.offset = metadata_->getOffset(&status, i);
        slot.nullOffset = metadata_->getNullOffset(&status, i);
        const int scale = metadata_->getScale(&status, i);
        const unsigned charset = metadata_->getCharSet(&status, i);

        dbx::ColumnInfo info;
        info.name = fromWin1252(QByteArray(metadata_->getAlias(&status, i)));
        info.nullable = metadata_->isNullable(&status, i);
        info.size = static_cast<int>(slot.length);
        switch (slot.type) {
        case SQL_SHORT:
        case SQL_LONG:
        case SQL_INT64:
            info.kind = integerKind(slot.type, scale);
            // readValue hands back the unscaled integer; info.scale holds the decimal places, e.g.
            // 2 for scale -2, so 12345 stands for 123.45.
            info.scale = scale < 0 ? -scale : 0;
            break;
        case SQL_FLOAT:
        case SQL_DOUBLE:
        case SQL_D_FLOAT: info.kind = dbx::ColumnKind::Float; break;
        case SQL_TYPE_DATE: info.kind = dbx::ColumnKind::Date; break;
        case SQL_TYPE_TIME: info.kind = dbx::ColumnKind::Time; break;
        case SQL_TIMESTAMP: info.kind = dbx::ColumnKind::Timestamp; break;
        case SQL_BOOLEAN: info.kind = dbx::ColumnKind::Boolean; break;
        case SQL_BLOB:
            info.kind = slot.subType == 1 ? dbx::ColumnKind::Text : dbx::ColumnKind::Blob;
            // The slot holds only the blob's id, so its length says nothing about the size of the
            // data.
            info.size = 0;
            break;
        case SQL_TEXT:
        case SQL_VARYING: info.kind = charset == kCharsetOctets ? dbx::ColumnKind::Blob : dbx::ColumnKind::Text; break;
        default: info.kind = dbx::ColumnKind::Text; break;  // SQL_NULL and the rest: read as Null
        }
        cells_.append(slot);
        columns_.append(info);
    }
}

FbCursor::~FbCursor()
{
    finish(true);
}

void FbCursor::finish(bool commit)
{
    if (connection_.aborted()) {
        // The connection is closed on this side: let everything go unsaid.
        resultSet_.reset();
        metadata_.reset();
        statement_.reset();
        ownTransaction_.drop();
        return;
    }
    const FbClient& client = *connection_.client();
    // The result set is closed before the statement and the transaction it depends on are
    // released. It goes through endQuietly, which has no DbxError to report into.
    endQuietly(client, resultSet_, [](IResultSet* r, ThrowStatusWrapper* status) { r->close(status); });
    metadata_.reset();
    statement_.reset();
    // commit is true from the destructor and after the last row, and false after a failed fetch,
    // so the cursor's own transaction is rolled back only on a fetch error.
    ownTransaction_.end(commit);
}

bool FbCursor::fetch(dbx::Row& row, dbx::DbxError& error)
{
    // With no result set there is nothing left to read; the aborted branch of finish leaves it
    // empty.
    if (!resultSet_)
        return false;
    bool got = false;
    guarded(*connection_.client(), error, [&](ThrowStatusWrapper& status) {
        // Any result other than RESULT_OK, such as the end of the rows, leaves got false. A
        // Firebird error throws and lands in error through guarded.
        if (resultSet_->fetchNext(&status, buffer_.data()) == IStatus::RESULT_OK) {
            row.resize(columns_.size());
            for (int i = 0; i < columns_.size(); ++i)
                row[i] = readValue(cells_[i], columns_[i], status);
            got = true;
        }
    });
    // The cursor ends as soon as the rows run out or a fetch fails, so its transaction does not
    // stay open while the caller still holds the cursor.
    if (!got)
        finish(!error.failed);
    return got;
}

QVariant FbCursor::readValue(const Slot& slot, const dbx::ColumnInfo& info, ThrowStatusWrapper& status)
{
    const char* data = buffer_.constData() + slot.offset;
    // A nonzero null indicator means NULL, whatever the data bytes hold.
    if (readAt<short>(buffer_.constData() + slot.nullOffset) != 0)
        return QVariant();
    switch (slot.type) {
    case SQL_SHORT: return QVariant::fromValue<qint64>(readAt<qint16>(data));
    case SQL_LONG: return QVariant::fromValue<qint64>(readAt<qint32>(data));
    case SQL_INT64: return QVariant::fromValue<qint64>(readAt<qint64>(data));
    case SQL_FLOAT: return QVariant(static_cast<double>(readAt<float>(data)));
    case SQL_DOUBLE:
    case SQL_D_FLOAT: return QVariant(readAt<double>(data));
    case SQL_TYPE_DATE: return QVariant(decodeDate(readAt<ISC_DATE>(data)));
    case SQL_TYPE_TIME: return QVariant(decodeTime(readAt<ISC_TIME>(data)));
    case SQL_TIMESTAMP: {
        const auto stamp = readAt<ISC_TIMESTAMP>(data);
        return QVariant(QDateTime(decodeDate(stamp.timestamp_date), decodeTime(stamp.timestamp_time)));
    }
    case SQL_BOOLEAN: return QVariant(*data != 0);
    // CHAR text and bytes are returned at the column's full fixed length, padding included.
    case SQL_TEXT:
        if (info.kind == dbx::ColumnKind::Blob)
            return QVariant(QByteArray(data, static_cast<qsizetype>(slot.length)));
        return QVariant(fromWin1252(data, static_cast<int>(slot.length)));
    case SQL_VARYING: {
        // A VARCHAR starts with a two-byte length, and its bytes follow it.
        const auto length = readAt<quint16>(data);
        if (info.kind == dbx::ColumnKind::Blob)
            return QVariant(QByteArray(data + 2, length));
        return QVariant(fromWin1252(data + 2, length));
    }
    case SQL_BLOB: {
        // The cell holds only the blob id; the contents are read now, in the cursor's transaction.
        const QByteArray bytes = readBlob(readAt<ISC_QUAD>(data), status);
        if (info.kind == dbx::ColumnKind::Text)
            return QVariant(fromWin1252(bytes));
        return QVariant(bytes);
    }
    // Types that the constructor labelled Text by default, such as SQL_NULL, read as null here.
    default: return QVariant();
    }
}

QByteArray FbCursor::readBlob(ISC_QUAD id, ThrowStatusWrapper& status)
{
    // The blob is opened in the transaction the cursor reads in.
    FbRef<IBlob> blob(connection_.attachment()->openBlob(&status, transaction_, &id, 0, nullptr));
    QByteArray bytes;
    char chunk[32768];
    for (;;) {
        unsigned got = 0;
        const int result = blob->getSegment(&status, sizeof chunk, chunk, &got);
        // RESULT_SEGMENT means the chunk was filled with part of a longer segment and more
        // follows. Any other result, such as no more data, ends the loop; errors throw through the
        // status wrapper.
        if (result != IStatus::RESULT_OK && result != IStatus::RESULT_SEGMENT)
            break;
        bytes.append(chunk, got);
    }
    blob->close(&status);
    (void)blob.release();  // close released it
    return bytes;
}

}  // namespace dbxfb

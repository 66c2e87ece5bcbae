/*
 * Runs prepared Firebird statements whose parameters all travel as text. TextParameters rebuilds a
 * statement's input metadata so that every parameter is a nullable VARCHAR, and sizes each slot
 * from its column, a 64-byte floor and an optional value. Its fill writes a row's values into one
 * buffer as length-prefixed text. FbStatement owns the prepared statement and its TextParameters;
 * execute fills the buffer, then runs the statement in the connection's explicit transaction or in
 * one of its own.
 */
#include "FbStatement.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <cstring>

#include "FbConnection.h"
#include "firebird/Win1252.h"

using namespace Firebird;

namespace dbxfb {

namespace {
// Room for any number, date or timestamp written as text.
constexpr unsigned kMinimumLength = 64;
// The longest VARCHAR a message can hold.
constexpr unsigned kMaximumLength = 32765;

// The text the engine converts to the parameter's type; false for a value
// that has no such text (binary data).
bool parameterText(const QVariant& value, QByteArray& text)
{
    switch (value.typeId()) {
    case QMetaType::QString: text = toWin1252(value.toString()); return true;
    case QMetaType::QDate: text = value.toDate().toString(Qt::ISODate).toLatin1(); return true;
    case QMetaType::QDateTime:
        text = value.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")).toLatin1();
        return true;
    case QMetaType::Double:
    case QMetaType::Float:
        // Plain decimals, never an exponent, as few digits as give the value back.
        text = QString::number(value.toDouble(), 'f', QLocale::FloatingPointShortest).toLatin1();
        return true;
    case QMetaType::Bool: text = value.toBool() ? "TRUE" : "FALSE"; return true;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    // Every integer type goes through toLongLong, e.g. a short 42 becomes "42".
    case QMetaType::UShort: text = QByteArray::number(value.toLongLong()); return true;
    // A QByteArray or an invalid QVariant, for example, has no such text.
    default: return false;
    }
}
}  // namespace

TextParameters::TextParameters(ThrowStatusWrapper& status, Firebird::IStatement* statement, const dbx::Row& values)
{
    FbRef<IMessageMetadata> original(statement->getInputMetadata(&status));
    FbRef<IMetadataBuilder> builder(original->getBuilder(&status));
    const unsigned count = original->getCount(&status);
    for (unsigned i = 0; i < count; ++i) {
        const unsigned type = original->getType(&status, i) & ~1u;
        const bool text = type == SQL_TEXT || type == SQL_VARYING;
        // A CHAR or VARCHAR column keeps its own length when it is longer than 64; every other
        // type gets 64 bytes.
        unsigned length = text ? qMax(original->getLength(&status, i), kMinimumLength) : kMinimumLength;
        QByteArray value;
        if (i < static_cast<unsigned>(values.size()) && parameterText(values[i], value))
            length = qBound(length, static_cast<unsigned>(value.size()), kMaximumLength);
        // SQL_VARYING + 1 is the nullable VARCHAR. Subtype and scale are reset so that the engine
        // converts the text to the parameter's real type.
        builder->setType(&status, i, SQL_VARYING + 1);
        builder->setSubType(&status, i, 0);
        builder->setScale(&status, i, 0);
        builder->setLength(&status, i, length);
    }
    layout_.reset(builder->getMetadata(&status));
    // Offsets are read back from the built layout because Firebird assigns them, alignment
    // included.
    buffer_.resize(static_cast<qsizetype>(layout_->getMessageLength(&status)));
    for (unsigned i = 0; i < count; ++i)
        slots_.append(
            {layout_->getLength(&status, i), layout_->getOffset(&status, i), layout_->getNullOffset(&status, i)});
}

bool TextParameters::fill(const dbx::Row& parameters, dbx::DbxError& error)
{
    // The count is checked before anything is written to the buffer.
    if (parameters.size() != slots_.size()) {
        error.set(QStringLiteral("The statement takes %1 parameters, %2 were given")
                      .arg(slots_.size())
                      .arg(parameters.size()));
        return false;
    }
    char* data = buffer_.data();
    for (int i = 0; i < slots_.size(); ++i) {
        const Slot& slot = slots_[i];
        // -1 marks NULL; the data bytes of a null slot are left as they were.
        const short isNull = parameters[i].isNull() ? -1 : 0;
        std::memcpy(data + slot.nullOffset, &isNull, sizeof isNull);
        if (isNull)
            continue;
        QByteArray text;
        if (!parameterText(parameters[i], text)) {
            error.set(QStringLiteral("Parameter %1 has a type the statement cannot take").arg(i + 1));
            return false;
        }
        // Too long a value is refused rather than cut, e.g. a 70-byte string for a 64-byte slot.
        if (static_cast<unsigned>(text.size()) > slot.length) {
            error.set(QStringLiteral("Parameter %1 is longer than its column").arg(i + 1));
            return false;
        }
        const auto length = static_cast<quint16>(text.size());
        // The VARCHAR's two-byte length comes first, then the text.
        std::memcpy(data + slot.offset, &length, sizeof length);
        std::memcpy(data + slot.offset + sizeof length, text.constData(), length);
    }
    return true;
}

// parameters_ is declared after statement_, so statement_ already holds the moved statement when
// its layout is read here.
FbStatement::FbStatement(FbConnection& connection, FbRef<Firebird::IStatement> statement, ThrowStatusWrapper& status)
    : connection_(connection), statement_(std::move(statement)), parameters_(status, statement_.get())
{
}

FbStatement::~FbStatement()
{
    // The statement is freed on the server through endQuietly, which has no error to report into.
    endQuietly(*connection_.client(), statement_,
               [](Firebird::IStatement* s, ThrowStatusWrapper* status) { s->free(status); });
}

bool FbStatement::execute(const dbx::Row& parameters, qint64* rowsAffected, dbx::DbxError& error)
{
    // Both checks come before any server call: a closed connection or a row that does not fit
    // returns false with the error set.
    if (!connection_.checkOpen(error) || !parameters_.fill(parameters, error))
        return false;
    return connection_.runInTransaction(error, [&](ThrowStatusWrapper& status, ITransaction* transaction) {
        // No output message is asked for. The affected-record count is read below, in the same
        // transaction.
        statement_->execute(&status, transaction, parameters_.layout(), parameters_.data(), nullptr, nullptr);
        if (rowsAffected)
            *rowsAffected = static_cast<qint64>(statement_->getAffectedRecords(&status));
    });
}

}  // namespace dbxfb

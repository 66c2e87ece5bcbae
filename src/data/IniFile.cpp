#include "IniFile.h"

#include "files/SaveFile.h"
#include "firebird/Win1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#endif

// Only the narrow-character parser is used, compiled here from the header
// (Debian's header keeps the template bodies behind SI_IMPLEMENTATION); no
// wide-character converter, so nothing to link.
#define SI_NO_CONVERSION
#define SI_IMPLEMENTATION
#include <SimpleIni.h>

namespace {

const QByteArray utf8Bom("\xEF\xBB\xBF");

QString decode(const QByteArray& bytes, bool utf8)
{
    return utf8 ? QString::fromUtf8(bytes) : fromWin1252(bytes);
}

QByteArray encode(const QString& text, bool utf8)
{
    return utf8 ? text.toUtf8() : toWin1252(text);
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

char asciiLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

// Names compare as the parser compares them: ASCII letters without case.
bool sameName(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (asciiLower(a[i]) != asciiLower(b[i]))
            return false;
    return true;
}

QByteArray trimmedBlanks(const QByteArray& bytes)
{
    qsizetype from = 0;
    qsizetype to = bytes.size();
    while (from < to && isBlank(bytes[from]))
        ++from;
    while (to > from && isBlank(bytes[to - 1]))
        --to;
    return bytes.mid(from, to - from);
}

// Windows drops one pair of matching quotes around a value.
QString withoutQuotes(const QString& value)
{
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
        return value.mid(1, value.size() - 2);
    return value;
}

// One line of the file as the writer sees it. The rules follow the reading
// parser: leading blanks are skipped, ';' and '#' start comments, "[name]"
// starts a section, "key=value" is an entry; anything else is ignored.
struct Line {
    enum Kind { Other, Section, Entry };
    qsizetype start = 0;  // first byte of the line
    qsizetype end = 0;    // end of its text, line break excluded
    qsizetype next = 0;   // first byte of the following line
    Kind kind = Other;
    QByteArray name;           // section or key name
    qsizetype equals = 0;      // entries: where the "=" is
    qsizetype valueStart = 0;  // entries: where the value begins
};

QList<Line> splitLines(const QByteArray& data, qsizetype from)
{
    QList<Line> lines;
    qsizetype pos = from;
    while (pos < data.size()) {
        Line line;
        line.start = pos;
        line.end = pos;
        while (line.end < data.size() && data[line.end] != '\r' && data[line.end] != '\n')
            ++line.end;
        line.next = line.end;
        if (line.next < data.size()) {
            const bool crlf = data[line.next] == '\r' && line.next + 1 < data.size() && data[line.next + 1] == '\n';
            line.next += crlf ? 2 : 1;
        }

        qsizetype p = line.start;
        while (p < line.end && isBlank(data[p]))
            ++p;
        if (p < line.end && data[p] == '[') {
            const qsizetype close = data.indexOf(']', p + 1);
            if (close >= 0 && close < line.end) {
                line.kind = Line::Section;
                line.name = trimmedBlanks(data.mid(p + 1, close - p - 1));
            }
        } else if (p < line.end && data[p] != ';' && data[p] != '#') {
            const qsizetype eq = data.indexOf('=', p);
            if (eq > p && eq < line.end) {
                line.kind = Line::Entry;
                line.equals = eq;
                line.name = trimmedBlanks(data.mid(p, eq - p));
                qsizetype v = eq + 1;
                while (v < line.end && isBlank(data[v]))
                    ++v;
                line.valueStart = v;  // the line's end when the value is blank
            }
        }
        lines.append(line);
        pos = line.next;
    }
    return lines;
}

// The line break the file already uses; a new file gets the family's CR LF.
QByteArray lineBreakOf(const QByteArray& data)
{
    const qsizetype at = data.indexOf('\n');
    const qsizetype cr = data.indexOf('\r');
    if (cr >= 0 && (at < 0 || cr < at))
        return (cr + 1 < data.size() && data[cr + 1] == '\n') ? QByteArray("\r\n") : QByteArray("\r");
    if (at >= 0)
        return "\n";
    return "\r\n";
}

// Whether the operating system refuses this user writes to `path` (the
// effective, filesystem user's rights, not the real user's).
bool writeRefused(const QString& path)
{
#ifdef Q_OS_UNIX
    if (::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), W_OK, AT_EACCESS) == 0)
        return false;
    return errno == EACCES || errno == EPERM || errno == EROFS;
#else
    const QFileInfo info(path);
    return info.exists() && !info.isWritable();
#endif
}

// Why `fileName` could not be written, for the user, with the system's
// `reason` (when the system refused the write) last, as the detail. A file
// or a folder this user may not write is said so, with what to do about it.
QString writeErrorMessage(const QString& fileName, const QString& reason = QString())
{
    const QFileInfo file(fileName);
    // The new contents go to a file beside the old one that then takes its
    // place: the folder must be writable too.
    const bool refused =
        !reason.isEmpty() && ((file.exists() && writeRefused(fileName)) || writeRefused(file.absolutePath()));
    QString text = QString::fromUtf8("Não foi possível gravar o arquivo de configuração %1")
                       .arg(QDir::toNativeSeparators(fileName));
    if (refused)
        text += QString::fromUtf8(
                    ": o usuário não tem permissão de escrita nele ou na sua pasta.\r\rPeça ao "
                    "administrador do sistema permissão de escrita no arquivo e na pasta %1, ou que "
                    "ative TERMINAL_SERVICES=S na seção [KORV] do arquivo, para que cada usuário grave "
                    "a sua própria cópia da configuração.")
                    .arg(QDir::toNativeSeparators(file.absolutePath()));
    else
        text += QLatin1Char('.');
    text += QString::fromUtf8("\r\rO arquivo não foi alterado.");
    if (!reason.isEmpty())
        text += QStringLiteral("\r\r(%1)").arg(reason);
    return text;
}

// The value of `key` in `section` as the contents `data` of a file give it,
// or nothing when the key is absent.
std::optional<QString> readValue(const QByteArray& data, const QString& section, const QString& key)
{
    const bool utf8 = data.startsWith(utf8Bom);
    // Multi-key mode keeps every occurrence of a repeated key, so the first
    // one in the file can be chosen, as Windows does.
    CSimpleIniA ini(utf8, /*multiKey*/ true, /*multiLine*/ false);
    if (ini.LoadData(data.constData(), static_cast<size_t>(data.size())) < 0)
        return std::nullopt;

    CSimpleIniA::TNamesDepend values;
    if (!ini.GetAllValues(encode(section, utf8).constData(), encode(key, utf8).constData(), values) || values.empty())
        return std::nullopt;
    values.sort(CSimpleIniA::Entry::LoadOrder());
    return withoutQuotes(decode(QByteArray(values.front().pItem), utf8));
}

}  // namespace

IniFile::IniFile(const QString& fileName) : fileName_(fileName) {}

QString IniFile::readString(const QString& section, const QString& key, const QString& defaultValue) const
{
    QFile file(fileName_);
    if (!file.open(QIODevice::ReadOnly))
        return defaultValue;
    const QByteArray data = file.readAll();
    file.close();
    return readValue(data, section, key).value_or(defaultValue);
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value)
{
    // A line break, or a name the parser would read differently, would write
    // something other than the one entry asked for.
    const auto hasBreak = [](const QString& s) { return s.contains(u'\r') || s.contains(u'\n'); };
    if (hasBreak(section) || hasBreak(key) || hasBreak(value) || section.contains(u']') || key.contains(u'=') ||
        key.trimmed().isEmpty() || key.trimmed().startsWith(u'[') || key.trimmed().startsWith(u';') ||
        key.trimmed().startsWith(u'#'))
        throw ConfigError(writeErrorMessage(fileName_));

    QByteArray data;
    const bool existed = QFile::exists(fileName_);
    if (existed) {
        QFile file(fileName_);
        if (!file.open(QIODevice::ReadOnly))
            throw ConfigError(writeErrorMessage(fileName_, file.errorString()));
        data = file.readAll();
        file.close();
    }

    const bool utf8 = data.startsWith(utf8Bom);
    const qsizetype bodyStart = utf8 ? utf8Bom.size() : 0;
    const QByteArray sectionName = encode(section, utf8);
    const QByteArray keyName = encode(key, utf8);
    const QByteArray newValue = encode(value, utf8);
    const QByteArray lineBreak = lineBreakOf(data);
    const QList<Line> lines = splitLines(data, bodyStart);

    // The entries before the first section header form the section "".
    bool inSection = sectionName.isEmpty();
    bool inFirstOccurrence = inSection;
    bool sectionSeen = inSection;
    qsizetype insertAfter = -1;  // line after which a new entry goes; -1: top of the file
    QByteArray result;
    bool done = false;

    for (qsizetype i = 0; i < lines.size() && !done; ++i) {
        const Line& line = lines[i];
        if (line.kind == Line::Section) {
            inSection = sameName(line.name, sectionName);
            inFirstOccurrence = inSection && !sectionSeen;
            if (inFirstOccurrence) {
                sectionSeen = true;
                insertAfter = i;
            }
        } else if (line.kind == Line::Entry && inSection) {
            if (sameName(line.name, keyName)) {
                // A value that begins with blanks takes the place of the
                // spacing after "=" too, so writing it again changes nothing.
                const qsizetype from = !newValue.isEmpty() && isBlank(newValue[0]) ? line.equals + 1 : line.valueStart;
                result = data.left(from) + newValue + data.mid(line.end);
                done = true;
            } else if (inFirstOccurrence) {
                insertAfter = i;
            }
        }
    }

    if (!done) {
        const QByteArray entry = keyName + '=' + newValue;
        if (!sectionSeen) {
            result = data;
            if (result.size() > bodyStart && !result.endsWith('\n') && !result.endsWith('\r'))
                result += lineBreak;
            result += '[' + sectionName + ']' + lineBreak + entry + lineBreak;
        } else if (insertAfter < 0) {
            result = data.left(bodyStart) + entry + lineBreak + data.mid(bodyStart);
        } else {
            const Line& after = lines[insertAfter];
            if (after.next == after.end)  // last line, without a line break
                result = data.left(after.next) + lineBreak + entry + data.mid(after.next);
            else
                result = data.left(after.next) + entry + lineBreak + data.mid(after.next);
        }
    }

    // What is written must read back as the value would read on its own
    // (blanks around it dropped, one pair of quotes removed): a file the
    // parser reads differently from the writer (a NUL byte, a "[name" line
    // without its "]") or a character the file's encoding cannot hold would
    // otherwise lose the value while the write seems to succeed.
    const QByteArray alone = (utf8 ? utf8Bom : QByteArray()) + '[' + sectionName + "]\n" + keyName + '=' + newValue;
    const std::optional<QString> expected = readValue(alone, section, key);
    if (decode(newValue, utf8) != value || !expected || readValue(result, section, key) != expected)
        throw ConfigError(QStringLiteral("Unable to write to %1: the value of %2 in section %3 would not read back")
                              .arg(fileName_, key, section));

    if (existed && result == data)
        return;

    // The new contents go to a temporary file beside the old one, which is
    // replaced only when the whole file has been written. A KORV.INI that is
    // a link (an administrator's choice) is written where the link leads.
    if (const QString failure = SaveFileAtomically(fileName_, result, SymbolicLink::Follow); !failure.isEmpty())
        throw ConfigError(writeErrorMessage(fileName_, failure));
}

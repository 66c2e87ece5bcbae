// Fuzz target: a section, a key and a value, then the bytes of an INI file.
// Reading never fails; a write either reads back as the value reads when
// written alone into an empty file of the same encoding (and writing it again
// changes nothing), or throws ConfigError and leaves the file as it was.

#include <fuzzer/FuzzedDataProvider.h>

#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <optional>

#include "IniFile.h"

namespace {

std::optional<QByteArray> contents(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

void replace(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        std::abort();
}

// The value as a read gives it after a write into a file that holds nothing
// but the byte order mark of `like`, if it has one; nothing when that write
// is refused.
std::optional<QString> readAlone(const QString& path, const QByteArray& like, const QString& section,
                                 const QString& key, const QString& value)
{
    const QByteArray bom("\xEF\xBB\xBF");
    replace(path, like.startsWith(bom) ? bom : QByteArray());
    try {
        IniFile(path).writeString(section, key, value);
    } catch (const ConfigError&) {
        return std::nullopt;
    }
    return IniFile(path).readString(section, key, QStringLiteral("<absent>"));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("KORV.INI"));
    const QString alone = folder.filePath(QStringLiteral("alone.ini"));

    FuzzedDataProvider input(data, size);
    const auto text = [&](size_t most) {
        const std::string s = input.ConsumeRandomLengthString(most);
        return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
    };
    const QString section = text(24);
    const QString key = text(24);
    const QString value = text(48);
    const std::vector<uint8_t> rest = input.ConsumeRemainingBytes<uint8_t>();
    const QByteArray file(reinterpret_cast<const char*>(rest.data()), static_cast<qsizetype>(rest.size()));
    replace(path, file);

    IniFile ini(path);
    ini.readString(section, key, QString());
    ini.readString(QStringLiteral("KORV"), QStringLiteral("Ano"), QString());
    try {
        ini.writeString(section, key, value);
    } catch (const ConfigError&) {
        if (contents(path) != file)
            std::abort();
        return 0;
    }
    const std::optional<QByteArray> written = contents(path);
    if (ini.readString(section, key, QStringLiteral("<absent>")) != readAlone(alone, file, section, key, value))
        std::abort();
    ini.writeString(section, key, value);
    if (contents(path) != written)
        std::abort();
    return 0;
}

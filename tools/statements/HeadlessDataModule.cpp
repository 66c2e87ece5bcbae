#include "HeadlessDataModule.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "BaseDadosConfig.h"
#include "KorvError.h"
#include "files/SaveFile.h"
#include "firebird/DatabaseError.h"

void WriteFileAtomically(const QString& path, const QByteArray& bytes)
{
    const QString failure = SaveFileAtomically(path, bytes);
    if (!failure.isEmpty())
        throw KorvError(QStringLiteral("Cannot write %1: %2").arg(path, failure));
}

void CreateFolderForWriting(const QString& folder)
{
    const QString failure = CreateFolderPath(folder);
    if (!failure.isEmpty())
        throw KorvError(QStringLiteral("Cannot create the folder %1: %2").arg(folder, failure));
}

namespace {

const QRegularExpression& databaseName()
{
    static const QRegularExpression name(QStringLiteral("^KORV(\\d{4})\\.FDB$"),
                                         QRegularExpression::CaseInsensitiveOption);
    return name;
}

// A local-mode KORV.INI for a database file KORV<year>.FDB: the year, and a
// data folder <Caminho_Base_Dados>ARQ<year>/ that is the file's own folder
// when it is so named, otherwise one made in `toolFolder`.
QByteArray iniForDatabase(const QFileInfo& file, const QString& toolFolder)
{
    const QRegularExpressionMatch name = databaseName().match(file.fileName());
    if (!name.hasMatch())
        throw KorvError(QStringLiteral("A database file is named KORV<year>.FDB: %1").arg(file.filePath()));
    const QString year = name.captured(1);
    const QString arq = QStringLiteral("ARQ") + year;

    QString base = QFileInfo(file.absolutePath()).absolutePath();
    if (file.absoluteDir().dirName() != arq) {
        base = toolFolder + QStringLiteral("base");
        CreateFolderForWriting(base + QLatin1Char('/') + arq);
    }
    // UTF-8 with its byte order mark, which the data module reads as such, so
    // that any folder the file system holds can be named.
    return QByteArray("\xEF\xBB\xBF") +
           QStringLiteral("[KORV]\r\nano=%1\r\nCaminho_Base_Dados=%2/\r\n").arg(year, base).toUtf8();
}

}  // namespace

bool IsConfigurationFile(const QString& path)
{
    return path.endsWith(QStringLiteral(".ini"), Qt::CaseInsensitive);
}

bool IsDatabaseFile(const QString& path)
{
    return databaseName().match(QFileInfo(path).fileName()).hasMatch();
}

HeadlessDataModule::HeadlessDataModule(const QString& source)
{
    ConnectionSettings settings;
    if (IsConfigurationFile(source)) {
        if (!QFileInfo(source).isFile())
            throw KorvError(QStringLiteral("Cannot read %1").arg(source));
        SetConfigurationFile(QFileInfo(source).absoluteFilePath());
    } else {
        const QFileInfo file(source);
        if (!file.isFile())
            throw KorvError(QStringLiteral("Database file not found: %1").arg(source));
        if (!configurationFolder_.isValid())
            throw KorvError(QStringLiteral("Cannot create a temporary folder"));
        const QString folder = configurationFolder_.path() + QLatin1Char('/');
        WriteFileAtomically(folder + QStringLiteral("KORV.INI"), iniForDatabase(file, folder));
        SetConfigurationFile(folder + QStringLiteral("KORV.INI"));
        settings.database = file.absoluteFilePath();
    }
    try {
        if (settings.database.isEmpty())
            settings = KorvConnectionSettings();
        module_ = std::make_unique<Tdm>(settings);
    } catch (const DatabaseError& error) {
        // A database or lock folder this user may not open: the start-up's
        // explanation rather than the engine's bare reason.
        const QString denied = AccessDeniedMessage(settings.database, error.deniedPath());
        SetConfigurationFile(QString());
        if (denied.isEmpty())
            throw;
        throw KorvError(denied);
    } catch (...) {
        SetConfigurationFile(QString());
        throw;
    }
    dm = module_.get();
}

HeadlessDataModule::~HeadlessDataModule()
{
    dm = nullptr;
    module_.reset();
    SetConfigurationFile(QString());
}

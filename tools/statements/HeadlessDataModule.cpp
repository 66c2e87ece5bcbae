#include "HeadlessDataModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cstdio>

#include "KorvError.h"
#include "ProgramFolder.h"
#include "files/SaveFile.h"
#include "firebird/Win1252.h"

void WriteFileAtomically(const QString& path, const QByteArray& bytes)
{
    const QString failure = SaveFileAtomically(path, bytes);
    if (!failure.isEmpty())
        throw KorvError(QStringLiteral("Cannot write %1: %2").arg(path, failure));
}

StatementTables::StatementTables(const StatementRun& run)
{
    for (int i = 0; i < run.dataSets.size(); ++i) {
        tables_.push_back(std::make_unique<DataSet>());
        pointers_ << tables_.back().get();
    }
    if (run.defineFields)
        run.defineFields(pointers_);
}

namespace {

// A local-mode KORV.INI for a database file KORV<year>.FDB. The data module
// opens <Caminho_Base_Dados>ARQ<year>/KORV<year>.FDB, so a file that does not
// lie in such a folder is reached through a link in the tool's folder.
QByteArray iniForDatabase(const QString& database, const QString& toolFolder)
{
    const QFileInfo file(database);
    if (!file.isFile())
        throw KorvError(QStringLiteral("Database file not found: %1").arg(database));
    const QRegularExpressionMatch name =
        QRegularExpression(QStringLiteral("^KORV(\\d{4})\\.FDB$"), QRegularExpression::CaseInsensitiveOption)
            .match(file.fileName());
    if (!name.hasMatch())
        throw KorvError(QStringLiteral("A database file is named KORV<year>.FDB: %1").arg(database));
    const QString year = name.captured(1);
    const QString arq = QStringLiteral("ARQ") + year;
    const QString fdb = QStringLiteral("KORV") + year + QStringLiteral(".FDB");

    QString base = file.absoluteDir().absolutePath();
    if (file.fileName() == fdb && file.absoluteDir().dirName() == arq) {
        base = QFileInfo(base).absolutePath();
    } else {
        base = toolFolder + QStringLiteral("base");
        if (!QDir().mkpath(base + QLatin1Char('/') + arq) ||
            !QFile::link(file.absoluteFilePath(), base + QLatin1Char('/') + arq + QLatin1Char('/') + fdb))
            throw KorvError(QStringLiteral("Cannot link %1 into %2").arg(database, base));
    }
    // In the family's character set, as the data module reads it.
    return toWin1252(QStringLiteral("[KORV]\r\nano=%1\r\nCaminho_Base_Dados=%2/\r\n").arg(year, base));
}

}  // namespace

HeadlessDataModule::HeadlessDataModule(const QString& source)
{
    if (!programFolder_.isValid())
        throw KorvError(QStringLiteral("Cannot create a temporary folder"));
    const QString folder = programFolder_.path() + QLatin1Char('/');
    const QString driverName = QFileInfo(DriverModuleFile()).fileName();
    const QString driver = QCoreApplication::applicationDirPath() + QLatin1Char('/') + driverName;
    if (!QFile::link(driver, folder + driverName))
        throw KorvError(QStringLiteral("Cannot link the driver module %1").arg(driver));

    if (source.endsWith(QStringLiteral(".ini"), Qt::CaseInsensitive)) {
        QFile ini(source);
        if (!ini.open(QIODevice::ReadOnly))
            throw KorvError(QStringLiteral("Cannot read %1").arg(source));
        WriteFileAtomically(folder + QStringLiteral("KORV.INI"), ini.readAll());
    } else {
        WriteFileAtomically(folder + QStringLiteral("KORV.INI"), iniForDatabase(source, folder));
    }

    SetProgramFolder(folder);
    previousPresenter_ = SetMessagePresenter([](const MessageRequest& request) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(request.caption), qPrintable(request.text));
        return int(MbOk);
    });
    try {
        module_ = std::make_unique<Tdm>();
    } catch (...) {
        SetMessagePresenter(previousPresenter_);
        SetProgramFolder(QString());
        throw;
    }
    dm = module_.get();
}

HeadlessDataModule::~HeadlessDataModule()
{
    dm = nullptr;
    module_.reset();
    SetMessagePresenter(previousPresenter_);
    SetProgramFolder(QString());
}

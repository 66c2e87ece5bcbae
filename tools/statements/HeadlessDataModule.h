#pragma once
// The data module of a headless tool: `dm` connected to a fiscal year's
// database, given either a KORV.INI or the database file itself, while the
// object lives, through the driver module of the tool's own folder.

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "BaseDados.h"
#include "StatementRun.h"

// Writes `bytes` to `path` through a temporary file renamed over the old one;
// KorvError when that fails.
void WriteFileAtomically(const QString& path, const QByteArray& bytes);

// Creates `folder` and the folders above it; KorvError with the system's
// reason when that fails.
void CreateFolderForWriting(const QString& folder);

// The two kinds of file a tool connects with: a configuration file (its name
// ends in ".ini", any case) and a database file named KORV<year>.FDB.
bool IsConfigurationFile(const QString& path);
bool IsDatabaseFile(const QString& path);

class HeadlessDataModule {
public:
    // `source`: a configuration file (its name ends in ".ini", any case),
    // which is then the configuration the computations read, or a database
    // file named KORV<year>.FDB, for which a configuration of the tool's own
    // is written: the data folder is the file's folder when it is named
    // ARQ<year>, otherwise a temporary folder, which is where layout files
    // go. Throws KorvError when the source cannot be used or this user may not
    // open the database (the start-up's explanation), DatabaseError when the
    // database cannot be opened otherwise.
    explicit HeadlessDataModule(const QString& source);
    ~HeadlessDataModule();
    HeadlessDataModule(const HeadlessDataModule&) = delete;
    HeadlessDataModule& operator=(const HeadlessDataModule&) = delete;

private:
    QTemporaryDir configurationFolder_;
    std::unique_ptr<Tdm> module_;
};

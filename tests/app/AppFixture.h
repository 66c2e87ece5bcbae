#pragma once
// A program folder in local mode with the database of the fiscal year 2014
// (the municipality record included), for the tests of the shell's windows.

#include <gtest/gtest.h>
#include <QApplication>
#include <QFile>
#include <memory>

#include "BaseDados.h"
#include "fixtures/FixtureDatabase.h"
#include "support/Seams.h"
#include "support/TestProgramFolder.h"

class AppFixture : public ::testing::Test {
protected:
    QString baseFolder() const { return folder.path() + QStringLiteral("base/"); }
    QString databaseFile() const { return baseFolder() + QStringLiteral("ARQ2014/KORV2014.FDB"); }
    QString iniFile() const { return folder.file(QStringLiteral("KORV.INI")); }

    void writeLocalIni(const QString& extra = QString()) const
    {
        folder.writeIni(QStringLiteral("[KORV]\r\nano=2014\r\nCaminho_Base_Dados=") + baseFolder() +
                        QStringLiteral("\r\n") + extra);
    }

    void createDatabase() const
    {
        SqlConnection db;
        CreateFixtureDatabase(db, databaseFile());
        RunSqlScript(db, QString::fromUtf8("insert into CADCLI (CGC, CLNT1, ENDERE, MEXER) values "
                                           "('46.523.171/0001-04', 'PREFEITURA MUNICIPAL DE SÃO JOÃO', "
                                           "'RUA DA CONCEIÇÃO, 100', '2014');\n"));
    }

    // The fiscal year's database, a local KORV.INI and the data module `dm`
    // connected to them until the test ends.
    void connectDataModule()
    {
        createDatabase();
        writeLocalIni();
        module = std::make_unique<Tdm>();
        dm = module.get();
    }

    void TearDown() override
    {
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // closed windows
        if (module)
            dm = nullptr;
    }

    QByteArray readIni() const
    {
        QFile file(iniFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    TestProgramFolder folder;
    MessageRecorder messages;
    std::unique_ptr<Tdm> module;
};

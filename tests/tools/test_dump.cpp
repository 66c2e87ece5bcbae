// korv_dump as a process: a database in a folder whose name Windows-1252
// cannot write, what it refuses before a run and the reasons it gives (a
// database the user may not open as the start-up explains it), and
// SIGTERM, SIGINT or SIGHUP while a run waits inside the database, which
// ends it at once with 128 + the signal, its transaction rolled back and
// nothing written; SIGTERM also ends a run whose server stopped answering,
// within 5 s, and a run waiting for its output folder, with nothing written.
// Two users running the statements one after the other replace each other's
// layout files.

#include <gtest/gtest.h>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <csignal>

#include "DemoGenerator.h"
#include "DemoJournal.h"
#include "firebird/SqlQuery.h"
#include "fixtures/FixtureDatabase.h"
#include "process/ConsoleText.h"
#include "support/ChildProcess.h"
#include "support/StallingRelay.h"
#include "support/TestProgramFolder.h"
#include "support/Unprivileged.h"

namespace {

// The fiscal year 2014's database at `path`, with the municipality record,
// two revenue codes and a quarter of journal.
void createYear(const QString& path)
{
    SqlConnection db;
    CreateFixtureDatabase(db, path);
    RunSqlScript(
        db, QStringLiteral("insert into CADCLI (CGC, CLNT1, ENDERE, MEXER) values ('1', 'PREFEITURA', 'RUA', '2014');\n"
                           "insert into RECTAB (CODRE, NOMRE, CODRENUMERO) values ('1112.02.00.00', 'IPTU', NULL);\n"
                           "insert into RECTAB (CODRE, NOMRE, CODRENUMERO) values ('1112.04.00.00', 'IRRF', NULL);\n"
                           "insert into CONDIA_TCE (BALCO, DATAE, MES, CODRE, DEBIT, CREDI) "
                           "values ('291110000', '15.03.2014', 3, '11120200', 0, 1500);\n"));
}

QString query(SqlConnection& db, const QString& sql)
{
    SqlQuery q;
    q.setConnection(&db);
    q.setSql(sql);
    q.open();
    return q.field(0).asString();
}

TEST(Dump, OpensADatabaseInAFolderOutsideWindows1252)
{
    QTemporaryDir dir;
    const QString database = dir.filePath(QString::fromUtf8("Ωmega ação/ARQ2014/KORV2014.FDB"));
    createYear(database);
    QProcess dump;
    dump.start(BuildBinFolder() + QStringLiteral("korv_dump"),
               {QStringLiteral("--database"), database, QStringLiteral("--statement"), QStringLiteral("4"),
                QStringLiteral("--end"), QStringLiteral("31.03.2014")});
    ASSERT_TRUE(dump.waitForFinished(120000));
    EXPECT_EQ(dump.exitCode(), 0) << dump.readAllStandardError().toStdString();
    EXPECT_TRUE(dump.readAllStandardOutput().startsWith("{\"fields\":"));
    // The statement's layout file lands in the year's folder, as named.
    EXPECT_TRUE(QFile::exists(dir.filePath(QString::fromUtf8("Ωmega ação/ARQ2014/TREMALVORINEQ4.XML"))));
}

TEST(Dump, FailsWhenTheStandardOutputCannotBeWritten)
{
    QTemporaryDir dir;
    const QString database = dir.filePath(QStringLiteral("ARQ2014/KORV2014.FDB"));
    createYear(database);
    QProcess dump;
    dump.setStandardOutputFile(QStringLiteral("/dev/full"));  // every write fails with ENOSPC
    dump.start(BuildBinFolder() + QStringLiteral("korv_dump"),
               {QStringLiteral("--database"), database, QStringLiteral("--statement"), QStringLiteral("4"),
                QStringLiteral("--end"), QStringLiteral("31.03.2014")});
    ASSERT_TRUE(dump.waitForFinished(120000));
    EXPECT_EQ(dump.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(dump.exitCode(), 1);
    EXPECT_EQ(QString::fromUtf8(dump.readAllStandardError()).trimmed(),
              QStringLiteral("korv_dump: cannot write the standard output: No space left on device"));
}

TEST(Dump, RefusesWhatItCannotRunOrWriteWithItsOwnReason)
{
    QTemporaryDir dir;
    const QString base = dir.path() + QStringLiteral("/base/");
    const QString database = base + QStringLiteral("ARQ2014/KORV2014.FDB");
    createYear(database);
    const QString ini = dir.filePath(QStringLiteral("KORV.ini"));
    {
        QFile file(ini);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("[KORV]\r\nano=2014\r\nCaminho_Base_Dados=%1\r\n").arg(base).toUtf8());
    }
    // A year the program refuses at start-up, refused here in its words.
    const QString badYear = dir.filePath(QStringLiteral("ano.ini"));
    {
        QFile file(badYear);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("[KORV]\r\nano=20x4\r\nCaminho_Base_Dados=%1\r\n").arg(base).toUtf8());
    }
    const QString aFile = dir.filePath(QStringLiteral("a-file"));
    {
        QFile file(aFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    struct Case {
        QStringList source;
        QString end;
        QString out;  // empty: standard output
        int exitCode;
        QString reason;
    };
    const QStringList byDatabase = {QStringLiteral("--database"), database};
    const Case cases[] = {
        // A period end outside the database's fiscal year: nothing runs.
        {byDatabase, QStringLiteral("31.12.2013"), {}, 3, QStringLiteral("outside the fiscal year 2014")},
        {byDatabase, QStringLiteral("31.03.2015"), {}, 3, QStringLiteral("outside the fiscal year 2014")},
        {byDatabase, QStringLiteral("31.12.9999"), {}, 3, QStringLiteral("outside the fiscal year 2014")},
        // Each option takes its own kind of file.
        {{QStringLiteral("--database"), ini}, QStringLiteral("31.03.2014"), {}, 2, QStringLiteral("KORV<year>.FDB")},
        {{QStringLiteral("--ini"), database}, QStringLiteral("31.03.2014"), {}, 2, QStringLiteral("*.ini")},
        {{QStringLiteral("--ini"), badYear},
         QStringLiteral("31.03.2014"),
         {},
         1,
         QString::fromUtf8("A chave ano da seção [KORV] do arquivo de configuração KORV.INI (%1) não contém um ano "
                           "válido")
             .arg(badYear)},
        // An output folder that cannot be made: the system's reason for it.
        {byDatabase, QStringLiteral("31.03.2014"), aFile + QStringLiteral("/out"), 1,
         QStringLiteral("Not a directory")},
        {byDatabase, QStringLiteral("31.03.2014"), QStringLiteral("/sys/korv-dump-test/out"), 1,
         QStringLiteral("Operation not permitted")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.source.join(' ') + ' ' + c.end + ' ' + c.out).toStdString());
        QStringList arguments = c.source;
        arguments << QStringLiteral("--statement") << QStringLiteral("1") << QStringLiteral("--end") << c.end;
        if (!c.out.isEmpty())
            arguments << QStringLiteral("--out") << c.out;
        QProcess dump;
        dump.start(BuildBinFolder() + QStringLiteral("korv_dump"), arguments);
        ASSERT_TRUE(dump.waitForFinished(120000));
        const QString error = QString::fromUtf8(dump.readAllStandardError());
        EXPECT_EQ(dump.exitCode(), c.exitCode) << error.toStdString();
        EXPECT_TRUE(error.contains(c.reason)) << error.toStdString();
        EXPECT_FALSE(error.contains(QStringLiteral("No such file"))) << error.toStdString();
        EXPECT_TRUE(dump.readAllStandardOutput().isEmpty());
        if (c.exitCode == 3) {
            // Refused before statement 1's revenue update.
            SqlConnection db;
            ConfigureFixtureConnection(db, database);
            EXPECT_EQ(query(db, QStringLiteral("select count(*) from RECTAB where CODRENUMERO is not null")),
                      QStringLiteral("0"));
        }
    }
}

// A database or engine lock folder the user may not open is explained as
// the program's start-up explains it, not with the engine's bare reason.
TEST(Dump, ADatabaseTheUserMayNotOpenIsExplainedAsAtStartUp)
{
    // The tool, its driver module and the database where the unprivileged
    // user reaches them.
    QTemporaryDir dir;
    const QString database = dir.filePath(QStringLiteral("ARQ2014/KORV2014.FDB"));
    createYear(database);
    const QString tool = dir.filePath(QStringLiteral("korv_dump"));
    for (const QString& file : {QStringLiteral("korv_dump"), QStringLiteral("dbxfb.so")})
        ASSERT_TRUE(CopyForEveryUser(BuildBinFolder() + file, dir.filePath(file)));
    ASSERT_TRUE(OpenToEveryUser(dir.path()));
    ASSERT_TRUE(OpenToEveryUser(dir.filePath(QStringLiteral("ARQ2014"))));
    QTemporaryDir lockFolder;

    const auto readWrite = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                           QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther;
    const auto everything = readWrite | QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    const struct {
        const char* name;
        QFileDevice::Permissions databasePermissions;
        QFileDevice::Permissions lockFolderPermissions;
        QString message;
    } cases[] = {
        {"database", {}, everything, RefusedAccessText(database, false)},
        {"lock folder", readWrite, {}, RefusedAccessText(lockFolder.path() + QLatin1Char('/'), true)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(QFile::setPermissions(database, c.databasePermissions));
        ASSERT_TRUE(QFile::setPermissions(lockFolder.path(), c.lockFolderPermissions));
        QProcess dump;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("FIREBIRD_LOCK"), lockFolder.path());
        dump.setProcessEnvironment(environment);
        dump.setWorkingDirectory(dir.path());
        dump.setChildProcessModifier([] {
            if (!BecomeUnprivileged())
                ::_exit(125);
        });
        dump.start(tool, {QStringLiteral("--database"), database, QStringLiteral("--statement"), QStringLiteral("4"),
                          QStringLiteral("--end"), QStringLiteral("31.03.2014")});
        ASSERT_TRUE(dump.waitForFinished(120000));
        EXPECT_EQ(dump.exitCode(), 1);
        EXPECT_EQ(dump.readAllStandardError().toStdString(),
                  ("korv_dump: " + WithLineFeeds(c.message) + '\n').toStdString());
        EXPECT_TRUE(dump.readAllStandardOutput().isEmpty());
    }
    QFile::setPermissions(lockFolder.path(), everything);
}

TEST(Dump, ASignalEndsARunWaitingInTheDatabase)
{
    const QString server = qEnvironmentVariable("KORV_TEST_SERVER");
    if (server.isEmpty())
        GTEST_SKIP() << "no Firebird server started for this run";
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        QTemporaryDir dir;
        const QString base = dir.path() + QStringLiteral("/base/");
        createYear(base + QStringLiteral("ARQ2014/KORV2014.FDB"));
        const QString ini = dir.filePath(QStringLiteral("KORV.ini"));
        {
            QFile file(ini);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(QStringLiteral("[KORV]\r\nano=2014\r\nServidor=%1\r\nSO_Servidor=LINUX\r\nCaminho_Base_Dados=%2"
                                      "\r\nDiretorio_Servidor=%2\r\n")
                           .arg(server, base)
                           .toUtf8());
        }
        const QString database = server + QLatin1Char(':') + base + QStringLiteral("ARQ2014/KORV2014.FDB");

        // Another user holds a revenue row that statement 1's revenue update
        // must change.
        SqlConnection other;
        ConfigureFixtureConnection(other, database);
        other.startTransaction();
        other.execute(QStringLiteral("update RECTAB set NOMRE = 'IPTU' where CODRE = '1112.02.00.00'"));

        QProcess dump;
        const QString out = dir.filePath(QStringLiteral("out"));
        dump.start(BuildBinFolder() + QStringLiteral("korv_dump"),
                   {QStringLiteral("--ini"), ini, QStringLiteral("--statement"), QStringLiteral("1"),
                    QStringLiteral("--end"), QStringLiteral("31.03.2014"), QStringLiteral("--out"), out});
        ASSERT_TRUE(dump.waitForStarted());
        // Until the run's update waits for that row.
        SqlConnection monitor;
        ConfigureFixtureConnection(monitor, database);
        const QString waiting = QStringLiteral(
            "select count(*) from MON$STATEMENTS where MON$STATE = 1 and MON$ATTACHMENT_ID <> CURRENT_CONNECTION "
            "and MON$SQL_TEXT starting with 'UPDATE RECTAB'");
        QElapsedTimer clock;
        clock.start();
        while (query(monitor, waiting) == QLatin1String("0") && clock.elapsed() < 60000)
            QThread::msleep(50);
        ASSERT_EQ(query(monitor, waiting), QStringLiteral("1"));

        clock.restart();
        ::kill(static_cast<pid_t>(dump.processId()), signal);
        ASSERT_TRUE(dump.waitForFinished(30000));
        EXPECT_LT(clock.elapsed(), 10000);
        EXPECT_EQ(dump.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(dump.exitCode(), 128 + signal);
        EXPECT_EQ(QString::fromUtf8(dump.readAllStandardError()).trimmed(),
                  QStringLiteral("korv_dump: ended by a signal"));
        EXPECT_TRUE(dump.readAllStandardOutput().isEmpty());
        EXPECT_FALSE(QFile::exists(out));

        // Its attachment is gone and its update rolled back.
        EXPECT_EQ(query(monitor, QStringLiteral("select count(*) from MON$ATTACHMENTS where MON$ATTACHMENT_ID <> "
                                                "CURRENT_CONNECTION and MON$SYSTEM_FLAG = 0")),
                  QStringLiteral("1"));  // the other user's alone
        other.rollback();
        EXPECT_EQ(query(monitor, QStringLiteral("select count(*) from RECTAB where CODRENUMERO is not null")),
                  QStringLiteral("0"));
    }
}

// Another program holds the output folder while the run's files wait to be
// put in place: SIGTERM then ends the run with 128 + SIGTERM and nothing
// written, even when the folder comes free right after the signal.
TEST(Dump, ASignalWhileTheRunWaitsForItsFolderWritesNothing)
{
    QTemporaryDir dir;
    const QString database = dir.filePath(QStringLiteral("ARQ2014/KORV2014.FDB"));
    createYear(database);
    const QString out = dir.filePath(QStringLiteral("out"));
    ASSERT_TRUE(QDir().mkpath(out));
    const int held = ::open(QFile::encodeName(out).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    QProcess dump;
    dump.start(BuildBinFolder() + QStringLiteral("korv_dump"),
               {QStringLiteral("--database"), database, QStringLiteral("--statement"), QStringLiteral("4"),
                QStringLiteral("--end"), QStringLiteral("31.03.2014"), QStringLiteral("--out"), out,
                QStringLiteral("--report"), QDir(out).filePath(QStringLiteral("r.pdf"))});
    // The report is the run's last file: once its hidden file is there, the
    // run goes on to wait for the folder.
    const auto files = [&] { return QDir(out).entryList(QDir::Files | QDir::Hidden | QDir::System); };
    QElapsedTimer clock;
    clock.start();
    while (files().filter(QStringLiteral(".r.pdf.korv-")).isEmpty() && dump.state() != QProcess::NotRunning &&
           clock.elapsed() < 120000)
        QThread::msleep(20);
    ASSERT_EQ(files().filter(QStringLiteral(".r.pdf.korv-")).size(), 1) << dump.readAllStandardError().toStdString();
    QThread::msleep(300);

    ::kill(static_cast<pid_t>(dump.processId()), SIGTERM);
    QThread::msleep(300);
    ::close(held);
    ASSERT_TRUE(dump.waitForFinished(30000));
    EXPECT_EQ(dump.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(dump.exitCode(), 128 + SIGTERM);
    const QString error = QString::fromUtf8(dump.readAllStandardError());
    EXPECT_TRUE(error.endsWith(QStringLiteral("korv_dump: ended by a signal\n"))) << error.toStdString();
    EXPECT_FALSE(error.contains(QStringLiteral("written"))) << error.toStdString();
    EXPECT_TRUE(dump.readAllStandardOutput().isEmpty());
    EXPECT_EQ(files(), QStringList());
}

// A server that stops answering in the middle of a run (stopped, hung, or
// the network to it cut): the cancel a signal sends never reaches it, and
// the run's reads wait for an answer that does not come. SIGTERM still ends
// the run within 5 s, with 128 + SIGTERM and nothing written, whether the
// run then waits in its reads (its connections are closed on this side) or
// in an attach (which nothing can stop: the program ends without it).
TEST(Dump, ASignalEndsARunWhoseServerStoppedAnswering)
{
    const QString server = qEnvironmentVariable("KORV_TEST_SERVER");
    if (server.isEmpty())
        GTEST_SKIP() << "no Firebird server started for this run";
    QTemporaryDir dir;
    const QString base = dir.path() + QStringLiteral("/base/");
    GenerateDemoFolder({base, 2014, demo::JournalPlan::MinimumRows() + 3000, 5});
    StallingRelay relay(server);
    ASSERT_FALSE(relay.name().isEmpty());
    const QString ini = dir.filePath(QStringLiteral("KORV.ini"));
    {
        QFile file(ini);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("[KORV]\r\nano=2014\r\nServidor=%1\r\nSO_Servidor=LINUX\r\nCaminho_Base_Dados=%2"
                                  "\r\nDiretorio_Servidor=%2\r\n")
                       .arg(relay.name(), base)
                       .toUtf8());
    }
    const auto start = [&](QProcess& dump, const QString& out) {
        dump.start(BuildBinFolder() + QStringLiteral("korv_dump"),
                   {QStringLiteral("--ini"), ini, QStringLiteral("--statement"), QStringLiteral("7"),
                    QStringLiteral("--end"), QStringLiteral("31.12.2014"), QStringLiteral("--out"), out});
    };

    // Undisturbed, the run takes this much from the server.
    {
        QProcess dump;
        start(dump, dir.filePath(QStringLiteral("whole")));
        ASSERT_TRUE(dump.waitForFinished(300000));
        ASSERT_EQ(dump.exitCode(), 0) << dump.readAllStandardError().toStdString();
    }
    const qint64 whole = relay.bytesFromServer();

    const QString endedBySignal = QStringLiteral("korv_dump: ended by a signal");
    const QString endedAtTheLimit = QStringLiteral("korv_dump: not ended 4000 ms after the signal; ending now");
    struct Case {
        const char* where;
        qint64 answered;  // bytes the server sends before it stops answering
        QStringList messages;
    };
    const Case cases[] = {
        // Its reads fail once their connections are closed; an extra
        // attachment may be attaching then.
        {"in its reads", whole / 2, {endedBySignal, endedAtTheLimit}},
        // The first attach is held until the limit, unless the closing of
        // the connections reaches it while it is still being made.
        {"in its first attach", 1, {endedAtTheLimit, endedBySignal}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        relay.resume();
        relay.stallAt(relay.bytesFromServer() + c.answered);
        QProcess dump;
        const QString out = dir.filePath(QStringLiteral("out"));
        start(dump, out);
        ASSERT_TRUE(relay.waitUntilStalled(300000));
        QThread::msleep(300);

        QElapsedTimer clock;
        clock.start();
        ::kill(static_cast<pid_t>(dump.processId()), SIGTERM);
        const bool ended = dump.waitForFinished(15000);
        const qint64 elapsed = clock.elapsed();
        if (!ended) {
            dump.kill();
            dump.waitForFinished();
        }
        EXPECT_TRUE(ended);
        EXPECT_LT(elapsed, 5000);
        const QString error = QString::fromUtf8(dump.readAllStandardError()).trimmed();
        if (c.answered == 1 && dump.exitStatus() == QProcess::CrashExit) {
            // While the first attach waits, the Firebird client's own handler
            // (put in place by that attach, before the program takes its
            // signals back) may take the signal and end the process by it: a
            // shell sees 143 as well, and nothing was written.
            EXPECT_EQ(dump.exitCode(), SIGTERM);
        } else {
            EXPECT_EQ(dump.exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(dump.exitCode(), 128 + SIGTERM);
            EXPECT_TRUE(c.messages.contains(error)) << error.toStdString();
        }
        EXPECT_TRUE(dump.readAllStandardOutput().isEmpty());
        EXPECT_FALSE(QFile::exists(out));
    }
}

// Two clerks run, one after the other in local mode, each statement that
// writes layout files beside the database, in the year's folder as the
// README sets it up for several users: the group's, group-writable, setgid,
// and the users' umask 002. Each replaces the other's layout files.
TEST(Dump, TwoClerksRunEveryStatementInEitherOrderInTheSharedYearFolder)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "acting as two users takes root";
    SharedFolder shared;
    ASSERT_TRUE(shared.isValid());
    const QString year = shared.filePath(QStringLiteral("ARQ2014"));
    const QString database = year + QStringLiteral("/KORV2014.FDB");
    const QString locks = shared.filePath(QStringLiteral("firebird"));  // the embedded engine's lock folder
    createYear(database);
    ASSERT_TRUE(QDir().mkdir(locks));
    for (const QString& folder : {year, locks}) {
        ASSERT_EQ(::chown(QFile::encodeName(folder).constData(), 0, kClerksGroup), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 02775), 0);
    }
    ASSERT_EQ(::chown(QFile::encodeName(database).constData(), 0, kClerksGroup), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(database).constData(), 0660), 0);

    // The program and its driver module where the clerks may reach them: the
    // build folder may lie where only its owner may go.
    const QString bin = shared.filePath(QStringLiteral("bin"));
    ASSERT_TRUE(QDir().mkdir(bin));
    for (const QString& file : {QStringLiteral("korv_dump"), QStringLiteral("dbxfb.so")})
        ASSERT_TRUE(CopyForEveryUser(BuildBinFolder() + file, bin + QLatin1Char('/') + file));
    const QByteArray program = QFile::encodeName(bin + QStringLiteral("/korv_dump"));
    const QByteArray databaseArgument = QFile::encodeName(database);
    const QByteArray lockFolder = QFile::encodeName(locks);
    // Runs the statement as the clerk; false when the program could not be
    // started.
    const auto run = [&](uid_t clerk, const char* statement) {
        SCOPED_TRACE(QStringLiteral("clerk %1, statement %2").arg(clerk).arg(QLatin1String(statement)).toStdString());
        const int code = RunAsUser(clerk, kClerksGroup, 002, [&] {
            ::setenv("FIREBIRD_LOCK", lockFolder.constData(), 1);
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, STDOUT_FILENO);
            const char* arguments[] = {program.constData(), "--database", databaseArgument.constData(),
                                       "--statement",       statement,    "--end",
                                       "31.03.2014",        nullptr};
            ::execv(program.constData(), const_cast<char* const*>(arguments));
            return 127;
        });
        if (code == 127)
            return false;
        EXPECT_EQ(code, 0);
        return true;
    };
    // The layout file is the clerk's, in the group, which may write it too.
    const auto expectOwner = [&](const QString& name, uid_t clerk) {
        struct stat file {};
        ASSERT_EQ(::stat(QFile::encodeName(year + QLatin1Char('/') + name).constData(), &file), 0)
            << name.toStdString();
        EXPECT_EQ(file.st_uid, clerk) << name.toStdString();
        EXPECT_EQ(file.st_gid, kClerksGroup) << name.toStdString();
        EXPECT_EQ(file.st_mode & 07777, 0664u) << name.toStdString();
    };
    for (const uid_t clerk : {kClerkA, kClerkB}) {
        for (const char* statement : {"4", "5", "5.1", "6", "7", "9"}) {
            ASSERT_TRUE(run(clerk, statement)) << "korv_dump could not be started as clerk " << clerk;
        }
        const QStringList layouts = QDir(year).entryList({QStringLiteral("TREMALVORINEQ*.XML")}, QDir::Files);
        EXPECT_GE(layouts.size(), 6) << layouts.join(QLatin1Char(' ')).toStdString();
        for (const QString& name : layouts)
            expectOwner(name, clerk);
    }
    // And back: statement 7 by the first clerk again.
    run(kClerkA, "7");
    expectOwner(QStringLiteral("TREMALVORINEQ2.XML"), kClerkA);
}

}  // namespace

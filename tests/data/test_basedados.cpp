// The data module on real Firebird databases: the before-connect sequence,
// the probe and its fatal message, and the shared datasets.

#include <gtest/gtest.h>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <arpa/inet.h>
#include <dlfcn.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "BaseDados.h"
#include "firebird/DatabaseError.h"
#include "fixtures/FixtureDatabase.h"
#include "support/QStringPrinter.h"
#include "support/Seams.h"
#include "support/TestProgramFolder.h"
#include "support/Unprivileged.h"
#include "widgets/MessageDialogs.h"

namespace {

const char* const kFatalText = "Base de Dados do sistema não encontrada !!! O Sistema será finalizado.";

// A port on 127.0.0.1 whose connections the system accepts (into the listen
// backlog) and nobody ever answers: a server that hangs.
class SilentServer {
public:
    SilentServer()
    {
        socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (socket_ < 0 || ::bind(socket_, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
            ::listen(socket_, 16) != 0 || ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &size) != 0)
            ADD_FAILURE() << "no listening socket";
        port_ = ntohs(address.sin_port);
    }
    ~SilentServer() { ::close(socket_); }
    int port() const { return port_; }

private:
    int socket_ = -1;
    int port_ = 0;
};

class DataModuleTest : public ::testing::Test {
protected:
    // A local-mode KORV.INI whose database folder lies in the program folder.
    QString baseFolder() const { return folder.path() + QStringLiteral("base/"); }
    QString databaseFile(const QString& year) const
    {
        return baseFolder() + QStringLiteral("ARQ") + year + QStringLiteral("/KORV") + year + QStringLiteral(".FDB");
    }
    void writeLocalIni(const QString& extra = QString()) const
    {
        folder.writeIni(QStringLiteral("[KORV]\r\nano=2014\r\nCaminho_Base_Dados=") + baseFolder() +
                        QStringLiteral("\r\n") + extra);
    }
    void createDatabase(const QString& year)
    {
        SqlConnection db;
        CreateFixtureDatabase(db, databaseFile(year));
        RunSqlScript(
            db, QString::fromUtf8(
                    "insert into CADCLI (CGC, CLNT1, ENDERE, MEXER) values "
                    "('46.523.171/0001-04', 'PREFEITURA MUNICIPAL DE SÃO JOÃO', 'RUA DA CONCEIÇÃO, 100', '2014');\n"
                    "insert into CADCLI (CGC, CLNT1, ENDERE, MEXER) values ('00.000.000/0000-00', 'SEGUNDA', 'X', "
                    "'2013');\n"
                    "insert into LOGO (LOGO, MOSTRA) values (x'89504E470D0A1A0A', 'S');\n"
                    "insert into CONDIA_TCE (BALCO, DATAE, MES, DEBIT, CREDI) values ('621200000', '15.03.2014', 3, "
                    "10.5, 0);\n"
                    "insert into CONDIA_TCE (BALCO, DATAE, MES, DEBIT, CREDI) values ('621200000', '28.11.2014', 11, "
                    "0, 2.25);\n"));
    }

    TestProgramFolder folder;
    MessageRecorder messages;
};

TEST_F(DataModuleTest, ConnectsToTheYearsDatabaseAndServesItsDatasets)
{
    createDatabase(QStringLiteral("2014"));
    writeLocalIni();
    Tdm module;

    EXPECT_TRUE(module.Conexao.connected());
    EXPECT_EQ(module.Conexao.param(QStringLiteral("Database")), databaseFile(QStringLiteral("2014")));
    EXPECT_EQ(module.Conexao.driverLibrary(), folder.file(QStringLiteral("dbxfb.so")));
    EXPECT_EQ(module.Conexao.vendorLib(), QStringLiteral("libfbclient.so.2"));
    EXPECT_FALSE(module.ConexaoAnt.connected());
    EXPECT_TRUE(messages.shown.empty());

    // The municipality record: the first row of CADCLI, fields read by name.
    module.cdsCliente.open();
    EXPECT_EQ(module.cdsCliente.fieldByName(QStringLiteral("CGC")).asString(), QStringLiteral("46.523.171/0001-04"));
    EXPECT_EQ(module.cdsCliente.fieldByName(QStringLiteral("clnt1")).asString(),
              QString::fromUtf8("PREFEITURA MUNICIPAL DE SÃO JOÃO"));
    EXPECT_EQ(module.cdsCliente.fieldByName(QStringLiteral("ENDERE")).asString(),
              QString::fromUtf8("RUA DA CONCEIÇÃO, 100"));
    EXPECT_EQ(module.cdsCliente.fieldByName(QStringLiteral("Mexer")).asString(), QStringLiteral("2014"));

    module.cdsLogo.open();
    EXPECT_EQ(module.cdsLogo.fieldByName(QStringLiteral("LOGO")).asBytes(), QByteArray("\x89PNG\r\n\x1a\n"));
    EXPECT_EQ(module.cdsLogo.fieldByName(QStringLiteral("MOSTRA")).asString(), QStringLiteral("S"));

    // The journal check of the statement windows.
    module.qrAtualiza.close();
    module.qrAtualiza.setSql(QStringLiteral("SELECT MAX(DATAE) AS \"DATA\" FROM CONDIA_TCE"));
    module.qrAtualiza.open();
    EXPECT_EQ(module.qrAtualiza.fieldByName(QStringLiteral("DATA")).asDateTime().date(), QDate(2014, 11, 28));

    // The computation query: command text, open, walk the rows.
    module.cdsClasse.close();
    module.cdsClasse.setCommandText(QStringLiteral(
        "SELECT MES, SUM(CREDI) - SUM(DEBIT) AS VALOR FROM CONDIA_TCE WHERE DATAE <= '30.11.2014' GROUP BY MES"));
    module.cdsClasse.open();
    QList<QPair<qint64, double>> rows;
    for (module.cdsClasse.first(); !module.cdsClasse.eof(); module.cdsClasse.next())
        rows.append({module.cdsClasse.fieldByName(QStringLiteral("MES")).asInteger(),
                     module.cdsClasse.fieldByName(QStringLiteral("VALOR")).asFloat()});
    EXPECT_EQ(rows, (QList<QPair<qint64, double>>{{3, -10.5}, {11, 2.25}}));

    // A statement through qrAtualiza changes the database.
    module.qrAtualiza.close();
    module.qrAtualiza.setSql(QStringLiteral("UPDATE CADCLI SET CLNT1 = 'NOVO NOME' WHERE MEXER = '2014'"));
    EXPECT_EQ(module.qrAtualiza.execSql(), 1);

    // Reopening the municipality record re-reads it on the same connection.
    module.cdsCliente.close();
    module.cdsCliente.open();
    EXPECT_EQ(module.cdsCliente.fieldByName(QStringLiteral("CLNT1")).asString(), QStringLiteral("NOVO NOME"));
    EXPECT_TRUE(module.Conexao.connected());
}

TEST_F(DataModuleTest, ProbeFailuresThrowTheFatalMessageAndShowNothing)
{
    // The message is always the same; the cause, the database's own error
    // text, tells the cases apart.
    struct Case {
        const char* name;
        QString iniExtra;
        bool createDb;
        const char* cause;
    };
    const SilentServer silent;
    const Case cases[] = {
        {"database file missing", "", false, "ARQ2014/KORV2014.FDB"},
        {"client library missing", "DLL=libfbclient-not-installed.so\r\n", true, "libfbclient-not-installed.so"},
        {"server unreachable", "Servidor=127.0.0.1/1\r\nSO_Servidor=LINUX\r\nDiretorio_Servidor=/d/\r\n", true,
         "network request"},
        // The attach gives up after its connect timeout (15 s), not after the
        // client library's three minutes, and says so.
        {"server never answers",
         QStringLiteral("Servidor=127.0.0.1/%1\r\nSO_Servidor=LINUX\r\nDiretorio_Servidor=/d/\r\n").arg(silent.port()),
         true, "O servidor de banco de dados não respondeu em 15 segundos ao abrir 127.0.0.1/"},
    };
    createDatabase(QStringLiteral("2014"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.createDb)
            QFile::remove(databaseFile(QStringLiteral("2014")));
        writeLocalIni(c.iniExtra);
        QElapsedTimer clock;
        clock.start();
        try {
            Tdm module;
            ADD_FAILURE() << "the data module was created";
        } catch (const FatalError& e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(kFatalText));
            EXPECT_EQ(e.caption(), QStringLiteral("Erro na Base de Dados"));
            EXPECT_NE(e.exitCode(), 0);
            EXPECT_TRUE(e.cause().contains(QString::fromUtf8(c.cause))) << e.cause().toStdString();
        }
        EXPECT_LT(clock.elapsed(), 60000);
        EXPECT_TRUE(messages.shown.empty());  // the start-up shows it
        if (!c.createDb)
            createDatabase(QStringLiteral("2014"));
    }
}

// A driver module that is there but cannot be loaded is not a database that
// was not found: the start-up names the module and the system's reason.
TEST_F(DataModuleTest, ADriverModuleThatCannotBeLoadedIsNamedWithTheSystemsReason)
{
    createDatabase(QStringLiteral("2014"));
    writeLocalIni();
    const QString module = folder.file(QStringLiteral("dbxfb.so"));
    QFile::remove(module);
    {
        QFile file(module);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(4096, 'x'));
    }
    try {
        Tdm dataModule;
        ADD_FAILURE() << "the data module was created";
    } catch (const FatalError& e) {
        EXPECT_EQ(e.message(), QString::fromUtf8("O módulo de conexão com a Base de Dados não pôde ser carregado (%1) "
                                                 "!!!\r\rMotivo: invalid ELF header\r\rO Sistema será finalizado.")
                                   .arg(module));
        EXPECT_EQ(e.caption(), QStringLiteral("Erro na Base de Dados"));
        EXPECT_NE(e.exitCode(), 0);
        EXPECT_TRUE(e.cause().contains(module)) << e.cause().toStdString();
    }
    EXPECT_TRUE(messages.shown.empty());
}

// Runs the test in `folder` as the current folder, back where it was after.
class CurrentFolder {
public:
    explicit CurrentFolder(const QString& folder) : previous_(QDir::currentPath()) { QDir::setCurrent(folder); }
    ~CurrentFolder() { QDir::setCurrent(previous_); }

private:
    QString previous_;
};

TEST_F(DataModuleTest, AKorvIniWithoutTheYearOrTheDatabaseFolderOpensNothing)
{
    // The current folder holds the databases an old default would find
    // relative to it: the year 2005's in ARQ/, and the year 2014's.
    QTemporaryDir elsewhere;
    for (const char* file : {"ARQ/KORV2005.FDB", "ARQ2014/KORV2014.FDB"}) {
        SqlConnection db;
        CreateFixtureDatabase(db, elsewhere.filePath(QLatin1String(file)));
    }
    const CurrentFolder current(elsewhere.path());
    struct Case {
        const char* name;
        QByteArray ini;
        const char* key;
    };
    const QByteArray base = baseFolder().toUtf8();
    const Case cases[] = {
        {"empty", "", "ano"},
        {"garbage", "}}} not an INI file {{{\n=\n", "ano"},
        {"binary",
         QByteArray("\x7F"
                    "ELF\x02\x01\x00\x00\xFF\xFE[\x00\x01",
                    13),
         "ano"},
        {"no year", "[KORV]\r\nCaminho_Base_Dados=" + base + "\r\n", "ano"},
        {"blank year", "[KORV]\r\nano=  \r\nCaminho_Base_Dados=" + base + "\r\n", "ano"},
        {"no database folder", "[KORV]\r\nano=2014\r\n", "Caminho_Base_Dados"},
        {"year in another section", "[OUTRO]\r\nano=2014\r\n[KORV]\r\nCaminho_Base_Dados=" + base + "\r\n", "ano"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile file(folder.file(QStringLiteral("KORV.INI")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.ini);
        file.close();
        try {
            Tdm module;
            ADD_FAILURE() << "opened " << module.Conexao.param(QStringLiteral("Database")).toStdString();
        } catch (const FatalError& e) {
            EXPECT_EQ(e.message(), QString::fromUtf8("A chave %1 da seção [KORV] não foi encontrada no arquivo de "
                                                     "configuração KORV.INI (%2) !!! O Sistema será finalizado.")
                                       .arg(QLatin1String(c.key), folder.file(QStringLiteral("KORV.INI"))));
            EXPECT_EQ(e.caption(), QStringLiteral("Erro na Base de Dados"));
            EXPECT_NE(e.exitCode(), 0);
        }
        EXPECT_TRUE(messages.shown.empty());  // the start-up shows it
    }
}

// What the start-up and korv_dump --ini (which share the reading of
// KORV.INI) make of a year, a folder or a name they cannot work with: each is
// refused before any database is looked for, naming the file and the key.
TEST_F(DataModuleTest, AKorvIniWithAYearOrANameTheProgramCannotUseOpensNothing)
{
    const QString base = baseFolder();
    const QString longName = QString(1025, QLatin1Char('d'));
    const QString megabyte = QString(1 << 20, QLatin1Char('7'));
    enum Outcome { Year, TooLong, Missing, Accepted };
    struct Case {
        const char* name;
        QString korv;  // the lines of section KORV
        Outcome outcome;
        const char* key;
    };
    const QString folderLine = QStringLiteral("Caminho_Base_Dados=") + base + QStringLiteral("\r\n");
    // A server that refuses at once (port 1 of this machine).
    const QString server = QStringLiteral("Servidor=127.0.0.1/1\r\nSO_Servidor=LINUX\r\n");
    const Case cases[] = {
        {"letter in the year", QStringLiteral("ano=20x4\r\n") + folderLine, Year, "ano"},
        {"year before the range", QStringLiteral("ano=1899\r\n") + folderLine, Year, "ano"},
        {"year before 2000", QStringLiteral("ano=1999\r\n") + folderLine, Year, "ano"},
        {"year after the range", QStringLiteral("ano=2100\r\n") + folderLine, Year, "ano"},
        {"two digits", QStringLiteral("ano=14\r\n") + folderLine, Year, "ano"},
        {"five digits", QStringLiteral("ano=02014\r\n") + folderLine, Year, "ano"},
        {"sign", QStringLiteral("ano=+201\r\n") + folderLine, Year, "ano"},
        {"comment after the year", QStringLiteral("ano=2014;comment\r\n") + folderLine, Year, "ano"},
        {"Arabic-Indic digits", QString::fromUtf8("ano=\u0662\u0660\u0661\u0664\r\n") + folderLine, Year, "ano"},
        {"fullwidth digits", QString::fromUtf8("ano=\uFF12\uFF10\uFF11\uFF14\r\n") + folderLine, Year, "ano"},
        {"a megabyte of year", QStringLiteral("ano=") + megabyte + QStringLiteral("\r\n") + folderLine, Year, "ano"},
        {"long database folder", QStringLiteral("ano=2014\r\nCaminho_Base_Dados=/") + longName + QStringLiteral("\r\n"),
         TooLong, "Caminho_Base_Dados"},
        {"a megabyte of database folder",
         QStringLiteral("ano=2014\r\nCaminho_Base_Dados=/") + megabyte + QStringLiteral("\r\n"), TooLong,
         "Caminho_Base_Dados"},
        {"long shared folder",
         QStringLiteral("ano=2014\r\n") + server + folderLine + QStringLiteral("Diretorio_Servidor=/") + longName +
             QStringLiteral("\r\n"),
         TooLong, "Diretorio_Servidor"},
        {"long server name", QStringLiteral("ano=2014\r\nServidor=") + longName + QStringLiteral("\r\n") + folderLine,
         TooLong, "Servidor"},
        {"long client library", QStringLiteral("ano=2014\r\nDLL=") + megabyte + QStringLiteral("\r\n") + folderLine,
         TooLong, "DLL"},
        {"server without the shared folder", QStringLiteral("ano=2014\r\n") + server + folderLine, Missing,
         "Diretorio_Servidor"},
        {"server with a blank shared folder",
         QStringLiteral("ano=2014\r\n") + server + folderLine + QStringLiteral("Diretorio_Servidor=\"  \"\r\n"),
         Missing, "Diretorio_Servidor"},
        // The edges of what is taken.
        {"first year", QStringLiteral("ano=2000\r\n") + folderLine, Accepted, ""},
        {"last year, blanks around", QStringLiteral("ano= 2099 \r\n") + folderLine, Accepted, ""},
        {"longest folder",
         QStringLiteral("ano=2014\r\nCaminho_Base_Dados=/") + longName.mid(2) + QStringLiteral("\r\n"), Accepted, ""},
        {"server with its shared folder",
         QStringLiteral("ano=2014\r\n") + server + folderLine + QStringLiteral("Diretorio_Servidor=") + base +
             QStringLiteral("\r\n"),
         Accepted, ""},
    };
    const QString ini = folder.file(QStringLiteral("KORV.INI"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // UTF-8 with its byte order mark, so that any digit can be written.
        QFile file(ini);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("\xEF\xBB\xBF[KORV]\r\n" + c.korv.toUtf8());
        file.close();

        const QString key = QLatin1String(c.key);
        QString expected;
        if (c.outcome == Year)
            expected = QString::fromUtf8(
                           "A chave ano da seção [KORV] do arquivo de configuração KORV.INI (%1) não "
                           "contém um ano válido: o ano do exercício tem quatro algarismos, de 2000 a "
                           "2099 !!! O Sistema será finalizado.")
                           .arg(ini);
        else if (c.outcome == TooLong)
            expected = QString::fromUtf8(
                           "A chave %1 da seção [KORV] do arquivo de configuração KORV.INI (%2) tem mais "
                           "de 1024 caracteres !!! O Sistema será finalizado.")
                           .arg(key, ini);
        else if (c.outcome == Missing)
            expected = QString::fromUtf8(
                           "A chave %1 da seção [KORV] não foi encontrada no arquivo de configuração "
                           "KORV.INI (%2) !!! O Sistema será finalizado.")
                           .arg(key, ini);

        // korv_dump --ini: the settings of the connection.
        try {
            const ConnectionSettings settings = KorvConnectionSettings();
            EXPECT_EQ(c.outcome, Accepted) << settings.database.left(200).toStdString();
        } catch (const FatalError& e) {
            EXPECT_EQ(e.message(), expected);
        }
        // The start-up: the data module, whose probe finds no database for
        // the years and folders it takes.
        try {
            Tdm module;
            ADD_FAILURE() << "opened " << module.Conexao.param(QStringLiteral("Database")).left(200).toStdString();
        } catch (const FatalError& e) {
            EXPECT_EQ(e.message(), c.outcome == Accepted ? QString::fromUtf8(kFatalText) : expected);
            EXPECT_EQ(e.caption(), QStringLiteral("Erro na Base de Dados"));
            EXPECT_NE(e.exitCode(), 0);
        }
    }
    EXPECT_TRUE(messages.shown.empty());  // the start-up shows it
}

// Runs `body` in a child process and answers what it returned. With
// `unprivileged`, the child runs as BecomeUnprivileged leaves it. The
// embedded engine must start in the child: this process must not have loaded
// it (each test runs in a process of its own).
QString inChildProcess(bool unprivileged, const std::function<QString()>& body)
{
    int out[2];
    if (::pipe(out) != 0)
        return QStringLiteral("<no pipe>");
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(out[0]);
        QByteArray answer;
        if (unprivileged && !BecomeUnprivileged())
            answer = "<cannot become unprivileged>";
        else
            answer = body().toUtf8();
        EndDatabaseClients();
        for (qsizetype done = 0; done < answer.size();) {
            const ssize_t n = ::write(out[1], answer.constData() + done, static_cast<size_t>(answer.size() - done));
            if (n <= 0)
                break;
            done += n;
        }
        ::_exit(0);
    }
    ::close(out[1]);
    QByteArray answer;
    char buffer[4096];
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;)
        answer.append(buffer, n);
    ::close(out[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    return QString::fromUtf8(answer);
}

// A user who may not open the database through the embedded engine is told
// the real cause, the database or the engine's lock folder, with its path and
// what the administrator does; a database that is not there is still "not
// found".
TEST_F(DataModuleTest, ADatabaseTheUserMayNotOpenNamesTheRealCause)
{
    if (::dlopen("libfbclient.so.2", RTLD_NOW | RTLD_NOLOAD))
        GTEST_SKIP() << "the embedded engine already runs in this process; run the test alone";
    const QString database = databaseFile(QStringLiteral("2014"));
    EXPECT_EQ(inChildProcess(false,
                             [&] {
                                 createDatabase(QStringLiteral("2014"));
                                 return QString();
                             }),
              QString());
    writeLocalIni();
    // Everything but the case's cause is open to the unprivileged user: the
    // program folder, with a copy of the driver module rather than a link
    // into the build folder.
    ASSERT_TRUE(OpenToEveryUser(folder.path()));
    ASSERT_TRUE(
        CopyForEveryUser(BuildBinFolder() + QStringLiteral("dbxfb.so"), folder.file(QStringLiteral("dbxfb.so"))));
    const auto allow = QFile::permissions(folder.path());
    QTemporaryDir lockFolder;

    const QString databaseMessage = RefusedAccessText(database, false);
    const QString lockMessage = RefusedAccessText(lockFolder.path() + QLatin1Char('/'), true);
    const QFileDevice::Permissions readWrite = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                               QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                               QFileDevice::ReadOther | QFileDevice::WriteOther;
    const QFileDevice::Permissions readOnly = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    const struct {
        const char* name;
        QFileDevice::Permissions databasePermissions;
        QFileDevice::Permissions lockFolderPermissions;
        bool databaseThere;
        QString message;
    } cases[] = {
        {"database without any access",
         {},
         allow | QFileDevice::WriteGroup | QFileDevice::WriteOther,
         true,
         databaseMessage},
        {"database that may only be read", readOnly, allow | QFileDevice::WriteGroup | QFileDevice::WriteOther, true,
         databaseMessage},
        {"lock folder without access", readWrite, {}, true, lockMessage},
        {"database not there", readWrite, allow | QFileDevice::WriteGroup | QFileDevice::WriteOther, false,
         QString::fromUtf8(kFatalText)},
        {"nothing refused", readWrite, allow | QFileDevice::WriteGroup | QFileDevice::WriteOther, true, QString()},
    };
    const QString aside = database + QStringLiteral(".aside");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(QFile::setPermissions(database, c.databasePermissions));
        ASSERT_TRUE(QFile::setPermissions(lockFolder.path(), c.lockFolderPermissions));
        if (!c.databaseThere) {
            ASSERT_TRUE(QFile::rename(database, aside));
        }
        const QString shown = inChildProcess(true, [&] {
            qputenv("FIREBIRD_LOCK", QFile::encodeName(lockFolder.path()));
            try {
                Tdm module;
                return QString();
            } catch (const FatalError& e) {
                return e.message();
            }
        });
        EXPECT_EQ(shown, c.message);
        if (!c.databaseThere) {
            ASSERT_TRUE(QFile::rename(aside, database));
        }
    }
    QFile::setPermissions(lockFolder.path(), allow | QFileDevice::WriteOwner);
}

TEST_F(DataModuleTest, ARelativeDatabaseFolderLiesBesideKorvIni)
{
    createDatabase(QStringLiteral("2014"));
    // The same relative folder under the current folder holds another database.
    QTemporaryDir elsewhere;
    {
        SqlConnection db;
        CreateFixtureDatabase(db, elsewhere.filePath(QStringLiteral("base/ARQ2014/KORV2014.FDB")));
    }
    const CurrentFolder current(elsewhere.path());
    folder.writeIni(QStringLiteral("[KORV]\r\nano=2014\r\nCaminho_Base_Dados=base/\r\n"));
    Tdm module;
    EXPECT_EQ(module.Conexao.param(QStringLiteral("Database")), databaseFile(QStringLiteral("2014")));
    module.cdsCliente.open();
    EXPECT_EQ(module.cdsCliente.fieldByName(QStringLiteral("MEXER")).asString(), QStringLiteral("2014"));
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(DataModuleTest, ProbeUsesTheDatabaseFolderOfTheKind)
{
    createDatabase(QStringLiteral("2014"));
    createDatabase(QStringLiteral("2013"));
    writeLocalIni();
    EXPECT_TRUE(TestaConexao(QStringLiteral("KORV2014.FDB"), QStringLiteral("D")));
    EXPECT_TRUE(TestaConexao(QStringLiteral("KORV2013.FDB"), QStringLiteral("DA")));  // the year before
    EXPECT_FALSE(TestaConexao(QStringLiteral("KORV2013.FDB"), QStringLiteral("D")));
    EXPECT_FALSE(TestaConexao(QStringLiteral("KORV2012.FDB"), QStringLiteral("DA")));
    EXPECT_TRUE(messages.shown.empty());  // the probe itself tells nobody

    // The previous year's connection is configured for the year before,
    // through its own folder kind, but never opened by the program.
    Tdm module;
    module.ConexaoAntBeforeConnect();
    EXPECT_EQ(module.ConexaoAnt.param(QStringLiteral("Database")), databaseFile(QStringLiteral("2013")));
    EXPECT_FALSE(module.ConexaoAnt.connected());
}

TEST_F(DataModuleTest, BuiltFromSettingsItReadsNoConfiguration)
{
    // No KORV.INI at all: the settings alone name the database.
    createDatabase(QStringLiteral("2014"));
    {
        Tdm module({databaseFile(QStringLiteral("2014")), folder.file(QStringLiteral("dbxfb.so"))});
        EXPECT_TRUE(module.Conexao.connected());
        EXPECT_EQ(module.Conexao.vendorLib(), QStringLiteral("libfbclient.so.2"));
        module.cdsCliente.open();
        EXPECT_EQ(module.cdsCliente.fieldByName(QStringLiteral("MEXER")).asString(), QStringLiteral("2014"));
    }
    // A database that cannot be opened is the driver's error, not the
    // program's fatal message.
    try {
        Tdm module(ConnectionSettings(databaseFile(QStringLiteral("2099"))));
        ADD_FAILURE() << "the data module was created";
    } catch (const FatalError&) {
        ADD_FAILURE() << "a fatal error from explicit settings";
    } catch (const DatabaseError& e) {
        EXPECT_FALSE(e.message().isEmpty());
    }
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(DataModuleTest, ServerModeConnectsThroughTheServer)
{
    const QString server = qEnvironmentVariable("KORV_TEST_SERVER");
    if (server.isEmpty())
        GTEST_SKIP() << "no Firebird server started for this run";
    createDatabase(QStringLiteral("2014"));
    folder.writeIni(QStringLiteral("[KORV]\nano=2014\nServidor=") + server +
                    QStringLiteral("\nSO_Servidor=LINUX\nCaminho_Base_Dados=") + baseFolder() +
                    QStringLiteral("\nDiretorio_Servidor=") + baseFolder() + QStringLiteral("\n"));
    Tdm module;
    EXPECT_EQ(module.Conexao.param(QStringLiteral("Database")),
              server + QLatin1Char(':') + databaseFile(QStringLiteral("2014")));
    module.cdsCliente.open();
    EXPECT_EQ(module.cdsCliente.fieldByName(QStringLiteral("MEXER")).asString(), QStringLiteral("2014"));
    EXPECT_TRUE(messages.shown.empty());
}

}  // namespace

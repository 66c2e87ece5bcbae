// The data module on real Firebird databases: the before-connect sequence,
// the probe and its fatal message, and the shared datasets.

#include <QDir>
#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "BaseDados.h"
#include "firebird/DatabaseError.h"
#include "fixtures/FixtureDatabase.h"
#include "support/Seams.h"
#include "support/TestProgramFolder.h"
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
        if (socket_ < 0 || ::bind(socket_, reinterpret_cast<sockaddr*>(&address), size) != 0
            || ::listen(socket_, 16) != 0 || ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &size) != 0)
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
        RunSqlScript(db, QString::fromUtf8(
            "insert into CADCLI (CGC, CLNT1, ENDERE, MEXER) values "
            "('46.523.171/0001-04', 'PREFEITURA MUNICIPAL DE SÃO JOÃO', 'RUA DA CONCEIÇÃO, 100', '2014');\n"
            "insert into CADCLI (CGC, CLNT1, ENDERE, MEXER) values ('00.000.000/0000-00', 'SEGUNDA', 'X', '2013');\n"
            "insert into LOGO (LOGO, MOSTRA) values (x'89504E470D0A1A0A', 'S');\n"
            "insert into CONDIA_TCE (BALCO, DATAE, MES, DEBIT, CREDI) values ('621200000', '15.03.2014', 3, 10.5, 0);\n"
            "insert into CONDIA_TCE (BALCO, DATAE, MES, DEBIT, CREDI) values ('621200000', '28.11.2014', 11, 0, 2.25);\n"));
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
    struct Case {
        const char* name;
        QString iniExtra;
        bool createDb;
    };
    const SilentServer silent;
    const Case cases[] = {
        {"database file missing", "", false},
        {"client library missing", "DLL=libfbclient-not-installed.so\r\n", true},
        {"server unreachable", "Servidor=127.0.0.1/1\r\nSO_Servidor=LINUX\r\n", true},
        // The attach gives up after its connect timeout (15 s), not after the
        // client library's three minutes.
        {"server never answers", QStringLiteral("Servidor=127.0.0.1/%1\r\nSO_Servidor=LINUX\r\n").arg(silent.port()),
         true},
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
        }
        EXPECT_LT(clock.elapsed(), 60000);
        EXPECT_TRUE(messages.shown.empty());  // the start-up shows it
        if (!c.createDb)
            createDatabase(QStringLiteral("2014"));
    }
}

TEST_F(DataModuleTest, WithoutAYearTheFileOf2005IsOpenedInTheYearlessFolder)
{
    // The folders read the missing year as empty text ("ARQ"), the file name
    // as 2005.
    const QString expected = baseFolder() + QStringLiteral("ARQ/KORV2005.FDB");
    {
        SqlConnection db;
        CreateFixtureDatabase(db, expected);
    }
    folder.writeIni(QStringLiteral("[KORV]\nCaminho_Base_Dados=") + baseFolder() + QStringLiteral("\n"));
    Tdm module;
    EXPECT_EQ(module.Conexao.param(QStringLiteral("Database")), expected);
    EXPECT_TRUE(module.Conexao.connected());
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

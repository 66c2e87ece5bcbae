#include "BaseDados.h"

#include "IniFile.h"
#include "ProgramFolder.h"
#include "widgets/MessageDialogs.h"

Tdm* dm = nullptr;
QString ParamQuadro2;
QString VersaoPlanilha;

QString CurrentVersaoPlanilha()
{
    return QString::fromUtf8(" - Planilha - Versão 2011-2)");
}

namespace {
#ifdef Q_OS_WIN
const char* const kDriverModule = "dbxfb.dll";
const char* const kDriverModuleAnt = "dbexpida.dll";
const char* const kClientLibrary = "fbclient.dll";
const char* const kClientLibraryAnt = "gds32.DLL";
#else
const char* const kDriverModule = "dbxfb.so";
const char* const kDriverModuleAnt = "dbexpida.so";
const char* const kClientLibrary = "libfbclient.so.2";
const char* const kClientLibraryAnt = "libgds.so";
#endif

QString readKorv(const QString& key, const QString& defaultValue)
{
    return IniFile(KorvIniPath()).readString(QStringLiteral("KORV"), key, defaultValue);
}

[[noreturn]] void databaseNotFound()
{
    ShowMessageBox(QString::fromUtf8("Base de Dados do sistema não encontrada !!! O Sistema será finalizado."),
                   QStringLiteral("Erro na Base de Dados"), MessageIcon::None, MbOk);
    throw ProgramTerminated(1);
}

// The steps shared by both connections' before-connect handlers.
void prepareConnection(SqlConnection& conexao, const QString& ano, const QString& probeKind,
                       const QString& folderKind, const QString& defaultClient, const char* driverModule)
{
    QString client = readKorv(QStringLiteral("DLL"), QString());
    const QString arquivo = QStringLiteral("KORV") + ano + QStringLiteral(".FDB");
    if (!TestaConexao(arquivo, probeKind))
        databaseNotFound();
    if (client.isEmpty())
        client = defaultClient;
    conexao.setDriverLibrary(ProgramFolder() + QLatin1String(driverModule));
    conexao.setVendorLib(client);
    conexao.setParam(QStringLiteral("Database"), RetornaDiretorio(folderKind) + arquivo);
}
}  // namespace

QString DriverModuleFile()
{
    return ProgramFolder() + QLatin1String(kDriverModule);
}

void ConfiguraConexao(SqlConnection& conexao)
{
    conexao.connectionName = QStringLiteral("FBConnection");
    conexao.driverName = QStringLiteral("Firebird");
    conexao.getDriverFunc = QStringLiteral("getSQLDriverINTERBASE");
    conexao.loginPrompt = false;
    const char* const params[][2] = {
        {"Database", ""},
        {"RoleName", "RoleName"},
        {"User_Name", "KTFWUCK7"},
        {"Password", "wexo"},
        {"ServerCharSet", "WIN1252"},
        {"SQLDialect", "3"},
        {"BlobSize", "-1"},
        {"LocaleCode", "0000"},
        {"IsolationLevel", "ReadCommitted"},
        {"CommitRetain", "False"},
        {"WaitOnLocks", "True"},
        {"UseUnicode", "False"},
        {"CharLength", "1"},
        {"EnableBCD", "True"},
        {"OptimizedNumerics", "True"},
        {"LongStrings", "True"},
        {"UseQuoteChar", "False"},
        {"FetchAll", "False"},
        {"Trim Char", "False"},
    };
    for (const auto& p : params)
        conexao.setParam(QLatin1String(p[0]), QLatin1String(p[1]));
}

bool TestaConexao(const QString& Arquivo, const QString& Tipo)
{
    try {
        const QString dll = readKorv(QStringLiteral("DLL"), QString());
        QString kind = Tipo;
        const qsizetype d = kind.indexOf(QLatin1Char('D'));
        if (d >= 0)
            kind[d] = QLatin1Char('B');
        const QString folder = RetornaDiretorio(kind);

        SqlConnection probe;
        ConfiguraConexao(probe);
        probe.setDriverLibrary(DriverModuleFile());
        probe.setVendorLib(dll.isEmpty() ? QLatin1String(kClientLibrary) : dll);
        probe.setParam(QStringLiteral("Database"), folder + Arquivo);
        probe.open();
        probe.close();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void ConfiguraConexaoPara(SqlConnection& conexao, const QString& database, const QString& driverModule)
{
    ConfiguraConexao(conexao);
    conexao.setDriverLibrary(driverModule);
    conexao.setVendorLib(QLatin1String(kClientLibrary));
    conexao.setParam(QStringLiteral("Database"), database);
}

Tdm::Tdm()
{
    ConfiguraConexao(Conexao);
    ConfiguraConexao(ConexaoAnt);
    Conexao.setDriverLibrary(DriverModuleFile());
    Conexao.setVendorLib(QLatin1String(kClientLibrary));
    ConexaoAnt.setDriverLibrary(ProgramFolder() + QLatin1String(kDriverModuleAnt));
    ConexaoAnt.setVendorLib(QLatin1String(kClientLibraryAnt));
    Conexao.beforeConnect = [this] { ConexaoBeforeConnect(); };
    ConexaoAnt.beforeConnect = [this] { ConexaoAntBeforeConnect(); };

    qrAtualiza.setConnection(&Conexao);
    sqlClasse.setConnection(&Conexao);
    dspClasee.setDataSet(&sqlClasse);
    dspClasee.setAllowCommandText(true);
    cdsClasse.setProvider(&dspClasee);

    sqlLogo.setConnection(&Conexao);
    sqlLogo.setSql(QStringLiteral("select * from LOGO"));
    dspLogo.setDataSet(&sqlLogo);
    cdsLogo.setProvider(&dspLogo);

    sqlCliente.setConnection(&Conexao);
    sqlCliente.setSql(QStringLiteral("select * from CADCLI"));
    dspCliente.setDataSet(&sqlCliente);
    cdsCliente.setProvider(&dspCliente);

    DataModuleCreate();
}

Tdm::~Tdm()
{
    Conexao.close();
}

void Tdm::DataModuleCreate()
{
    Conexao.setConnected(true);
}

void Tdm::ConexaoBeforeConnect()
{
    const QString ano = readKorv(QStringLiteral("ano"), QStringLiteral("2005"));
    prepareConnection(Conexao, ano, QStringLiteral("D"), QStringLiteral("B"), QLatin1String(kClientLibrary),
                      kDriverModule);
}

void Tdm::ConexaoAntBeforeConnect()
{
    // The previous fiscal year: the year read (default 2009) lowered by one.
    const qint64 ano = TextoParaInteiro(readKorv(QStringLiteral("ano"), QStringLiteral("2009")));
    prepareConnection(ConexaoAnt, QString::number(ano - 1), QStringLiteral("DA"), QStringLiteral("BA"),
                      QLatin1String(kClientLibraryAnt), kDriverModuleAnt);
}

QString ReadQuadro2Option()
{
    const QString value =
        IniFile(KorvIniPath()).readString(QStringLiteral("TREMALVORINE"), QStringLiteral("QUADRO2"), QString());
    return value.isEmpty() ? QStringLiteral("O") : value;
}

#include "BaseDados.h"

#include <QDir>

#include "IniFile.h"
#include "ProgramFolder.h"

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

// A key of section KORV the program cannot open a database without: its
// value, or FatalError naming the file and the key when it is missing or blank.
QString requiredKorv(const QString& key)
{
    const QString value = readKorv(key, QString());
    if (value.trimmed().isEmpty())
        throw FatalError(QString::fromUtf8("A chave %1 da seção [KORV] não foi encontrada no arquivo de configuração "
                                           "KORV.INI (%2) !!! O Sistema será finalizado.")
                             .arg(key, QDir::toNativeSeparators(KorvIniPath())),
                         QStringLiteral("Erro na Base de Dados"));
    return value;
}

// The fiscal year KORV.INI names, once it also names the database folder.
QString configuredYear()
{
    const QString ano = requiredKorv(QStringLiteral("ano"));
    requiredKorv(QStringLiteral("Caminho_Base_Dados"));
    return ano;
}

QString databaseFileName(const QString& ano)
{
    return QStringLiteral("KORV") + ano + QStringLiteral(".FDB");
}

// The database of year `ano` in the family folder of kind `folderKind`,
// through `driverModule` of the program folder and the client library of
// "DLL" (`defaultClient` when that is empty).
ConnectionSettings yearSettings(const QString& ano, const QString& folderKind, const char* defaultClient,
                                const char* driverModule)
{
    QString client = readKorv(QStringLiteral("DLL"), QString());
    if (client.isEmpty())
        client = QLatin1String(defaultClient);
    return {RetornaDiretorio(folderKind) + databaseFileName(ano), ProgramFolder() + QLatin1String(driverModule),
            client};
}

void applySettings(SqlConnection& conexao, const ConnectionSettings& settings)
{
    conexao.setDriverLibrary(settings.driverModule.isEmpty() ? DriverModuleFile() : settings.driverModule);
    conexao.setVendorLib(settings.clientLibrary.isEmpty() ? QLatin1String(kClientLibrary) : settings.clientLibrary);
    conexao.setParam(QStringLiteral("Database"), settings.database);
}

// The steps shared by both connections' before-connect handlers: the probe
// of the year's database, then the settings.
void prepareConnection(SqlConnection& conexao, const QString& ano, const QString& probeKind,
                       const QString& folderKind, const char* defaultClient, const char* driverModule)
{
    QString cause;
    if (!TestaConexao(databaseFileName(ano), probeKind, &cause))
        throw FatalError(QString::fromUtf8("Base de Dados do sistema não encontrada !!! O Sistema será finalizado."),
                         QStringLiteral("Erro na Base de Dados"), 1, cause);
    applySettings(conexao, yearSettings(ano, folderKind, defaultClient, driverModule));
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

bool TestaConexao(const QString& Arquivo, const QString& Tipo, QString* cause)
{
    try {
        QString kind = Tipo;
        const qsizetype d = kind.indexOf(QLatin1Char('D'));
        if (d >= 0)
            kind[d] = QLatin1Char('B');
        SqlConnection probe;
        ConfiguraConexaoPara(probe, {RetornaDiretorio(kind) + Arquivo, DriverModuleFile(),
                                     readKorv(QStringLiteral("DLL"), QString())});
        probe.open();
        probe.close();
        return true;
    } catch (const std::exception& error) {
        if (cause)
            *cause = QString::fromUtf8(error.what());
        return false;
    }
}

ConnectionSettings KorvConnectionSettings()
{
    return yearSettings(configuredYear(), QStringLiteral("B"), kClientLibrary, kDriverModule);
}

void ConfiguraConexaoPara(SqlConnection& conexao, const ConnectionSettings& settings)
{
    ConfiguraConexao(conexao);
    applySettings(conexao, settings);
}

Tdm::Tdm()
{
    configureComponents();
    Conexao.beforeConnect = [this] { ConexaoBeforeConnect(); };
    DataModuleCreate();
}

Tdm::Tdm(const ConnectionSettings& settings)
{
    configureComponents();
    applySettings(Conexao, settings);
    DataModuleCreate();
}

void Tdm::configureComponents()
{
    ConfiguraConexao(Conexao);
    ConfiguraConexao(ConexaoAnt);
    Conexao.setDriverLibrary(DriverModuleFile());
    Conexao.setVendorLib(QLatin1String(kClientLibrary));
    ConexaoAnt.setDriverLibrary(ProgramFolder() + QLatin1String(kDriverModuleAnt));
    ConexaoAnt.setVendorLib(QLatin1String(kClientLibraryAnt));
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
    const QString ano = configuredYear();
    prepareConnection(Conexao, ano, QStringLiteral("D"), QStringLiteral("B"), kClientLibrary, kDriverModule);
}

void Tdm::ConexaoAntBeforeConnect()
{
    // The previous fiscal year: the year read (default 2009) lowered by one.
    const qint64 ano = TextoParaInteiro(readKorv(QStringLiteral("ano"), QStringLiteral("2009")));
    prepareConnection(ConexaoAnt, QString::number(ano - 1), QStringLiteral("DA"), QStringLiteral("BA"),
                      kClientLibraryAnt, kDriverModuleAnt);
}

QString ReadQuadro2Option()
{
    const QString value =
        IniFile(KorvIniPath()).readString(QStringLiteral("TREMALVORINE"), QStringLiteral("QUADRO2"), QString());
    return value.isEmpty() ? QStringLiteral("O") : value;
}

#include "BaseDados.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

#ifdef Q_OS_UNIX
#include <pwd.h>
#include <unistd.h>
#endif

#include "IniFile.h"
#include "ProgramFolder.h"
#include "firebird/DatabaseError.h"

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

const QString kCaption = QStringLiteral("Erro na Base de Dados");

// The start-up's end for a key of section KORV that the program cannot work
// with; `what` says what is wrong with it, naming the file by `korvIniName`.
FatalError keyError(const QString& key, const QString& what)
{
    return FatalError(QString::fromUtf8("A chave %1 da seção [KORV] %2 !!! O Sistema será finalizado.").arg(key, what),
                      kCaption);
}

QString korvIniName()
{
    return QString::fromUtf8("arquivo de configuração KORV.INI (%1)").arg(QDir::toNativeSeparators(KorvIniPath()));
}

// A key of section KORV the program cannot open a database without: its
// value, or FatalError naming the file and the key when it is missing or blank.
QString requiredKorv(const QString& key)
{
    const QString value = readKorv(key, QString());
    if (value.trimmed().isEmpty())
        throw keyError(key, QString::fromUtf8("não foi encontrada no ") + korvIniName());
    return value;
}

// Characters a folder, server or library name of KORV.INI may have: with the
// folders and file names added to it, a path of such a folder stays within
// what the system takes (4096 bytes), whatever its characters.
constexpr qsizetype kLongestPath = 1024;

// Four ASCII digits (no sign, blank, comment or other script's digits) in
// the years the family's databases hold.
bool isFiscalYear(const QString& ano)
{
    if (ano.size() != 4 || !std::all_of(ano.begin(), ano.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return false;
    const int year = ano.toInt();
    return year >= kFirstFiscalYear && year <= kLastFiscalYear;
}

// The fiscal year KORV.INI names, once the rest of what the connection reads
// from it holds up: the database folder, the folder this machine reaches the
// server's through in server mode (where the layout files are written), and
// names of a sane length. FatalError naming the file and the key otherwise.
QString configuredYear()
{
    const QString ano = requiredKorv(QStringLiteral("ano"));
    if (!isFiscalYear(ano))
        throw keyError(QStringLiteral("ano"),
                       QString::fromUtf8("do %1 não contém um ano válido: o ano do exercício tem "
                                         "quatro algarismos, de %2 a %3")
                           .arg(korvIniName(), QString::number(kFirstFiscalYear), QString::number(kLastFiscalYear)));
    for (const char* key : {"Caminho_Base_Dados", "Diretorio_Servidor", "Servidor", "DLL"})
        if (readKorv(QLatin1String(key), QString()).size() > kLongestPath)
            throw keyError(
                QLatin1String(key),
                QString::fromUtf8("do %1 tem mais de %2 caracteres").arg(korvIniName(), QString::number(kLongestPath)));
    requiredKorv(QStringLiteral("Caminho_Base_Dados"));
    if (!readKorv(QStringLiteral("Servidor"), QString()).isEmpty())
        requiredKorv(QStringLiteral("Diretorio_Servidor"));
    return ano;
}

QString databaseFileName(const QString& ano)
{
    return QStringLiteral("KORV") + ano + QStringLiteral(".FDB");
}

// The user the program runs as, whom the administrator is to give access.
QString userName()
{
#ifdef Q_OS_UNIX
    if (const passwd* user = ::getpwuid(::geteuid()))
        return QString::fromLocal8Bit(user->pw_name);
    return QString::number(::geteuid());
#else
    return qEnvironmentVariable("USERNAME");
#endif
}

bool sameFile(const QString& a, const QString& b)
{
    const QFileInfo first(a);
    const QFileInfo second(b);
    return first.absoluteFilePath() == second.absoluteFilePath() ||
           (!first.canonicalFilePath().isEmpty() && first.canonicalFilePath() == second.canonicalFilePath());
}

// What the start-up tells when the probe of `database` failed with `error`:
// the driver module that could not be loaded and why, the file or folder
// the user may not have, otherwise that the database was not found.
QString probeFailureMessage(const QString& database, const std::exception& error)
{
    if (const auto* module = dynamic_cast<const DriverModuleError*>(&error))
        return QString::fromUtf8(
                   "O módulo de conexão com a Base de Dados não pôde ser carregado (%1) !!!\r\rMotivo: %2\r\rO "
                   "Sistema será finalizado.")
            .arg(QDir::toNativeSeparators(module->module()), module->reason());
    const auto* refused = dynamic_cast<const DatabaseError*>(&error);
    const QString message = refused ? AccessDeniedMessage(database, refused->deniedPath()) : QString();
    return message.isEmpty()
               ? QString::fromUtf8("Base de Dados do sistema não encontrada !!! O Sistema será finalizado.")
               : message;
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
void prepareConnection(SqlConnection& conexao, const QString& ano, const QString& probeKind, const QString& folderKind,
                       const char* defaultClient, const char* driverModule)
{
    ProbeFailure failure;
    if (!TestaConexao(databaseFileName(ano), probeKind, &failure))
        throw FatalError(failure.message, kCaption, 1, failure.cause);
    applySettings(conexao, yearSettings(ano, folderKind, defaultClient, driverModule));
}
}  // namespace

QString AccessDeniedMessage(const QString& database, const QString& denied)
{
    if (denied.isEmpty() || !readKorv(QStringLiteral("Servidor"), QString()).isEmpty())
        return {};
    const bool isDatabase = sameFile(denied, database);
    return QString::fromUtf8(
               "Sem permissão de acesso %1 (%2) !!!\r\rO usuário %3 precisa de permissão de leitura e "
               "escrita %4.\r\rSOLUÇÃO:\rO administrador do sistema deve dar essa permissão ao usuário "
               "(%5) ou, para vários usuários na mesma Base de Dados, usar um servidor Firebird (chave "
               "Servidor do KORV.INI).\r\rO Sistema será finalizado.")
        .arg(
            QString::fromUtf8(isDatabase ? "à Base de Dados do sistema" : "à pasta de bloqueios do Firebird"),
            QDir::toNativeSeparators(denied), userName(),
            QString::fromUtf8(isDatabase ? "nesse arquivo" : "nessa pasta para abrir a Base de Dados neste computador"),
            QString::fromUtf8(isDatabase ? "por exemplo, pelo grupo firebird"
                                         : "incluindo-o no grupo firebird, dono "
                                           "da pasta"));
}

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
        {"Database", ""},          {"RoleName", "RoleName"},     {"User_Name", "KTFWUCK7"},
        {"Password", "wexo"},      {"ServerCharSet", "WIN1252"}, {"SQLDialect", "3"},
        {"BlobSize", "-1"},        {"LocaleCode", "0000"},       {"IsolationLevel", "ReadCommitted"},
        {"CommitRetain", "False"}, {"WaitOnLocks", "True"},      {"UseUnicode", "False"},
        {"CharLength", "1"},       {"EnableBCD", "True"},        {"OptimizedNumerics", "True"},
        {"LongStrings", "True"},   {"UseQuoteChar", "False"},    {"FetchAll", "False"},
        {"Trim Char", "False"},
    };
    for (const auto& p : params)
        conexao.setParam(QLatin1String(p[0]), QLatin1String(p[1]));
}

bool TestaConexao(const QString& Arquivo, const QString& Tipo, ProbeFailure* failure)
{
    QString database;
    try {
        QString kind = Tipo;
        const qsizetype d = kind.indexOf(QLatin1Char('D'));
        if (d >= 0)
            kind[d] = QLatin1Char('B');
        database = RetornaDiretorio(kind) + Arquivo;
        SqlConnection probe;
        ConfiguraConexaoPara(probe, {database, DriverModuleFile(), readKorv(QStringLiteral("DLL"), QString())});
        probe.open();
        probe.close();
        return true;
    } catch (const std::exception& error) {
        if (failure) {
            failure->cause = QString::fromUtf8(error.what());
            failure->message = probeFailureMessage(database, error);
        }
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

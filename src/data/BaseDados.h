#pragma once
// The data module: the program's one database connection and the datasets
// that windows and computations use by name.

#include <QString>
#include <utility>

#include "BaseDadosConfig.h"
#include "firebird/SqlConnection.h"
#include "firebird/SqlQuery.h"

// Where a connection goes: the database (a file, or host:path on a server),
// the driver module and the client library the driver loads.
struct ConnectionSettings {
    // A database path alone converts, with the program's driver and client.
    ConnectionSettings(QString database_ = {}, QString driverModule_ = {}, QString clientLibrary_ = {})
        : database(std::move(database_)),
          driverModule(std::move(driverModule_)),
          clientLibrary(std::move(clientLibrary_))
    {
    }
    QString database;
    QString driverModule;   // empty: DriverModuleFile()
    QString clientLibrary;  // empty: the default client library
};

class Tdm {
public:
    // DataModuleCreate: configures the components and connects Conexao to
    // the fiscal year's database that KORV.INI names, checked first. Throws
    // FatalError (caption "Erro na Base de Dados") when KORV.INI lacks the
    // year or the database folder, or that database cannot be opened.
    Tdm();
    // The same components, Conexao connected to `settings` without reading
    // KORV.INI (the headless tools); a failure throws DatabaseError.
    explicit Tdm(const ConnectionSettings& settings);
    ~Tdm();
    Tdm(const Tdm&) = delete;
    Tdm& operator=(const Tdm&) = delete;

    // Components, in the module's order. The report pipelines ppCliente and
    // ppLogo come with the report frame, over cdsCliente and cdsLogo.
    SqlQuery qrAtualiza;
    SqlQuery sqlClasse;
    DataSetProvider dspClasee;
    ClientDataSet cdsClasse;
    SqlConnection ConexaoAnt;
    SqlConnection Conexao;
    SqlQuery sqlLogo;
    SqlQuery sqlCliente;
    DataSetProvider dspLogo;
    DataSetProvider dspCliente;
    ClientDataSet cdsLogo;
    ClientDataSet cdsCliente;

    void DataModuleCreate();
    void ConexaoBeforeConnect();
    void ConexaoAntBeforeConnect();

private:
    void configureComponents();
};

extern Tdm* dm;
extern QString ParamQuadro2;    // statement 2 option, "O" or "C"
extern QString VersaoPlanilha;  // footer suffix of the reports

// The footer suffix the main window sets VersaoPlanilha to when it is shown.
QString CurrentVersaoPlanilha();

// The statement 2 option as KORV.INI holds it (QUADRO2 of section
// TREMALVORINE), "O" when it is empty or absent.
QString ReadQuadro2Option();

// Why the probe could not open the database: the database's own error text
// (for the standard error stream) and what the start-up tells the user, the
// database not found, or the file or folder the user may not have.
struct ProbeFailure {
    QString cause;
    QString message;
};

// True when the database file RetornaDiretorio(Tipo with its first "D" made
// "B") + Arquivo can be opened; false on any error, described in `failure`
// when given.
bool TestaConexao(const QString& Arquivo, const QString& Tipo, ProbeFailure* failure = nullptr);

// What the start-up tells when the embedded engine was refused `denied` (a
// file or folder the operating system would not let this user have, as
// DatabaseError::deniedPath() names it) while opening `database`: the
// database itself, or the engine's lock folder. Empty when nothing was
// refused, or when a server opens the database (its own account is refused
// there, not this user).
QString AccessDeniedMessage(const QString& database, const QString& denied);

// Fixed settings of every connection of the program (the old platform's
// parameter list), without the database path.
void ConfiguraConexao(SqlConnection& conexao);

// The driver module's file in the program folder.
QString DriverModuleFile();

// Fiscal years the family's databases hold: KORV.INI's "ano" must be one.
constexpr int kFirstFiscalYear = 2000;
constexpr int kLastFiscalYear = 2099;

// The fiscal year's database as KORV.INI names it (year "ano" in the data
// folder "B"), through the program's driver module and the client library of
// "DLL" (or the default). FatalError naming KORV.INI and the key when "ano"
// or "Caminho_Base_Dados" is missing or blank.
ConnectionSettings KorvConnectionSettings();

// A connection with the program's fixed settings to `settings`: how the
// tools and the tests reach a database they create or are given.
void ConfiguraConexaoPara(SqlConnection& conexao, const ConnectionSettings& settings);

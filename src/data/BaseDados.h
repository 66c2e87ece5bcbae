#pragma once
// The data module: the program's one database connection and the datasets
// that windows and computations use by name.

#include <QString>

#include "BaseDadosConfig.h"
#include "firebird/SqlConnection.h"
#include "firebird/SqlQuery.h"
#include "widgets/ErrorBoundary.h"

// Thrown after the program has told the user why it cannot go on: the
// start-up (or the error boundary) ends the program with `exitCode`, showing
// nothing more.
class ProgramTerminated : public ApplicationExit {
public:
    using ApplicationExit::ApplicationExit;
};

class Tdm {
public:
    // DataModuleCreate: configures the components and connects Conexao.
    // Throws ProgramTerminated when the database cannot be found.
    Tdm();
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
};

extern Tdm* dm;
extern QString ParamQuadro2;    // statement 2 option, "O" or "C"
extern QString VersaoPlanilha;  // footer suffix of the reports

// The footer suffix the main window sets VersaoPlanilha to when it is shown.
QString CurrentVersaoPlanilha();

// The statement 2 option as KORV.INI holds it (QUADRO2 of section
// TREMALVORINE), "O" when it is empty or absent.
QString ReadQuadro2Option();

// True when the database file RetornaDiretorio(Tipo with its first "D" made
// "B") + Arquivo can be opened; false on any error.
bool TestaConexao(const QString& Arquivo, const QString& Tipo);

// Fixed settings of every connection of the program (the old platform's
// parameter list), without the database path.
void ConfiguraConexao(SqlConnection& conexao);

// The driver module's file in the program folder.
QString DriverModuleFile();

// A connection with the program's settings to `database`, through
// `driverModule` and the default client library: how the tools and the tests
// reach a database they create.
void ConfiguraConexaoPara(SqlConnection& conexao, const QString& database,
                          const QString& driverModule = DriverModuleFile());

#pragma once
#include "IniFile.h"

#include <QString>

// Locating KORV.INI and resolving the product family's folders. Nothing is
// cached: every call locates, reads and closes the configuration afresh.

// A family folder that had to be created and could not be.
class DirectoryError : public ConfigError {
public:
    using ConfigError::ConfigError;
};

// A text that should hold a whole number and does not ("'x' is not a valid
// integer value").
class ConversionError : public ConfigError {
public:
    using ConfigError::ConfigError;
};

// A whole number written in decimal with an optional sign, nothing else;
// ConversionError otherwise.
qint64 TextoParaInteiro(const QString& text);

// The value of the environment variable Nome; empty when unset or empty.
QString LeVariavelAmbiente(const QString& Nome);

// Sets Diretorio to the folder (with trailing separator) that holds the
// configuration file Arquivo: the program's folder, or the user's own copy
// under the per-user configuration folder when KORV.INI in the program's
// folder turns terminal services on. The user's copy is made from the
// program's file on first use (or when ForcaCopia asks for it); an existing
// copy is never overwritten.
void LocalizaIni(const QString& Arquivo, bool ForcaCopia, QString& Diretorio);

// The configuration file to open: "Korv.ini" in the folder LocalizaIni gives,
// matched without regard to case ("KORV.INI" when no such file exists yet),
// or the file set by SetConfigurationFile.
QString KorvIniPath();

// Makes KorvIniPath() answer `file` (the headless tools run on a
// configuration file given on their command line); empty: located again.
void SetConfigurationFile(const QString& file);

// The family folder of kind Tipo ("D", "B", "DA", "BA2", "TD", "TB", "BK",
// "BKAD", "BKAB", "AP", "TPD", "TPB", "DE", "DI", "RTM", "EXE"; case does not
// matter), composed from section KORV of the configuration file. Creates the
// backup, temporary, export, import and report-template folders when missing
// (DirectoryError when that fails); a year that is not a whole number in the
// "DA"/"BA" codes raises ConversionError.
QString RetornaDiretorio(const QString& Tipo);

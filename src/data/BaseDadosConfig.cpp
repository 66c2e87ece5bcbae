#include "BaseDadosConfig.h"

#include "ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include "files/SaveFile.h"

namespace {

const QString secaoKorv = QStringLiteral("KORV");

// Blanks and control characters at both ends go, as the family's Trim does.
QString trimBlanks(const QString& text)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && text.at(from).unicode() <= u' ')
        ++from;
    while (to > from && text.at(to - 1).unicode() <= u' ')
        --to;
    return text.mid(from, to - from);
}

// Folder codes and the family name are compared in ASCII upper case; other
// characters are left alone, so positions in the text do not move.
QString upperAscii(QString text)
{
    for (QChar& c : text)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - u'a' + u'A');
    return text;
}

// The path up to its first "KORV_8" (any case), ending in "KORV_8" written in
// upper case and without a separator; the whole path when it has none.
QString familyRoot(const QString& path)
{
    const qsizetype at = upperAscii(path).indexOf("KORV_8");
    return at < 0 ? path : path.left(at) + "KORV_8";
}

// The file of the folder whose name equals name without regard to case (the
// exact spelling first), or the empty text when there is none. The family's
// files come from Windows, where file names ignore case.
QString existingFile(const QString& folder, const QString& name)
{
    if (QFileInfo(folder + name).isFile())
        return folder + name;
    const QStringList entries = QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return folder + entry;
    return {};
}

// The per-user configuration folder: APPDATA, or where this platform keeps
// a user's configuration, followed by Quenvart and KORV_8. Empty when none of
// them is set.
QString perUserFolder()
{
    QString base = LeVariavelAmbiente(QStringLiteral("APPDATA"));
    if (trimBlanks(base).isEmpty())
        base = LeVariavelAmbiente(QStringLiteral("XDG_CONFIG_HOME"));
    if (trimBlanks(base).isEmpty()) {
        const QString home = LeVariavelAmbiente(QStringLiteral("HOME"));
        base = trimBlanks(home).isEmpty() ? QString() : home + "/.config";
    }
    if (trimBlanks(base).isEmpty())
        return {};
    const QString s = base.contains(u'/') ? QStringLiteral("/") : QStringLiteral("\\");
    return base + s + "Quenvart" + s + "KORV_8" + s;
}

// Whether a folder named in KORV.INI is relative: neither rooted ("/",
// "\\") nor on a Windows drive ("F:").
bool isRelativeFolder(const QString& folder)
{
    return !folder.isEmpty() && !folder.startsWith(u'/') && !folder.startsWith(u'\\') &&
           !(folder.size() >= 2 && folder.at(1) == u':');
}

// Creates one folder level (its parent must exist) unless it exists already.
void criaDiretorio(const QString& folder)
{
    if (QDir(folder).exists())
        return;
    if (!QDir().mkdir(folder))
        throw DirectoryError(QStringLiteral("Não é possível criar o diretório: ") + folder);
}

// Copies a file through the one writer, so that a full disk leaves no empty
// or partial copy; a link at `to` is followed, as KORV.INI's writer does.
bool copyFile(const QString& from, const QString& to)
{
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        return false;
    const QByteArray contents = source.readAll();
    return source.error() == QFileDevice::NoError && SaveFileAtomically(to, contents, SymbolicLink::Follow).isEmpty();
}

}  // namespace

qint64 TextoParaInteiro(const QString& text)
{
    bool ok = false;
    qint64 value = 0;
    const QString digits = (text.startsWith(u'+') || text.startsWith(u'-')) ? text.mid(1) : text;
    if (!digits.isEmpty() && std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        value = text.toInt(&ok);
    if (!ok)
        throw ConversionError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return value;
}

QString LeVariavelAmbiente(const QString& Nome)
{
    return qEnvironmentVariable(Nome.toLocal8Bit().constData());
}

void LocalizaIni(const QString& Arquivo, bool ForcaCopia, QString& Diretorio)
{
    const QString programFolder = ProgramFolder();
    Diretorio = programFolder;
    const QString userFolder = perUserFolder();

    // The switch is always read from the program folder's file.
    QString programIni = existingFile(programFolder, QStringLiteral("KORV.INI"));
    if (programIni.isEmpty())
        programIni = programFolder + "KORV.INI";
    const bool terminalServices =
        trimBlanks(
            IniFile(programIni).readString(secaoKorv, QStringLiteral("TERMINAL_SERVICES"), QStringLiteral("N"))) == "S";

    // Without any per-user folder there is nowhere to copy to: every user
    // shares the program folder's file.
    if (!terminalServices || userFolder.isEmpty())
        return;

    if (ForcaCopia || existingFile(userFolder, Arquivo).isEmpty()) {
        // Failures are not reported: the program folder's file is used.
        if (!QDir().mkpath(userFolder))
            return;
        const QString source = existingFile(programFolder, Arquivo);
        if (!existingFile(userFolder, Arquivo).isEmpty() || source.isEmpty() || !copyFile(source, userFolder + Arquivo))
            return;
    }
    if (!existingFile(userFolder, Arquivo).isEmpty())
        Diretorio = userFolder;
}

namespace {
QString& configurationFile()
{
    static QString file;
    return file;
}
}  // namespace

void SetConfigurationFile(const QString& file)
{
    configurationFile() = file;
}

QString KorvIniPath()
{
    if (!configurationFile().isEmpty())
        return configurationFile();
    QString folder;
    LocalizaIni(QStringLiteral("KORV.INI"), false, folder);
    const QString found = existingFile(folder, QStringLiteral("Korv.ini"));
    return found.isEmpty() ? folder + "KORV.INI" : found;
}

QString RetornaDiretorio(const QString& Tipo)
{
    const IniFile ini(KorvIniPath());
    const QString Y = ini.readString(secaoKorv, QStringLiteral("Ano"), QString());
    const QString S = ini.readString(secaoKorv, QStringLiteral("Servidor"), QString());
    QString ST = ini.readString(secaoKorv, QStringLiteral("ServidorTABDEF"), QString());
    const QString SO = ini.readString(secaoKorv, QStringLiteral("SO_Servidor"), QStringLiteral("WINDOWS"));
    QString C = ini.readString(secaoKorv, QStringLiteral("Caminho_Base_Dados"), QString());
    const QString DS = ini.readString(secaoKorv, QStringLiteral("Diretorio_Servidor"), QString());
    QString CT = ini.readString(secaoKorv, QStringLiteral("Caminho_Base_Dados_TABDEF"), QString());
    QString DT = ini.readString(secaoKorv, QStringLiteral("Diretorio_Servidor_TABDEF"), QString());

    // In local mode a relative database folder lies beside the configuration
    // file, whatever the current folder is.
    if (S.isEmpty() && isRelativeFolder(C))
        C = QFileInfo(ini.fileName()).absolutePath() + QDir::separator() + C;
    if (trimBlanks(DT).isEmpty())
        DT = DS;
    if (CT.isEmpty())
        CT = familyRoot(C);
    if (ST.isEmpty())
        ST = S;

    const QString code = upperAscii(Tipo);
    // "DA"/"BA" alone is the previous year; followed by a number, that many
    // years back.
    const auto anoAnterior = [&] {
        const qint64 ano = TextoParaInteiro(Y);
        const qint64 anos = Tipo.size() > 2 ? TextoParaInteiro(Tipo.mid(2)) : 1;
        return QString::number(ano - anos);
    };
    // Folders of this machine use its own separator.
    const QString n = QDir::separator();
    const auto withTabdef = [&](const QString& root) {
        return root.endsWith(n) ? root + "TABDEF" + n : root + n + "TABDEF" + n;
    };
    const auto ano = [&](const QString& base) { return base + "ARQ" + Y + n; };
    const auto criado = [](const QString& folder) {
        criaDiretorio(folder);
        return folder;
    };

    if (!S.isEmpty()) {
        // Paths as the database server names them use the server's separator.
        const QString p = SO == "LINUX" ? QStringLiteral("/") : QStringLiteral("\\");
        const QString noServidor = C + "ARQ" + Y + p;

        if (code == "D")
            return ano(DS);
        if (code == "B")
            return S + ":" + noServidor;
        if (code.startsWith("DA"))
            return DS + "ARQ" + anoAnterior() + n;
        if (code.startsWith("BA"))
            return S + ":" + C + "ARQ" + anoAnterior() + p;
        if (code == "TD")
            return withTabdef(familyRoot(DT));
        if (code == "TB") {
            // A server path: its last character is checked for a backslash
            // whatever the server's system.
            const QString X = ST + ":" + CT;
            return X.endsWith(u'\\') ? X + "TABDEF" + p : X + p + "TABDEF" + p;
        }
        if (code == "BK")
            return noServidor;
        if (code == "BKAD")
            return criado(ano(DS) + "BCK" + n);
        if (code == "BKAB") {
            criaDiretorio(ano(DS) + "BCK" + n);
            return noServidor + "BCK" + p;
        }
        if (code == "AP")
            return DS;
        if (code == "TPD")
            return criado(ano(DS) + "TEMP" + n);
        if (code == "TPB") {
            criaDiretorio(ano(DS) + "TEMP" + n);
            return noServidor + "TEMP" + p;
        }
        if (code == "DE")
            return criado(ano(DS) + "EXPORTA" + n);
        if (code == "DI")
            return criado(ano(DS) + "IMPORTA" + n);
        if (code == "RTM")
            return criado(DS + "RTM" + n);
        if (code == "EXE") {
            const QString R = familyRoot(DS);
            return R.endsWith(n) ? R : R + n;
        }
        return {};
    }

    if (code == "B" || code == "D" || code == "BK")
        return ano(C);
    if (code.startsWith("BA") || code.startsWith("DA"))
        return C + "ARQ" + anoAnterior() + n;
    if (code == "AP")
        return C;
    if (code == "BKAD" || code == "BKAB")
        return criado(ano(C) + "BCK" + n);
    if (code == "TPB" || code == "TPD")
        return criado(ano(C) + "TEMP" + n);
    if (code == "DE")
        return criado(ano(C) + "EXPORTA" + n);
    if (code == "DI")
        return criado(ano(C) + "IMPORTA" + n);
    if (code == "RTM")
        return criado(C + "RTM" + n);
    if (code == "EXE") {
        const QString R = familyRoot(C);
        return R.endsWith(n) ? R : R + n;
    }
    return withTabdef(familyRoot(C));
}

/*
 * Tests the configuration layer. IniFile reads and edits INI entries in place, LeVariavelAmbiente
 * reads environment variables, LocalizaIni and KorvIniPath choose between the program folder and a
 * per-user copy, and RetornaDiretorio maps short codes to folders. The ConfigTest fixture gives
 * each test its own program folder through SetProgramFolder and its own APPDATA. Its EnvGuard
 * members restore APPDATA, XDG_CONFIG_HOME and HOME afterwards. Tests write a KORV.INI with
 * writeKorv and then call the locating or folder functions, which read that file again on every
 * call.
 */
#include "BaseDadosConfig.h"
#include "IniFile.h"
#include "ProgramFolder.h"
#include "support/FileBytes.h"
#include "support/QStringPrinter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace {

// Puts an environment variable back as it was when the test ends.
class EnvGuard {
public:
    // wasSet_ is kept apart from value_ because qgetenv gives an empty array both for an unset
    // variable and for one set to empty, and the two must be restored differently.
    explicit EnvGuard(const char* name) : name_(name), wasSet_(qEnvironmentVariableIsSet(name)), value_(qgetenv(name))
    {
    }
    // Restoring in the destructor means the variable is put back even when a failed ASSERT leaves
    // the test early.
    ~EnvGuard()
    {
        if (wasSet_)
            qputenv(name_, value_);
        else
            qunsetenv(name_);
    }
    // Copying is disabled so that one saved state has exactly one restore.
    EnvGuard(const EnvGuard&) = delete;
    EnvGuard& operator=(const EnvGuard&) = delete;

private:
    // Only the pointer is stored, so the name must outlive the guard; every guard here is given a
    // string literal.
    const char* name_;
    bool wasSet_;
    QByteArray value_;
};

// ---------------------------------------------------------------- IniFile

TEST(IniFile, ReadsNamesWithoutCaseAndValuesAsWindows)
{
    struct Case {
        QByteArray file;
        QString section;
        QString key;
        QString expected;
    };
    const QString def = QStringLiteral("<default>");
    // The cases cover sections and keys matched without case, CRLF, LF and lone CR line ends, and
    // blanks trimmed around names and values. Quotes are stripped only when they are matched.
    // Lines starting with ";" or "#" are skipped. The first of two duplicate keys wins. A later
    // section whose name matches without case is still searched. Bytes without a BOM are read as
    // Windows-1252, with 0x81 kept as U+0081, and a UTF-8 BOM switches to UTF-8.
    const Case cases[] = {
        {"[korv]\r\nano=2014\r\n", "KORV", "Ano", "2014"},
        {"[KORV]\nAno=2014\n", "Korv", "ANO", "2014"},
        {"[ KORV ] ; note\nAno=2014", "korv", "ano", "2014"},
        {"[KORV]\rAno=2014\r", "KORV", "Ano", "2014"},
        {"[KORV]\n  Ano  =  2014 \t\n", "KORV", "Ano", "2014"},
        {"[KORV]\nX=\"   \"\n", "KORV", "X", "   "},
        {"[KORV]\nX= ' a ' \n", "KORV", "X", " a "},
        {"[KORV]\nX=\"a\n", "KORV", "X", "\"a"},
        {"[KORV]\nX=\n", "KORV", "X", ""},
        {"[KORV]\n;Ano=1\n  #Ano=2\nAno=3\n", "KORV", "Ano", "3"},
        {"[KORV]\nAno=1\nano=2\n", "KORV", "Ano", "1"},
        {"[KORV]\nOutro=1\n[X]\nAno=9\n[korv]\nAno=2\n", "KORV", "Ano", "2"},
        {"[KORV]\nAno=1\n", "KORV", "Servidor", def},
        {"[KORV]\nAno=1\n", "TREMALVORINE", "Ano", def},
        {"Ano=1\n", "KORV", "Ano", def},
        {"[KORV]\nNome=S\xE3o Jos\xE9 \x80\x93 \x81\n", "KORV", "Nome", QStringLiteral("São José €\u201C \u0081")},
        {"\xEF\xBB\xBF[KORV]\nNome=S\xC3\xA3o\n", "KORV", "Nome", QStringLiteral("São")},
    };

    // One file is rewritten for every case, and a fresh IniFile reads it each time so it only sees
    // the bytes just written.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("KORV.INI");
    for (const Case& c : cases) {
        writeBytes(path, c.file);
        EXPECT_EQ(IniFile(path).readString(c.section, c.key, def), c.expected) << c.file.toStdString();
    }
    // A file that does not exist gives the default, with no error.
    EXPECT_EQ(IniFile(dir.filePath("none.ini")).readString("KORV", "Ano", def), def);
}

TEST(IniFile, WriteChangesOnlyThatEntry)
{
    struct Case {
        std::optional<QByteArray> before;  // nullopt: no file yet
        QString section;
        QString key;
        QString value;
        QByteArray after;
    };
    // An edited entry keeps everything up to and including the blanks after "=", and loses its
    // trailing blanks: "  quadro2 =  O  " becomes "  quadro2 =  C". A new entry uses the file's
    // line end, and a file with no final newline gets one before the entry but not after it. A new
    // section added to an LF file uses LF, while a file created from nothing uses CRLF.
    const Case cases[] = {
        // existing entry: only its value changes, spacing and comments stay
        {"; fam\xEDlia\r\n[KORV]\r\nAno = 2014\r\n\r\n[tremalvorine]\r\n  quadro2 =  O  \r\n"
         "Outra=x\r\n; fim\r\n",
         "TREMALVORINE", "QUADRO2", "C",
         "; fam\xEDlia\r\n[KORV]\r\nAno = 2014\r\n\r\n[tremalvorine]\r\n  quadro2 =  C\r\n"
         "Outra=x\r\n; fim\r\n"},
        {"[TREMALVORINE]\nQUADRO2=\n", "TREMALVORINE", "QUADRO2", "C", "[TREMALVORINE]\nQUADRO2=C\n"},
        // new entry: after the section's last entry, before blank lines
        {"[KORV]\nAno=2014\n\n[TREMALVORINE]\nOutra=x\n\n[Z]\nk=v\n", "TREMALVORINE", "QUADRO2", "C",
         "[KORV]\nAno=2014\n\n[TREMALVORINE]\nOutra=x\nQUADRO2=C\n\n[Z]\nk=v\n"},
        {"[TREMALVORINE]\r\n[Z]\r\n", "TREMALVORINE", "QUADRO2", "O", "[TREMALVORINE]\r\nQUADRO2=O\r\n[Z]\r\n"},
        {"[T]\nk=v", "T", "Q", "C", "[T]\nk=v\nQ=C"},
        // new section at the end; the same key in another section is not it
        {"[KORV]\nQUADRO2=X", "TREMALVORINE", "QUADRO2", "C", "[KORV]\nQUADRO2=X\n[TREMALVORINE]\nQUADRO2=C\n"},
        {std::nullopt, "TREMALVORINE", "QUADRO2", "C", "[TREMALVORINE]\r\nQUADRO2=C\r\n"},
        // a repeated key: the first one, which is the one read, changes
        {"[T]\nQ=1\n[t]\nQ=2\n", "T", "Q", "C", "[T]\nQ=C\n[t]\nQ=2\n"},
        // encodings
        {"[T]\r\nQ=1\r\n", "T", "Q", QStringLiteral("Ação €"), "[T]\r\nQ=A\xE7\xE3o \x80\r\n"},
        {"\xEF\xBB\xBF[T]\nQ=1\n", "T", "Q", QStringLiteral("ã"), "\xEF\xBB\xBF[T]\nQ=\xC3\xA3\n"},
    };

    // Each case has its own folder, so the listing check only sees this case's file and any
    // temporary file left behind would show up.
    for (const Case& c : cases) {
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString path = dir.filePath("KORV.INI");
        if (c.before)
            writeBytes(path, *c.before);
        // The same IniFile object writes and then reads, so the read-back also covers whatever
        // that object holds after a write.
        IniFile ini(path);
        ini.writeString(c.section, c.key, c.value);
        EXPECT_EQ(readBytes(path), c.after) << c.before.value_or("<no file>").toStdString();
        EXPECT_EQ(ini.readString(c.section, c.key, "<default>"), c.value);
        // nothing but the file itself is left in the folder
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"KORV.INI"});
        // writing the same value again changes nothing
        ini.writeString(c.section, c.key, c.value);
        // Writing the same value a second time must give identical bytes.
        EXPECT_EQ(readBytes(path), c.after);
    }

    // A value with leading blanks (read without them) replaces the spacing
    // after "=", so the blanks do not pile up write after write.
    QTemporaryDir dir;
    const QString path = dir.filePath("KORV.INI");
    // Without this rule "Q =  x" written with "  y" would become "Q =    y". Here the value's own
    // two blanks take the place of the old ones, giving "Q =  y".
    writeBytes(path, "[T]\nQ =  x\n");
    for (int i = 0; i < 2; ++i) {
        IniFile(path).writeString("T", "Q", "  y");
        EXPECT_EQ(readBytes(path), QByteArray("[T]\nQ =  y\n"));
    }
    EXPECT_EQ(IniFile(path).readString("T", "Q", "<default>"), "y");
    // An empty value keeps the spacing after "=", the second time too.
    writeBytes(path, "[T]\nQ =  O  \n");
    // "Q =  O  " written with "" becomes "Q =  ": the blanks after "=" stay and the old value with
    // its trailing blanks goes.
    for (int i = 0; i < 2; ++i) {
        IniFile(path).writeString("T", "Q", "");
        EXPECT_EQ(readBytes(path), QByteArray("[T]\nQ =  \n"));
    }
}

TEST(IniFile, WriteThatCannotBeDoneThrowsAndKeepsTheFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The folder "none" does not exist, so the write cannot happen. The message starts with the
    // Portuguese text and the path, uses "\r\r" as separators, and ends with the system's reason
    // in parentheses.
    const QString missingFolder = dir.filePath("none/KORV.INI");
    try {
        IniFile(missingFolder).writeString("TREMALVORINE", "QUADRO2", "C");
        FAIL() << "no error";
    } catch (const ConfigError& e) {
        // Not a matter of permissions: the system's reason is the detail.
        EXPECT_TRUE(e.message().startsWith(QString::fromUtf8("Não foi possível gravar o arquivo de configuração %1."
                                                             "\r\rO arquivo não foi alterado.\r\r(")
                                               .arg(missingFolder)))
            << e.message().toStdString();
    }

    const QString path = dir.filePath("KORV.INI");
    writeBytes(path, "[T]\nQ=1\n");
    // A value holding CR LF would add a new "[KORV]" section to the file, so it is refused and the
    // original bytes remain.
    EXPECT_THROW(IniFile(path).writeString("T", "Q", "a\r\n[KORV]\r\nAno=1999"), ConfigError);
    EXPECT_EQ(readBytes(path), QByteArray("[T]\nQ=1\n"));

    // A value that would not read back: the file is left as it was.
    const struct {
        // The explicit length keeps the bytes after the NUL, which the char-pointer QByteArray
        // constructor would cut off.
        QByteArray file;
        QString value;
    } unreadable[] = {
        {"[korv]\nB=1\n[X\nC=2\n", "2014"},                // "[X" without its "]"
        {QByteArray("[korv]\nB=1\0\nC=2\n", 13), "2014"},  // the reader stops at a NUL
        {"[korv]\nB=1\n", QStringLiteral("\u03A9")},       // not in Windows-1252
    };
    // Each case checks the exact English message, that the bytes are unchanged, and that no
    // temporary file is left next to KORV.INI.
    for (const auto& c : unreadable) {
        SCOPED_TRACE(c.file.toStdString());
        writeBytes(path, c.file);
        try {
            IniFile(path).writeString("korv", "ANO", c.value);
            ADD_FAILURE() << "no error";
        } catch (const ConfigError& e) {
            EXPECT_EQ(e.message(),
                      "Unable to write to " + path + ": the value of ANO in section korv would not read back");
        }
        EXPECT_EQ(readBytes(path), c.file);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"KORV.INI"});
    }
}

// ------------------------------------------------------------ environment

TEST(LeVariavelAmbiente, GivesTheValueOrEmptyText)
{
    // The guard puts the real value back after the test, since this test sets the variable and
    // then unsets it.
    EnvGuard guard("KORV_TEST_VARIABLE");
    qputenv("KORV_TEST_VARIABLE", "C:\\Users\\ana");
    EXPECT_EQ(LeVariavelAmbiente("KORV_TEST_VARIABLE"), "C:\\Users\\ana");
    // A variable set to empty and a variable that is unset both give empty text.
    qputenv("KORV_TEST_VARIABLE", "");
    EXPECT_EQ(LeVariavelAmbiente("KORV_TEST_VARIABLE"), "");
    qunsetenv("KORV_TEST_VARIABLE");
    EXPECT_EQ(LeVariavelAmbiente("KORV_TEST_VARIABLE"), "");
}

// A program folder and a per-user configuration base (APPDATA) of its own.
class ConfigTest : public ::testing::Test {
protected:
    // The ASSERTs stop SetUp before a temporary path that failed to be created is handed to
    // SetProgramFolder or APPDATA.
    void SetUp() override
    {
        ASSERT_TRUE(program_.isValid());
        ASSERT_TRUE(user_.isValid());
        SetProgramFolder(program_.path());
        qputenv("APPDATA", user_.path().toLocal8Bit());
    }
    // Resets the program folder with an empty string, because program_ is deleted along with the
    // fixture.
    void TearDown() override { SetProgramFolder(QString()); }

    QString programFolder() const { return program_.path() + "/"; }
    // This is the per-user folder LocalizaIni is expected to use under APPDATA.
    QString userFolder() const { return user_.path() + "/Quenvart/KORV_8/"; }
    QString work() const { return program_.path(); }  // room for data folders

    // Replaces the whole file with a [KORV] header and the given lines in UTF-8 with CRLF ends:
    // {"Ano=2014"} gives "[KORV]\r\nAno=2014\r\n".
    void writeKorv(const QStringList& lines, const QString& fileName = "KORV.INI")
    {
        writeBytes(programFolder() + fileName, ("[KORV]\r\n" + lines.join("\r\n") + "\r\n").toUtf8());
    }
    static void mkpath(const QString& path) { ASSERT_TRUE(QDir().mkpath(path)) << path.toStdString(); }

    // Only the folder that LocalizaIni fills through its out parameter is returned; its return
    // value is ignored.
    static QString localiza(bool forcaCopia = false)
    {
        QString folder;
        LocalizaIni("KORV.INI", forcaCopia, folder);
        return folder;
    }

    // Fields are built before SetUp runs, so these guards save the real variables before SetUp and
    // the tests overwrite them.
    EnvGuard appdata_{"APPDATA"};
    EnvGuard xdg_{"XDG_CONFIG_HOME"};
    EnvGuard home_{"HOME"};
    QTemporaryDir program_;
    QTemporaryDir user_;
};

// ------------------------------------------------------------ LocalizaIni

TEST_F(ConfigTest, TerminalServicesOffUsesTheProgramFolder)
{
    // Only a value of S, with blanks allowed around it, turns terminal services on. An absent key,
    // "N", lower-case "s", "Sim", "SS" and an empty quoted value all leave it off.
    const std::optional<QString> values[] = {std::nullopt, "N", "s", "Sim", "SS", "\"\""};
    for (const auto& value : values) {
        writeKorv(value ? QStringList{"TERMINAL_SERVICES=" + *value} : QStringList{"Ano=2014"});
        EXPECT_EQ(localiza(), programFolder()) << value.value_or("<none>").toStdString();
        EXPECT_EQ(localiza(true), programFolder());
    }
    // With no KORV.INI at all the program folder is used, and nothing is created under APPDATA.
    QFile::remove(programFolder() + "KORV.INI");
    EXPECT_EQ(localiza(), programFolder());
    EXPECT_FALSE(QDir(user_.path() + "/Quenvart").exists());
}

TEST_F(ConfigTest, TerminalServicesOnCopiesOnceThenUsesTheUserCopy)
{
    // Blanks around S, outside or inside quotes, still count as on.
    for (const QString value : {"S", " S ", "\" S \""}) {
        // A fresh APPDATA for each value means the copy and the missing Quenvart folder are made
        // anew each time.
        QTemporaryDir user;  // a user without a copy yet, below a missing Quenvart folder
        ASSERT_TRUE(user.isValid());
        qputenv("APPDATA", user.path().toLocal8Bit());
        const QString folder = user.path() + "/Quenvart/KORV_8/";
        writeKorv({"TERMINAL_SERVICES=" + value, "Ano=2014"});
        const QByteArray original = readBytes(programFolder() + "KORV.INI");

        EXPECT_EQ(localiza(), folder) << value.toStdString();
        EXPECT_EQ(readBytes(folder + "KORV.INI"), original);

        // The program file changes after the copy, but the existing user copy is kept rather than
        // replaced.
        writeKorv({"TERMINAL_SERVICES=S", "Ano=2020"});
        EXPECT_EQ(localiza(), folder);
        EXPECT_EQ(readBytes(folder + "KORV.INI"), original);  // not copied again
    }
}

// With a forced copy, the copy is made if none exists. If a copy already exists, the program
// folder is returned and the copy is left as it is, while an unforced call still returns the user
// folder.
TEST_F(ConfigTest, ForcedCopyNeverOverwritesTheUserCopy)
{
    writeKorv({"TERMINAL_SERVICES=S"});
    EXPECT_EQ(localiza(true), userFolder());  // no copy yet: made

    writeBytes(userFolder() + "KORV.INI", "[KORV]\r\nTERMINAL_SERVICES=S\r\nAno=2099\r\n");
    EXPECT_EQ(localiza(true), programFolder());
    EXPECT_EQ(readBytes(userFolder() + "KORV.INI"), "[KORV]\r\nTERMINAL_SERVICES=S\r\nAno=2099\r\n");
    EXPECT_EQ(localiza(false), userFolder());
}

TEST_F(ConfigTest, UserFolderThatCannotBeMadeFallsBackToTheProgramFolder)
{
    writeKorv({"TERMINAL_SERVICES=S"});
    writeBytes(user_.filePath("file"), "x");
    // A file stands where the folder should be, so the folder cannot be created, and the program
    // folder is used with no error.
    qputenv("APPDATA", user_.filePath("file").toLocal8Bit());  // a file, not a folder
    EXPECT_EQ(localiza(), programFolder());
}

// The base folder is APPDATA, then XDG_CONFIG_HOME, then HOME plus "/.config". A value that is
// only blanks counts as missing, and with all three missing or empty the program folder is used.
TEST_F(ConfigTest, PerUserBaseFolderWhenAppDataIsMissing)
{
    struct Case {
        std::optional<QByteArray> appdata, xdg, home;
        QString expected;  // relative to the user temporary folder; empty: program folder
    };
    const QByteArray base = user_.path().toLocal8Bit();
    const Case cases[] = {
        {base + "/a", base + "/x", base + "/h", "/a/Quenvart/KORV_8/"},
        {"  ", base + "/x", base + "/h", "/x/Quenvart/KORV_8/"},
        {std::nullopt, std::nullopt, base + "/h", "/h/.config/Quenvart/KORV_8/"},
        {std::nullopt, " ", base + "/h", "/h/.config/Quenvart/KORV_8/"},
        {std::nullopt, std::nullopt, std::nullopt, ""},
        {"", "", "", ""},
    };
    writeKorv({"TERMINAL_SERVICES=S"});
    // nullopt unsets the variable, which is not the same as setting it to empty; the last case
    // tests the empty one.
    const auto set = [](const char* name, const std::optional<QByteArray>& value) {
        if (value)
            qputenv(name, *value);
        else
            qunsetenv(name);
    };
    for (const Case& c : cases) {
        set("APPDATA", c.appdata);
        set("XDG_CONFIG_HOME", c.xdg);
        set("HOME", c.home);
        const QString expected = c.expected.isEmpty() ? programFolder() : user_.path() + c.expected;
        EXPECT_EQ(localiza(), expected);
    }
}

TEST_F(ConfigTest, FileNamesMatchWithoutCase)
{
    struct Case {
        QStringList files;
        QString expected;
    };
    const Case cases[] = {
        {{}, "KORV.INI"},
        {{"KORV.INI"}, "KORV.INI"},
        {{"Korv.ini"}, "Korv.ini"},
        {{"korv.INI", "other.ini"}, "korv.INI"},
    };
    for (const Case& c : cases) {
        // Each case gets its own program folder so files from earlier cases do not match.
        QTemporaryDir program;
        ASSERT_TRUE(program.isValid());
        SetProgramFolder(program.path());
        for (const QString& file : c.files)
            writeBytes(program.filePath(file), "[KORV]\nAno=2014\n");
        EXPECT_EQ(KorvIniPath(), program.path() + "/" + c.expected);
    }

    // The program folder's file, whatever its case, turns terminal services
    // on and is copied to the user's folder.
    SetProgramFolder(program_.path());
    writeKorv({"TERMINAL_SERVICES=S"}, "korv.ini");
    // The copy made from "korv.ini" is reached as KORV.INI in the user folder.
    EXPECT_EQ(KorvIniPath(), userFolder() + "KORV.INI");
}

// -------------------------------------------------------- RetornaDiretorio

struct CodeCase {
    QString code;
    QString expected;
};

// A non-empty Servidor means server mode. D gives Diretorio_Servidor plus ARQ and the year, and B
// gives Servidor, a colon and Caminho_Base_Dados plus ARQ and the year. A trailing A with an
// optional number subtracts that many years (one by default), so "da3" gives 2011 and "DA-1" gives
// 2015. The root is found at the korv_8 segment and written in upper case, and unknown or empty
// codes give "".
TEST_F(ConfigTest, ServerModeFolders)
{
    const QString ds = work() + "/Quenvart/korv_8/dados/";
    mkpath(ds + "ARQ2014");
    writeKorv({"Servidor=srv01", "Caminho_Base_Dados=/opt/base/", "SO_Servidor=LINUX", "Ano=2014",
               "Diretorio_Servidor=" + ds});
    const QString root = work() + "/Quenvart/KORV_8";
    const CodeCase cases[] = {
        {"D", ds + "ARQ2014/"},
        {"d", ds + "ARQ2014/"},
        {"B", "srv01:/opt/base/ARQ2014/"},
        {"DA", ds + "ARQ2013/"},
        {"da3", ds + "ARQ2011/"},
        {"DA-1", ds + "ARQ2015/"},
        {"BA", "srv01:/opt/base/ARQ2013/"},
        {"bA2", "srv01:/opt/base/ARQ2012/"},
        {"TD", root + "/TABDEF/"},
        {"BK", "/opt/base/ARQ2014/"},
        {"BKAB", "/opt/base/ARQ2014/BCK/"},
        {"bkad", ds + "ARQ2014/BCK/"},
        {"AP", ds},
        {"TPB", "/opt/base/ARQ2014/TEMP/"},
        {"TPD", ds + "ARQ2014/TEMP/"},
        {"DE", ds + "ARQ2014/EXPORTA/"},
        {"DI", ds + "ARQ2014/IMPORTA/"},
        {"RTM", ds + "RTM/"},
        {"EXE", root + "/"},
        {"XYZ", ""},
        {"", ""},
    };
    for (const CodeCase& c : cases)
        EXPECT_EQ(RetornaDiretorio(c.code), c.expected) << c.code.toStdString();
    // The BCK, TEMP, EXPORTA, IMPORTA and RTM folders under the local data folder have been
    // created by the calls above.
    for (const QString folder : {"ARQ2014/BCK", "ARQ2014/TEMP", "ARQ2014/EXPORTA", "ARQ2014/IMPORTA", "RTM"})
        EXPECT_TRUE(QDir(ds + folder).exists()) << folder.toStdString();
}

// Only SO_Servidor equal to "LINUX" gives "/". Lower-case "linux", an empty value and "WINDOWS"
// give backslashes, and D stays a path on this machine with "/".
TEST_F(ConfigTest, ServerSeparatorFollowsTheServerSystem)
{
    const QString ds = work() + "/dados/";
    mkpath(ds + "ARQ2014");
    struct Case {
        QString so;
        QString code;
        QString expected;
    };
    const Case cases[] = {
        {"WINDOWS", "B", R"(srv01:D:\Quenvart\korv_8\dados\ARQ2014\)"},
        {"linux", "BA", R"(srv01:D:\Quenvart\korv_8\dados\ARQ2013\)"},
        {"", "BK", R"(D:\Quenvart\korv_8\dados\ARQ2014\)"},
        {"WINDOWS", "BKAB", R"(D:\Quenvart\korv_8\dados\ARQ2014\BCK\)"},
        {"WINDOWS", "TPB", R"(D:\Quenvart\korv_8\dados\ARQ2014\TEMP\)"},
        {"WINDOWS", "TB", R"(srv01:D:\Quenvart\KORV_8\TABDEF\)"},
        {"LINUX", "TB", R"(srv01:D:\Quenvart\KORV_8/TABDEF/)"},
        {"WINDOWS", "D", ds + "ARQ2014/"},  // this machine's own path
    };
    for (const Case& c : cases) {
        writeKorv({"Servidor=srv01", R"(Caminho_Base_Dados=D:\Quenvart\korv_8\dados\)", "SO_Servidor=" + c.so,
                   "Ano=2014", "Diretorio_Servidor=" + ds});
        EXPECT_EQ(RetornaDiretorio(c.code), c.expected) << (c.so + " " + c.code).toStdString();
    }
    QFile::remove(programFolder() + "KORV.INI");
    writeKorv({"Servidor=srv01", "Caminho_Base_Dados=/b/", "Ano=2014", "Diretorio_Servidor=" + ds});
    // A file without SO_Servidor behaves as WINDOWS, so "\" follows ARQ2014 even after a "/" path.
    EXPECT_EQ(RetornaDiretorio("B"), R"(srv01:/b/ARQ2014\)");  // WINDOWS by default
}

// TD uses Diretorio_Servidor_TABDEF when it is not blank, and otherwise the root of
// Diretorio_Servidor. A segment starting with Korv_8 cuts the path there: "/mnt/Korv_8x/y/" gives
// "/mnt/KORV_8/". For TB, ServidorTABDEF replaces Servidor, and Caminho_Base_Dados_TABDEF is used
// as given, blanks included.
TEST_F(ConfigTest, TableDefinitionFolders)
{
    struct Case {
        QStringList config;
        QString code;
        QString expected;
    };
    const QString ds = work() + "/quenvart/korv_8/dados/";
    const QString dsRoot = work() + "/quenvart/KORV_8/TABDEF/";
    const Case cases[] = {
        {{}, "TD", dsRoot},
        {{"Diretorio_Servidor_TABDEF=\"   \""}, "TD", dsRoot},
        {{"Diretorio_Servidor_TABDEF=/mnt/tab/"}, "TD", "/mnt/tab/TABDEF/"},
        {{"Diretorio_Servidor_TABDEF=/mnt/Korv_8x/y/"}, "TD", "/mnt/KORV_8/TABDEF/"},
        {{"SO_Servidor=LINUX"}, "TB", "srv01:/opt/KORV_8/TABDEF/"},
        {{"SO_Servidor=LINUX", "ServidorTABDEF=srvtab"}, "TB", "srvtab:/opt/KORV_8/TABDEF/"},
        {{"SO_Servidor=LINUX", "Caminho_Base_Dados_TABDEF=\"   \""}, "TB", "srv01:   /TABDEF/"},
        // the last character of a server path is checked for a backslash only
        {{"SO_Servidor=LINUX", "Caminho_Base_Dados_TABDEF=/srv/tab/"}, "TB", "srv01:/srv/tab//TABDEF/"},
        {{R"(Caminho_Base_Dados_TABDEF=E:\tab\)"}, "TB", R"(srv01:E:\tab\TABDEF\)"},
    };
    for (const Case& c : cases) {
        writeKorv(QStringList{"Servidor=srv01", "Ano=2014", "Caminho_Base_Dados=/opt/korv_8/base/",
                              "Diretorio_Servidor=" + ds} +
                  c.config);
        EXPECT_EQ(RetornaDiretorio(c.code), c.expected) << c.config.join(' ').toStdString();
    }
}

// An empty Servidor means local mode. B, D and BK all give Caminho_Base_Dados plus ARQ and the
// year, Diretorio_Servidor is ignored, and an unknown code gives the TABDEF folder instead of "".
TEST_F(ConfigTest, LocalModeFolders)
{
    const QString c = work() + "/quenvart/korv_8/";
    mkpath(c + "ARQ2014");
    writeKorv(
        {"Servidor=", "SO_Servidor=LINUX", "Ano=2014", "Caminho_Base_Dados=" + c, "Diretorio_Servidor=/elsewhere/"});
    const QString root = work() + "/quenvart/KORV_8/";
    const CodeCase cases[] = {
        {"B", c + "ARQ2014/"},
        {"d", c + "ARQ2014/"},
        {"BK", c + "ARQ2014/"},
        {"DA", c + "ARQ2013/"},
        {"Ba", c + "ARQ2013/"},
        {"da3", c + "ARQ2011/"},
        {"AP", c},
        {"BKAD", c + "ARQ2014/BCK/"},
        {"bkab", c + "ARQ2014/BCK/"},
        {"TPB", c + "ARQ2014/TEMP/"},
        {"TPD", c + "ARQ2014/TEMP/"},
        {"DE", c + "ARQ2014/EXPORTA/"},
        {"DI", c + "ARQ2014/IMPORTA/"},
        {"RTM", c + "RTM/"},
        {"EXE", root},
        {"TD", root + "TABDEF/"},
        {"TB", root + "TABDEF/"},
        {"XYZ", root + "TABDEF/"},
    };
    for (const CodeCase& k : cases)
        EXPECT_EQ(RetornaDiretorio(k.code), k.expected) << k.code.toStdString();
    for (const QString folder : {"ARQ2014/BCK", "ARQ2014/TEMP", "ARQ2014/EXPORTA", "ARQ2014/IMPORTA", "RTM"})
        EXPECT_TRUE(QDir(c + folder).exists()) << folder.toStdString();
}

// The root is cut at the first segment that starts with korv_8 in any case: "/srv/korv_80/" gives
// "/srv/KORV_8/". "/srv/korv_" has no such segment, so the base itself, with a "/" added, is the
// root.
TEST_F(ConfigTest, FamilyRootInLocalMode)
{
    struct Case {
        QString base;
        QString exe;
        QString tabdef;
    };
    const Case cases[] = {
        {"/srv/quenvart/korv_8/", "/srv/quenvart/KORV_8/", "/srv/quenvart/KORV_8/TABDEF/"},
        {"/srv/Korv_8/dados/korv_8/", "/srv/KORV_8/", "/srv/KORV_8/TABDEF/"},
        {"/srv/korv_80/", "/srv/KORV_8/", "/srv/KORV_8/TABDEF/"},
        {"/srv/base/", "/srv/base/", "/srv/base/TABDEF/"},
        {"/srv/korv_", "/srv/korv_/", "/srv/korv_/TABDEF/"},
    };
    for (const Case& c : cases) {
        writeKorv({"Ano=2014", "Caminho_Base_Dados=" + c.base});
        EXPECT_EQ(RetornaDiretorio("EXE"), c.exe) << c.base.toStdString();
        EXPECT_EQ(RetornaDiretorio("?"), c.tabdef) << c.base.toStdString();
    }
}

// With no KORV.INI every key is empty, so D gives "ARQ/" with no year and EXE gives just "/". An
// empty file behaves the same way.
TEST_F(ConfigTest, EmptyConfigurationIsLocalModeWithRelativeFolders)
{
    const CodeCase cases[] = {
        {"D", "ARQ/"}, {"B", "ARQ/"}, {"AP", ""}, {"EXE", "/"}, {"TD", "/TABDEF/"},
    };
    for (const CodeCase& c : cases)
        EXPECT_EQ(RetornaDiretorio(c.code), c.expected) << c.code.toStdString();
    writeBytes(programFolder() + "KORV.INI", "");
    EXPECT_EQ(RetornaDiretorio("D"), "ARQ/");
}

// A year or offset that is not a whole number raises ConversionError quoting the exact text: " 1"
// with its blank, an overflowing 99999999999, an empty year, or a bare "-".
TEST_F(ConfigTest, YearThatIsNotANumberRaisesTheConversionError)
{
    struct Case {
        bool server;
        QString ano;
        QString code;
        QString bad;
    };
    const Case cases[] = {
        {false, "2014", "DAx", "x"},     {false, "2014", "ba 1", " 1"},
        {false, "2014", "DA1.5", "1.5"}, {false, "2014", "DA99999999999", "99999999999"},
        {false, "20a4", "DA", "20a4"},   {false, "", "BA", ""},
        {true, " 2014", "DA", " 2014"},  {true, "2014", "BA-", "-"},
    };
    for (const Case& c : cases) {
        // The year is quoted so that leading blanks such as " 2014" survive the reader's trimming.
        writeKorv({"Servidor=" + QString(c.server ? "srv01" : ""), "Ano=\"" + c.ano + "\"", "Caminho_Base_Dados=/b/",
                   "Diretorio_Servidor=/d/"});
        try {
            RetornaDiretorio(c.code);
            ADD_FAILURE() << "no error for " << c.code.toStdString();
        } catch (const ConversionError& e) {
            EXPECT_EQ(e.message(), "'" + c.bad + "' is not a valid integer value");
        }
    }
}

TEST_F(ConfigTest, FolderThatCannotBeCreatedRaisesAnError)
{
    // ARQ2014 is missing, and the subfolders are expected to fail rather than create it; the last
    // check confirms it was not made.
    const QString ds = work() + "/dados/";  // no ARQ2014 inside
    mkpath(ds);
    struct Case {
        QString servidor;
        QString code;
        QString folder;
    };
    const Case cases[] = {
        {"srv01", "BKAD", ds + "ARQ2014/BCK/"},
        {"srv01", "TPB", ds + "ARQ2014/TEMP/"},
        {"", "DI", ds + "ARQ2014/IMPORTA/"},
        {"", "DE", ds + "ARQ2014/EXPORTA/"},
    };
    for (const Case& c : cases) {
        writeKorv({"Servidor=" + c.servidor, "Ano=2014", "Caminho_Base_Dados=" + ds, "Diretorio_Servidor=" + ds});
        try {
            RetornaDiretorio(c.code);
            ADD_FAILURE() << "no error for " << c.code.toStdString();
        } catch (const DirectoryError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("Não é possível criar o diretório: ") + c.folder);
        }
    }
    EXPECT_FALSE(QDir(ds + "ARQ2014").exists());
}

// The first call copies KORV.INI to the user folder. Editing Ano in that copy, with section and
// key in lower case, changes the next result, while the program file keeps 2014.
TEST_F(ConfigTest, EachCallReadsTheConfigurationItLocates)
{
    const QString c = work() + "/base/";
    writeKorv({"TERMINAL_SERVICES=S", "Ano=2014", "Caminho_Base_Dados=" + c});
    EXPECT_EQ(RetornaDiretorio("D"), c + "ARQ2014/");

    // The user's copy is the one read from now on.
    IniFile(userFolder() + "KORV.INI").writeString("korv", "ano", "2020");
    EXPECT_EQ(RetornaDiretorio("D"), c + "ARQ2020/");
    EXPECT_EQ(IniFile(programFolder() + "KORV.INI").readString("KORV", "Ano", ""), "2014");
}

}  // namespace

// The demo generator: the folder it writes opens in the program, and its
// journal reaches every account, revenue code, source group, tie code and
// budget line that the statements read, in every month of the year.

#include <gtest/gtest.h>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <stdexcept>

#include "BaseDados.h"
#include "DemoGenerator.h"
#include "DemoJournal.h"
#include "IniFile.h"
#include "ProgramFolder.h"
#include "firebird/SqlQuery.h"
#include "support/Seams.h"
#include "support/TestProgramFolder.h"

namespace {

// Generates one demo folder for the whole suite and lets each test read it. Every test gets a new
// fixture object, so `module_` and `messages` start empty each time, while `folder_` and `rows_`
// are static and shared. Tests here only query the database, because any change would reach the
// tests that run after.
class DemoGeneratorTest : public ::testing::Test {
protected:
    // Runs once, before the suite's first test, so all the tests below read the same generated
    // journal.
    static void SetUpTestSuite()
    {
        folder_ = new TestProgramFolder;
        // The 1234 rows above the minimum keep the request valid, and they make the exact row
        // count in the first test differ from the minimum itself.
        rows_ = demo::JournalPlan::MinimumRows() + 1234;
        GenerateDemoFolder({folder_->path(), 2025, rows_, 7});
    }
    // Runs once, after the suite's last test; the folder object is deleted only here, because
    // every test reads from it.
    static void TearDownTestSuite()
    {
        delete folder_;
        // Nulling the static pointer keeps a later suite in the same process from reusing a
        // deleted folder.
        folder_ = nullptr;
    }
    // Points the program at the demo folder before any test builds a `Tdm`, so `module()` reads
    // this folder's KORV.INI.
    void SetUp() override { SetProgramFolder(folder_->path()); }

    // Opens the demo as the program does: KORV.INI of the program folder.
    Tdm& module()
    {
        // Built on first use, which comes after `SetUp` has set the program folder; a test that
        // never queries opens no connection.
        if (!module_)
            module_ = std::make_unique<Tdm>();
        return *module_;
    }
    // Returns the first column of the first row of `sql` from the module's shared query.
    QVariant one(const QString& sql)
    {
        // Closes whatever result the previous call left open before the SQL is replaced.
        module().qrAtualiza.close();
        module().qrAtualiza.setSql(sql);
        module().qrAtualiza.open();
        return module().qrAtualiza.field(0).value();
    }
    // `what` over the journal rows P that `where` picks, each with the
    // allocation D, commitment E and bank account C it names.
    QVariant overJournal(const QString& what, const QString& where)
    {
        // The LEFT JOINs keep journal rows that name no allocation, commitment or bank account,
        // with D, E and C as nulls; `where` may test columns of any of the four aliases.
        return one(QStringLiteral("SELECT ") + what +
                   QStringLiteral(" FROM CONDIA_TCE P LEFT JOIN DESDIS D ON D.FICHA = P.FICHA_DES "
                                  "LEFT JOIN DESPES E ON E.PKEMP = P.PKEMP LEFT JOIN DESCON C ON C.CONTA = P.CONTA "
                                  "WHERE ") +
                   where);
    }
    // Adds debits and credits together, so a family counts as having amounts whichever side its
    // entries post to; an empty selection gives 0.
    double sum(const QString& where)
    {
        return overJournal(QStringLiteral("CAST(COALESCE(SUM(P.DEBIT) + SUM(P.CREDI), 0) AS DOUBLE PRECISION)"), where)
            .toDouble();
    }
    // Counts the distinct months in `MES` that hold at least one selected row; 12 means every
    // month of the year is reached.
    qint64 months(const QString& where)
    {
        return overJournal(QStringLiteral("COUNT(DISTINCT P.MES)"), where).toLongLong();
    }

    // Owned by the suite: created in `SetUpTestSuite` and deleted in `TearDownTestSuite`.
    static TestProgramFolder* folder_;
    // The row count passed to the generator, kept so a test can compare it with the table's count.
    static qint64 rows_;
    // Collects the messages shown while the fixture lives; the first test expects it to stay
    // empty.
    MessageRecorder messages;
    // Per test, null until `module()` first runs.
    std::unique_ptr<Tdm> module_;
};
TestProgramFolder* DemoGeneratorTest::folder_ = nullptr;
qint64 DemoGeneratorTest::rows_ = 0;

// Checks that KORV.INI, the connection, the municipality record and the logo work as the program
// would read them, and that the journal spans the whole year.
TEST_F(DemoGeneratorTest, FolderOpensInTheProgramInLocalMode)
{
    const IniFile ini(folder_->file(QStringLiteral("KORV.INI")));
    EXPECT_EQ(ini.readString(QStringLiteral("KORV"), QStringLiteral("ano"), QString()), QStringLiteral("2025"));
    // The default `?` comes back only when the key is absent, so an empty result means the key is
    // written with no server, which is the local mode.
    EXPECT_EQ(ini.readString(QStringLiteral("KORV"), QStringLiteral("Servidor"), QStringLiteral("?")), QString());
    // The database path is absolute and ends in a slash, so a file name can be appended to it
    // directly.
    EXPECT_EQ(ini.readString(QStringLiteral("KORV"), QStringLiteral("Caminho_Base_Dados"), QString()),
              QDir(folder_->path()).absolutePath() + QLatin1Char('/'));

    // The database file sits under a folder and a name that both carry the year, here
    // ARQ2025/KORV2025.FDB.
    EXPECT_EQ(module().Conexao.param(QStringLiteral("Database")),
              folder_->file(QStringLiteral("ARQ2025/KORV2025.FDB")));
    module().cdsCliente.open();
    EXPECT_EQ(module().cdsCliente.fieldByName(QStringLiteral("MEXER")).asString(), QStringLiteral("2025"));
    EXPECT_FALSE(module().cdsCliente.fieldByName(QStringLiteral("CLNT1")).asString().isEmpty());
    module().cdsLogo.open();
    // The stored logo bytes must decode as an image; an empty or broken blob gives a null
    // `QImage`.
    EXPECT_FALSE(QImage::fromData(module().cdsLogo.fieldByName(QStringLiteral("LOGO")).asBytes()).isNull());
    EXPECT_TRUE(messages.shown.empty());

    // Exactly the rows asked for, all in the year; the last month is
    // December, so every quarter can be asked for.
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM CONDIA_TCE")).toLongLong(), rows_);
    // A last entry on 31 December means a quarter-4 run finds the journal reaching its last month.
    EXPECT_EQ(one(QStringLiteral("SELECT MAX(DATAE) AS \"DATA\" FROM CONDIA_TCE")).toDate(), QDate(2025, 12, 31));
    EXPECT_EQ(one(QStringLiteral("SELECT MIN(DATAE) FROM CONDIA_TCE")).toDate(), QDate(2025, 1, 1));
    // `MES` must agree with the month of `DATAE` on every row, and no row may carry IE 35 or 36.
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM CONDIA_TCE WHERE MES <> EXTRACT(MONTH FROM DATAE) "
                                 "OR IE IN (35, 36)"))
                  .toLongLong(),
              0);
}

// The statements compare function, subfunction and revenue codes as numbers, so any letter in them
// would break those comparisons.
TEST_F(DemoGeneratorTest, CodesTheStatementsCompareAsNumbersHoldDigits)
{
    // Each query counts the offending rows, so each must return 0.
    const char* const queries[] = {
        "SELECT COUNT(*) FROM CONDIA_TCE WHERE CDFUNCAO NOT SIMILAR TO '[0-9]+' OR CDSUBFUNCAO NOT SIMILAR TO '[0-9]+' "
        "OR CODRE NOT SIMILAR TO '[0-9]{8}'",
        "SELECT COUNT(*) FROM DESDIS WHERE FUNCAO NOT SIMILAR TO '[0-9]+' OR SUBFUNCAO NOT SIMILAR TO '[0-9]+'",
        "SELECT COUNT(*) FROM DESPES WHERE SUBSTRING(CFPRO_ANT FROM 1 FOR 2) NOT SIMILAR TO '[0-9]+' "
        "OR SUBSTRING(CFPRO_ANT FROM 4 FOR 3) NOT SIMILAR TO '[0-9]+'",
        // The revenue table's digits are the journal's code followed by 00.
        "SELECT COUNT(*) FROM RECTAB WHERE CODRENUMERO <> SUBSTRING(CODRE FROM 1 FOR 4) || SUBSTRING(CODRE FROM 6 FOR "
        "2) "
        "|| SUBSTRING(CODRE FROM 9 FOR 2) || SUBSTRING(CODRE FROM 12 FOR 2)",
        "SELECT COUNT(*) FROM CONDIA_TCE P WHERE P.CODRE IS NOT NULL AND NOT EXISTS "
        "(SELECT 1 FROM RECTAB R WHERE R.CODRENUMERO = P.CODRE || '00')",
    };
    // Streaming the query text into the failure names the check that broke.
    for (const char* query : queries)
        EXPECT_EQ(one(QLatin1String(query)).toLongLong(), 0) << query;
}

TEST_F(DemoGeneratorTest, EveryFamilyTheStatementsReadHasAmountsInEveryMonth)
{
    // The function comes from the journal row first, then from its allocation, then from the first
    // two characters of the commitment's CFPRO_ANT. Source groups starting with 9 are left out.
    // The text ends in `AND `, so every use must append a further condition, which is why some
    // families append `1 = 1`.
    const QString function12 = QStringLiteral(
        "COALESCE(P.CDFUNCAO, D.FUNCAO, SUBSTRING(E.CFPRO_ANT FROM 1 FOR 2)) = 12 AND P.FONGRUPO NOT LIKE '9%' AND ");
    // Takes characters 4 to 6 of CFPRO_ANT, the three digits after the function and its separator.
    const QString subfunction =
        QStringLiteral("COALESCE(P.CDSUBFUNCAO, D.SUBFUNCAO, SUBSTRING(E.CFPRO_ANT FROM 4 FOR 3))");
    // Tries the category in this order: journal, commitment, allocation, then the commitment's
    // older category.
    const QString category = QStringLiteral("COALESCE(P.CDCATEC, E.CATEC, D.CATEC, E.CATEC_ANT)");
    // Uses the bank account's registered tie group when the row names a registered account, and
    // the journal's own group otherwise.
    const QString tie2 = QStringLiteral("COALESCE(C.VINGRUPO, P.VINGRUPO) LIKE '2%' AND ");
    struct Family {
        const char* what;
        QString where;
        // False families are checked only for a positive total.
        bool monthly;  // opening entries sit in January only; some kinds are a share of the entries
    };
    const QList<Family> families = {
        // Tax revenues and their FUNDEB retentions.
        {"taxes, forecast", "P.BALCO LIKE '29111%' AND (P.CODRE LIKE '1112%' OR P.CODRE LIKE '1113%')", false},
        {"forecast additions", "P.BALCO LIKE '2911%' AND P.BALCO NOT LIKE '29111%' AND P.BALCO NOT LIKE '29113%'",
         true},
        {"taxes, collected", "P.BALCO LIKE '19114%' AND (P.CODRE LIKE '1112%' OR P.CODRE LIKE '1113%')", true},
        {"active tax debt",
         "P.BALCO LIKE '19114%' AND (P.CODRE LIKE '193111%' OR P.CODRE LIKE '193112%' OR "
         "P.CODRE LIKE '193113%')",
         true},
        {"fines and interest",
         "P.BALCO LIKE '19114%' AND ((P.CODRE LIKE '1911%' AND P.CODRE NOT LIKE '191135%') OR "
         "(P.CODRE LIKE '1913%' AND P.CODRE NOT LIKE '191335%'))",
         true},
        {"federal transfers", "P.BALCO LIKE '19114%' AND (P.CODRE LIKE '172101%' OR P.CODRE LIKE '172136%')", true},
        {"state transfers", "P.BALCO LIKE '19114%' AND P.CODRE LIKE '172201%' AND P.CODRE NOT LIKE '17220113%'", true},
        {"retentions, forecast", "P.BALCO LIKE '29113%' AND (P.CODRE LIKE '172101%' OR P.CODRE LIKE '172201%')", false},
        {"retentions, realised", "P.BALCO LIKE '19115%' AND (P.CODRE LIKE '172136%' OR P.CODRE LIKE '172201%')", true},
        // Tied revenues.
        {"tied transfers, forecast",
         "P.BALCO LIKE '29111%' AND P.VINGRUPO LIKE '2%' AND P.VINGRUPO NOT LIKE '26%' AND "
         "P.FONGRUPO IN ('02','05') AND (P.CODRE LIKE '172135%' OR P.CODRE LIKE '17610200%' "
         "OR P.CODRE LIKE '24210200%')",
         false},
        {"tied transfers, collected",
         "P.BALCO LIKE '19114%' AND P.VINGRUPO LIKE '2%' AND P.VINGRUPO NOT LIKE '26%' AND "
         "P.FONGRUPO IN ('02','05') AND P.CODRE <> '13250105'",
         true},
        {"own gains, infant and fundamental",
         "P.BALCO LIKE '19114%' AND P.CODRE LIKE '13250105%' AND "
         "P.FONGRUPO = '01' AND P.VINGRUPO IN ('211', '221')",
         true},
        {"FUNDEF gains", "P.BALCO LIKE '19114%' AND P.CODRE LIKE '13250105%' AND P.VINGRUPO LIKE '253%'", true},
        {"FUNDEB transfers",
         "P.BALCO LIKE '19114%' AND (P.CODRE LIKE '172401%' OR P.CODRE LIKE '172402%') AND "
         "P.FONGRUPO IN ('02','05') AND P.VINGRUPO LIKE '26%' AND P.VINGRUPO NOT LIKE '263%'",
         true},
        {"FUNDEB gains", "P.BALCO LIKE '19114%' AND P.CODRE LIKE '13250102%' AND P.FONGRUPO IN ('02','05')", true},
        // Education expenses (function 12), typical and atypical subfunctions.
        {"appropriation", "P.BALCO LIKE '192110000%' AND " + function12 + subfunction + " BETWEEN 361 AND 368", false},
        {"appropriation, atypical", "P.BALCO LIKE '192110000%' AND " + function12 + subfunction + " IN (122, 306)",
         false},
        {"supplements", "P.BALCO LIKE '1921%' AND P.BALCO NOT LIKE '192110000%' AND " + function12 + "1 = 1", true},
        {"committed", "P.BALCO LIKE '29213%' AND P.CREDI > 0 AND " + function12 + subfunction + " BETWEEN 361 AND 368",
         true},
        {"committed, subfunction 181", "P.BALCO LIKE '29213%' AND " + function12 + subfunction + " = 181", true},
        {"liquidated", "P.BALCO LIKE '292130200%' AND " + function12 + subfunction + " BETWEEN 361 AND 368", true},
        {"paid",
         "P.BALCO LIKE '193130102%' AND " + function12 + subfunction + " IN (122, 306, 361, 365, 366, 367, 368)", true},
        {"classified by allocation",
         "P.BALCO LIKE '29213%' AND P.CDFUNCAO IS NULL AND P.FICHA_DES IS NOT NULL AND " + function12 + "1 = 1", false},
        {"classified by commitment",
         "P.BALCO LIKE '29213%' AND P.CDFUNCAO IS NULL AND P.FICHA_DES IS NULL AND " + function12 + "1 = 1", false},
        {"FUNDEB teaching staff", "P.BALCO LIKE '193130102%' AND P.VINGRUPO = '261' AND " + category + " LIKE '_.1.%'",
         true},
        {"FUNDEB retirements and pensions",
         "P.BALCO LIKE '29213%' AND P.VINGRUPO IN ('261', '262', '264', '265') AND (" + category +
             " LIKE '3.1.90.01%' OR " + category + " LIKE '3.1.90.03%')",
         true},
        {"FUNDEB others", "P.BALCO LIKE '29213%' AND P.VINGRUPO IN ('260', '262', '263') AND " + function12 + "1 = 1",
         true},
        {"FUNDEF balance applied", "P.BALCO LIKE '29213%' AND P.VINGRUPO IN ('251', '252', '253')", true},
        {"FUNDEF retirements and pensions",
         "P.BALCO LIKE '29213%' AND P.VINGRUPO IN ('251', '252') AND (" + category + " LIKE '3.1.90.01%' OR " +
             category + " LIKE '3.1.90.03%')",
         true},
        {"own resources, infant",
         "P.BALCO LIKE '29213%' AND P.FONGRUPO IN ('01','03','04') AND P.VINGRUPO IN "
         "('210','211','240','241')",
         true},
        {"own resources, fundamental",
         "P.BALCO LIKE '29213%' AND P.FONGRUPO = '01' AND P.VINGRUPO IN ('200','220','221')", true},
        {"other tied resources",
         "P.BALCO LIKE '193130102%' AND P.VINCODIGO <> '000' AND P.VINGRUPO IN "
         "('200','210','220','230','240')",
         true},
        // Cash and banks of the education resources.
        {"cash", "P.BALCO LIKE '11111%' AND P.IE > 3 AND " + tie2 + "1 = 1", true},
        {"banks, opening", "P.BALCO LIKE '11112%' AND P.IE <= 3 AND " + tie2 + "1 = 1", false},
        {"banks, movement", "P.BALCO LIKE '11112%' AND P.IE > 3 AND " + tie2 + "C.CONTA IS NOT NULL", true},
        {"savings", "P.BALCO LIKE '1111307%' AND P.IE > 3 AND " + tie2 + "1 = 1", true},
        {"investment fund", "P.BALCO LIKE '1111308%' AND P.IE > 3 AND " + tie2 + "1 = 1", true},
        {"other investments", "P.BALCO LIKE '1111309%' AND P.IE > 3 AND " + tie2 + "1 = 1", true},
        {"previous years, opening",
         "P.BALCO LIKE '1932901%' AND P.IE <= 3 AND " + tie2 +
             "P.FONGRUPO IN ('91','92','93','94','95','97') AND P.VINCODIGO <> '000'",
         false},
        {"previous years, movement", "P.BALCO LIKE '1932901%' AND P.IE > 3 AND " + tie2 + "1 = 1", true},
        {"FUNDEF balance of previous years",
         "P.BALCO LIKE '1932901%' AND P.CDFUNCAO = 12 AND P.IE <= 3 AND "
         "P.VINGRUPO LIKE '25%' AND P.DATAE <= '31.01.2025'",
         false},
    };
    // Each family has to reach a positive total; monthly families must also reach every one of the
    // 12 months.
    for (const Family& family : families) {
        // Labels any failure with the family's description.
        SCOPED_TRACE(family.what);
        EXPECT_GT(sum(family.where), 0.0);
        if (family.monthly) {
            EXPECT_EQ(months(family.where), 12);
        }
    }
}

// Checks that the balances a statement reads make sense as of each month end, not only at the
// year's end.
TEST_F(DemoGeneratorTest, AmountsStayPlausibleAtEveryMonthEnd)
{
    for (int month = 1; month <= 12; ++month) {
        SCOPED_TRACE(month);
        // Builds a Firebird date literal for the last day of the month; for February it gives
        // '28.02.2025', because 2025 has 28 days in February and the month is padded to two
        // digits.
        const QString end =
            QStringLiteral("'%1.%2.2025'").arg(QDate(2025, month, 1).daysInMonth()).arg(month, 2, 10, QLatin1Char('0'));
        // No education bank account is overdrawn.
        EXPECT_GE(one(QStringLiteral("SELECT MIN(S) FROM (SELECT SUM(P.DEBIT) - SUM(P.CREDI) AS S FROM CONDIA_TCE P "
                                     "JOIN DESCON C ON C.CONTA = P.CONTA WHERE P.BALCO LIKE '1111%' AND P.DATAE <= ") +
                      end + QStringLiteral(" GROUP BY P.CONTA)"))
                      .toDouble(),
                  0.0);
        // Committed >= liquidated >= paid, budget line by budget line (its
        // commitments are numbered by the thousand).
        EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM (SELECT P.PKEMP / 1000 AS LINHA, "
                                     "SUM(IIF(P.BALCO LIKE '29213%', P.CREDI - P.DEBIT, 0)) AS EMP, "
                                     "SUM(IIF(P.BALCO LIKE '292130200%', P.CREDI - P.DEBIT, 0)) AS LIQ, "
                                     "SUM(IIF(P.BALCO LIKE '193130102%', P.DEBIT - P.CREDI, 0)) AS PAGO "
                                     "FROM CONDIA_TCE P WHERE P.PKEMP IS NOT NULL AND P.DATAE <= ") +
                      end + QStringLiteral(" GROUP BY 1) WHERE EMP < LIQ OR LIQ < PAGO"))
                      .toLongLong(),
                  0);
    }
}

// Runs without the shared fixture, in two temporary folders of its own, so it can generate, fail
// and regenerate freely.
TEST(DemoGenerator, SameSeedSameJournalAndFailuresLeaveTheOldDatabase)
{
    MessageRecorder messages;
    QTemporaryDir first;
    QTemporaryDir second;
    const qint64 rows = demo::JournalPlan::MinimumRows() + 10;
    // Reduces a folder's journal to the text "count/weighted debits/weighted credits". Weighting
    // by day and by IE makes it change when rows move between days or entry kinds, not only when
    // totals change.
    const auto fingerprint = [](const QString& folder) {
        SetProgramFolder(folder);
        QString text;
        {
            // The inner scope destroys the module, closing its connection, before the program
            // folder is cleared.
            Tdm module;
            module.qrAtualiza.setSql(
                QStringLiteral("SELECT COUNT(*) || '/' || SUM(DEBIT * EXTRACT(DAY FROM DATAE)) "
                               "|| '/' || SUM(CREDI * IE) FROM CONDIA_TCE"));
            module.qrAtualiza.open();
            text = module.qrAtualiza.field(0).asString();
        }
        // Clearing the folder afterwards means no later `Tdm` silently opens this one.
        SetProgramFolder(QString());
        return text;
    };
    // The program folder needs the driver module beside KORV.INI.
    for (QTemporaryDir* dir : {&first, &second})
        ASSERT_TRUE(
            QFile::link(BuildBinFolder() + QStringLiteral("dbxfb.so"), dir->filePath(QStringLiteral("dbxfb.so"))));
    // The two folders get identical arguments, so equal fingerprints show the generation repeats
    // exactly.
    GenerateDemoFolder({first.path(), 2024, rows, 3});
    GenerateDemoFolder({second.path(), 2024, rows, 3});
    const QString generated = fingerprint(first.path());
    EXPECT_EQ(generated, fingerprint(second.path()));

    // Too few rows: a clear error, and the database already there stays.
    try {
        // A count of 10 is below the minimum, so generation must throw; the message must state the
        // minimum the plan needs.
        GenerateDemoFolder({first.path(), 2024, 10, 3});
        ADD_FAILURE() << "generated with too few rows";
    } catch (const std::runtime_error& error) {
        EXPECT_TRUE(QString::fromUtf8(error.what()).contains(QString::number(demo::JournalPlan::MinimumRows())))
            << error.what();
    }
    // The failed request left the first folder's database as it was.
    EXPECT_EQ(fingerprint(first.path()), generated);

    // A year KORV.INI may not name: refused before anything is written.
    for (const int year : {1999, 2100}) {
        try {
            GenerateDemoFolder({first.path(), year, rows, 3});
            ADD_FAILURE() << "generated the year " << year;
        } catch (const std::runtime_error& error) {
            EXPECT_TRUE(QString::fromUtf8(error.what()).contains(QStringLiteral("2000 to 2099"))) << error.what();
        }
        // No ARQ folder for the refused year may exist.
        EXPECT_FALSE(QFileInfo::exists(first.filePath(QStringLiteral("ARQ%1").arg(year))));
    }
    EXPECT_EQ(fingerprint(first.path()), generated);

    // A new generation replaces the old database and keeps the settings of
    // KORV.INI that are not the demo's: the statement 2 choice of the
    // parameters window, another key of its section, a comment.
    IniFile ini(first.filePath(QStringLiteral("KORV.INI")));
    // Sets values that generation must either keep (QUADRO2 and DLL) or overwrite (ano, put to
    // 1999 so the rewrite to 2024 can be seen).
    ini.writeString(QStringLiteral("TREMALVORINE"), QStringLiteral("QUADRO2"), QStringLiteral("C"));
    ini.writeString(QStringLiteral("KORV"), QStringLiteral("DLL"), QStringLiteral("libfbclient.so.2"));
    ini.writeString(QStringLiteral("KORV"), QStringLiteral("ano"), QStringLiteral("1999"));
    {
        // Appending through `QFile` adds a comment line that `IniFile` would not write; the scope
        // closes the file before generation reads it.
        QFile file(ini.fileName());
        ASSERT_TRUE(file.open(QIODevice::Append));
        file.write("; kept\r\n");
    }
    // Five more rows than before, so a leading count of rows + 5 proves the database was replaced,
    // not kept.
    GenerateDemoFolder({first.path(), 2024, rows + 5, 3});
    EXPECT_TRUE(fingerprint(first.path()).startsWith(QString::number(rows + 5) + QLatin1Char('/')));
    EXPECT_EQ(ini.readString(QStringLiteral("TREMALVORINE"), QStringLiteral("QUADRO2"), QString()),
              QStringLiteral("C"));
    EXPECT_EQ(ini.readString(QStringLiteral("KORV"), QStringLiteral("DLL"), QString()),
              QStringLiteral("libfbclient.so.2"));
    // Only the year key is rewritten, now to 2024 from the 1999 written above.
    EXPECT_EQ(ini.readString(QStringLiteral("KORV"), QStringLiteral("ano"), QString()), QStringLiteral("2024"));
    QFile written(ini.fileName());
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.readAll().contains("; kept\r\n"));
    // No file named KORV2024.FDB.new is left beside the database after generation.
    EXPECT_FALSE(QFile::exists(first.filePath(QStringLiteral("ARQ2024/KORV2024.FDB.new"))));
    // Neither the failures nor the regeneration showed any message.
    EXPECT_TRUE(messages.shown.empty());
}

}  // namespace

// A print the fast way (reads fetched ahead on extra attachments, basic
// statements computed once) against the plain way (one attachment, every
// read when asked) on a demo journal that reaches every line of every
// statement: each dataset, layout file and unit value identical, failures
// included, and no attachment left behind.

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <functional>
#include <new>
#include <stdexcept>

#include "BaseDados.h"
#include "BaseDadosConfig.h"
#include "DemoGenerator.h"
#include "DemoJournal.h"
#include "PrintLearning.h"
#include "PrintStatistics.h"
#include "ProgramFolder.h"
#include "StatementRun.h"
#include "UClasseEnsinoQuadro1.h"
#include "UClasseEnsinoQuadro2.h"
#include "UClasseEnsinoQuadro3.h"
#include "UClasseEnsinoQuadro4.h"
#include "fixtures/StatementDatabase.h"
#include "support/QStringPrinter.h"
#include "support/TestProgramFolder.h"

namespace {

// What a print leaves: its datasets as shown and as stored, the layout
// files, the units' values, and its error.
struct Outcome {
    QStringList shown;
    QList<QByteArray> stored;
    QMap<QString, QByteArray> files;
    QStringList unitValues;
    QString error;
};

class PrintSessionTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        folder_ = new TestProgramFolder;
        GenerateDemoFolder({folder_->path(), 2014, demo::JournalPlan::MinimumRows() + 3000, 5});
    }
    static void TearDownTestSuite()
    {
        delete folder_;
        folder_ = nullptr;
    }

    // Each test starts with nothing learnt by earlier prints. Extra
    // attachments cost nothing here, so that the prints of this small
    // journal make them and the reads fetched ahead are compared.
    void SetUp() override
    {
        SetProgramFolder(folder_->path());
        connect();
        LoadParamQuadro2();
        learning().reset();
        learning().setAttachmentCost(0);
    }
    void TearDown() override
    {
        learning().reset();
        disconnect();
        SetProgramFolder(QString());
    }
    static PrintLearning& learning() { return PrintSession::learning(); }
    void connect()
    {
        module_ = std::make_unique<Tdm>();
        dm = module_.get();
    }
    void disconnect()
    {
        dm = nullptr;
        module_.reset();
    }

    static QByteArray read(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Every unit starts each print from the same values, so that a value
    // read before the print writes it reads the same both ways.
    static void resetUnits()
    {
        double start = 101.25;
        for (const StatementRun& run : StatementRuns())
            for (double* value : run.unitValues)
                *value = start++;
    }

    Outcome print(const StatementRun& run, const StatementPeriod& period, PrintStrategy strategy)
    {
        const QDir data(RetornaDiretorio(QStringLiteral("D")));
        for (const QString& name : data.entryList({QStringLiteral("*.XML")}, QDir::Files))
            QFile::remove(data.filePath(name));
        resetUnits();

        const StatementTables tables(run);
        const QVector<DataSet*>& pointers = tables.pointers();
        Outcome outcome;
        try {
            run.run(pointers, period, strategy);
        } catch (const std::exception& e) {
            outcome.error = QString::fromUtf8(e.what());
        }

        QTemporaryDir scratch;
        for (DataSet* table : pointers) {
            if (table->active())
                outcome.shown << TableRows(*table);
            const QString path = scratch.filePath(QStringLiteral("table.xml"));
            table->saveToFile(path);
            outcome.stored << read(path);
        }
        for (const QString& name : data.entryList({QStringLiteral("*.XML")}, QDir::Files))
            outcome.files.insert(name, read(data.filePath(name)));
        for (const StatementRun& unit : StatementRuns()) {
            QString values = unit.number + QLatin1Char(':');
            for (const double* value : unit.unitValues)
                values += QLatin1Char(' ') + QString::number(*value, 'g', 17);
            outcome.unitValues << values;
        }
        return outcome;
    }

    int attachments()
    {
        SqlQuery& query = dm->qrAtualiza;
        query.close();
        query.setSql(QStringLiteral("select count(*) from mon$attachments where mon$system_flag = 0"));
        query.open();
        return static_cast<int>(query.field(0).asInteger());
    }

    // Every statement, both ways, for the periods given; `expectRows`: the
    // first dataset of each has rows.
    void expectTheSame(const QVector<StatementPeriod>& periods, bool expectRows)
    {
        for (const StatementPeriod& period : periods) {
            for (const StatementRun& run : StatementRuns()) {
                const QString what = QStringLiteral("statement %1, end %2, unit %3")
                                         .arg(run.number, period.DataFim.toString(Qt::ISODate))
                                         .arg(period.Divisor);
                const Outcome plain = print(run, period, PrintStrategy::Plain);
                const Outcome fast = print(run, period, PrintStrategy::Fast);
                EXPECT_EQ(fast.error, plain.error) << qPrintable(what);
                EXPECT_EQ(fast.shown, plain.shown) << qPrintable(what);
                EXPECT_EQ(fast.stored, plain.stored) << qPrintable(what);
                EXPECT_EQ(fast.files, plain.files) << qPrintable(what);
                EXPECT_EQ(fast.unitValues, plain.unitValues) << qPrintable(what);
                if (expectRows) {
                    EXPECT_FALSE(plain.shown.isEmpty()) << qPrintable(what);
                }
                EXPECT_EQ(attachments(), 1) << qPrintable(what);
            }
        }
    }

    static TestProgramFolder* folder_;
    std::unique_ptr<Tdm> module_;
};

TestProgramFolder* PrintSessionTest::folder_ = nullptr;

TEST_F(PrintSessionTest, EveryStatementComesOutTheSameBothWays)
{
    expectTheSame({{QStringLiteral("2014"), QDate(2014, 1, 1), QDate(2014, 12, 31), 1},
                   {QStringLiteral("2014"), QDate(2014, 1, 1), QDate(2014, 3, 31), 1000}},
                  true);
    EXPECT_GT(LastPrintStatistics().workers, 0);
}

TEST_F(PrintSessionTest, ExtraAttachmentsOnlyWhereTheReadsRepayThem)
{
    // The reads of statements 1 and 2 on this small journal take well under
    // a second in all, even on a busy machine: at half a second an extra
    // attachment (a slow server's attach and detach) they end sooner on the
    // print's one attachment. How far the reads must outweigh the cost is
    // the arithmetic of QueryPrefetch::WorkersThatPay, tested apart.
    learning().setAttachmentCost(500);
    const StatementPeriod year{QStringLiteral("2014"), QDate(2014, 1, 1), QDate(2014, 12, 31), 1};
    for (const char* number : {"1", "2"}) {
        const Outcome plain = print(*FindStatementRun(QString::fromLatin1(number)), year, PrintStrategy::Plain);
        const Outcome fast = print(*FindStatementRun(QString::fromLatin1(number)), year, PrintStrategy::Fast);
        EXPECT_EQ(LastPrintStatistics().workers, 0) << number;
        EXPECT_GT(LastPrintStatistics().estimatedReadsMs, 0) << number;
        EXPECT_EQ(fast.shown, plain.shown) << number;
        EXPECT_EQ(attachments(), 1) << number;
    }
}

TEST_F(PrintSessionTest, ExtraAttachmentsReleasedMidPrintOrRefusedAfterChangeNoRow)
{
    // A threshold no reading at once reaches, measured on reads however
    // short: the extra attachments are released at the first measure, the
    // print reads the rest itself, and the next print of the same reads
    // makes none.
    learning().setReadingAtOnceThreshold(1e9, 0);
    int released = 0, refused = 0;
    const StatementPeriod year{QStringLiteral("2014"), QDate(2014, 1, 1), QDate(2014, 12, 31), 1};
    for (const StatementRun& run : StatementRuns()) {
        const Outcome plain = print(run, year, PrintStrategy::Plain);
        for (int time = 1; time <= 2; ++time) {
            const QString what = run.number + QStringLiteral(" print %1").arg(time);
            const Outcome fast = print(run, year, PrintStrategy::Fast);
            const PrintStatistics figures = LastPrintStatistics();
            if (time == 1 && figures.releasedAfter > 0) {
                ++released;
                EXPECT_LT(figures.releasedAfter, figures.selects) << qPrintable(what);
                EXPECT_GT(figures.atOnceSpeed, 0) << qPrintable(what);
            }
            if (time == 2 && figures.atOnceRefused) {
                ++refused;
                EXPECT_EQ(figures.workers, 0) << qPrintable(what);
            }
            EXPECT_EQ(fast.error, plain.error) << qPrintable(what);
            EXPECT_EQ(fast.shown, plain.shown) << qPrintable(what);
            EXPECT_EQ(fast.stored, plain.stored) << qPrintable(what);
            EXPECT_EQ(fast.files, plain.files) << qPrintable(what);
            EXPECT_EQ(fast.unitValues, plain.unitValues) << qPrintable(what);
            EXPECT_EQ(attachments(), 1) << qPrintable(what);
        }
    }
    EXPECT_GT(released, 0);
    EXPECT_GT(refused, 0);
}

TEST_F(PrintSessionTest, ASelectTakenAgainIsNoReadAlone)
{
    // Before extra attachments start, each read of the print's own is a
    // time alone of its SELECT and a measure for the estimate of the rest.
    // A SELECT the print uses twice is read once: its second use, served
    // from the fetched rows, is neither.
    const QString twice = QStringLiteral("SELECT COUNT(*), SUM(DEBIT) FROM CONDIA_TCE");
    const QString other = QStringLiteral("SELECT COUNT(*), SUM(CREDI) FROM CONDIA_TCE");  // as costly
    const auto ask = [](const QStringList& selects) {
        for (const QString& select : selects)
            RunComputationQuery(select, [](const DataSet&) {});
    };
    {
        const PrintSession print(PrintStrategy::Fast, {}, {}, [&] { ask({twice, twice, other}); });
        ask({twice, twice});
    }
    const PrintStatistics figures = LastPrintStatistics();
    EXPECT_EQ(figures.selects, 2);
    EXPECT_EQ(figures.run, 1);
    EXPECT_EQ(figures.workers, 0);  // one SELECT left: nothing to read beside the print
    const std::optional<double> alone = learning().readAlone(twice);
    ASSERT_TRUE(alone.has_value());
    EXPECT_GT(figures.ownReadsMs, 0);
    EXPECT_GE(*alone, figures.ownReadsMs);  // the read's time, taking included
    EXPECT_DOUBLE_EQ(figures.estimatedReadsMs, 2 * *alone);
}

TEST(ReadingAtOnce, SpeedAgainstTheSameReadsAlone)
{
    // Reads on a timeline of milliseconds: reader -1 the print's own
    // attachment, 0 an extra one; `alone` what each text took alone (none:
    // not known). A read still running counts once past its time alone.
    using Clock = std::chrono::steady_clock;
    const Clock::time_point zero = Clock::now();
    struct R {
        int reader, began, ended;
        double alone;
        bool running = false;
    };
    const struct {
        const char* what;
        std::vector<R> reads;
        double speed;
    } cases[] = {
        {"both slowed to half", {{-1, 0, 200, 100}, {0, 0, 200, 100}}, 1.0},
        {"neither slowed", {{-1, 0, 100, 100}, {0, 0, 100, 100}}, 2.0},
        {"one slowed to a third, the other not", {{-1, 0, 300, 100}, {-1, 300, 400, 100}, {0, 0, 400, 400}}, 1.5},
        {"only the print's own read measured", {{-1, 0, 200, 100}, {0, 0, 200, 0}}, 0},
        {"the extra read running, within its time alone", {{-1, 0, 100, 100}, {0, 0, 100, 300, true}}, 0},
        {"the extra read running, past its time alone", {{-1, 0, 300, 150}, {0, 0, 300, 150, true}}, 1.0},
        {"one after the other", {{-1, 0, 100, 100}, {0, 100, 200, 100}}, 0},
        {"too short to tell", {{-1, 0, 20, 10}, {0, 0, 20, 10}}, 0},
    };
    PrintLearning learning;
    int text = 0;
    for (const auto& c : cases) {
        QVector<QueryPrefetch::Read> reads;
        for (const R& r : c.reads) {
            const QString sql = QStringLiteral("select %1 from speed_case").arg(++text);
            if (r.alone > 0)
                learning.recordReadAlone(sql, r.alone);
            QueryPrefetch::Read read{sql,
                                     r.reader,
                                     zero + std::chrono::milliseconds(r.began),
                                     zero + std::chrono::milliseconds(r.ended),
                                     r.running,
                                     !r.running};
            reads << read;
        }
        EXPECT_NEAR(learning.readingAtOnceSpeed(reads), c.speed, 1e-9) << c.what;
    }
}

TEST_F(PrintSessionTest, ABasicStatementIsComputedOncePerPrintAndEachPrintReadsAfresh)
{
    const StatementPeriod year{QStringLiteral("2014"), QDate(2014, 1, 1), QDate(2014, 12, 31), 1};
    const StatementRun& quadro5 = *FindStatementRun(QStringLiteral("5"));
    const Outcome before = print(quadro5, year, PrintStrategy::Fast);
    const PrintStatistics fast = LastPrintStatistics();
    print(quadro5, year, PrintStrategy::Plain);
    const PrintStatistics plain = LastPrintStatistics();
    // Statement 2 serves sections A and B: its second run is a copy, and
    // none of its reads is asked for twice.
    EXPECT_EQ(fast.reused, 1);
    EXPECT_EQ(plain.reused, 0);
    EXPECT_EQ(fast.run, fast.selects);
    EXPECT_EQ(plain.run, plain.selects);
    EXPECT_LT(fast.selects, plain.selects);

    // A journal changed between two prints shows in the second.
    dm->Conexao.execute(
        QStringLiteral("insert into CONDIA_TCE (BALCO, DATAE, MES, CODRE, FONGRUPO, VINGRUPO, DEBIT, CREDI) "
                       "values ('191140000', '10.02.2014', 2, '17240100', '02', '261', 1000, 0)"));
    const Outcome after = print(quadro5, year, PrintStrategy::Fast);
    EXPECT_NE(after.shown, before.shown);
    EXPECT_EQ(after.shown, print(quadro5, year, PrintStrategy::Plain).shown);
    dm->Conexao.execute(QStringLiteral("delete from CONDIA_TCE where CODRE = '17240100' and DEBIT = 1000"));
}

TEST_F(PrintSessionTest, TheReadsOfStatement1SeeItsRevenueTableUpdate)
{
    // Numbers left wrong since the last print: the update puts them right
    // before the extra attachments read a single row.
    const StatementPeriod year{QStringLiteral("2014"), QDate(2014, 1, 1), QDate(2014, 12, 31), 1};
    const StatementRun& quadro1 = *FindStatementRun(QStringLiteral("1"));
    const Outcome right = print(quadro1, year, PrintStrategy::Plain);
    dm->Conexao.execute(QStringLiteral("update RECTAB set CODRENUMERO = '0' || CODRENUMERO"));
    EXPECT_EQ(print(quadro1, year, PrintStrategy::Fast).shown, right.shown);
    EXPECT_GT(LastPrintStatistics().workers, 0);
}

TEST_F(PrintSessionTest, ACopiedBasicStatementIsItsComputedTableInEveryRespect)
{
    const QVector<EntryPoint> basics = {TEnsinoQ1::GeraQuadro, TEnsinoQ2::GeraQuadro, TEnsinoQ3::GeraQuadro,
                                        TEnsinoQ4::GeraQuadro};
    const StatementPeriod caller{QStringLiteral("2014"), QDate(2014, 1, 1), QDate(2014, 9, 30), 1000, ParamQuadro2};

    const auto describe = [](DataSet& table) {
        QStringList fields;
        for (int i = 0; i < table.fieldCount(); ++i)
            fields << table.fieldDef(i).name + QString::number(int(table.fieldDef(i).type)) +
                          QString::number(table.fieldDef(i).size);
        return QStringList{fields.join(QLatin1Char(',')), table.indexFieldNames(), table.filter(),
                           QString::number(table.filtered()), QString::number(table.active())} +
               TableRows(table);
    };
    for (const EntryPoint basic : basics) {
        TemporaryTable alone(basic, caller);
        const PrintSession print(PrintStrategy::Fast, basics, {}, [] {});
        TemporaryTable computed(basic, caller);
        TemporaryTable copied(basic, caller);
        EXPECT_EQ(LastPrintStatistics().reused, 1);
        EXPECT_FALSE(TableRows(alone.table()).isEmpty());
        EXPECT_EQ(describe(computed.table()), describe(alone.table()));
        EXPECT_EQ(describe(copied.table()), describe(alone.table()));
        // A copy is the temporary's own: filtering it changes neither.
        copied.Sum(QStringLiteral("SEQ = 1"), QStringLiteral("SEQ"));
        TemporaryTable again(basic, caller);
        EXPECT_EQ(describe(again.table()), describe(alone.table()));
    }
}

TEST_F(PrintSessionTest, AFailingReadEndsThePrintWhereThePlainWayEndsIt)
{
    // Committed expenses whose sum the database cannot hold: the committed
    // pass of statement 3 fails, and every print that composes it.
    for (int i = 0; i < 2; ++i)
        dm->Conexao.execute(QStringLiteral(
            "insert into CONDIA_TCE (BALCO, DATAE, MES, IE, FONGRUPO, VINGRUPO, VINCODIGO, CDFUNCAO, CDSUBFUNCAO, "
            "CDCATEC, DEBIT, CREDI) values ('292130100', '10.02.2014', 2, 10, '01', '200', '000', '12', '361', "
            "'3.3.90.39.00', 60000000000000000, 0)"));
    const StatementPeriod year{QStringLiteral("2014"), QDate(2014, 1, 1), QDate(2014, 12, 31), 1};
    for (const char* number : {"3", "5", "5.1", "6", "7", "9"}) {
        const StatementRun& run = *FindStatementRun(QString::fromLatin1(number));
        const Outcome plain = print(run, year, PrintStrategy::Plain);
        const Outcome fast = print(run, year, PrintStrategy::Fast);
        EXPECT_TRUE(plain.error.contains(QStringLiteral("overflow"))) << qPrintable(plain.error);
        EXPECT_EQ(fast.error, plain.error) << number;
        EXPECT_EQ(fast.stored, plain.stored) << number;
        EXPECT_EQ(fast.files, plain.files) << number;
        EXPECT_EQ(fast.unitValues, plain.unitValues) << number;
        EXPECT_EQ(attachments(), 1) << number;
    }
    dm->Conexao.execute(QStringLiteral("delete from CONDIA_TCE where DEBIT = 60000000000000000"));
}

TEST_F(PrintSessionTest, TheWalkStopsAtAComputationsErrorAndLetsAnyOtherRise)
{
    // On rowless results a computation may fail where the print will not:
    // the walk ends there quietly. Anything else ends the print at once,
    // and the data module gets its own provider back.
    struct Case {
        std::function<void()> walk;
        bool rises;
        const char* what;
    };
    const Case cases[] = {
        {[] { throw ComputationError(QStringLiteral("no row")); }, false, "a computation's error"},
        {[] { throw DataSetError(QStringLiteral("no field")); }, false, "a table's error"},
        {[] { throw std::bad_alloc(); }, true, "no memory"},
        {[] { throw std::logic_error("fault"); }, true, "a fault"},
    };
    DataProvider* const own = dm->cdsClasse.provider();
    for (const Case& c : cases) {
        bool rose = false;
        try {
            const PrintSession print(PrintStrategy::Fast, {}, {}, c.walk);
            EXPECT_EQ(PrintSession::current(), &print) << c.what;
            EXPECT_FALSE(print.planning()) << c.what;
        } catch (const std::exception&) {
            rose = true;
        }
        EXPECT_EQ(rose, c.rises) << c.what;
        EXPECT_EQ(PrintSession::current(), nullptr) << c.what;
        EXPECT_EQ(dm->cdsClasse.provider(), own) << c.what;
    }
}

TEST_F(PrintSessionTest, ThroughAServerToo)
{
    const QString server = qEnvironmentVariable("KORV_TEST_SERVER");
    if (server.isEmpty())
        GTEST_SKIP() << "no Firebird server started for this run";
    disconnect();
    const QString local = folder_->file(QStringLiteral("KORV.INI"));
    const QByteArray embedded = read(local);
    folder_->writeIni(QStringLiteral("[KORV]\nano=2014\nServidor=") + server +
                      QStringLiteral("\nSO_Servidor=LINUX\nCaminho_Base_Dados=") + folder_->path() +
                      QStringLiteral("\nDiretorio_Servidor=") + folder_->path() + QStringLiteral("\n"));
    connect();
    EXPECT_TRUE(dm->Conexao.param(QStringLiteral("Database")).startsWith(server));
    expectTheSame({{QStringLiteral("2014"), QDate(2014, 1, 1), QDate(2014, 6, 30), 1}}, true);
    disconnect();
    QFile file(local);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(embedded);
}

}  // namespace

#include "funcoes.h"

#include "ProgramFolder.h"
#include "widgets/DesktopServices.h"
#include "widgets/MessageDialogs.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

struct RoundingCase {
    double value;
    int casas;
    double expected;
};

TEST(ArredondaValor, RoundsTheEighteenDigitExpansionHalfAwayFromZero)
{
    const std::vector<RoundingCase> cases = {
        // The double nearest to the decimal lies below it, or above it.
        {1.005, 2, 1.0},
        {2.675, 2, 2.67},
        {1234567.895, 2, 1234567.9},
        {0.005, 2, 0.01},
        {10.004999, 2, 10.0},
        // Exactly halves: away from zero, whatever the sign.
        {0.125, 2, 0.13},
        {-0.125, 2, -0.13},
        {0.5, 0, 1.0},
        {-0.5, 0, -1.0},
        {2.5, 0, 3.0},
        {1.5, 0, 2.0},
        // The double for 1000.005 lies below it, but its 18-digit expansion
        // is 1000.00500000000000, which rounds up.
        {1000.005, 2, 1000.01},
        // The double for 0.155 is 0.154999999999999999 at 18 digits (0.155 at
        // 17): the eighteenth digit keeps it below the half.
        {0.155, 2, 0.15},
        {0.105, 2, 0.1},
        // Carries through the kept digits.
        {9.996, 2, 10.0},
        {99.999, 2, 100.0},
        {-9.999, 2, -10.0},
        {0.995, 0, 1.0},
        {999999.9951, 2, 1000000.0},
        // Nothing to round, or everything dropped.
        {0.0, 2, 0.0},
        {42.0, 2, 42.0},
        {-3.14159, 0, -3.0},
        {1.23456, 4, 1.2346},
        {0.0049, 2, 0.0},
        {1e-30, 2, 0.0},
        // No decimals survive the 18 significant digits.
        {1e20, 2, 1e20},
        {123456789012345678901.0, 2, 123456789012345678901.0},
        {-9.87654321e25, 2, -9.87654321e25},
        // The double nearest 10^153 lies just below it and expands to
        // 1.00000000000000000e+153.
        {1e153, 2, 1e153},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ArredondaValor(c.value, c.casas), c.expected)
            << "ArredondaValor(" << c.value << ", " << c.casas << ")";
    }
}

TEST(ArredondaValor, SmallNegativesBecomePositiveZero)
{
    for (double value : {-0.004, -0.0, -1e-300}) {
        const double result = ArredondaValor(value, 2);
        EXPECT_EQ(result, 0.0) << value;
        EXPECT_FALSE(std::signbit(result)) << value;
    }
}

TEST(ArredondaValor, NonFiniteValuesComeBackUnchanged)
{
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(ArredondaValor(inf, 2), inf);
    EXPECT_EQ(ArredondaValor(-inf, 2), -inf);
    EXPECT_TRUE(std::isnan(ArredondaValor(std::numeric_limits<double>::quiet_NaN(), 2)));
}

struct MonthCase {
    quint16 mes;
    quint16 ano;
    quint16 expected;
};

TEST(UltimoDiaMes, GivesTheDayBeforeTheFirstOfTheNextMonth)
{
    const std::vector<MonthCase> cases = {
        {3, 2014, 31},  {6, 2014, 30},  {9, 2014, 30},  {12, 2014, 31},
        {2, 2024, 29},  {2, 2023, 28},  {2, 1900, 28},  {2, 2000, 29},
        {1, 2023, 31},  {4, 2023, 30},  {11, 2023, 30}, {12, 9998, 31},
        {2, 1, 28},     {2, 9996, 29},
        // Months past December wrap to January of the next year, and month 0
        // is the day before 1 January: both give 31.
        {13, 2014, 31}, {0, 2014, 31},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UltimoDiaMes(c.mes, c.ano), c.expected)
            << "UltimoDiaMes(" << c.mes << ", " << c.ano << ")";
    }
}

TEST(UltimoDiaMes, YearsOutsideTheCalendarRaiseTheDateError)
{
    const std::vector<std::pair<quint16, quint16>> cases = {
        {3, 0}, {12, 0}, {3, 10000}, {12, 9999}, {0, 1}, {6, 65535},
    };
    for (const auto& [mes, ano] : cases) {
        EXPECT_THROW(UltimoDiaMes(mes, ano), DateConversionError) << mes << "/" << ano;
    }
    try {
        UltimoDiaMes(3, 0);
    } catch (const DateConversionError& e) {
        EXPECT_STREQ(e.what(), "Invalid argument to date encode");
    }
}

// Points the program folder at a temporary folder and records every message
// box and every URL handed to the desktop.
class AbreAjudaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        SetProgramFolder(folder.path());
        previousPresenter = SetMessagePresenter([this](const MessageRequest& r) {
            messages.push_back(r);
            return int(MbOk);
        });
        previousOpener = SetDesktopOpener([this](const QUrl& url) {
            opened.push_back(url);
            return openResult;
        });
    }
    void TearDown() override
    {
        SetMessagePresenter(previousPresenter);
        SetDesktopOpener(previousOpener);
        SetProgramFolder(QString());
    }
    QString helpFile() const { return folder.filePath(QStringLiteral("KORV_HELP_ENSINO.chm")); }
    void createHelpFile() const
    {
        QFile file(helpFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("ITSF");
    }

    QTemporaryDir folder;
    std::vector<MessageRequest> messages;
    std::vector<QUrl> opened;
    bool openResult = true;
    MessagePresenter previousPresenter;
    DesktopOpener previousOpener;
};

TEST_F(AbreAjudaTest, MissingFileShowsTheWarningOncePerCallAndOpensNothing)
{
    AbreAjuda(QStringLiteral("::/korv8.htm"));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text,
              QString::fromUtf8("O Arquivo de Ajuda do Dudoda Zorodo (KORV_HELP_ENSINO.chm), \r\n"
                                "N\xC3\xA3o foi Encontrado, uma Atualiza\xC3\xA7\xC3\xA3o do Item "
                                "\"Arquivo de Ajuda do Dudoda Zorodo\"."));
    EXPECT_EQ(messages[0].caption, QStringLiteral("Arquivo de Ajuda"));
    EXPECT_EQ(messages[0].icon, MessageIcon::Warning);
    EXPECT_EQ(messages[0].buttons, int(MbOk));

    AbreAjuda(QStringLiteral("::/IDH_Topic10.htm"));
    EXPECT_EQ(messages.size(), 2u);
    EXPECT_TRUE(opened.empty());
}

TEST_F(AbreAjudaTest, AFolderOfTheHelpFileNameIsNotTheFile)
{
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("KORV_HELP_ENSINO.chm")));
    AbreAjuda(QStringLiteral("::/korv8.htm"));
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_TRUE(opened.empty());
}

TEST_F(AbreAjudaTest, PresentFileIsOpenedOnTheTopic)
{
    createHelpFile();
    const std::vector<std::pair<QString, QString>> cases = {
        {QStringLiteral("::/korv8.htm"), QStringLiteral("korv8.htm")},
        {QStringLiteral("::/IDH_Topic2130.htm"), QStringLiteral("IDH_Topic2130.htm")},
    };
    for (const auto& [topic, fragment] : cases) {
        opened.clear();
        AbreAjuda(topic);
        ASSERT_EQ(opened.size(), 1u) << topic.toStdString();
        EXPECT_TRUE(opened[0].isLocalFile());
        EXPECT_EQ(opened[0].toLocalFile(), helpFile());
        EXPECT_EQ(opened[0].fragment(), fragment);
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(AbreAjudaTest, ViewerFailureIsIgnored)
{
    createHelpFile();
    openResult = false;
    AbreAjuda(QStringLiteral("::/IDH_Topic80.htm"));
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_TRUE(messages.empty());
}

}  // namespace

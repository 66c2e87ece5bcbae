// The help routine: the missing file's warning, and the topic handed to the
// desktop's handler.

#include "Ajuda.h"

#include "ProgramFolder.h"
#include "widgets/DesktopServices.h"
#include "widgets/MessageDialogs.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// Points the program folder at a temporary folder and records every message
// box and every URL handed to the desktop.
class AbreAjudaTest : public ::testing::Test {
protected:
    // The program folder is pointed at the temporary folder so that AbreAjuda looks for the help
    // file there. The hooks' previous values are kept so that TearDown can put them back.
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        SetProgramFolder(folder.path());
        // Every message box is recorded and answered with MbOk, as if the user pressed it, so no
        // window waits for input during the test.
        previousPresenter = SetMessagePresenter([this](const MessageRequest& r) {
            messages.push_back(r);
            return int(MbOk);
        });
        // Every URL handed to the desktop is recorded, and the answer is openResult, which a test
        // sets to false to act as a viewer that fails.
        previousOpener = SetDesktopOpener([this](const QUrl& url) {
            opened.push_back(url);
            return openResult;
        });
    }
    // Restores both hooks taken in SetUp and clears the program folder, so that later tests do not
    // look in this fixture's folder, which is removed along with the fixture.
    void TearDown() override
    {
        SetMessagePresenter(previousPresenter);
        SetDesktopOpener(previousOpener);
        SetProgramFolder(QString());
    }
    // The path AbreAjuda is expected to check and open: the help file's name inside the program
    // folder.
    QString helpFile() const { return folder.filePath(QStringLiteral("KORV_HELP_ENSINO.chm")); }
    // Writes a few bytes under the help file's name, so that the file exists; the tests check only
    // the URL handed on, not what a viewer would read.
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
    EXPECT_EQ(messages[0].text, QString::fromUtf8("O Arquivo de Ajuda do Dudoda Zorodo (KORV_HELP_ENSINO.chm), \r\n"
                                                  "N\xC3\xA3o foi Encontrado, uma Atualiza\xC3\xA7\xC3\xA3o do Item "
                                                  "\"Arquivo de Ajuda do Dudoda Zorodo\"."));
    EXPECT_EQ(messages[0].caption, QStringLiteral("Arquivo de Ajuda"));
    EXPECT_EQ(messages[0].icon, MessageIcon::Warning);
    EXPECT_EQ(messages[0].buttons, int(MbOk));

    // A second call with another topic adds a second warning, so the warning is shown on every
    // call and not just the first.
    AbreAjuda(QStringLiteral("::/IDH_Topic10.htm"));
    EXPECT_EQ(messages.size(), 2u);
    EXPECT_TRUE(opened.empty());
}

TEST_F(AbreAjudaTest, AFolderOfTheHelpFileNameIsNotTheFile)
{
    // A directory with the help file's name must count as a missing file: one warning and nothing
    // opened.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("KORV_HELP_ENSINO.chm")));
    AbreAjuda(QStringLiteral("::/korv8.htm"));
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_TRUE(opened.empty());
}

TEST_F(AbreAjudaTest, PresentFileIsOpenedOnTheTopic)
{
    createHelpFile();
    // Each topic's "::/" prefix is dropped and the rest becomes the fragment of the local file's
    // URL; for example, "::/korv8.htm" gives the fragment "korv8.htm".
    const std::vector<std::pair<QString, QString>> cases = {
        {QStringLiteral("::/korv8.htm"), QStringLiteral("korv8.htm")},
        {QStringLiteral("::/IDH_Topic2130.htm"), QStringLiteral("IDH_Topic2130.htm")},
    };
    for (const auto& [topic, fragment] : cases) {
        // Cleared for each case, so that each call is checked to open exactly one URL.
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
    // The opener reports failure, yet the help file is still handed over once and no message
    // follows.
    openResult = false;
    AbreAjuda(QStringLiteral("::/IDH_Topic80.htm"));
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_TRUE(messages.empty());
}

}  // namespace

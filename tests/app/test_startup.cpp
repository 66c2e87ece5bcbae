// The start-up sequence: its fatal paths, each showing its one message and
// ending with a non-zero code, the hidden package window, and a normal start
// that runs until the main window closes.

#include <unistd.h>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFont>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryFile>
#include <QTimer>
#include <cstdio>

#include "AppFixture.h"
#include "BaseDados.h"
#include "PackForm.h"
#include "PrincipalTremalvorine.h"
#include "Tremalvorine.h"

namespace {

// Drives RunTremalvorine from the AppFixture through each start-up outcome and checks what it
// leaves behind: the exit code, the boxes recorded in messages.shown, whether dm was set, and
// which top-level windows are still visible. Each fatal check is reached on its own by removing
// the driver file or by writing a KORV.INI without creating the database. StandardErrorCapture
// points the process's stderr descriptor at a temporary file during a run, so the cause written
// there can be read back. The normal and hidden-switch cases queue zero-delay timers that inspect
// the main window once the event loop runs and then close it, so the run returns.
const QString kDatabaseMessage =
    QString::fromUtf8("Base de Dados do sistema não encontrada !!! O Sistema será finalizado.");
// Several tests compare recorded boxes against these two texts exactly, so any change to the
// program's wording has to be made here as well.
const QString kTokenMessage = QString::fromUtf8("Este programa só pode ser executado pelo Módulo Principal !");

// Keeps only the top-level widgets that are shown, so windows that were built but never shown, or
// were closed, are left out. An empty result means the run left nothing on screen.
QList<QWidget*> visibleWindows()
{
    QList<QWidget*> visible;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible())
            visible << widget;
    return visible;
}

// Returns the first top-level widget whose dynamic type is the main window, or null when there is
// none. Tests use the null result to check that the window was destroyed once the program ended.
TFrmPrincipalTremalvorine* mainWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* window = dynamic_cast<TFrmPrincipalTremalvorine*>(widget))
            return window;
    return nullptr;
}

// What the code under test writes to the standard error stream while the
// object lives.
class StandardErrorCapture {
public:
    // Opens the temporary file and flushes the C stderr buffer, so that earlier output does not
    // end up in the file. It then keeps a duplicate of the real descriptor in saved_ and points
    // descriptor 2 at the file.
    StandardErrorCapture()
    {
        file_.open();
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        ::dup2(file_.handle(), STDERR_FILENO);
    }
    // Restores stderr even when text() was never called, so a failed assertion cannot leave later
    // output going into the file.
    ~StandardErrorCapture() { restore(); }
    // Restores the real stream first, which flushes everything written so far into the file, then
    // reads the whole file from the start as UTF-8. Once this has been called, later output is no
    // longer captured.
    QString text()
    {
        restore();
        file_.seek(0);
        return QString::fromUtf8(file_.readAll());
    }

private:
    void restore()
    {
        // saved_ is -1 once restored, so the destructor's call after text() does nothing.
        if (saved_ < 0)
            return;
        // Flushing before swapping back makes buffered stderr text land in the file rather than on
        // the real stream.
        std::fflush(stderr);
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
        saved_ = -1;
    }
    QTemporaryFile file_;
    // A duplicate of the original descriptor 2 while capturing, and -1 otherwise.
    int saved_ = -1;
};

using StartupTest = AppFixture;

TEST_F(StartupTest, MissingDriverModuleEndsTheProgramBeforeAnythingElse)
{
    QFile::remove(folder.file(QStringLiteral("dbxfb.so")));
    writeLocalIni();  // no database either: only the driver message may show
    // Removing the driver file makes the first check fail. With no database either, exactly one
    // box may be recorded, which shows that the driver check runs first and stops the program.
    EXPECT_NE(RunTremalvorine({QStringLiteral("Tremalvorine"), QStringLiteral("jx"), QStringLiteral("plovek")}), 0);

    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text,
              QString::fromUtf8("Um arquivo DLL necessário para o correto funcionamento do sistema não foi encontrado "
                                "(dbxfb.so) !!! \r\rSOLUÇÃO:\rFaça atualização do sistema utilizando o atualizador "
                                "automático e marque a opção \"Biblioteca para Conexão Nova\" .\r\rO Sistema será "
                                "finalizado."));
    EXPECT_EQ(messages.shown[0].caption, QStringLiteral("Erro na Base de Dados"));
    // The driver and database boxes carry no icon, unlike the token box, which uses the error
    // icon.
    EXPECT_EQ(messages.shown[0].icon, MessageIcon::None);
    EXPECT_EQ(messages.shown[0].buttons, int(MbOk));
    // dm stays null and no window is visible: nothing is built once a fatal check fails.
    EXPECT_EQ(dm, nullptr);
    EXPECT_TRUE(visibleWindows().isEmpty());
}

// Qt's own dialogs speak the program's language from the first box on: the
// preview's save dialog above all.
TEST_F(StartupTest, StandardDialogsSpeakBrazilianPortuguese)
{
    QFile::remove(folder.file(QStringLiteral("dbxfb.so")));
    writeLocalIni();
    EXPECT_NE(RunTremalvorine({QStringLiteral("Tremalvorine")}), 0);  // ends at its first check
    EXPECT_EQ(messages.shown.size(), 1u);

    // Built after the run has ended, so its texts show the translation the run left in place. The
    // non-native option makes Qt's own child widgets available for inspection.
    QFileDialog save(nullptr, QStringLiteral("Salvar em arquivo"));
    save.setOption(QFileDialog::DontUseNativeDialog);
    save.setAcceptMode(QFileDialog::AcceptSave);
    const auto* buttons = save.findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    QStringList labels;
    // The file name label is picked out of all labels by the word arquivo. value(0) gives an empty
    // string when nothing matches, so that case fails by comparison instead of by a crash.
    for (const QLabel* label : save.findChildren<QLabel*>())
        labels << label->text();
    QMessageBox question(QMessageBox::Question, QStringLiteral("Pergunta"), QStringLiteral("Continuar?"),
                         QMessageBox::Yes | QMessageBox::No);
    // Each case pairs a text with its expected value, and where is streamed on failure to tell the
    // cases apart.
    const struct {
        const char* where;
        QString text;
        const char* expected;
    } cases[] = {
        {"save button", buttons->button(QDialogButtonBox::Save)->text(), "&Salvar"},
        {"cancel button", buttons->button(QDialogButtonBox::Cancel)->text(), "Cancelar"},
        {"file name label", labels.filter(QStringLiteral("arquivo")).value(0), "&Nome do arquivo:"},
        {"yes button", question.button(QMessageBox::Yes)->text(), "&Sim"},
        {"no button", question.button(QMessageBox::No)->text(), "&Não"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.text, QString::fromUtf8(c.expected)) << c.where;
}

TEST_F(StartupTest, DatabaseCheckComesBeforeTheTokenCheck)
{
    writeLocalIni();  // the year's database does not exist
    // No launch token is passed either, yet only the database box appears, which shows that the
    // database check runs first.
    EXPECT_NE(RunTremalvorine({QStringLiteral("Tremalvorine")}), 0);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, kDatabaseMessage);
    EXPECT_EQ(messages.shown[0].caption, QStringLiteral("Erro na Base de Dados"));
    EXPECT_EQ(messages.shown[0].icon, MessageIcon::None);
    EXPECT_EQ(messages.shown[0].buttons, int(MbOk));
    EXPECT_EQ(dm, nullptr);
    EXPECT_TRUE(visibleWindows().isEmpty());
}

// Whatever keeps the database from opening, the box is the same; the
// database's own error goes to the standard error stream for support.
TEST_F(StartupTest, TheCauseOfADatabaseFailureGoesToTheStandardErrorStream)
{
    {
        writeLocalIni();  // the year's database does not exist
        // The capture covers only the run, and text() ends it before the assertions are made.
        StandardErrorCapture err;
        EXPECT_NE(RunTremalvorine({QStringLiteral("Tremalvorine"), QStringLiteral("jx")}), 0);
        const QString text = err.text();
        // The captured text must start with the box's caption followed by the database's own
        // error, and it must name the file that was tried.
        EXPECT_TRUE(text.startsWith(QStringLiteral("Erro na Base de Dados: I/O error"))) << text.toStdString();
        EXPECT_TRUE(text.contains(databaseFile())) << text.toStdString();
    }
    {
        // A KORV.INI saved as UTF-8 without its byte order mark reads as
        // Windows-1252: the cause shows the folder as it was read.
        const QString folderName = QString::fromUtf8("São");
        {
            // The database is created under the folder's real name, and the inner scope ends db
            // before the run.
            SqlConnection db;
            CreateFixtureDatabase(db, baseFolder() + folderName + QStringLiteral("/ARQ2014/KORV2014.FDB"));
        }
        QFile ini(iniFile());
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // toUtf8 writes ã as two bytes with no byte order mark, and the program reads them back as
        // Ã£. The path it tries therefore does not exist, and it fails with the database message.
        ini.write((QStringLiteral("[KORV]\r\nano=2014\r\nCaminho_Base_Dados=") + baseFolder() + folderName +
                   QStringLiteral("/\r\n"))
                      .toUtf8());
        ini.close();
        StandardErrorCapture err;
        EXPECT_NE(RunTremalvorine({QStringLiteral("Tremalvorine"), QStringLiteral("jx")}), 0);
        const QString text = err.text();
        EXPECT_TRUE(text.contains(QString::fromUtf8("SÃ£o/ARQ2014/KORV2014.FDB"))) << text.toStdString();
    }
    // Each of the two runs recorded one box, with the same text and caption whatever the cause.
    ASSERT_EQ(messages.shown.size(), 2u);
    for (const auto& shown : messages.shown) {
        EXPECT_EQ(shown.text, kDatabaseMessage);
        EXPECT_EQ(shown.caption, QStringLiteral("Erro na Base de Dados"));
    }
}

TEST_F(StartupTest, WrongOrMissingLaunchTokenIsRefused)
{
    createDatabase();
    writeLocalIni();
    // The cases are no token at all, the token in capitals, the token with a trailing space, and
    // the right token in the third argument instead of the second. Only an exact token in the
    // second position is accepted.
    const QStringList cases[] = {
        {QStringLiteral("Tremalvorine")},
        {QStringLiteral("Tremalvorine"), QStringLiteral("JX"), QString(), QStringLiteral("ana")},
        {QStringLiteral("Tremalvorine"), QStringLiteral("jx "), QString(), QStringLiteral("ana")},
        {QStringLiteral("Tremalvorine"), QString(), QStringLiteral("jx"), QStringLiteral("ana")},
    };
    for (const QStringList& arguments : cases) {
        // Failures are labelled with the arguments joined by '|', where an empty argument shows as
        // nothing between two bars.
        SCOPED_TRACE(arguments.join(QLatin1Char('|')).toStdString());
        // Cleared for each case, so the size check counts only this run's boxes.
        messages.shown.clear();
        EXPECT_NE(RunTremalvorine(arguments), 0);
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].text, kTokenMessage);
        EXPECT_EQ(messages.shown[0].caption, QString::fromUtf8("Atenção"));
        // Unlike the database boxes, the token box is captioned Atenção and carries the error
        // icon.
        EXPECT_EQ(messages.shown[0].icon, MessageIcon::Error);
        EXPECT_EQ(messages.shown[0].buttons, int(MbOk));
        EXPECT_EQ(dm, nullptr);
        EXPECT_TRUE(visibleWindows().isEmpty());
    }
}

TEST_F(StartupTest, NormalStartRunsUntilTheMainWindowCloses)
{
    createDatabase();
    writeLocalIni();
    // Filled in by the timer while the main window is up, because once the run returns the window
    // and dm are gone.
    struct Seen {
        bool mainWindowShown = false;
        bool maximised = false;
        bool connected = false;
        QString user;
        QString municipality;
    } seen;
    // A zero-delay single shot fires once the run's event loop starts, after the window has been
    // shown. Closing the window there lets the run return 0.
    QTimer::singleShot(0, [&] {
        TFrmPrincipalTremalvorine* window = mainWindow();
        ASSERT_NE(window, nullptr);
        seen.mainWindowShown = window->isVisible();
        seen.maximised = window->isMaximized();
        seen.connected = dm && dm->Conexao.connected();
        // Panel 1 shows the municipality and panel 2 the user, and the fourth argument, ana,
        // becomes the user shown.
        seen.user = window->StatusPanels[2]->text();
        seen.municipality = window->StatusPanels[1]->text();
        window->close();
    });
    EXPECT_EQ(RunTremalvorine({QStringLiteral("Tremalvorine"), QStringLiteral("jx"), QString(), QStringLiteral("ana")}),
              0);

    EXPECT_TRUE(messages.shown.empty());
    EXPECT_TRUE(seen.mainWindowShown);
    EXPECT_TRUE(seen.maximised);
    EXPECT_TRUE(seen.connected);
    EXPECT_EQ(seen.user, QString::fromUtf8("Usuário: ana"));
    EXPECT_EQ(seen.municipality, QString::fromUtf8("PREFEITURA MUNICIPAL DE SÃO JOÃO"));
    // The application name and the font substitution are set during start-up and can still be read
    // after the run.
    EXPECT_EQ(QApplication::applicationName(), QStringLiteral("Ririvo Vurudo (Reviv iv Idadov Uraziv)"));
    EXPECT_EQ(QFont::substitute(QStringLiteral("MS Sans Serif")).toLower(), QStringLiteral("liberation sans"));
    EXPECT_EQ(dm, nullptr);  // released with the program
    EXPECT_EQ(mainWindow(), nullptr);
}

TEST_F(StartupTest, HiddenSwitchShowsThePackageWindowFirst)
{
    createDatabase();
    writeLocalIni();
    QStringList order;
    // Receives each modal dialog in place of the user. It records whether the package window came
    // up and whether dm was set at that moment, then rejects the window so start-up goes on.
    ModalDriver driver([&](QDialog& window) {
        if (dynamic_cast<TForm1*>(&window))
            order << QStringLiteral("package window, database ") +
                         (dm ? QStringLiteral("open") : QStringLiteral("not open"));
        return int(QDialog::Rejected);
    });
    // Queued before the run, it fires only after the modal package window is done and the main
    // loop has started. The recorded order therefore shows the package window coming first, before
    // the database opens.
    QTimer::singleShot(0, [&] {
        order << QStringLiteral("main window");
        if (TFrmPrincipalTremalvorine* window = mainWindow())
            window->close();
    });
    EXPECT_EQ(RunTremalvorine({QStringLiteral("Tremalvorine"), QStringLiteral("jx"), QStringLiteral("plovek")}), 0);
    EXPECT_EQ(order, (QStringList{QStringLiteral("package window, database not open"), QStringLiteral("main window")}));

    // Any other second argument is ignored.
    order.clear();
    QTimer::singleShot(0, [&] {
        order << QStringLiteral("main window");
        if (TFrmPrincipalTremalvorine* window = mainWindow())
            window->close();
    });
    // The switch is case-sensitive: PLOVEK shows no package window, and the program starts
    // normally.
    EXPECT_EQ(RunTremalvorine({QStringLiteral("Tremalvorine"), QStringLiteral("jx"), QStringLiteral("PLOVEK")}), 0);
    EXPECT_EQ(order, QStringList{QStringLiteral("main window")});
    // Neither run showed a box.
    EXPECT_TRUE(messages.shown.empty());
}

}  // namespace

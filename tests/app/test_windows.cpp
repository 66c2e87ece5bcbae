// The small windows of the shell: the statement 2 parameters window, the
// wait window and the package-information window.

#include <QApplication>
#include <QCoreApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <optional>
#include <stdexcept>

#include "AppFixture.h"
#include "IniFile.h"
#include "PackForm.h"
#include "UAguardeVista.h"
#include "UParametros.h"
#include "support/ReadOnlyFolder.h"
#include "widgets/ErrorBoundary.h"

namespace {

using ParametersTest = AppFixture;

// Checks three shell windows directly, without running start-up. TfrmParamentros reads QUADRO2 in
// [TREMALVORINE] of the fixture's KORV.INI to pick its item, and on Sair writes the choice back,
// or into a per-user copy under APPDATA when TERMINAL_SERVICES=S. The read-only cases lower file
// permissions and hold a WritesRefused while the window closes. AguardeVista sets frmAguardeVista
// for its own lifetime; it must be painted when built and be gone before RunGuarded shows an
// error. TForm1 lists the executable and the shared libraries it has loaded.
TEST_F(ParametersTest, ShowsTheStoredChoiceAndSairWritesIt)
{
    // Each case holds the stored value, the item index it shows and what Sair then writes.
    struct Case {
        const char* stored;  // nullptr: no QUADRO2 key
        int shown;
        const char* written;
    };
    // An absent key, an empty value or an exact O shows item 0. Any other text, such as C, a
    // lower-case o or Sim, shows item 1, and Sair writes O or C to match the item.
    const Case cases[] = {
        {nullptr, 0, "O"}, {"O", 0, "O"}, {"", 0, "O"}, {"C", 1, "C"}, {"o", 1, "C"}, {"Sim", 1, "C"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(absent)");
        QString ini = QStringLiteral("[KORV]\r\nano=2014\r\n");
        if (c.stored)
            ini += QStringLiteral("[TREMALVORINE]\r\nQUADRO2=") + QLatin1String(c.stored) + QStringLiteral("\r\n");
        // The file is rewritten for each case, so every case starts from its own contents.
        folder.writeIni(ini);

        TfrmParamentros window;
        window.show();
        EXPECT_EQ(window.ItemIndex(), c.shown);
        window.Button1->click();  // unchanged, still written
        EXPECT_FALSE(window.isVisible());
        EXPECT_EQ(window.result(), int(QDialog::Accepted));
        EXPECT_EQ(IniFile(iniFile()).readString(QStringLiteral("TREMALVORINE"), QStringLiteral("QUADRO2"),
                                                QStringLiteral("?")),
                  QLatin1String(c.written));
        // Writing QUADRO2 must leave ano in the [KORV] section untouched.
        EXPECT_EQ(IniFile(iniFile()).readString(QStringLiteral("KORV"), QStringLiteral("ano"), QString()),
                  QStringLiteral("2014"));
    }
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(ParametersTest, LooksAsTheSystemHasIt)
{
    folder.writeIni(QStringLiteral("[KORV]\r\n"));
    TfrmParamentros window;
    window.show();
    EXPECT_EQ(window.windowTitle(), QString::fromUtf8("Parâmetros"));
    // There is no close button, so the window is left only through Sair or Escape.
    EXPECT_FALSE(window.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(window.Panel1->text(), QString::fromUtf8("Parâmetro para o Quadro 2"));
    EXPECT_EQ(window.RadioGroup1->title(), QString::fromUtf8(" Valores da Previsão "));
    EXPECT_EQ(window.Item(0)->text(), QString::fromUtf8("por Orçamento"));
    EXPECT_EQ(window.Item(1)->text(), QString::fromUtf8("por Cronograma de Arrecadação"));
    EXPECT_EQ(window.Button1->text(), QStringLiteral("Sair"));
}

// "Sair" and Escape always close the window. "Sair" writes the choice, or,
// when this user may not write KORV.INI, says why and what to do, and the
// file keeps its old value; Escape writes nothing.
TEST_F(ParametersTest, SairAndEscapeLeaveAlsoWhenKorvIniCannotBeWritten)
{
    const QByteArray stored = "[KORV]\r\nano=2014\r\n[TREMALVORINE]\r\nQUADRO2=O\r\n";
    QByteArray changed = stored;
    changed.replace("QUADRO2=O", "QUADRO2=C");
    // The fixture path ends in a slash, and chopped(1) gives the folder name as the message shows
    // it.
    const QString programFolder = folder.path().chopped(1);
    // The fixed start of the refusal text ends with an opening parenthesis, which the system's
    // reason and a closing parenthesis follow.
    const QString refused =
        QString::fromUtf8(
            "Não foi possível gravar o arquivo de configuração %1: o usuário não tem permissão de escrita "
            "nele ou na sua pasta.\r\rPeça ao administrador do sistema permissão de escrita no arquivo e "
            "na pasta %2, ou que ative TERMINAL_SERVICES=S na seção [KORV] do arquivo, para que cada "
            "usuário grave a sua própria cópia da configuração.\r\rO arquivo não foi alterado.\r\r(")
            .arg(iniFile(), programFolder);
    // Both the file and the folder are readable by everyone, the folder can also be entered, and
    // neither can be written.
    const auto readable = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    const auto enterable = readable | QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    // Only Sair on a writable file accepts the window and changes the file. Sair on a read-only
    // file closes rejected and tells the user why, while Escape never writes and never tells.
    const struct {
        const char* name;
        bool writable;
        bool escape;
        int result;
        QByteArray file;  // after the window closed
        bool told;
    } cases[] = {
        {"Sair", true, false, QDialog::Accepted, changed, false},
        {"Escape", true, true, QDialog::Rejected, stored, false},
        {"Sair, KORV.INI read-only", false, false, QDialog::Rejected, stored, true},
        {"Escape, KORV.INI read-only", false, true, QDialog::Rejected, stored, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        messages.shown.clear();
        folder.writeIni(QString::fromLatin1(stored));
        TfrmParamentros window;
        window.show();
        // Item 1 is picked in every case, so a file that was written would read QUADRO2=C.
        window.Item(1)->click();
        {
            // The file and its folder as an administrator leaves them for
            // users: readable, not writable.
            std::optional<WritesRefused> asUser;
            // Permissions are lowered only after the window has read the file.
            if (!c.writable) {
                ASSERT_TRUE(QFile::setPermissions(iniFile(), readable));
                ASSERT_TRUE(QFile::setPermissions(programFolder, enterable));
                // WritesRefused is held only while the window closes, and it ends with the block.
                asUser.emplace();
            }
            if (c.escape) {
                QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QApplication::sendEvent(&window, &escape);
            } else {
                window.Button1->click();
            }
        }
        // Write permission is restored before the file is read back and before the next case
        // rewrites it.
        QFile::setPermissions(programFolder, enterable | QFileDevice::WriteOwner);
        QFile::setPermissions(iniFile(), readable | QFileDevice::WriteOwner);
        EXPECT_FALSE(window.isVisible());
        EXPECT_EQ(window.result(), c.result);
        EXPECT_EQ(readIni(), c.file);
        // Neither a finished write nor a refused one may leave any other file behind in the
        // folder.
        EXPECT_EQ(QDir(programFolder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name),
                  (QStringList{QStringLiteral("KORV.INI"), QStringLiteral("dbxfb.so")}));
        ASSERT_EQ(messages.shown.size(), c.told ? 1u : 0u);
        if (c.told) {
            const QString& text = messages.shown[0].text;
            EXPECT_TRUE(text.startsWith(refused)) << text.toStdString();
            // After the fixed text comes the system's reason, at least one character long, and
            // then a closing parenthesis.
            EXPECT_TRUE(text.endsWith(u')') && text.size() > refused.size() + 1)
                << text.toStdString();  // the system's reason
            EXPECT_EQ(messages.shown[0].icon, MessageIcon::Error);
        }
    }
}

TEST_F(ParametersTest, WithTerminalServicesTheUsersCopyIsWritten)
{
    QTemporaryDir appData;
    // APPDATA points the per-user copy into a temporary folder. It is unset again once the window
    // has been destroyed.
    qputenv("APPDATA", appData.path().toUtf8());
    folder.writeIni(QStringLiteral("[KORV]\r\nTERMINAL_SERVICES=S\r\n"));
    {
        TfrmParamentros window;
        window.show();
        window.Item(1)->click();
        window.Button1->click();
    }
    qunsetenv("APPDATA");
    // The user's copy is written under Quenvart/KORV_8 inside APPDATA.
    const QString userCopy = appData.path() + QStringLiteral("/Quenvart/KORV_8/KORV.INI");
    EXPECT_EQ(IniFile(userCopy).readString(QStringLiteral("TREMALVORINE"), QStringLiteral("QUADRO2"), QString()),
              QStringLiteral("C"));
    // The shared file keeps exactly the bytes that were written before the window opened.
    EXPECT_EQ(readIni(), QByteArray("[KORV]\r\nTERMINAL_SERVICES=S\r\n"));
}

// Records the paint events of the wait window and its parts.
class PaintWatcher : public QObject {
public:
    // Set once any paint event for the wait window, or for a widget inside it, passes through the
    // application-wide filter.
    bool painted = false;

protected:
    // Returns false, so every event still reaches its widget. qobject_cast gives null for objects
    // that are not widgets, and isAncestorOf of null is false.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && frmAguardeVista &&
            (watched == frmAguardeVista || frmAguardeVista->isAncestorOf(qobject_cast<QWidget*>(watched))))
            painted = true;
        return false;
    }
};

TEST(WaitWindow, ShownAndPaintedBeforeTheWorkAndFreedOnEveryWayOut)
{
    PaintWatcher watcher;
    // Installed on the application, so the filter sees paint events for every widget, including
    // those of a wait window created later.
    qApp->installEventFilter(&watcher);
    bool checked = false;
    {
        AguardeVista wait;
        ASSERT_NE(frmAguardeVista, nullptr);
        // The window is already painted when its constructor returns, so the paint happens before
        // the work and not at a later pass of the event loop.
        EXPECT_TRUE(watcher.painted);
        EXPECT_TRUE(frmAguardeVista->isVisible());
        EXPECT_EQ(frmAguardeVista->size(), QSize(187, 45));
        // Centred on the primary screen's available area.
        EXPECT_EQ(frmAguardeVista->frameGeometry().center(),
                  QGuiApplication::primaryScreen()->availableGeometry().center());
        EXPECT_TRUE(frmAguardeVista->windowFlags() & Qt::FramelessWindowHint);
        // The opacity is 220 out of 255.
        EXPECT_NEAR(frmAguardeVista->windowOpacity(), 220.0 / 255.0, 0.01);
        EXPECT_EQ(frmAguardeVista->lblCaption->text(), QStringLiteral("Aguarde..."));
        EXPECT_EQ(frmAguardeVista->Lmens1->text(), QString());
        EXPECT_FALSE(frmAguardeVista->PROGRESS->isVisible());
        EXPECT_EQ(frmAguardeVista->PROGRESS->height(), 2);
        // checked shows that the block ran to its end, since a failing ASSERT above leaves the
        // block early.
        checked = true;
    }
    qApp->removeEventFilter(&watcher);
    EXPECT_TRUE(checked);
    // Destroying the AguardeVista sets frmAguardeVista back to null.
    EXPECT_EQ(frmAguardeVista, nullptr);

    // Work that fails: the wait window is gone when the error is shown.
    MessageRecorder messages;
    bool waitWindowAtMessage = true;
    // onShow runs when a box is shown and records whether the wait window still existed at that
    // moment.
    messages.onShow = [&](const MessageRequest&) { waitWindowAtMessage = frmAguardeVista != nullptr; };
    // RunGuarded returns false when the work throws and shows the exception's text. Unwinding
    // destroys the wait window before the box appears.
    EXPECT_FALSE(RunGuarded([] {
        AguardeVista wait;
        throw std::runtime_error("falha no cálculo");
    }));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, QString::fromUtf8("falha no cálculo"));
    EXPECT_FALSE(waitWindowAtMessage);
    EXPECT_EQ(frmAguardeVista, nullptr);
}

TEST(PackageWindow, ListsTheLoadedModulesWithTheProgramsUnits)
{
    TForm1 window;
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Package Information"));
    EXPECT_EQ(window.size(), QSize(398, 411));
    QTreeWidget* tree = window.TreeView1;
    // There is more than one root: the executable plus at least one library.
    ASSERT_GT(tree->topLevelItemCount(), 1);
    // Lime text, and expand arrows that show on the tree's background.
    EXPECT_EQ(tree->palette().color(QPalette::Text), QColor(0, 255, 0));
    EXPECT_NE(tree->palette().color(QPalette::WindowText), tree->palette().color(QPalette::Base));

    // The executable first: its units under "Contains", its libraries under "Requires".
    QTreeWidgetItem* program = tree->topLevelItem(0);
    // The first root is the full path of the running executable.
    EXPECT_EQ(program->text(0), QCoreApplication::applicationFilePath());
    ASSERT_EQ(program->childCount(), 2);
    QTreeWidgetItem* contains = program->child(0);
    // Named with a trailing underscore because requires is a keyword in C++20.
    QTreeWidgetItem* requires_ = program->child(1);
    EXPECT_EQ(contains->text(0), QStringLiteral("Contains"));
    EXPECT_EQ(requires_->text(0), QStringLiteral("Requires"));
    // The main unit comes first, with its flags text appended to its name.
    ASSERT_GT(contains->childCount(), 5);
    EXPECT_EQ(contains->child(0)->text(0), QStringLiteral("Tremalvorine ( Main Unit )"));
    QStringList units;
    for (int i = 0; i < contains->childCount(); ++i)
        units << contains->child(i)->text(0);
    // Units without flags end in a single space, which is the flags text for zero.
    EXPECT_TRUE(units.contains(QStringLiteral("PrincipalTremalvorine "))) << units.join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(units.contains(QStringLiteral("BaseDados ")));
    QStringList needed;
    for (int i = 0; i < requires_->childCount(); ++i)
        needed << requires_->child(i)->text(0);
    EXPECT_TRUE(needed.contains(QStringLiteral("libQt6Widgets.so.6"))) << needed.join(QLatin1Char(',')).toStdString();

    // A shared library: its own file, nothing contained, its own needs.
    bool foundCore = false;
    // Every further root is a library. The root for the widgets library contains no units and
    // requires the core library.
    for (int i = 1; i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* root = tree->topLevelItem(i);
        if (!root->text(0).contains(QStringLiteral("libQt6Widgets.so")))
            continue;
        foundCore = true;
        EXPECT_EQ(root->child(0)->childCount(), 0);
        QStringList libraries;
        for (int j = 0; j < root->child(1)->childCount(); ++j)
            libraries << root->child(1)->child(j)->text(0);
        EXPECT_TRUE(libraries.contains(QStringLiteral("libQt6Core.so.6")));
    }
    EXPECT_TRUE(foundCore);

    // Escape closes it, also when the tree has the focus.
    window.show();
    // Sent to the tree rather than to the window, to show that the tree having the focus does not
    // keep Escape from closing the window.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(tree, &escape);
    EXPECT_FALSE(window.isVisible());
}

TEST(PackageWindow, FlagsTextOfAUnit)
{
    // The flags are a bit set: 1 gives Main Unit, 2 Package Unit and 4 Weak Unit, so 6 names
    // Package and then Weak. Both 0 and 8 give a single space.
    EXPECT_EQ(TForm1::FlagsText(0), QStringLiteral(" "));
    EXPECT_EQ(TForm1::FlagsText(1), QStringLiteral(" ( Main Unit )"));
    EXPECT_EQ(TForm1::FlagsText(2), QStringLiteral(" ( Package Unit )"));
    EXPECT_EQ(TForm1::FlagsText(6), QStringLiteral(" ( Package Unit Weak Unit )"));
    EXPECT_EQ(TForm1::FlagsText(8), QStringLiteral(" "));  // flags the window does not name
}

}  // namespace

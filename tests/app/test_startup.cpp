// The start-up sequence: its fatal paths, each showing its one message and
// ending with a non-zero code, the hidden package window, and a normal start
// that runs until the main window closes.

#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QTimer>

#include "AppFixture.h"
#include "BaseDados.h"
#include "PackForm.h"
#include "PrincipalTremalvorine.h"
#include "Tremalvorine.h"

namespace {

const QString kDatabaseMessage = QString::fromUtf8("Base de Dados do sistema não encontrada !!! O Sistema será finalizado.");
const QString kTokenMessage = QString::fromUtf8("Este programa só pode ser executado pelo Módulo Principal !");

QList<QWidget*> visibleWindows()
{
    QList<QWidget*> visible;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible())
            visible << widget;
    return visible;
}

TFrmPrincipalTremalvorine* mainWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* window = dynamic_cast<TFrmPrincipalTremalvorine*>(widget))
            return window;
    return nullptr;
}

using StartupTest = AppFixture;

TEST_F(StartupTest, MissingDriverModuleEndsTheProgramBeforeAnythingElse)
{
    QFile::remove(folder.file(QStringLiteral("dbxfb.so")));
    writeLocalIni();  // no database either: only the driver message may show
    EXPECT_NE(RunTremalvorine({QStringLiteral("Tremalvorine"), QStringLiteral("jx"), QStringLiteral("plovek")}), 0);

    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text,
              QString::fromUtf8("Um arquivo DLL necessário para o correto funcionamento do sistema não foi encontrado "
                                "(dbxfb.so) !!! \r\rSOLUÇÃO:\rFaça atualização do sistema utilizando o atualizador "
                                "automático e marque a opção \"Biblioteca para Conexão Nova\" .\r\rO Sistema será "
                                "finalizado."));
    EXPECT_EQ(messages.shown[0].caption, QStringLiteral("Erro na Base de Dados"));
    EXPECT_EQ(messages.shown[0].icon, MessageIcon::None);
    EXPECT_EQ(messages.shown[0].buttons, int(MbOk));
    EXPECT_EQ(dm, nullptr);
    EXPECT_TRUE(visibleWindows().isEmpty());
}

TEST_F(StartupTest, DatabaseCheckComesBeforeTheTokenCheck)
{
    writeLocalIni();  // the year's database does not exist
    EXPECT_NE(RunTremalvorine({QStringLiteral("Tremalvorine")}), 0);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, kDatabaseMessage);
    EXPECT_EQ(messages.shown[0].caption, QStringLiteral("Erro na Base de Dados"));
    EXPECT_EQ(messages.shown[0].icon, MessageIcon::None);
    EXPECT_EQ(messages.shown[0].buttons, int(MbOk));
    EXPECT_EQ(dm, nullptr);
    EXPECT_TRUE(visibleWindows().isEmpty());
}

TEST_F(StartupTest, WrongOrMissingLaunchTokenIsRefused)
{
    createDatabase();
    writeLocalIni();
    const QStringList cases[] = {
        {QStringLiteral("Tremalvorine")},
        {QStringLiteral("Tremalvorine"), QStringLiteral("JX"), QString(), QStringLiteral("ana")},
        {QStringLiteral("Tremalvorine"), QStringLiteral("jx "), QString(), QStringLiteral("ana")},
        {QStringLiteral("Tremalvorine"), QString(), QStringLiteral("jx"), QStringLiteral("ana")},
    };
    for (const QStringList& arguments : cases) {
        SCOPED_TRACE(arguments.join(QLatin1Char('|')).toStdString());
        messages.shown.clear();
        EXPECT_NE(RunTremalvorine(arguments), 0);
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].text, kTokenMessage);
        EXPECT_EQ(messages.shown[0].caption, QString::fromUtf8("Atenção"));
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
    struct Seen {
        bool mainWindowShown = false;
        bool maximised = false;
        bool connected = false;
        QString user;
        QString municipality;
    } seen;
    QTimer::singleShot(0, [&] {
        TFrmPrincipalTremalvorine* window = mainWindow();
        ASSERT_NE(window, nullptr);
        seen.mainWindowShown = window->isVisible();
        seen.maximised = window->isMaximized();
        seen.connected = dm && dm->Conexao.connected();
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
    ModalDriver driver([&](QDialog& window) {
        if (dynamic_cast<TForm1*>(&window))
            order << QStringLiteral("package window, database ") + (dm ? QStringLiteral("open") : QStringLiteral("not open"));
        return int(QDialog::Rejected);
    });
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
    EXPECT_EQ(RunTremalvorine({QStringLiteral("Tremalvorine"), QStringLiteral("jx"), QStringLiteral("PLOVEK")}), 0);
    EXPECT_EQ(order, QStringList{QStringLiteral("main window")});
    EXPECT_TRUE(messages.shown.empty());
}

}  // namespace

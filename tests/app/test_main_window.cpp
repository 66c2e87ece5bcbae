// The main window on a real database: caption, status bar, banner, group
// bar, menus, focus colouring and the parameters menu.

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QDialog>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QToolButton>
#include <cmath>

#include "AppFixture.h"
#include "BaseDados.h"
#include "PrincipalTremalvorine.h"
#include "UParametros.h"
#include "funcoes.h"
#include "widgets/Banner.h"
#include "widgets/FocusColor.h"
#include "widgets/GroupBar.h"

namespace {

// Base caption every window gets; the caption test appends the program file's time and version to
// it, while the first-show test expects it bare.
const QString kCaption = QStringLiteral("Derezi za Vavade - {Plano de Contas Audesp}");

// Each test gets the data module connected to a real database and a cleared spreadsheet version
// before any window is built.
class MainWindowTest : public AppFixture {
protected:
    void SetUp() override
    {
        connectDataModule();
        // Cleared so the first-show test can tell that the window itself filled it in, not a value
        // left over from an earlier window.
        VersaoPlanilha.clear();
    }

    // The caller owns the window, so it is destroyed when the test's pointer goes out of scope.
    std::unique_ptr<TFrmPrincipalTremalvorine> shown(const QStringList& arguments)
    {
        auto window = std::make_unique<TFrmPrincipalTremalvorine>(arguments);
        window->show();
        return window;
    }
};

// The user name is the fourth entry and the third is empty; the status bar's user panel is taken
// from these arguments.
const QStringList kArguments{QStringLiteral("Tremalvorine"), QStringLiteral("jx"), QString(), QStringLiteral("maria")};

TEST_F(MainWindowTest, FirstShowFillsTheStatusBarAndTheSpreadsheetVersion)
{
    auto window = shown(kArguments);
    // Expected pixel widths of the five status panels, in order.
    const int widths[5] = {127, 300, 150, 120, 50};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(window->StatusPanels[i]->width(), widths[i]) << i;
    EXPECT_EQ(window->StatusPanels[0]->text(), QString());
    EXPECT_EQ(window->StatusPanels[1]->text(), QString::fromUtf8("PREFEITURA MUNICIPAL DE SÃO JOÃO"));
    EXPECT_EQ(window->StatusPanels[2]->text(), QString::fromUtf8("Usuário: maria"));
    EXPECT_EQ(window->StatusPanels[3]->text(), QString::fromUtf8("Versão: ") + VersaoExe());
    EXPECT_FALSE(window->StatusPanels[4]->text().isEmpty());
    // The executable version must be four dot-separated numbers, such as 1.2.3.4.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+\\.\\d+$")).match(VersaoExe()).hasMatch());
    EXPECT_EQ(VersaoPlanilha, QString::fromUtf8(" - Planilha - Versão 2011-2)"));
    EXPECT_EQ(window->windowTitle(), kCaption);  // no program file in the folder
    EXPECT_TRUE(messages.shown.empty());

    // Without a third argument the user panel holds the label alone.
    auto second = shown({QStringLiteral("Tremalvorine"), QStringLiteral("jx")});
    EXPECT_EQ(second->StatusPanels[2]->text(), QString::fromUtf8("Usuário: "));
}

TEST_F(MainWindowTest, CaptionShowsTheProgramFilesTimeAndVersion)
{
    struct Case {
        QDateTime written;
        const char* shown;
    };
    // The third case follows from the same resolution: 00:00:01 falls to 00:00:00, and a midnight
    // time drops the clock part.
    const Case cases[] = {
        {QDateTime(QDate(2014, 3, 15), QTime(10, 22, 5)), "15/03/2014 10:22:04"},  // two-second resolution
        {QDateTime(QDate(2014, 12, 1), QTime(23, 59, 58)), "01/12/2014 23:59:58"},
        {QDateTime(QDate(2015, 2, 1), QTime(0, 0, 1)), "01/02/2015"},  // midnight: date alone
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        // An empty file named like the program in the fixture folder; the caption reads its
        // modification time.
        QFile program(folder.file(QStringLiteral("Tremalvorine")));
        ASSERT_TRUE(program.open(QIODevice::WriteOnly));
        ASSERT_TRUE(program.setFileTime(c.written, QFileDevice::FileModificationTime));
        program.close();
        auto window = shown(kArguments);
        EXPECT_EQ(window->windowTitle(), kCaption + QStringLiteral(" - Atualizado dia ") + QLatin1String(c.shown) +
                                             QString::fromUtf8(" - Versão : ") + VersaoExe());
    }
}

TEST_F(MainWindowTest, FailingMunicipalityRecordIsReportedAndTheWindowStays)
{
    // Dropping the table makes the municipality query fail while the window is being shown.
    module->Conexao.execute(QStringLiteral("DROP TABLE CADCLI"));
    auto window = shown(kArguments);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].caption, QApplication::applicationName());
    EXPECT_EQ(messages.shown[0].icon, MessageIcon::Error);
    EXPECT_TRUE(messages.shown[0].text.contains(QStringLiteral("CADCLI"))) << messages.shown[0].text.toStdString();
    EXPECT_TRUE(window->isVisible());
    // The user panel is still empty, so the failure stopped the show handler before that panel was
    // filled.
    EXPECT_EQ(window->StatusPanels[2]->text(), QString());  // the rest of the handler did not run
}

TEST_F(MainWindowTest, LayoutMenusAndGroupBarAsTheSystemHasThem)
{
    auto window = shown(kArguments);
    EXPECT_TRUE(window->centralWidget()->findChild<QMdiArea*>() == window->MdiArea);
    EXPECT_EQ(window->PBase->height(), 68);
    EXPECT_EQ(window->PBase->palette().color(QPalette::Window), QColor(0, 123, 123));
    EXPECT_EQ(window->PMenu->width(), 127);
    EXPECT_EQ(window->Rz1->captionLabel()->text(), QStringLiteral("Ensino"));
    EXPECT_TRUE(window->Rz1->isOpen());
    EXPECT_EQ(window->SpeedButton9->text(), QStringLiteral("&Demonstrativos"));
    EXPECT_EQ(window->SpeedButton9->size(), QSize(113, 88));
    EXPECT_EQ(window->SpeedButton9->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(window->SpeedButton1->cursor().shape(), Qt::PointingHandCursor);
    // The pictures come from the program's resources.
    EXPECT_EQ(window->Image1->pixmap().size(), QSize(671, 68));
    EXPECT_FALSE(window->SpeedButton9->icon().isNull());
    EXPECT_EQ(window->SpeedButton9->icon().availableSizes(), QList<QSize>({QSize(40, 40)}));

    // The menu bar has exactly two entries. The second is a plain action with no submenu.
    const QList<QAction*> top = window->menuBar()->actions();
    ASSERT_EQ(top.size(), 2);
    EXPECT_EQ(top[0]->text(), QString::fromUtf8("     Configurações e Parâmetros    "));
    ASSERT_NE(top[0]->menu(), nullptr);
    ASSERT_EQ(top[0]->menu()->actions().size(), 1);
    EXPECT_EQ(top[0]->menu()->actions()[0]->text(), QString::fromUtf8("     Configuração para o Quadro 2    "));
    EXPECT_EQ(top[1]->text(), QStringLiteral("  Consulta   "));
    EXPECT_EQ(top[1]->menu(), nullptr);
}

// Relative luminance of a colour, as contrast ratios are measured.
double luminance(const QColor& colour)
{
    // Converts a 0..1 sRGB channel to linear light, e.g. 0.5 gives ((0.5+0.055)/1.055)^2.4 ≈
    // 0.214; the weights sum to 1, so white gives 1 and black 0.
    auto channel = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
}

TEST_F(MainWindowTest, DemonstrativosCaptionStaysReadableWhilePressed)
{
    auto window = shown(kArguments);
    for (const bool down : {false, true}) {
        SCOPED_TRACE(down);
        window->SpeedButton9->setDown(down);
        const QImage button = window->SpeedButton9->grab().toImage();
        // In the caption's strip: the most common colour is the background,
        // and the caption is drawn white on it.
        QHash<QRgb, int> counts;
        bool white = false;
        // Scans the bottom third of the button, leaving a 4-pixel margin on the edges, where the
        // caption is drawn.
        for (int y = button.height() * 2 / 3; y < button.height() - 4; ++y)
            for (int x = 4; x < button.width() - 4; ++x) {
                const QColor pixel = button.pixelColor(x, y);
                ++counts[pixel.rgb()];
                // A pixel counts as white when its luminance is above 0.9.
                white = white || luminance(pixel) > 0.9;
            }
        // Picks the most frequent colour; counts.value returns 0 for an absent key, so any colour
        // present beats the starting value.
        QRgb background = 0;
        for (auto it = counts.cbegin(); it != counts.cend(); ++it)
            if (it.value() > counts.value(background))
                background = it.key();
        EXPECT_TRUE(white);
        // Contrast ratio of pure white over the background must be at least 4.5, which holds while
        // the background luminance is at most 1.05/4.5 − 0.05 ≈ 0.183.
        EXPECT_GE(1.05 / (luminance(QColor(background)) + 0.05), 4.5) << QColor(background).name().toStdString();
    }
}

TEST_F(MainWindowTest, BannerCloseButtonClosesTheChildThenTheProgram)
{
    auto window = shown(kArguments);
    // QPointer becomes null once the widget is deleted, which is how the test detects that a child
    // was closed.
    QPointer<QWidget> first = new QWidget;
    window->AbreFilhoMaximizado(first);
    ASSERT_EQ(window->MdiArea->subWindowList().size(), 1);
    EXPECT_TRUE(window->MdiArea->subWindowList()[0]->isMaximized());

    // Opening again replaces the visible child.
    QPointer<QWidget> second = new QWidget;
    window->AbreFilhoMaximizado(second);
    QApplication::processEvents();
    // Deferred deletions are delivered explicitly here, so a replaced child scheduled with
    // deleteLater is gone before the pointer is checked.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    ASSERT_EQ(window->MdiArea->subWindowList().size(), 1);
    EXPECT_TRUE(window->MdiArea->subWindowList()[0]->isMaximized());

    // The first click with a child open closes only that child.
    window->SpeedButton1->click();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(second.isNull());
    EXPECT_TRUE(window->MdiArea->subWindowList().isEmpty());
    EXPECT_TRUE(window->isVisible());

    // With no child left, the same button closes the main window.
    window->SpeedButton1->click();
    EXPECT_FALSE(window->isVisible());
}

TEST_F(MainWindowTest, InputControlsOfEveryWindowTakeTheFocusColour)
{
    auto window = shown(kArguments);
    // Unrelated to the main window, so colouring it shows the focus colour applies across the
    // whole application.
    QWidget other;  // another window of the program
    auto* first = new QLineEdit(&other);
    auto* second = new QComboBox(&other);
    auto* own = new QLineEdit(&other);
    QPalette ownPalette = own->palette();
    ownPalette.setColor(QPalette::Base, Qt::yellow);
    own->setPalette(ownPalette);
    other.show();
    QApplication::setActiveWindow(&other);
    const QColor green(192, 220, 192);
    // Kept to check that taking focus changes only the colour, not the font.
    const QFont font = first->font();

    first->setFocus();
    EXPECT_EQ(first->palette().color(QPalette::Base), green);
    EXPECT_EQ(first->font(), font);
    second->setFocus();
    EXPECT_EQ(second->palette().color(QPalette::Button), green);
    EXPECT_NE(first->palette().color(QPalette::Base), green);
    // Losing focus resets the palette rather than setting an explicit one, so the control inherits
    // again.
    EXPECT_FALSE(first->testAttribute(Qt::WA_SetPalette));  // inherits again
    own->setFocus();
    EXPECT_EQ(own->palette().color(QPalette::Base), green);
    first->setFocus();
    EXPECT_EQ(own->palette().color(QPalette::Base), QColor(Qt::yellow));  // its own colour back

    // A modal window opened later: its date box and editable list are
    // coloured where they are drawn, in their inner text field.
    QDialog modal(window.get());
    auto* date = new QDateEdit(&modal);
    auto* editable = new QComboBox(&modal);
    editable->setEditable(true);
    modal.show();
    QApplication::setActiveWindow(&modal);
    // These controls are coloured in their inner QLineEdit, so each check looks at that child.
    for (QWidget* control : {static_cast<QWidget*>(date), static_cast<QWidget*>(editable)}) {
        control->setFocus();
        QLineEdit* text = control->findChild<QLineEdit*>();
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->palette().color(QPalette::Base), green) << control->metaObject()->className();
    }
    first->setFocus();
    QApplication::setActiveWindow(&other);
    // Once focus has moved to another window, the editable list's text field no longer shows the
    // focus colour.
    EXPECT_NE(editable->lineEdit()->palette().color(QPalette::Base), green);
}

TEST_F(MainWindowTest, ParametersMenuRoundTripKeepsTheRestOfTheFile)
{
    // CRLF endings, a comment, a blank line and an unrelated key are all present, so the byte
    // comparison shows the save rewrites nothing except the QUADRO2 value.
    const QByteArray before = "[KORV]\r\nano=2014\r\nCaminho_Base_Dados=" + baseFolder().toUtf8() +
                              "\r\n; comment\r\n\r\n[TREMALVORINE]\r\nQUADRO2=O\r\nOUTRA=1\r\n";
    {
        // The file is closed at the end of this block, so its contents are on disk before the
        // window reads them.
        QFile ini(iniFile());
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write(before);
    }
    auto window = shown(kArguments);
    int shownItem = -1;
    // The driver receives the parameters dialog when the window runs it modally. It records the
    // preselected option, picks the second option and confirms with Button1.
    ModalDriver driver([&](QDialog& dialog) {
        auto* parameters = dynamic_cast<TfrmParamentros*>(&dialog);
        EXPECT_NE(parameters, nullptr);
        dialog.show();
        shownItem = parameters->ItemIndex();
        parameters->Item(1)->click();
        parameters->Button1->click();
        // Handed back as the dialog's modal result.
        return dialog.result();
    });
    window->ConfiguraoparaoQuadro21->trigger();
    // The value O in the file preselects the first option.
    EXPECT_EQ(shownItem, 0);
    QByteArray expected = before;
    // Choosing the second option stores C, and no other byte of the file may change.
    expected.replace("QUADRO2=O", "QUADRO2=C");
    EXPECT_EQ(readIni(), expected);
    EXPECT_TRUE(messages.shown.empty());
}

}  // namespace

/*
 * Shows a dialog with one tree root per loaded module: the root shows the module's file name, and
 * its "Contains" and "Requires" children list that module's units and the libraries it needs. The
 * constructor builds and colours the tree, then calls FormCreate to fill it. Escape closes the
 * dialog, whether the dialog or the tree has the focus, because both keyPressEvent and the tree's
 * event filter pass the key to FormKeyPress.
 */
#include "PackForm.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "ProgramUnits.h"
#include "widgets/LoadedModules.h"

namespace {
// These are bit flags, so one unit's flags can combine them; FlagsText tests each bit on its own.
constexpr int kMainUnit = 1;
constexpr int kPackageUnit = 2;
constexpr int kWeakUnit = 4;
// A module file name longer than this is cut to its first 199 characters in the root's text.
constexpr int kMaxFileName = 199;

QTreeWidgetItem* addChild(QTreeWidgetItem* parent, const QString& text)
{
    auto* item = new QTreeWidgetItem(parent);
    item->setText(0, text);
    return item;
}
}  // namespace

TForm1::TForm1(QWidget* parent) : QDialog(parent), TreeView1(new QTreeWidget(this))
{
    setWindowTitle(QStringLiteral("Package Information"));
    resize(398, 411);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(TreeView1);
    TreeView1->setHeaderHidden(true);
    TreeView1->setIndentation(19);
    TreeView1->setFont(QFont(QStringLiteral("Courier New"), 8));
    // Lime text; the dark background keeps it readable.
    QPalette palette = TreeView1->palette();
    palette.setColor(QPalette::Text, QColor(0, 255, 0));
    palette.setColor(QPalette::Base, Qt::black);
    // The nodes' expand arrows are drawn in the window text colour.
    palette.setColor(QPalette::WindowText, QColor(0, 255, 0));
    TreeView1->setPalette(palette);
    // The window sees key presses before its controls.
    TreeView1->installEventFilter(this);
    // FormCreate runs last, once TreeView1 exists and is styled, because it fills that tree.
    FormCreate();
}

QString TForm1::FlagsText(int flags)
{
    // Worked example: flags 3 gives " Main Unit Package Unit ", which the wrap below turns into "
    // ( Main Unit Package Unit )"; flags 0 keeps this one blank.
    QString text = QStringLiteral(" ");
    if (flags & kMainUnit)
        text += QStringLiteral("Main Unit ");
    if (flags & kPackageUnit)
        text += QStringLiteral("Package Unit ");
    if (flags & kWeakUnit)
        text += QStringLiteral("Weak Unit ");
    // Only the three known bits count, so flags 8 also returns the bare blank.
    if (flags & (kMainUnit | kPackageUnit | kWeakUnit))
        text = QStringLiteral(" (") + text + QStringLiteral(")");
    return text;
}

void TForm1::FormCreate()
{
    // Clearing first makes a second call rebuild the tree instead of adding the modules again.
    TreeView1->clear();
    // Both sides are compared as canonical paths, so a module loaded through a link or a relative
    // path still matches the program's file.
    const QString executable = QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
    for (const LoadedModule& module : LoadedModules()) {
        auto* root = new QTreeWidgetItem(TreeView1);
        root->setText(0, module.fileName.left(kMaxFileName));
        // Both children are added even when nothing goes under them, so every root shows
        // "Contains" before "Requires".
        QTreeWidgetItem* contains = addChild(root, QStringLiteral("Contains"));
        QTreeWidgetItem* required = addChild(root, QStringLiteral("Requires"));
        // Only the program's own file records its units (listed at build time).
        if (QFileInfo(module.fileName).canonicalFilePath() == executable)
            for (const ProgramUnit& unit : kProgramUnits)
                addChild(contains, QLatin1String(unit.name) + FlagsText(unit.flags));
        for (const QString& library : module.needed)
            addChild(required, library);
    }
}

bool TForm1::FormKeyPress(int key)
{
    // Any other key returns false, so the caller hands it on to the normal handling.
    if (key != Qt::Key_Escape)
        return false;
    close();
    return true;
}

void TForm1::keyPressEvent(QKeyEvent* event)
{
    if (!FormKeyPress(event->key()))
        QDialog::keyPressEvent(event);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    // Key presses go to the focused tree before the dialog sees them; returning true keeps the
    // tree from also handling the Escape it has just acted on.
    if (watched == TreeView1 && event->type() == QEvent::KeyPress &&
        FormKeyPress(static_cast<QKeyEvent*>(event)->key()))
        return true;
    return QDialog::eventFilter(watched, event);
}

#pragma once
#include <QDialog>
#include <QStringList>

class QTreeWidget;

// The package-information window, reached only in the hidden mode: one root
// per module loaded into the program, each with the units it contains and
// the libraries it requires.
class TForm1 : public QDialog {
public:
    explicit TForm1(QWidget* parent = nullptr);

    QTreeWidget* TreeView1;

    void FormCreate();
    // Escape closes the window; answers whether the key was taken.
    bool FormKeyPress(int key);

    // A unit's flags text: " ( Main Unit )", " ( Package Unit )"... or one
    // blank when no flag is set (1 main, 2 package, 4 weak unit).
    static QString FlagsText(int flags);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

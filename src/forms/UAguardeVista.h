#pragma once
#include <QWidget>

class QLabel;
class QProgressBar;

// The wait window: a small borderless window saying "Aguarde..." while a
// long piece of work runs on the GUI thread.
class TfrmAguardeVista : public QWidget {
public:
    explicit TfrmAguardeVista(QWidget* parent = nullptr);

    QLabel* Img;  // the window's background picture
    QLabel* lblCaption;
    QLabel* Lmens1;  // nothing writes it
    QProgressBar* PROGRESS;

    void FormShow();

protected:
    void showEvent(QShowEvent* event) override;
};

extern TfrmAguardeVista* frmAguardeVista;

// The callers' use of the wait window, bound to a scope: the constructor
// creates the window into frmAguardeVista, shows it (not modal) and paints
// it at once, since the work that follows processes no window messages; the
// destructor frees it on every way out, normal or by an exception.
class AguardeVista {
public:
    AguardeVista();
    ~AguardeVista();
    AguardeVista(const AguardeVista&) = delete;
    AguardeVista& operator=(const AguardeVista&) = delete;
};

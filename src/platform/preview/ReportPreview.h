#pragma once
// The screen preview of a filled report: a modal, maximised window with page
// navigation, zoom, text search, printing, saving to a file or an archive
// and sending the report by e-mail as a PDF.

#include <QDialog>
#include <QStringList>
#include <functional>

#include "report/ReportDocument.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPrinter;
class QScrollArea;
class QSpinBox;
class Report;

struct SaveFileChoice {
    QString path;    // empty: cancelled
    int filter = 0;  // index of the chosen filter
};

// How a program the preview started ended.
struct ProgramRun {
    enum class End { NotStarted, Exited };
    End end = End::NotStarted;
    int exitCode = 0;  // when it exited (-1 when it crashed)
    QString error;     // the system's text when it did not start or crashed
};

// Told once a program the preview started has ended, or could not start.
using ProgramEnded = std::function<void(const ProgramRun&)>;

// The preview's dialogs and the programs it starts; tests replace them. The
// preview window itself is shown through ShowModal.
// An empty function stands for the real one.
struct PreviewSeams {
    // The printer dialog; answers whether to print.
    std::function<bool(QPrinter&)> printDialog;
    // The save dialog, proposing a path and a list of filters.
    std::function<SaveFileChoice(const QString& caption, const QString& proposedPath, const QStringList& filters)>
        saveDialog;
    // Starts a program and answers at once, without waiting for it; `ended`
    // runs later from the event loop, however long the program runs.
    std::function<void(const QString& program, const QStringList& arguments, ProgramEnded ended)> startProgram;
};

// Replaces the seams; answers the ones that were in place.
PreviewSeams SetPreviewSeams(PreviewSeams seams);

class ReportPreview : public QDialog {
    Q_OBJECT
public:
    explicit ReportPreview(ReportDocument document, QWidget* parent = nullptr);

    const ReportDocument& document() const { return document_; }
    int pageIndex() const { return page_; }
    void showPage(int index);
    double zoomDpi() const { return dpi_; }
    QLineEdit* searchBox() const { return search_; }
    QComboBox* zoomBox() const { return zoom_; }
    QString statusText() const;

    // The proposed file names (of the save dialogs and of a print to a file):
    // in the folder last saved in while the program runs, before that in the
    // user's documents folder (home without one).
    static QString defaultFilePath();
    static QString defaultArchivePath();
    // The next save dialog starts as if nothing had been saved yet.
    static void forgetSaveFolder();

public slots:
    // Finds the next text holding the search box's text, after the one last
    // found; shows its page with the text marked. Answers whether found.
    bool findNext();
    // Prints through the print dialog. Without a printer it says so first
    // and offers a print to a file; a print to a file ends saying where the
    // file went.
    void printReport();
    void saveToFile();
    void saveToArchive();
    void sendByMail();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void render();
    void applyZoom();

    ReportDocument document_;
    int page_ = 0;
    double dpi_ = 96.0;
    int foundPage_ = -1;
    int foundOp_ = -1;

    QScrollArea* scroll_ = nullptr;
    QLabel* view_ = nullptr;
    QSpinBox* pageBox_ = nullptr;
    QLabel* pageTotal_ = nullptr;
    QComboBox* zoom_ = nullptr;
    QLineEdit* search_ = nullptr;
    QLabel* status_ = nullptr;
};

// Shows the document in the preview, modally (through ShowModal).
void ShowReportPreview(const ReportDocument& document, QWidget* parent = nullptr);

// Fills the report and shows it in the preview.
void PreviewReport(Report& report, QWidget* parent = nullptr);

// Writes the document as "Report.pdf" into a new temporary folder, hands it
// to the desktop's e-mail composer (xdg-email) as an attachment and answers
// without waiting for it (ReportError when the copy cannot be written). When
// the composer ends in failure, however late, the folder goes and the
// default error message says why and what to do; otherwise the folder stays
// until the program ends, for the mail program may read the file later.
void SendReportByMail(const ReportDocument& document);

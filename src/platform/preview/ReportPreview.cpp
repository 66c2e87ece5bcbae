/*
 * Shows a filled report page by page in a modal dialog, and prints, saves or mails it.
 * ReportPreview renders the current page as an image at a dpi taken from the zoom choice,
 * highlights the text the search found, and runs each toolbar action inside RunGuarded. The print
 * and save dialogs and the starting of programs go through seams, which SetPreviewSeams can
 * replace. Mailing writes a PDF into a temporary folder and starts xdg-email as a StartedProgram
 * owned by the application. The folder is removed at once when the composer reports a failure, or
 * else when the program ends.
 */
#include "ReportPreview.h"

#include "widgets/ErrorBoundary.h"
#include "widgets/MessageDialogs.h"
#include "widgets/ModalWindows.h"
#include "widgets/WindowPlacement.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolBar>
#include <QVBoxLayout>

#include "ReportPrintSystem.h"
#include "ReportPrinting.h"
#include "report/ReportArchive.h"
#include "report/ReportError.h"
#include "report/ReportExporters.h"
#include "report/ReportFill.h"
#include "report/ReportPainter.h"

namespace {

// A function-local static, so the seams exist on first use and every preview shares them.
PreviewSeams& seams()
{
    static PreviewSeams current;
    return current;
}

bool runPrintDialog(QPrinter& printer)
{
    // A seam that is set replaces the real dialog entirely.
    if (seams().printDialog)
        return seams().printDialog(printer);
    QPrintDialog dialog(&printer);
    return dialog.exec() == QDialog::Accepted;
}

SaveFileChoice runSaveDialog(QWidget* parent, const QString& caption, const QString& proposed,
                             const QStringList& filters)
{
    if (seams().saveDialog)
        return seams().saveDialog(caption, proposed, filters);
    // The dialog starts on the first filter. When the filter left in `selected` matches none,
    // indexOf's -1 becomes filter 0.
    QString selected = filters.value(0);
    SaveFileChoice choice;
    choice.path =
        QFileDialog::getSaveFileName(parent, caption, proposed, filters.join(QStringLiteral(";;")), &selected);
    choice.filter = qMax(0, static_cast<int>(filters.indexOf(selected)));
    return choice;
}

// A program the preview started. It belongs to the application, so that it
// runs on when the preview closes, and tells its end once, from the event
// loop, then goes. When the application ends first, the program is killed
// and its end is nobody's news.
class StartedProgram : public QProcess {
public:
    // It is parented to the application object rather than to the preview, so it outlives the
    // dialog.
    explicit StartedProgram(ProgramEnded ended) : QProcess(QCoreApplication::instance()), ended_(std::move(ended))
    {
        // No pipes: a mail program started by it inherits its standard files,
        // and must not find them closed once this process object is gone.
        setProcessChannelMode(QProcess::ForwardedChannels);
        // Standard input reads from the null device, so the program never waits on input from this
        // process.
        setStandardInputFile(QProcess::nullDevice());
        connect(this, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
            // Only a failure to start is told here; other errors are left to the finished signal.
            if (error == QProcess::FailedToStart)
                tell({ProgramRun::End::NotStarted, 0, errorString()});
        });
        connect(this, &QProcess::finished, this, [this](int exitCode, QProcess::ExitStatus status) {
            // A crash has no exit code worth giving, so -1 is told together with the process's
            // error text.
            if (status == QProcess::NormalExit)
                tell({ProgramRun::End::Exited, exitCode, {}});
            else
                tell({ProgramRun::End::Exited, -1, errorString()});
        });
    }
    // At the application's end: the program still running is killed, and
    // the end this causes is not told.
    ~StartedProgram() override
    {
        // Disconnecting first keeps the finished signal that kill causes from reaching tell.
        disconnect();
        if (state() != QProcess::NotRunning) {
            kill();
            waitForFinished();
        }
    }

private:
    void tell(const ProgramRun& run)
    {
        // tell acts at most once: any signal after the first end finds ended_ empty.
        if (!ended_)
            return;
        // Queued: what is told may show a message, which must not wait inside
        // the process object's own signal.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [ended = ended_, run] { ended(run); }, Qt::QueuedConnection);
        // ended_ is cleared before deleteLater, so nothing more is told while the object waits to
        // be deleted.
        ended_ = nullptr;
        deleteLater();
    }

    ProgramEnded ended_;
};

void startProgram(const QString& program, const QStringList& arguments, ProgramEnded ended)
{
    // The seam gets the callback, and nothing is started here.
    if (seams().startProgram)
        return seams().startProgram(program, arguments, std::move(ended));
    (new StartedProgram(std::move(ended)))->start(program, arguments);
}

// The folders of the report copies handed to mail programs during the run:
// a mail program may read its copy long after xdg-email has ended, so they
// are removed when the program ends.
class MailCopies {
public:
    MailCopies() = default;
    MailCopies(const MailCopies&) = delete;
    MailCopies& operator=(const MailCopies&) = delete;
    ~MailCopies()
    {
        // This runs at program exit, because the only instance is a function-local static; every
        // folder still kept is removed then.
        for (const QString& folder : folders_)
            QDir(folder).removeRecursively();
    }
    void keep(const QString& folder) { folders_.append(folder); }
    // The mail program did not get the copy: it goes at once.
    void remove(const QString& folder)
    {
        // removeOne does nothing for a folder that was not kept; the folder is deleted either way.
        folders_.removeOne(folder);
        QDir(folder).removeRecursively();
    }

private:
    QStringList folders_;
};

MailCopies& mailCopies()
{
    static MailCopies copies;
    return copies;
}

// Why the mail program did not get the report, and what the user can do.
[[noreturn]] void failMail(const QString& cause, const QString& advice, const QString& detail)
{
    // cause and advice fill %1 and %2; the text is thrown as a ReportError below.
    QString text = QStringLiteral(
                       "Não foi possível entregar o relatório a um programa de e-mail: %1.\n\n%2 Ou grave "
                       "o relatório com \"Salvar em arquivo\" e anexe o arquivo à mensagem à mão.")
                       .arg(cause, advice);
    if (!detail.isEmpty())
        text += QStringLiteral("\n\nDetalhe: ") + detail;
    throw ReportError(text);
}

// Throws ReportError when the composer's end says the mail program did not
// get the report; `found`: whether the composer was on the path.
void judgeComposer(const QString& composer, bool found, const ProgramRun& run)
{
    switch (run.end) {
    case ProgramRun::End::NotStarted:
        // failMail never returns, so no case falls through into the next.
        failMail(
            QStringLiteral("o programa %1, que abre o programa de e-mail do computador, %2")
                .arg(composer, found ? QStringLiteral("não pôde ser iniciado") : QStringLiteral("não foi encontrado")),
            QStringLiteral("Peça ao administrador que instale o pacote xdg-utils e um programa de e-mail."), run.error);
    case ProgramRun::End::Exited:
        // Exit code 0: the mail program was opened, and the copy stays for it.
        if (run.exitCode == 0)
            return;
        // xdg-email's code 3: no way to open a mail message was found.
        if (run.exitCode == 3)
            failMail(QStringLiteral("nenhum programa de e-mail está instalado ou definido como o padrão"),
                     QStringLiteral("Instale um programa de e-mail (por exemplo, o Thunderbird) e defina-o como "
                                    "o programa de e-mail padrão do computador."),
                     QStringLiteral("%1 terminou com o código %2").arg(composer).arg(run.exitCode));
        // Any other exit code, or a crash reported with -1, lands here. The process's error text
        // is preferred over the code when there is one.
        failMail(QStringLiteral("o programa de e-mail não pôde ser aberto"),
                 QStringLiteral("Verifique o programa de e-mail padrão do computador."),
                 run.error.isEmpty() ? QStringLiteral("%1 terminou com o código %2").arg(composer).arg(run.exitCode)
                                     : run.error);
    }
}

QString withSuffix(const QString& path, const QString& suffix)
{
    // E.g. "report.PDF" with suffix "pdf" stays as it is, and "report" becomes "report.pdf".
    if (QFileInfo(path).suffix().compare(suffix, Qt::CaseInsensitive) == 0)
        return path;
    return path + QLatin1Char('.') + suffix;
}

// The folder a file was last saved in while the program runs; empty before.
QString& lastSaveFolder()
{
    // A static, so the folder lasts the whole run and is shared by every preview.
    static QString folder;
    return folder;
}

// Where the save dialogs start: the last folder saved in, else the user's
// documents folder, else the home folder.
QString saveFolder()
{
    if (!lastSaveFolder().isEmpty())
        return lastSaveFolder();
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // A documents path that does not exist on disk falls back to the home folder.
    return !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

// A file of the report was written: the save dialogs start in its folder.
void rememberSaveFolder(const QString& file)
{
    lastSaveFolder() = QFileInfo(file).absolutePath();
}

// Writes the document as `exporter` does, then remembers the folder.
void saveAs(const ReportExporter& exporter, const ReportDocument& document, const QString& path)
{
    // The suffix is added before writing, so the file written and the folder remembered both use
    // the final name.
    const QString target = withSuffix(path, exporter.suffix());
    exporter.write(document, target);
    // The folder is remembered only after write returns; a write that throws leaves the last
    // folder as it was.
    rememberSaveFolder(target);
}

// The values follow the order of the zoom box's items, so currentIndex compares with them
// directly; the two fitting choices come first.
enum ZoomChoice { WholePage, PageWidth, Percent50, Percent75, Percent100, Percent150, Percent200 };

}  // namespace

PreviewSeams SetPreviewSeams(PreviewSeams replacement)
{
    // The old seams are handed back so that a caller can restore them afterwards.
    PreviewSeams previous = seams();
    seams() = std::move(replacement);
    return previous;
}

ReportPreview::ReportPreview(ReportDocument document, QWidget* parent) : QDialog(parent), document_(std::move(document))
{
    setWindowTitle(QStringLiteral("Visualização de Impressão"));
    setModal(true);

    auto* toolbar = new QToolBar(this);
    toolbar->addAction(QStringLiteral("Imprimir"), this, &ReportPreview::printReport);
    toolbar->addAction(QStringLiteral("Salvar em arquivo"), this, &ReportPreview::saveToFile);
    toolbar->addAction(QStringLiteral("Salvar arquivo de relatório"), this, &ReportPreview::saveToArchive);
    toolbar->addAction(QStringLiteral("Enviar por e-mail"), this, &ReportPreview::sendByMail);
    toolbar->addSeparator();

    zoom_ = new QComboBox(toolbar);
    zoom_->addItems({QStringLiteral("Página inteira"), QStringLiteral("Largura da página"), QStringLiteral("50%"),
                     QStringLiteral("75%"), QStringLiteral("100%"), QStringLiteral("150%"), QStringLiteral("200%")});
    // The dialog starts at page width; the applyZoom at the end of the constructor sets the dpi
    // and shows the first page.
    zoom_->setCurrentIndex(PageWidth);
    toolbar->addWidget(zoom_);
    toolbar->addSeparator();

    toolbar->addAction(QStringLiteral("<<"), this, [this] { showPage(0); })
        ->setToolTip(QStringLiteral("Primeira página"));
    toolbar->addAction(QStringLiteral("<"), this, [this] { showPage(page_ - 1); })
        ->setToolTip(QStringLiteral("Página anterior"));
    pageBox_ = new QSpinBox(toolbar);
    // A spin box needs a nonempty range, so an empty document still gets 1 to 1.
    pageBox_->setRange(1, qMax(1, document_.pageCount()));
    toolbar->addWidget(pageBox_);
    pageTotal_ = new QLabel(QStringLiteral(" de %1 ").arg(document_.pageCount()), toolbar);
    toolbar->addWidget(pageTotal_);
    toolbar->addAction(QStringLiteral(">"), this, [this] { showPage(page_ + 1); })
        ->setToolTip(QStringLiteral("Próxima página"));
    // For an empty document this passes -1, which showPage ignores.
    toolbar->addAction(QStringLiteral(">>"), this, [this] { showPage(document_.pageCount() - 1); })
        ->setToolTip(QStringLiteral("Última página"));
    toolbar->addSeparator();

    search_ = new QLineEdit(toolbar);
    search_->setPlaceholderText(QStringLiteral("<Texto a localizar>"));
    search_->setClearButtonEnabled(true);
    toolbar->addWidget(search_);
    toolbar->addAction(QStringLiteral("Localizar"), this, &ReportPreview::findNext);
    status_ = new QLabel(toolbar);
    toolbar->addWidget(status_);
    toolbar->addSeparator();
    toolbar->addAction(QStringLiteral("Fechar"), this, &QDialog::accept);

    scroll_ = new QScrollArea(this);
    scroll_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    scroll_->setBackgroundRole(QPalette::Dark);
    view_ = new QLabel(scroll_);
    scroll_->setWidget(view_);
    // The filter catches the viewport's resizes, which the fitting zooms follow.
    scroll_->viewport()->installEventFilter(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolbar);
    layout->addWidget(scroll_, 1);

    // The box counts pages from 1, and page_ counts them from 0.
    connect(pageBox_, &QSpinBox::valueChanged, this, [this](int value) { showPage(value - 1); });
    connect(zoom_, &QComboBox::currentIndexChanged, this, [this] { applyZoom(); });
    connect(search_, &QLineEdit::returnPressed, this, &ReportPreview::findNext);
    connect(search_, &QLineEdit::textChanged, this, [this] {
        // Changing the text drops the found text and its highlight, so the next search starts from
        // the shown page.
        foundPage_ = -1;
        foundOp_ = -1;
        status_->clear();
        render();
    });
    applyZoom();
}

QString ReportPreview::statusText() const
{
    return status_->text();
}

QString ReportPreview::defaultFilePath()
{
    return QDir(saveFolder()).filePath(QStringLiteral("Report.pdf"));
}

QString ReportPreview::defaultArchivePath()
{
    return QDir(saveFolder()).filePath(QStringLiteral("ReportArchive.raf"));
}

void ReportPreview::forgetSaveFolder()
{
    lastSaveFolder().clear();
}

void ReportPreview::showPage(int index)
{
    if (document_.pageCount() == 0)
        return;
    // Clamping stops the previous and next buttons at the ends; e.g. page_ - 1 from page 0 stays
    // 0.
    page_ = qBound(0, index, document_.pageCount() - 1);
    // Blocking the box's signals keeps setValue from calling showPage again through valueChanged.
    const QSignalBlocker block(pageBox_);
    pageBox_->setValue(page_ + 1);
    render();
}

bool ReportPreview::eventFilter(QObject* watched, QEvent* event)
{
    // The fitting zooms follow the size of the page area.
    if (watched == scroll_->viewport() && event->type() == QEvent::Resize && zoom_->currentIndex() <= PageWidth)
        applyZoom();
    return QDialog::eventFilter(watched, event);
}

void ReportPreview::applyZoom()
{
    // Eight pixels are kept free around a fitted page. paperSize is in millimetres, so dividing by
    // 25.4 gives inches; e.g. an 800-pixel-wide viewport and 210 mm paper give 792 / 8.27, about
    // 95.8 dpi, for page width.
    const QSize viewport = scroll_->viewport()->size() - QSize(8, 8);
    const double widthDpi = viewport.width() / (document_.paperSize.width() / 25.4);
    const double heightDpi = viewport.height() / (document_.paperSize.height() / 25.4);
    const double screenDpi = logicalDpiX();
    switch (zoom_->currentIndex()) {
    case WholePage: dpi_ = qMin(widthDpi, heightDpi); break;
    case PageWidth: dpi_ = widthDpi; break;
    case Percent50: dpi_ = screenDpi * 0.5; break;
    case Percent75: dpi_ = screenDpi * 0.75; break;
    case Percent150: dpi_ = screenDpi * 1.5; break;
    case Percent200: dpi_ = screenDpi * 2.0; break;
    // Percent100 lands here: the page is drawn at the screen's own dpi.
    default: dpi_ = screenDpi; break;
    }
    // A collapsed viewport can give a dpi near zero or below it; 10 is the floor.
    dpi_ = qMax(dpi_, 10.0);
    render();
}

void ReportPreview::render()
{
    if (document_.pageCount() == 0)
        return;
    QImage image = RenderReportPage(document_, page_, dpi_);
    // foundPage_ is -1 until a search succeeds, so no page matches before then. After a success,
    // foundOp_ names a PageText, because findNext stores only such ops.
    if (foundPage_ == page_) {
        const PageText& text = std::get<PageText>(document_.pages[page_].ops[foundOp_]);
        const double dotsPerMm = dpi_ / 25.4;
        QPainter painter(&image);
        // Multiply tints the text's rectangle yellow while the dark text under it stays readable.
        painter.setCompositionMode(QPainter::CompositionMode_Multiply);
        // The text's rectangle is in millimetres and is scaled to image pixels by dots per
        // millimetre.
        painter.fillRect(QRectF(text.rect.topLeft() * dotsPerMm, text.rect.size() * dotsPerMm), QColor(255, 230, 0));
    }
    view_->setPixmap(QPixmap::fromImage(image));
    // Resizing the label to the new pixmap lets the scroll area's range follow the zoom.
    view_->adjustSize();
}

bool ReportPreview::findNext()
{
    const QString wanted = search_->text();
    if (wanted.isEmpty() || document_.pageCount() == 0)
        return false;
    // Walk every text once, starting after the last one found.
    const int pages = document_.pageCount();
    // The search continues after the last match, or starts at the top of the shown page when
    // nothing has been found yet.
    int page = foundPage_ >= 0 ? foundPage_ : page_;
    int op = foundPage_ >= 0 ? foundOp_ + 1 : 0;
    // Counting up to pages inclusive visits the starting page a second time from op 0, so texts
    // before the starting op are searched too. E.g. with 3 pages, starting on page 1 visits pages
    // 1, 2, 0 and 1. When the only match is the last one found, it is found again.
    for (int visited = 0; visited <= pages; ++visited) {
        const QList<PageOp>& ops = document_.pages[page].ops;
        for (; op < ops.size(); ++op) {
            const auto* text = std::get_if<PageText>(&ops[op]);
            if (text && document_.textOf(*text, page).contains(wanted, Qt::CaseInsensitive)) {
                foundPage_ = page;
                foundOp_ = op;
                status_->clear();
                // showPage renders the page with the new highlight before scrolling, so
                // ensureVisible works on the new pixmap's size.
                showPage(page);
                const double dotsPerMm = dpi_ / 25.4;
                // The centre of the text is converted from millimetres to pixels at the current
                // dpi.
                scroll_->ensureVisible(qRound(text->rect.center().x() * dotsPerMm),
                                       qRound(text->rect.center().y() * dotsPerMm));
                return true;
            }
        }
        // The search wraps from the last page to the first.
        page = (page + 1) % pages;
        op = 0;
    }
    status_->setText(QStringLiteral("Texto não encontrado"));
    return false;
}

void ReportPreview::printReport()
{
    RunGuarded([this] {
        // Without printers the user may still go on and write a PDF; answering no ends the action.
        const bool printers = PrinterInstalled();
        if (!printers &&
            ShowMessageBox(QStringLiteral("Nenhuma impressora está disponível: não há impressora instalada ou o "
                                          "serviço de impressão (CUPS) não está em funcionamento. O relatório "
                                          "não pode ser impresso em papel.\n\nPara imprimir, verifique se a "
                                          "impressora está ligada e peça ao administrador que a instale ou que "
                                          "inicie o serviço de impressão.\n\nDeseja gravar o relatório em um "
                                          "arquivo PDF?"),
                           QApplication::applicationName(), MessageIcon::Warning, MbYes | MbNo) != MbYes)
            return;
        QPrinter printer(QPrinter::HighResolution);
        // A print to a file proposes the file the save dialog would; the
        // printer stays the print system's default one where there is one.
        printer.setOutputFileName(defaultFilePath());
        // The native format is set only when there is a printer; otherwise the .pdf file name set
        // above keeps the output a PDF file.
        if (printers)
            printer.setOutputFormat(QPrinter::NativeFormat);
        PrepareReportPrinter(printer, document_);
        // A cancelled print dialog ends the action without printing.
        if (!runPrintDialog(printer))
            return;
        PrintReport(document_, printer);
        if (PrintsToFile(printer)) {
            // The user may have picked another file in the dialog, so the name is read back from
            // the printer.
            const QString file = QFileInfo(printer.outputFileName()).absoluteFilePath();
            rememberSaveFolder(file);
            ShowMessageBox(QStringLiteral("O relatório foi gravado no arquivo\n%1\n\nNada foi enviado a uma "
                                          "impressora.")
                               .arg(QDir::toNativeSeparators(file)),
                           QApplication::applicationName(), MessageIcon::Information);
        }
    });
}

void ReportPreview::saveToFile()
{
    RunGuarded([this] {
        const QList<const ReportExporter*>& exporters = ReportExporters();
        QStringList filters;
        for (const ReportExporter* exporter : exporters)
            filters.append(QStringLiteral("%1 (*.%2)").arg(exporter->description(), exporter->suffix()));
        const SaveFileChoice choice =
            runSaveDialog(this, QStringLiteral("Salvar em arquivo"), defaultFilePath(), filters);
        if (choice.path.isEmpty())
            return;
        // The filters were built in the exporters' order, so the chosen index picks its exporter;
        // an index out of range falls back to the first exporter.
        saveAs(*exporters.value(choice.filter, exporters.first()), document_, choice.path);
    });
}

void ReportPreview::saveToArchive()
{
    RunGuarded([this] {
        const ArchiveExporter archive;
        const SaveFileChoice choice =
            runSaveDialog(this, QStringLiteral("Salvar arquivo de relatório"), defaultArchivePath(),
                          {QStringLiteral("%1 (*.%2)").arg(archive.description(), archive.suffix())});
        // An empty path means the dialog was cancelled.
        if (!choice.path.isEmpty())
            saveAs(archive, document_, choice.path);
    });
}

void ReportPreview::sendByMail()
{
    RunGuarded([this] { SendReportByMail(document_); });
}

void ShowReportPreview(const ReportDocument& document, QWidget* parent)
{
    // ReportPreview's constructor takes the document by value, so the preview holds its own copy.
    ReportPreview preview(document, parent);
    MaximizeOnScreen(preview);
    ShowModal(preview);
}

void PreviewReport(Report& report, QWidget* parent)
{
    ShowReportPreview(FillReport(report), parent);
}

void SendReportByMail(const ReportDocument& document)
{
    QTemporaryDir folder(QDir(QStandardPaths::writableLocation(QStandardPaths::TempLocation))
                             .filePath(QStringLiteral("korv-report-XXXXXX")));
    // A folder that cannot be created stops the mail before any PDF is written.
    if (!folder.isValid())
        throw ReportError(
            QStringLiteral("Não foi possível criar a pasta temporária do e-mail: %1").arg(folder.errorString()));
    const QString pdf = folder.filePath(QStringLiteral("Report.pdf"));
    // If writing throws, auto-removal is still on, so the QTemporaryDir deletes the folder as it
    // goes out of scope.
    PdfExporter().write(document, pdf);
    const QString composer = QStringLiteral("xdg-email");
    // Looked up now: the path is the one the composer is started with.
    const bool found = !QStandardPaths::findExecutable(composer).isEmpty();
    // From here the copy is the composer's: it stays until the program ends,
    // unless the composer fails.
    folder.setAutoRemove(false);
    const QString copy = folder.path();
    mailCopies().keep(copy);
    // The callback runs later, from the event loop, after this function and its QTemporaryDir are
    // gone, so it captures copies of the names.
    startProgram(composer, {QStringLiteral("--attach"), pdf}, [composer, found, copy](const ProgramRun& run) {
        // judgeComposer throws for a failed end, and the second callable given to RunGuarded
        // removes the copy folder. After a successful end the folder stays for the mail program
        // until the run ends.
        RunGuarded([&] { judgeComposer(composer, found, run); }, [&] { mailCopies().remove(copy); });
    });
}

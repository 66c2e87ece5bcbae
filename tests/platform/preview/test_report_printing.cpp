// Printing a filled report: which pages the printer gets for each choice of
// the print dialog, what is left for the print system to pick (nothing), a
// job that fails told to the user, and a print or save into a folder another
// program holds, ended by a signal.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <csignal>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPaintEngine>
#include <QPrintEngine>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTextItem>
#include <QThread>
#include <cerrno>
#include <cstring>
#include <memory>
#include <thread>

#include "platform/report/ReportTestTables.h"
#include "preview/ReportPreview.h"
#include "preview/ReportPrintSystem.h"
#include "preview/ReportPrinting.h"
#include "process/Termination.h"
#include "report/ReportError.h"
#include "support/FileBytes.h"
#include "support/FileSizeLimit.h"
#include "support/PdfText.h"
#include "support/ScopedEnvironment.h"
#include "support/Seams.h"

namespace {

// A printer of the kind a print system offers: it keeps the job options a
// print dialog sets and, when the painter ends, records the pages drawn (by
// their texts) and the options handed over with them.
class RecordingEngine : public QPaintEngine, public QPrintEngine {
public:
    enum class Failure { None, AtBegin, AtEnd };

    RecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures)
    {
        properties_[PPK_PrinterName] = QStringLiteral("Recorder");
        properties_[PPK_CopyCount] = 1;
        properties_[PPK_CollateCopies] = true;
        properties_[PPK_PageOrder] = QPrinter::FirstPageFirst;
        properties_[PPK_SupportsMultipleCopies] = true;
    }

    Failure failure = Failure::None;
    QStringList pages;          // the texts of each page handed over
    QStringList optionsHanded;  // the job options handed over with them
    bool handedOver = false;

    // Paint engine.
    bool begin(QPaintDevice*) override
    {
        if (failure == Failure::AtBegin) {
            state_ = QPrinter::Error;
            return false;
        }
        state_ = QPrinter::Active;
        drawing_ = {QString()};
        return true;
    }
    bool end() override
    {
        if (failure == Failure::AtEnd) {
            state_ = QPrinter::Error;
            return false;
        }
        state_ = QPrinter::Idle;
        pages = drawing_;
        optionsHanded = property(PrintEnginePropertyKey(0xfe00)).toStringList();
        handedOver = true;
        return true;
    }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawTextItem(const QPointF&, const QTextItem& item) override { drawing_.last() += item.text(); }
    Type type() const override { return QPaintEngine::User; }

    // Print engine.
    void setProperty(PrintEnginePropertyKey key, const QVariant& value) override { properties_[key] = value; }
    QVariant property(PrintEnginePropertyKey key) const override { return properties_.value(key); }
    bool newPage() override
    {
        drawing_.append(QString());
        return true;
    }
    bool abort() override { return false; }
    int metric(QPaintDevice::PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case QPaintDevice::PdmWidth: return 842;  // A4 landscape at 72 dots per inch
        case QPaintDevice::PdmHeight: return 595;
        case QPaintDevice::PdmWidthMM: return 297;
        case QPaintDevice::PdmHeightMM: return 210;
        case QPaintDevice::PdmDevicePixelRatio: return 1;
        case QPaintDevice::PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
        case QPaintDevice::PdmDepth: return 32;
        case QPaintDevice::PdmNumColors: return INT_MAX;
        default: return 72;  // the resolutions
        }
    }
    QPrinter::PrinterState printerState() const override { return state_; }

private:
    QHash<PrintEnginePropertyKey, QVariant> properties_;
    QPrinter::PrinterState state_ = QPrinter::Idle;
    QStringList drawing_;
};

class RecordingPrinter : public QPrinter {
public:
    RecordingPrinter() { setEngines(&engine, &engine); }
    RecordingEngine engine;
};

// Four pages, each with one text naming it.
ReportDocument FourPages()
{
    ReportDocument document;
    for (int page = 1; page <= 4; ++page) {
        PageText text;
        text.rect = QRectF(20, 20, 100, 10);
        text.text = QStringLiteral("p%1").arg(page);
        document.pages.append(ReportPage{{text}});
    }
    return document;
}

PageChoice Choice(const QString& ranges, PageChoice::Set set = PageChoice::Set::All)
{
    PageChoice choice;
    choice.ranges = QPageRanges::fromString(ranges);
    choice.set = set;
    return choice;
}

}  // namespace

TEST(PagesToPrint, AreTheChosenPagesInOrderOncePerCopyTheProgramDraws)
{
    using Set = PageChoice::Set;
    auto reversed = Choice(QStringLiteral("1,3-4"));
    reversed.lastPageFirst = true;
    auto collated = Choice(QStringLiteral("1-2"));
    collated.copies = 2;
    auto uncollated = collated;
    uncollated.collate = false;

    const struct {
        const char* name;
        PageChoice choice;
        QList<int> pages;
    } cases[] = {
        {"all", PageChoice{}, {0, 1, 2, 3}},
        {"span 2-3", Choice(QStringLiteral("2-3")), {1, 2}},
        {"list 2,4", Choice(QStringLiteral("2,4")), {1, 3}},
        {"list 3", Choice(QStringLiteral("3")), {2}},
        {"span past the end", Choice(QStringLiteral("3-9")), {2, 3}},
        {"odd pages", Choice(QString(), Set::Odd), {0, 2}},
        {"even pages", Choice(QString(), Set::Even), {1, 3}},
        {"odd pages of 2-4", Choice(QStringLiteral("2-4"), Set::Odd), {2}},
        {"last page first", reversed, {3, 2, 0}},
        {"two collated copies", collated, {0, 1, 0, 1}},
        {"two copies not collated", uncollated, {0, 0, 1, 1}},
        {"no page of the report", Choice(QStringLiteral("7")), {}},
        {"even pages of 3", Choice(QStringLiteral("3"), Set::Even), {}},
    };
    for (const auto& test : cases)
        EXPECT_EQ(PagesToPrint(4, test.choice), test.pages) << test.name;
}

// What the print dialog leaves on the printer for a choice, and what reaches
// the print system: the pages chosen, once, and no option that picks pages.
TEST(PrintReport, HandsThePrintSystemExactlyTheChosenPagesAndNothingThatPicksAgain)
{
    struct DialogChoice {
        const char* name;
        QPrinter::PrintRange range;
        QString pages;        // the printer's page ranges
        QStringList options;  // the job options the dialog sets
        QStringList printed;  // the pages handed over
        QStringList optionsHanded;
        int copies = 1;
        bool collate = true;
        bool printSystemCopies = true;
        bool lastPageFirst = false;
    };
    const QStringList all = {"p1", "p2", "p3", "p4"};
    const QStringList priority = {"job-priority", "50"};
    const DialogChoice cases[] = {
        {"all pages", QPrinter::AllPages, {}, {}, all, {}},
        {"pages from 2 to 3", QPrinter::PageRange, "2-3", {}, {"p2", "p3"}, {}},
        {"pages: 2-3", QPrinter::PageRange, "2-3", {"page-ranges", "2-3"}, {"p2", "p3"}, {}},
        {"pages: 2,4", QPrinter::PageRange, "2,4", {"page-ranges", "2,4"}, {"p2", "p4"}, {}},
        {"pages: 3", QPrinter::PageRange, "3", QStringList{"page-ranges", "3"} + priority, {"p3"}, priority},
        // The dialog words odd for a job starting at page 2 as "even".
        {"odd pages from 2 to 4", QPrinter::PageRange, "2-4", {"page-set", "even"}, {"p3"}, {}},
        {"even pages", QPrinter::AllPages, {}, {"page-set", "even"}, {"p2", "p4"}, {}},
        {"3 copies, made by the print system", QPrinter::PageRange, "2,4", {"page-ranges", "2,4"}, {"p2", "p4"}, {}, 3},
        {"2 copies not collated, drawn by the program",
         QPrinter::PageRange,
         "2,4",
         {},
         {"p2", "p2", "p4", "p4"},
         {},
         2,
         false,
         false},
        {"last page first", QPrinter::PageRange, "1-2", {}, {"p2", "p1"}, {}, 1, true, true, true},
    };
    const ReportDocument document = FourPages();
    for (const DialogChoice& test : cases) {
        RecordingPrinter printer;
        PrepareReportPrinter(printer, document);
        printer.engine.setProperty(QPrintEngine::PPK_SupportsMultipleCopies, test.printSystemCopies);
        printer.setPrintRange(test.range);
        printer.setPageRanges(QPageRanges::fromString(test.pages));
        SetPrintSystemOptions(printer, test.options);
        printer.setCopyCount(test.copies);
        printer.setCollateCopies(test.collate);
        printer.setPageOrder(test.lastPageFirst ? QPrinter::LastPageFirst : QPrinter::FirstPageFirst);

        PrintReport(document, printer);

        EXPECT_EQ(printer.engine.pages, test.printed) << test.name;
        EXPECT_EQ(printer.engine.optionsHanded, test.optionsHanded) << test.name;
        EXPECT_EQ(printer.copyCount(), test.copies) << test.name;  // left to the print system
    }
}

namespace {

const QString PrinterAdvice = QStringLiteral(
    "\n\nVerifique se a impressora está ligada, conectada e pronta, e se o serviço de impressão (CUPS) "
    "está em funcionamento; depois imprima de novo.");
const QString FileAdvice = QStringLiteral(
    "\n\nVerifique se a pasta do arquivo existe, se você pode gravar nela e se há espaço livre no disco, "
    "ou escolha outro arquivo.");

// A print to a file or a save into a folder another program holds waits for
// it; a signal then ends the wait: nothing is written, and nothing is told,
// neither the file written nor an error, even when the folder comes free
// right after the signal.
TEST(PrintReport, ASignalWhileAPrintOrSaveWaitsForItsFolderWritesAndTellsNothing)
{
    const TemporaryHome home;
    termination::Install();
    const PrinterPresence printers = SetPrinterPresence([] { return true; });
    for (const bool print : {true, false}) {
        SCOPED_TRACE(print ? "print to a file" : "save to a file");
        ReportPreview::forgetSaveFolder();
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("quadro.pdf"));
        const int held = ::open(QFile::encodeName(folder.path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ASSERT_EQ(::flock(held, LOCK_EX), 0);
        PreviewSeams seams;
        seams.printDialog = [&](QPrinter& printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(path);
            return true;
        };
        seams.saveDialog = [&](const QString&, const QString&, const QStringList&) { return SaveFileChoice{path, 0}; };
        SetPreviewSeams(seams);
        MessageRecorder messages;
        const auto files = [&] { return QDir(folder.path()).entryList(QDir::Files | QDir::Hidden); };

        // Once the file is written, hidden, the commit waits for the folder.
        std::thread other([&] {
            QElapsedTimer clock;
            clock.start();
            while (files().isEmpty() && clock.elapsed() < 60000)
                QThread::msleep(10);
            QThread::msleep(200);
            ::kill(::getpid(), SIGTERM);
            while (!termination::Requested() && clock.elapsed() < 60000)
                QThread::msleep(10);
            QThread::msleep(200);
            ::close(held);
        });
        ReportPreview preview(FourPages());
        print ? preview.printReport() : preview.saveToFile();
        other.join();
        SetPreviewSeams(PreviewSeams());

        EXPECT_TRUE(termination::Requested());
        QStringList shown;
        for (const MessageRequest& message : messages.shown)
            shown.append(message.text);
        EXPECT_EQ(shown, QStringList());
        EXPECT_EQ(files(), QStringList());
        EXPECT_EQ(ReportPreview::defaultFilePath(), home.documents() + QStringLiteral("/Report.pdf"));
        EXPECT_EQ(QCoreApplication::exec(), 128 + SIGTERM);  // the loops end with the signal's code
        termination::Reset();
    }
    SetPrinterPresence(printers);
}

}  // namespace

// What failed and why, what to check, and the print system's own text last.
TEST(PrintReport, AFailedJobIsAnErrorNamingThePrinterTheCauseAndWhatToCheck)
{
    const struct {
        const char* name;
        RecordingEngine::Failure failure;
        QString pages;
        PrintRefusal refusal;  // the print system's answer
        QString message;
    } cases[] = {
        {"printer does not start",
         RecordingEngine::Failure::AtBegin,
         {},
         {},
         "Não foi possível imprimir em \"Recorder\": a impressora não pôde ser iniciada." + PrinterAdvice},
        {"job fails",
         RecordingEngine::Failure::AtEnd,
         {},
         {},
         "Não foi possível imprimir em \"Recorder\": o trabalho de impressão falhou." + PrinterAdvice},
        {"print system does not answer",
         RecordingEngine::Failure::None,
         {},
         {"o sistema de impressão não respondeu", "No such file or directory"},
         "Não foi possível imprimir em \"Recorder\": o sistema de impressão não respondeu." + PrinterAdvice +
             "\n\nDetalhe: No such file or directory"},
        {"print system refuses, without a text of its own",
         RecordingEngine::Failure::None,
         {},
         {"o sistema de impressão recusou o trabalho", {}},
         "Não foi possível imprimir em \"Recorder\": o sistema de impressão recusou o trabalho." + PrinterAdvice},
        {"no chosen page in the report",
         RecordingEngine::Failure::None,
         "6-7",
         {},
         "Não foi possível imprimir em \"Recorder\": nenhuma das páginas escolhidas está no relatório, que tem 4 "
         "página(s)."},
    };
    const ReportDocument document = FourPages();
    for (const auto& test : cases) {
        const PrintJobRefusal previous = SetPrintJobRefusal([&](const QPrinter&) { return test.refusal; });
        RecordingPrinter printer;
        PrepareReportPrinter(printer, document);
        printer.engine.failure = test.failure;
        if (!test.pages.isEmpty()) {
            printer.setPrintRange(QPrinter::PageRange);
            printer.setPageRanges(QPageRanges::fromString(test.pages));
        }
        try {
            PrintReport(document, printer);
            ADD_FAILURE() << test.name << ": no error";
        } catch (const ReportError& error) {
            EXPECT_EQ(error.message(), test.message) << test.name;
        }
        SetPrintJobRefusal(previous);
    }
}

// From the preview, to a file: the list chosen comes out and the user is told
// where it went; a job the print system refuses, or a file that cannot be
// made, is told by the default error message, once, with what to check.
TEST(PrintReport, PreviewPrintsTheListChosenAndTellsARefusedJob)
{
    QTemporaryDir folder;
    QString path = folder.filePath(QStringLiteral("printed.pdf"));
    PreviewSeams seams;
    seams.printDialog = [&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        printer.setPrintRange(QPrinter::PageRange);
        printer.setPageRanges(QPageRanges::fromString(QStringLiteral("2,4")));
        return true;
    };
    SetPreviewSeams(seams);
    const PrinterPresence printers = SetPrinterPresence([] { return true; });
    MessageRecorder messages;
    ReportPreview preview(FourPages());

    preview.printReport();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].icon, MessageIcon::Information);
    EXPECT_TRUE(messages.shown[0].text.contains(path));
    const QStringList pages = PdfText(path).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_EQ(pages.size(), 2);
    EXPECT_EQ(pages[0].trimmed(), QStringLiteral("p2"));
    EXPECT_EQ(pages[1].trimmed(), QStringLiteral("p4"));

    messages.shown.clear();
    const PrintRefusal refusal{QStringLiteral("o sistema de impressão não respondeu"),
                               QStringLiteral("No such file or directory")};
    const PrintJobRefusal previous = SetPrintJobRefusal([&](const QPrinter&) { return refusal; });
    preview.printReport();
    SetPrintJobRefusal(previous);
    path = folder.filePath(QStringLiteral("no such folder/printed.pdf"));
    preview.printReport();
    SetPrinterPresence(printers);
    SetPreviewSeams(PreviewSeams());

    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[0].icon, MessageIcon::Error);
    EXPECT_EQ(messages.shown[0].text,
              QStringLiteral("Não foi possível imprimir em \"%1\": o sistema de impressão não respondeu.%2\n\nDetalhe: "
                             "No such file or directory")
                  .arg(folder.filePath(QStringLiteral("printed.pdf")), PrinterAdvice));
    EXPECT_EQ(messages.shown[1].icon, MessageIcon::Error);
    EXPECT_EQ(messages.shown[1].text,
              QStringLiteral("Não foi possível imprimir em \"%1\": o arquivo não pôde ser gravado.%2\n\nDetalhe: %3")
                  .arg(path, FileAdvice, QString::fromLocal8Bit(std::strerror(ENOENT))));
}

// A print to a file on a disk that takes no more bytes: the older file stays
// as it was, nothing is told as saved, and the user is told the cause, what to
// check and the system's text; on a disk with room the file is replaced whole.
TEST(PrintReport, APrintToAFileThatCannotBeWrittenKeepsTheOlderFileAndIsTold)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("quadro.pdf"));
    const QByteArray old = "%PDF-1.4 an older report, to be kept whole\n";
    writeBytes(path, old);
    PreviewSeams seams;
    seams.printDialog = [&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        return true;
    };
    SetPreviewSeams(seams);
    const PrinterPresence printers = SetPrinterPresence([] { return true; });
    MessageRecorder messages;
    ReportPreview preview(FourPages());
    {
        const FileSizeLimit fullDisk(1024);
        preview.printReport();
    }
    EXPECT_EQ(readBytes(path), old);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("quadro.pdf")});
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].icon, MessageIcon::Error);
    EXPECT_EQ(messages.shown[0].text,
              QStringLiteral("Não foi possível imprimir em \"%1\": o arquivo não pôde ser gravado.%2\n\nDetalhe: %3")
                  .arg(path, FileAdvice, QString::fromLocal8Bit(std::strerror(EFBIG))));

    messages.shown.clear();
    preview.printReport();
    SetPrinterPresence(printers);
    SetPreviewSeams(PreviewSeams());
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].icon, MessageIcon::Information);
    EXPECT_EQ(PdfText(path).count(QLatin1Char('\f')), 4);
}

// Without a printer the user is told so before the print dialog and may
// print to a file instead. A print to a file proposes the file the save
// dialog would (the documents folder, then the folder last saved in) and
// ends saying where the file went.
TEST(PrintReport, WithoutAPrinterTheUserIsToldAndAPrintToAFileSaysWhereItWent)
{
    const TemporaryHome home;
    const QString documents = home.documents();
    const QString proposed = documents + QStringLiteral("/Report.pdf");
    QTemporaryDir elsewhere;
    const QString chosen = elsewhere.filePath(QStringLiteral("quadro.pdf"));

    const QString noPrinter = QStringLiteral(
        "Nenhuma impressora está disponível: não há impressora instalada ou o serviço de impressão (CUPS) não está "
        "em funcionamento. O relatório não pode ser impresso em papel.\n\nPara imprimir, verifique se a impressora "
        "está ligada e peça ao administrador que a instale ou que inicie o serviço de impressão.\n\nDeseja gravar o "
        "relatório em um arquivo PDF?");
    const auto written = [](const QString& path) {
        return QStringLiteral("O relatório foi gravado no arquivo\n%1\n\nNada foi enviado a uma impressora.").arg(path);
    };
    const struct {
        const char* name;
        bool printers;
        int answer;    // to the question whether to print to a file
        bool accept;   // the print dialog's answer
        QString file;  // the file set in the dialog; empty: the one proposed
        QStringList shown;
        QString written;       // the file printed; empty: none
        QString nextProposal;  // the file the next save or print proposes
    } cases[] = {
        {"no printer, no file wanted", false, MbNo, true, {}, {noPrinter}, {}, proposed},
        {"no printer, the file proposed", false, MbYes, true, {}, {noPrinter, written(proposed)}, proposed, proposed},
        {"a printer, the dialog cancelled", true, MbYes, false, {}, {}, {}, proposed},
        {"a printer, a file chosen elsewhere",
         true,
         MbYes,
         true,
         chosen,
         {written(chosen)},
         chosen,
         elsewhere.filePath(QStringLiteral("Report.pdf"))},
    };
    for (const auto& test : cases) {
        ReportPreview::forgetSaveFolder();  // a new program run
        const PrinterPresence printers = SetPrinterPresence([&] { return test.printers; });
        QStringList dialogProposals;
        PreviewSeams seams;
        seams.printDialog = [&](QPrinter& printer) {
            dialogProposals.append(printer.outputFileName());
            if (!test.file.isEmpty())
                printer.setOutputFileName(test.file);
            return test.accept;
        };
        SetPreviewSeams(seams);
        MessageRecorder messages;
        messages.answer = test.answer;

        ReportPreview(FourPages()).printReport();

        SetPreviewSeams(PreviewSeams());
        SetPrinterPresence(printers);
        QStringList shown;
        for (const MessageRequest& message : messages.shown)
            shown.append(message.text);
        EXPECT_EQ(shown, test.shown) << test.name;
        if (!test.printers && !messages.shown.empty()) {
            EXPECT_EQ(messages.shown[0].icon, MessageIcon::Warning) << test.name;
            EXPECT_EQ(messages.shown[0].buttons, MbYes | MbNo) << test.name;
        }
        // The dialog is shown unless the user wants no file; it proposes the
        // documents folder.
        EXPECT_EQ(dialogProposals, test.answer == MbNo ? QStringList() : QStringList{proposed}) << test.name;
        if (!test.written.isEmpty()) {
            EXPECT_EQ(PdfText(test.written).count(QLatin1Char('\f')), 4) << test.name;
            QFile::remove(test.written);
        }
        EXPECT_TRUE(QDir(documents).isEmpty()) << test.name;
        EXPECT_EQ(ReportPreview::defaultFilePath(), test.nextProposal) << test.name;
    }
    ReportPreview::forgetSaveFolder();
}

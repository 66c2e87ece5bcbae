// Sending a report by e-mail: the copy handed to xdg-email, what the user is
// told when no mail program takes it, and the temporary copies removed.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdlib>

#include "preview/ReportPreview.h"
#include "support/PdfText.h"
#include "support/ScopedEnvironment.h"
#include "support/Seams.h"

// A forked child sees what other threads of the parent held as unreachable:
// in a sanitized build the leak check at its exit() would report that as the
// child's exit status, so it is off in the children these tests make.
namespace {
bool childOfFork = false;
}  // namespace

#ifdef __SANITIZE_ADDRESS__
extern "C" int __lsan_is_turned_off()
{
    return childOfFork ? 1 : 0;
}
#endif

namespace {

ReportDocument OnePage()
{
    PageText text;
    text.rect = QRectF(20, 20, 100, 10);
    text.text = QStringLiteral("Quadro enviado");
    ReportDocument document;
    document.pages.append(ReportPage{{text}});
    return document;
}

// The report copies left in a temporary folder: their paths.
QStringList CopiesIn(const QString& temporary)
{
    QStringList copies;
    for (const QString& folder : QDir(temporary).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        for (const QString& file : QDir(temporary + QLatin1Char('/') + folder).entryList(QDir::Files))
            copies.append(temporary + QLatin1Char('/') + folder + QLatin1Char('/') + file);
    return copies;
}

QString ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The process objects of the programs the preview left running.
QList<QProcess*> RunningComposers()
{
    return QCoreApplication::instance()->findChildren<QProcess*>(QString(), Qt::FindDirectChildrenOnly);
}

// Runs the event loop until every composer has ended and its end was told.
void WaitForComposers()
{
    const QDeadlineTimer deadline(30000);
    while (!RunningComposers().isEmpty() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QCoreApplication::processEvents();
}

const QString SaveAdvice =
    QStringLiteral(" Ou grave o relatório com \"Salvar em arquivo\" e anexe o arquivo à mensagem à mão.\n\nDetalhe: ");

const QString NoMailProgram =
    "Não foi possível entregar o relatório a um programa de e-mail: nenhum programa de e-mail está instalado ou "
    "definido como o padrão.\n\nInstale um programa de e-mail (por exemplo, o Thunderbird) e defina-o como o "
    "programa de e-mail padrão do computador." +
    SaveAdvice;

const QString MailProgramFails =
    "Não foi possível entregar o relatório a um programa de e-mail: o programa de e-mail não pôde ser "
    "aberto.\n\nVerifique o programa de e-mail padrão do computador." +
    SaveAdvice;

}  // namespace

// The real xdg-email is replaced by a script of the same name on PATH: it
// writes down its arguments and ends as a composer would, at once or when
// the test lets it (as on a busy machine, or with a mail program in the
// foreground). The preview answers at once and its window is closed before
// the composer ends. A composer that cannot take the report is told with
// what to do, however late, and its copy is gone by then; one that takes it
// keeps the copy and nothing is said; one still running when the program
// ends is killed without a word.
TEST(SendReportByMail, AComposerThatCannotTakeTheReportIsToldAndItsCopyRemoved)
{
    enum Then { EndsAtOnce, EndsWhenLetGo, ProgramEnds };
    const struct {
        const char* name;
        const char* script;  // how the composer ends; null: no xdg-email on PATH
        Then then;
        QString message;  // what the user is told, up to the detail; empty: nothing
        QString detail;   // the detail; empty: the system's text
    } cases[] = {
        {"no xdg-email",
         nullptr,
         EndsAtOnce,
         "Não foi possível entregar o relatório a um programa de e-mail: o programa xdg-email, que abre o programa "
         "de e-mail do computador, não foi encontrado.\n\nPeça ao administrador que instale o pacote xdg-utils e um "
         "programa de e-mail." +
             SaveAdvice,
         {}},
        {"no mail program", "exit 3", EndsAtOnce, NoMailProgram, "xdg-email terminou com o código 3"},
        {"no mail program, found late", "exit 3", EndsWhenLetGo, NoMailProgram, "xdg-email terminou com o código 3"},
        {"the mail program fails", "exit 4", EndsAtOnce, MailProgramFails, "xdg-email terminou com o código 4"},
        {"the composer crashes", "kill -KILL $$", EndsAtOnce, MailProgramFails, {}},
        {"handed over", "exit 0", EndsAtOnce, {}, {}},
        {"a mail program in the foreground, closed later", "exit 0", EndsWhenLetGo, {}, {}},
        {"the program ends first", "exit 3", ProgramEnds, {}, {}},
    };
    for (const auto& test : cases) {
        QTemporaryDir temporary;
        QTemporaryDir programs;
        ScopedEnvironment tmpdir("TMPDIR", QFile::encodeName(temporary.path()));
        const QString arguments = programs.filePath(QStringLiteral("arguments"));
        const QString waiting = programs.filePath(QStringLiteral("waiting"));
        const QString letGo = programs.filePath(QStringLiteral("go"));
        if (test.script) {
            QFile composer(programs.filePath(QStringLiteral("xdg-email")));
            ASSERT_TRUE(composer.open(QIODevice::WriteOnly));
            composer.write("#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + QFile::encodeName(arguments) + "'\n");
            if (test.then != EndsAtOnce)
                composer.write(": > '" + QFile::encodeName(waiting) + "'\nwhile [ ! -e '" + QFile::encodeName(letGo) +
                               "' ]; do /bin/sleep 0.05; done\n");
            composer.write(QByteArray(test.script) + "\n");
            composer.close();
            composer.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        MessageRecorder messages;
        qsizetype copiesWhenTold = -1;
        messages.onShow = [&](const MessageRequest&) { copiesWhenTold = CopiesIn(temporary.path()).size(); };
        {
            const ScopedEnvironment path("PATH", QFile::encodeName(programs.path()));
            ReportPreview(OnePage()).sendByMail();
        }
        if (test.then != EndsAtOnce) {
            // The window is free while the composer runs, with nothing said.
            const QDeadlineTimer deadline(30000);
            while (!QFile::exists(waiting) && !deadline.hasExpired())
                QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            EXPECT_TRUE(messages.shown.empty()) << test.name;
            EXPECT_EQ(CopiesIn(temporary.path()).size(), 1) << test.name;
            ASSERT_EQ(RunningComposers().size(), 1) << test.name;
            if (test.then == ProgramEnds)
                qDeleteAll(RunningComposers());  // as the application's end does
            else
                QFile(letGo).open(QIODevice::WriteOnly);
        }
        WaitForComposers();
        EXPECT_TRUE(RunningComposers().isEmpty()) << test.name;

        const QStringList copies = CopiesIn(temporary.path());
        if (test.message.isEmpty()) {
            EXPECT_TRUE(messages.shown.empty()) << test.name << ": " << messages.shown[0].text.toStdString();
            ASSERT_EQ(copies.size(), 1) << test.name;
            EXPECT_TRUE(copies[0].endsWith(QStringLiteral("/Report.pdf"))) << test.name;
            EXPECT_TRUE(PdfText(copies[0]).contains(QStringLiteral("Quadro enviado"))) << test.name;
            EXPECT_EQ(ReadFile(arguments), QStringLiteral("--attach\n%1\n").arg(copies[0])) << test.name;
        } else {
            ASSERT_EQ(messages.shown.size(), 1u) << test.name;
            EXPECT_EQ(messages.shown[0].icon, MessageIcon::Error) << test.name;
            const QString text = messages.shown[0].text;
            EXPECT_TRUE(text.startsWith(test.message)) << test.name << ": " << text.toStdString();
            const QString detail = text.mid(test.message.size());
            if (test.detail.isEmpty())
                EXPECT_FALSE(detail.isEmpty()) << test.name;  // the system's text
            else
                EXPECT_EQ(detail, test.detail) << test.name;
            EXPECT_EQ(copiesWhenTold, 0) << test.name;
            EXPECT_TRUE(QDir(temporary.path()).isEmpty()) << test.name << ": " << copies.join(' ').toStdString();
        }
    }
}

// The copies handed to mail programs stay while the program runs and are
// removed when it ends, also while a composer still runs: a child process
// sends two and exits.
TEST(SendReportByMail, CopiesHandedToMailProgramsAreRemovedWhenTheProgramEnds)
{
    QTemporaryDir temporary;
    ScopedEnvironment tmpdir("TMPDIR", QFile::encodeName(temporary.path()));
    PreviewSeams seams;
    seams.startProgram = [](const QString&, const QStringList&, const ProgramEnded&) {};  // runs on
    SetPreviewSeams(seams);

    EXPECT_EXIT(
        {
            childOfFork = true;
            SendReportByMail(OnePage());
            SendReportByMail(OnePage());
            std::exit(CopiesIn(temporary.path()).size() == 2 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");

    SetPreviewSeams(PreviewSeams());
    EXPECT_TRUE(QDir(temporary.path()).isEmpty()) << CopiesIn(temporary.path()).join(' ').toStdString();
}

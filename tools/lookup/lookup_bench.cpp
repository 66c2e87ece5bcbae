// korv_lookup_bench: times the journal lookup on a demo folder.
//
//   korv_lookup_bench SOURCE [--repeat 3]
//
// SOURCE is a demo folder's KORV.INI or a KORV<year>.FDB (see korv_demo).
// With no filter typed, it times, REPEAT times over and alternating, the
// window's "Pesquisa" up to the grid painted with its first rows, and the
// same query (same SQL, same parameters) read to its last row through the
// driver alone. It prints the median of each and their ratio, and the time a
// jump to the grid's last row takes to paint. A benchmark, not a test: it
// never fails on a figure.

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <algorithm>
#include <cstdio>
#include <exception>
#include <functional>
#include <vector>

#include "BenchTiming.h"
#include "HeadlessDataModule.h"
#include "ToolCommandLine.h"
#include "UConsultaContas.h"
#include "process/ConsoleText.h"

namespace {

// The query read to its end through the driver; answers the rows read.
qint64 driverOnly(const TFrmConsultaContas::Consulta& consulta)
{
    std::unique_ptr<dbx::ICursor> cursor = dm->Conexao.openCursor(consulta.sql, consulta.params);
    dbx::Row row;
    dbx::DbxError error;
    qint64 rows = 0;
    while (cursor->fetch(row, error))
        ++rows;
    if (error.failed)
        throw std::runtime_error(error.message.toStdString());
    return rows;
}

// "Pesquisa" up to the grid painted; answers the rows the grid holds.
int search(TFrmConsultaContas& window)
{
    window.BitBtn1->click();
    window.DBGrid1->viewport()->repaint();
    return window.DBGrid1->model()->rowCount();
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Times the journal lookup against its query alone."));
    parser.addPositionalArgument(QStringLiteral("source"), QStringLiteral("KORV.INI or KORV<year>.FDB"));
    const QCommandLineOption repeat(QStringLiteral("repeat"), QStringLiteral("Timed runs of each figure."),
                                    QStringLiteral("n"), QStringLiteral("3"));
    parser.addOption(repeat);
    if (const std::optional<int> code = ReadToolCommandLine(parser, app))
        return *code;
    if (parser.positionalArguments().size() != 1)
        return ToolUsageError(QStringLiteral("give one source, KORV.INI or KORV<year>.FDB"));

    try {
        HeadlessDataModule data(parser.positionalArguments().first());
        TFrmConsultaContas window;
        window.show();
        QApplication::processEvents();
        const TFrmConsultaContas::Consulta consulta = window.MontaConsulta();

        // Once each first: the database's pages come into the cache.
        const qint64 fetched = driverOnly(consulta);
        const int shown = search(window);
        std::vector<double> driver;
        std::vector<double> lookup;
        for (int r = 0; r < std::max(1, parser.value(repeat).toInt()); ++r) {
            driver.push_back(milliseconds([&] { driverOnly(consulta); }));
            lookup.push_back(milliseconds([&] { search(window); }));
        }
        std::printf("result rows: %lld through the driver, %d in the grid (%s)\n", static_cast<long long>(fetched),
                    shown, qPrintable(window.StatusBar1->currentMessage().trimmed()));
        std::printf("query through the driver alone: %10.1f ms (median of %zu)\n", median(driver), driver.size());
        std::printf("\"Pesquisa\" to the filled grid: %10.1f ms (median of %zu)\n", median(lookup), lookup.size());
        std::printf("ratio: %.2f\n", median(lookup) / median(driver));
        const double scroll = milliseconds([&] {
            window.DBGrid1->scrollToBottom();
            window.DBGrid1->viewport()->repaint();
        });
        std::printf("jump to the last row, painted: %.1f ms\n", scroll);
        return 0;
    } catch (const std::exception& e) {
        PrintProgramMessage(QStringLiteral("korv_lookup_bench"), QString::fromUtf8(e.what()));
        return 1;
    }
}

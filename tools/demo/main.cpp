// korv_demo: writes a demo data folder.
//   korv_demo FOLDER [--year N] [--rows N] [--seed N]

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <cstdio>
#include <exception>

#include "DemoGenerator.h"
#include "firebird/SqlConnection.h"
#include "process/Termination.h"

namespace {
int usage()
{
    std::fputs("usage: korv_demo FOLDER [--year N] [--rows N] [--seed N]\n", stderr);
    return 2;
}

int generate(const QStringList& arguments)
{
    // The last complete year, so that every quarter has its entries.
    DemoOptions options{QString(), QDate::currentDate().year() - 1, 50000, 1};
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument.startsWith(QLatin1String("--"))) {
            if (i + 1 >= arguments.size())
                return usage();
            bool ok = false;
            const qint64 value = arguments[++i].toLongLong(&ok);
            if (!ok || value <= 0)
                return usage();
            if (argument == QLatin1String("--year"))
                options.year = static_cast<int>(value);
            else if (argument == QLatin1String("--rows"))
                options.journalRows = value;
            else if (argument == QLatin1String("--seed"))
                options.seed = static_cast<quint32>(value);
            else
                return usage();
        } else if (options.folder.isEmpty()) {
            options.folder = argument;
        } else {
            return usage();
        }
    }
    if (options.folder.isEmpty())
        return usage();
    try {
        QElapsedTimer timer;
        timer.start();
        GenerateDemoFolder(options);
        std::printf("korv_demo: %s with %lld journal rows of %d in %.1f s\n",
                    qPrintable(DemoDatabaseFile(options)), static_cast<long long>(options.journalRows), options.year,
                    timer.elapsed() / 1000.0);
        return 0;
    } catch (const std::exception& error) {
        if (termination::Requested())
            return termination::ExitCode();  // cancelled; the old database stays
        std::fprintf(stderr, "korv_demo: %s\n", error.what());
        return 1;
    }
}

}  // namespace

int main(int argc, char* argv[])
{
    termination::Install();
    QCoreApplication app(argc, argv);
    const int code = generate(app.arguments().mid(1));
    EndDatabaseClients();
    return code;
}

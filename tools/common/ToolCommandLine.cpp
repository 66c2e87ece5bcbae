/*
 * Reads a tool's arguments into a parser the caller has filled, and maps help and refusals to exit
 * codes. A returned value stops the tool, and a parse failure goes through ToolUsageError, which
 * prints the reason under the application name.
 */
#include "ToolCommandLine.h"

#include <cstdio>

#include "process/ConsoleText.h"

std::optional<int> ReadToolCommandLine(QCommandLineParser& parser, const QCoreApplication& app)
{
    const QCommandLineOption help = parser.addHelpOption();
    if (!parser.parse(app.arguments()))
        return ToolUsageError(parser.errorText());
    if (parser.optionNames().contains(QStringLiteral("help-all")))
        parser.process(app);  // Qt's own options listed too; ends the process with 0
    if (parser.isSet(help)) {
        const QByteArray text = parser.helpText().toUtf8();
        std::fwrite(text.constData(), 1, static_cast<size_t>(text.size()), stdout);
        // Answers 1 if the help text could not be flushed to the standard output.
        return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
    }
    return std::nullopt;
}

int ToolUsageError(const QString& reason)
{
    PrintProgramMessage(QCoreApplication::applicationName(), reason + QStringLiteral(" (--help lists the options)"));
    return 2;
}

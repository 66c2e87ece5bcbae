/*
 * Turns CR and CR LF line breaks into line feeds and writes program messages as one UTF-8 line.
 */
#include "ConsoleText.h"

QString WithLineFeeds(const QString& text)
{
    QString fed = text;
    fed.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    fed.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return fed;
}

void PrintProgramMessage(const QString& program, const QString& message, std::FILE* stream)
{
    // Order matters: CR LF first, else it would become two line feeds.
    const QByteArray line = (program + QLatin1String(": ") + WithLineFeeds(message)).toUtf8() + '\n';
    std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stream);
    std::fflush(stream);
}

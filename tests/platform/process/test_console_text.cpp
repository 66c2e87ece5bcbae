// Texts written to a terminal: the line breaks a message box takes (CR,
// CR LF) become line feeds, so that no bare CR sends the cursor back over
// what was written.

#include <gtest/gtest.h>

#include <cstdio>

#include "process/ConsoleText.h"

namespace {

// What PrintProgramMessage writes, read back from a temporary file.
QByteArray printed(const QString& program, const QString& message)
{
    std::FILE* file = std::tmpfile();
    if (!file)
        return {};
    PrintProgramMessage(program, message, file);
    std::rewind(file);
    QByteArray bytes;
    char buffer[512];
    while (const size_t n = std::fread(buffer, 1, sizeof buffer, file))
        bytes.append(buffer, static_cast<qsizetype>(n));
    std::fclose(file);
    return bytes;
}

TEST(ConsoleText, MessagesReachTheTerminalWithLineFeedsOnly)
{
    const struct {
        const char* message;
        const char* expected;
    } cases[] = {
        // The locked-row message of statement 1's revenue update.
        {"Outro usuário está alterando a tabela de receitas neste momento. Nenhuma alteração foi feita, \r"
         "tente novamente em alguns instantes!",
         "korv_dump: Outro usuário está alterando a tabela de receitas neste momento. Nenhuma alteração foi feita, \n"
         "tente novamente em alguns instantes!\n"},
        {"a\r\nb", "korv_dump: a\nb\n"},              // CR LF: one line feed
        {"a\r\rb\n\nc", "korv_dump: a\n\nb\n\nc\n"},  // each CR a line, line feeds kept
        {"\n\r", "korv_dump: \n\n\n"},                // LF CR is two breaks
        {"sem quebras", "korv_dump: sem quebras\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        const QByteArray bytes = printed(QStringLiteral("korv_dump"), QString::fromUtf8(c.message));
        EXPECT_EQ(bytes, QByteArray(c.expected));
        EXPECT_FALSE(bytes.contains('\r'));
        EXPECT_EQ(WithLineFeeds(QString::fromUtf8(c.message)) + QLatin1Char('\n'),
                  QString::fromUtf8(c.expected).mid(QStringLiteral("korv_dump: ").size()));
    }
}

}  // namespace

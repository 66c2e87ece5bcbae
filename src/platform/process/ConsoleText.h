#pragma once
// Texts written to a terminal. The program's messages may break their lines
// with CR or CR LF, as message boxes take them; on a terminal a bare CR sends
// the cursor back to the start of the line, and what follows overwrites what
// came before. So every text a tool or the program writes to the standard
// error goes through here.

#include <QString>
#include <cstdio>

// `text` with each CR LF and each lone CR made a line feed.
QString WithLineFeeds(const QString& text);

// Writes "<program>: <message>" and a line feed to `stream` (the standard
// error by default), the message's line breaks made line feeds, in UTF-8.
void PrintProgramMessage(const QString& program, const QString& message, std::FILE* stream = stderr);

#pragma once
#include <QByteArray>
#include <QString>

// Windows-1252, the character set of the family's databases and files.
// 0x80-0x9F are not Latin-1 there: the euro sign, curly quotes, dashes and
// a few more live in that range. Characters that WIN1252 cannot hold become
// "?"; the five undefined bytes map to the control characters of the same code.
QString fromWin1252(const QByteArray& bytes);
QString fromWin1252(const char* data, int size);
QByteArray toWin1252(const QString& text);

/*
 * Converts between QString and WIN1252 bytes, one byte per character.
 */
#include "Win1252.h"

namespace {
// Code points of bytes 0x80-0x9F; 0 marks the five bytes WIN1252 leaves undefined.
const char16_t kHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

char encode(char16_t c)
{
    // ASCII and 0xA0-0xFF have the same values in both.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<char>(c);
    if (c >= 0x80 && c <= 0x9F)  // undefined byte read back from a database
        return static_cast<char>(c);
    // A code point found at kHigh[i] becomes byte 0x80 + i; index 2 holds 0x201A, so it becomes
    // 0x82.
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == c)
            return static_cast<char>(0x80 + i);
    // Any other character becomes "?".
    return '?';
}
}  // namespace

QString fromWin1252(const char* data, int size)
{
    QString text(size, Qt::Uninitialized);
    QChar* out = text.data();
    for (int i = 0; i < size; ++i) {
        const auto b = static_cast<unsigned char>(data[i]);
        // The five undefined bytes fail the test and become the control character of the same
        // code, which encode turns back into that byte.
        if (b >= 0x80 && b <= 0x9F && kHigh[b - 0x80] != 0)
            out[i] = QChar(kHigh[b - 0x80]);
        else
            out[i] = QChar(static_cast<char16_t>(b));
    }
    return text;
}

QString fromWin1252(const QByteArray& bytes)
{
    return fromWin1252(bytes.constData(), static_cast<int>(bytes.size()));
}

QByteArray toWin1252(const QString& text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // The pair's high surrogate is then encoded as "?", so a character outside the BMP gives
        // one byte; a lone surrogate also gives "?".
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;  // one character outside the BMP: one replacement
        bytes.append(c.isSurrogate() ? '?' : encode(c.unicode()));
    }
    return bytes;
}

// Windows-1252 conversion: the range 0x80-0x9F is where it differs from Latin-1.

#include <gtest/gtest.h>

#include "firebird/Win1252.h"

namespace {

TEST(Win1252, MapsTheRangeWhereItDiffersFromLatin1)
{
    const struct {
        unsigned char byte;
        char16_t code;
    } cases[] = {
        {0x80, 0x20AC},  // euro sign
        {0x93, 0x201C},  // left double quotation mark
        {0x94, 0x201D},  // right double quotation mark
        {0x96, 0x2013},  // en dash
        {0x97, 0x2014},  // em dash
        {0x85, 0x2026},  // ellipsis
        {0x9F, 0x0178},  // Y with diaeresis
        {0xE7, 0x00E7},  // c cedilla: Latin-1 from 0xA0 on
        {0xE3, 0x00E3}, {0x41, 0x0041},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.byte));
        const QByteArray bytes(1, char(c.byte));
        EXPECT_EQ(fromWin1252(bytes), QString(QChar(c.code)));
        EXPECT_EQ(toWin1252(QString(QChar(c.code))), bytes);
    }
}

TEST(Win1252, UndefinedBytesRoundTripAndUnmappableTextBecomesQuestionMarks)
{
    // The five bytes WIN1252 leaves undefined come back as they went.
    const QByteArray undefined("\x81\x8D\x8F\x90\x9D", 5);
    EXPECT_EQ(toWin1252(fromWin1252(undefined)), undefined);

    // Characters outside the set, a surrogate pair among them, become one "?" each.
    EXPECT_EQ(toWin1252(QString::fromUtf8("a\u4e2d\U0001F600b\u0394")), QByteArray("a??b?"));
}

}  // namespace

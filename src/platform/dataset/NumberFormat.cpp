#include "NumberFormat.h"

#include <QVector>
#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

// One section of a pattern: literal text around the number and the shape of
// the number itself.
struct Section {
    QString prefix;
    QString suffix;
    bool thousands = false;
    int integerZeros = 0;  // integer digits always shown
    int minDecimals = 0;   // decimals always shown ("0" after the point)
    int maxDecimals = 0;   // decimals shown at most ("0" and "#" after the point)
};

// A character of a pattern; text in quotes is literal (the quotes dropped).
struct Token {
    QChar c;
    bool quoted = false;
};
using Tokens = QVector<Token>;

Tokens tokenize(const QString& pattern)
{
    Tokens tokens;
    QChar quote;
    for (QChar c : pattern) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                tokens.append(Token{c, true});
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else {
            tokens.append(Token{c, false});
        }
    }
    return tokens;
}

bool is(const Token& token, char c)
{
    return !token.quoted && token.c == QLatin1Char(c);
}

bool isPlaceholder(const Token& token)
{
    return is(token, '0') || is(token, '#');
}

// Splits at ";" outside quotes.
QVector<Tokens> splitSections(const Tokens& tokens)
{
    QVector<Tokens> sections(1);
    for (const Token& token : tokens) {
        if (is(token, ';'))
            sections.append(Tokens());
        else
            sections.last().append(token);
    }
    return sections;
}

QString text(const Tokens& tokens, qsizetype from, qsizetype to)
{
    QString out;
    for (qsizetype i = from; i < to; ++i)
        out.append(tokens[i].c);
    return out;
}

Section parseSection(const Tokens& tokens)
{
    Section section;
    // The number runs from the first placeholder to the last.
    qsizetype first = -1, last = -1;
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        if (isPlaceholder(tokens[i])) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    if (first < 0) {
        section.prefix = text(tokens, 0, tokens.size());
        return section;
    }
    section.prefix = text(tokens, 0, first);
    section.suffix = text(tokens, last + 1, tokens.size());
    bool afterPoint = false;
    for (qsizetype i = first; i <= last; ++i) {
        const Token& token = tokens[i];
        if (is(token, '.')) {
            afterPoint = true;
        } else if (is(token, ',') && !afterPoint) {
            section.thousands = true;
        } else if (isPlaceholder(token)) {
            if (afterPoint) {
                ++section.maxDecimals;
                if (is(token, '0'))
                    section.minDecimals = section.maxDecimals;
            } else if (is(token, '0')) {
                ++section.integerZeros;
            }
        }
    }
    return section;
}

// The decimal digits of a non-negative value rounded half away from zero to
// `decimals` places, from its 15 significant digits.
struct Digits {
    QString integer;   // without leading zeros, possibly empty
    QString decimals;  // exactly the requested count
    bool zero = true;
};

Digits roundedDigits(double value, int decimals)
{
    Digits result;
    result.decimals = QString(decimals, QLatin1Char('0'));
    if (value == 0.0)
        return result;
    // Written as "d.dddddddddddddde[+-]x" whatever the C locale, which the
    // application sets from the environment (a decimal comma in pt_BR).
    char buffer[40];
    const char* end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 14).ptr;
    const QString text = QString::fromLatin1(buffer, end - buffer);
    const int e = text.indexOf(QLatin1Char('e'));
    QString digits = text.left(e).remove(QLatin1Char('.'));  // 15 digits
    int pointPos = text.mid(e + 1).toInt() + 1;              // digits before the point

    const int keep = pointPos + decimals;
    if (keep < 0)
        return result;
    if (keep < digits.size()) {
        const bool up = digits[keep] >= QLatin1Char('5');
        digits.truncate(keep);
        if (up) {
            int i = keep - 1;
            for (; i >= 0; --i) {
                if (digits[i] == QLatin1Char('9')) {
                    digits[i] = QLatin1Char('0');
                } else {
                    digits[i] = QChar(digits[i].unicode() + 1);
                    break;
                }
            }
            if (i < 0) {
                digits.prepend(QLatin1Char('1'));
                ++pointPos;
            }
        }
    }
    // Place the point: pad with zeros on either side as needed.
    if (pointPos < 0) {
        digits.prepend(QString(-pointPos, QLatin1Char('0')));
        pointPos = 0;
    }
    if (digits.size() < pointPos + decimals)
        digits.append(QString(pointPos + decimals - digits.size(), QLatin1Char('0')));
    result.integer = digits.left(pointPos);
    result.decimals = digits.mid(pointPos, decimals);
    while (result.integer.startsWith(QLatin1Char('0')))
        result.integer.remove(0, 1);
    result.zero = true;
    for (QChar c : result.integer + result.decimals)
        if (c != QLatin1Char('0'))
            result.zero = false;
    return result;
}

QString formatDigits(const Section& section, Digits digits)
{
    QString integer = digits.integer;
    if (integer.size() < section.integerZeros)
        integer.prepend(QString(section.integerZeros - integer.size(), QLatin1Char('0')));
    if (section.thousands) {
        for (int i = integer.size() - 3; i > 0; i -= 3)
            integer.insert(i, QLatin1Char('.'));
    }
    QString decimals = digits.decimals;
    while (decimals.size() > section.minDecimals && decimals.endsWith(QLatin1Char('0')))
        decimals.chop(1);
    QString number = integer;
    if (!decimals.isEmpty())
        number += QLatin1Char(',') + decimals;
    return section.prefix + number + section.suffix;
}

}  // namespace

QString FormatFloat(const QString& pattern, double value)
{
    if (!std::isfinite(value))
        return QString();
    const QVector<Tokens> parts = splitSections(tokenize(pattern));
    QVector<Section> sections;
    for (const Tokens& part : parts)
        sections.append(parseSection(part));

    const bool negative = value < 0;
    const bool ownNegative = negative && parts.size() >= 2 && !parts[1].isEmpty();
    const Section& section = ownNegative ? sections[1] : sections[0];
    const Digits digits = roundedDigits(std::fabs(value), section.maxDecimals);
    if (digits.zero) {
        const bool ownZero = parts.size() >= 3 && !parts[2].isEmpty();
        const Section& zeroSection = ownZero ? sections[2] : sections[0];
        return formatDigits(zeroSection, roundedDigits(0.0, zeroSection.maxDecimals));
    }
    const QString text = formatDigits(section, digits);
    return negative && !ownNegative ? QLatin1Char('-') + text : text;
}

namespace {

// Literal text in a spreadsheet format: in double quotes, a quote itself
// escaped outside them.
QString quotedLiteral(const QString& literal)
{
    if (literal.isEmpty())
        return QString();
    QString out = QStringLiteral("\"");
    for (QChar c : literal)
        out += c == QLatin1Char('"') ? QStringLiteral("\"\\\"\"") : QString(c);
    return out + QLatin1Char('"');
}

QString spreadsheetSection(const Tokens& tokens)
{
    const Section section = parseSection(tokens);
    if (!std::any_of(tokens.begin(), tokens.end(), isPlaceholder))
        return quotedLiteral(section.prefix);
    QString number;
    if (section.minDecimals == 0 && section.maxDecimals > 0) {
        // Optional decimals only: the spreadsheet would show a bare point
        // after a whole number, where its general format shows none.
        number = QStringLiteral("General");
    } else {
        const int zeros = section.integerZeros;
        const int digits = section.thousands ? qMax(zeros, 4) : qMax(zeros, 1);
        number = QString(digits - zeros, QLatin1Char('#')) + QString(zeros, QLatin1Char('0'));
        if (section.thousands)
            number.insert(1, QLatin1Char(','));
        if (section.maxDecimals > 0)
            number += QLatin1Char('.') + QString(section.minDecimals, QLatin1Char('0')) +
                      QString(section.maxDecimals - section.minDecimals, QLatin1Char('#'));
    }
    return quotedLiteral(section.prefix) + number + quotedLiteral(section.suffix);
}

}  // namespace

QString SpreadsheetNumberFormat(const QString& pattern)
{
    const QVector<Tokens> parts = splitSections(tokenize(pattern));
    const QString positive = spreadsheetSection(parts[0]);
    // An absent or empty negative section is the first one with a minus; an
    // empty zero section is the first one.
    const bool ownNegative = parts.size() >= 2 && !parts[1].isEmpty();
    const bool ownZero = parts.size() >= 3 && !parts[2].isEmpty();
    if (!ownNegative && !ownZero)
        return positive;
    const QString negative = ownNegative ? spreadsheetSection(parts[1]) : QStringLiteral("\"-\"") + positive;
    return positive + QLatin1Char(';') + negative +
           (ownZero ? QLatin1Char(';') + spreadsheetSection(parts[2]) : QString());
}

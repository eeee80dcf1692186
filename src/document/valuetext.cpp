/*
 * Turns settings text into flags and numbers and back. The readers walk the text by index and stop
 * at the first character that does not fit, so no input counts as an error. Both integer widths
 * share one template, and the float reader narrows the result of the double reader. Nothing is
 * kept between calls apart from one cached locale object.
 */
#include "document/valuetext.h"

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <locale.h>
#include <string>

namespace {

bool isSpace(QChar c)
{
    // The same white space the earlier readers skipped: blanks and tabs, plus
    // line breaks so that an indented element still reads.
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') ||
           c == QLatin1Char('\r') || c == QChar(0x00A0);
}

// ASCII digits only. QChar::isDigit would also accept digits of other scripts, which the
// subtraction of '0' and the casts to char further down cannot handle.
bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

qsizetype skipSpace(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && isSpace(text.at(i)))
        ++i;
    return i;
}

// Int must be signed, since the negative branch counts down from 0 towards min(). Text without
// digits gives 0, and so does a lone sign.
template <typename Int> Int readInteger(const QString &text)
{
    qsizetype i = skipSpace(text);
    bool negative = false;
    if (i < text.size() && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    // Accumulate towards the sign so that the minimum value itself is reachable.
    Int value = 0;
    for (; i < text.size() && isDigit(text.at(i)); ++i) {
        const Int digit = static_cast<Int>(text.at(i).unicode() - '0');
        if (negative) {
            // Tested before the multiplication, because signed overflow is undefined. For int32_t
            // and digit 8 the bound is -214748364, so -2147483648 is still reached; digit 9 moves
            // the bound to -214748363 and the same prefix saturates.
            if (value < (std::numeric_limits<Int>::min() + digit) / 10)
                return std::numeric_limits<Int>::min();
            value = value * 10 - digit;
        } else {
            // The mirror case: 214748364 followed by 7 gives the int32_t maximum exactly, followed
            // by 8 it saturates.
            if (value > (std::numeric_limits<Int>::max() - digit) / 10)
                return std::numeric_limits<Int>::max();
            value = value * 10 + digit;
        }
    }
    return value;
}

} // namespace

// The first character after the sign and zeros decides. "007" and "-1" are true; "00" runs out of
// text and "0.5" stops at the point, so both are false.
bool readFlag(const QString &text)
{
    qsizetype i = skipSpace(text);
    if (i < text.size() && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-')))
        ++i;
    while (i < text.size() && text.at(i) == QLatin1Char('0'))
        ++i;
    if (i >= text.size())
        return false;
    const QChar c = text.at(i);
    return c == QLatin1Char('Y') || c == QLatin1Char('y') || c == QLatin1Char('T') ||
           c == QLatin1Char('t') || (c >= QLatin1Char('1') && c <= QLatin1Char('9'));
}

int32_t readInt32(const QString &text)
{
    return readInteger<int32_t>(text);
}

int64_t readInt64(const QString &text)
{
    return readInteger<int64_t>(text);
}

double readDouble(const QString &text)
{
    // Collect the longest decimal number at the start as ASCII; the process
    // locale must not decide what the decimal separator is.
    qsizetype i = skipSpace(text);
    std::string number;
    if (i < text.size() && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-'))) {
        if (text.at(i) == QLatin1Char('-'))
            number += '-';
        ++i;
    }
    bool anyDigit = false;
    for (; i < text.size() && isDigit(text.at(i)); ++i) {
        number += char(text.at(i).unicode());
        anyDigit = true;
    }
    // Digits may stand on either side of the point: ".5" and "5." both read as numbers, while a
    // lone "." leaves anyDigit false and gives 0.
    if (i < text.size() && text.at(i) == QLatin1Char('.')) {
        number += '.';
        for (++i; i < text.size() && isDigit(text.at(i)); ++i) {
            number += char(text.at(i).unicode());
            anyDigit = true;
        }
    }
    if (!anyDigit)
        return 0.0;
    // The exponent is gathered apart and joined on only when it has a digit, so "12e" and "12e+"
    // read as 12.
    if (i < text.size() && (text.at(i) == QLatin1Char('e') || text.at(i) == QLatin1Char('E'))) {
        std::string exponent = "e";
        qsizetype j = i + 1;
        if (j < text.size() && (text.at(j) == QLatin1Char('+') || text.at(j) == QLatin1Char('-')))
            exponent += char(text.at(j++).unicode());
        bool exponentDigit = false;
        for (; j < text.size() && isDigit(text.at(j)); ++j) {
            exponent += char(text.at(j).unicode());
            exponentDigit = true;
        }
        if (exponentDigit)
            number += exponent;
    }
    // The sanitised text can only be a plain decimal number, so strtod in the
    // C locale gives the nearest double, HUGE_VAL on overflow and 0 on underflow.
    static const locale_t cLocale = newlocale(LC_NUMERIC_MASK, "C", nullptr);
    const double value = strtod_l(number.c_str(), nullptr, cLocale);
    if (std::isnan(value))
        return 0.0;
    // An overflowing number such as "1e999" becomes the largest finite double, with its sign kept.
    if (std::isinf(value))
        return value > 0 ? std::numeric_limits<double>::max() : -std::numeric_limits<double>::max();
    return value;
}

float readFloat(const QString &text)
{
    // Clamped while still a double, because converting a value outside the float range is
    // undefined. "1e39" gives the largest float.
    const double value = readDouble(text);
    const double limit = std::numeric_limits<float>::max();
    if (value > limit)
        return std::numeric_limits<float>::max();
    if (value < -limit)
        return -std::numeric_limits<float>::max();
    return static_cast<float>(value);
}

QString formatFlag(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

QString formatFloat(double value)
{
    // Six decimals limit what survives a save: 0.0000004 is written as "0.000000" and reads back
    // as 0.
    return QString::number(value, 'f', 6);
}

QString formatInt(int64_t value)
{
    return QString::number(static_cast<qlonglong>(value));
}

QString formatUInt(uint64_t value)
{
    return QString::number(static_cast<qulonglong>(value));
}

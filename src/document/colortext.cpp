/*
 * Converts colours between QColor and the two text forms found in settings files. readColorText
 * picks the parser by whether the text holds a space; both parsers yield components from 0 to 1.
 * Writing has one form only, the calibrated one, and componentText tests each candidate with the
 * same readFloat and clamping that colorFromString uses, so a written colour reads back unchanged.
 */
#include "document/colortext.h"

#include "document/valuetext.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

namespace {

float clampUnit(float value)
{
    return std::clamp(value, 0.0f, 1.0f);
}

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

// Both at and at + 1 must lie inside `digits`. One bad digit zeroes the whole pair: "fg" gives 0,
// not 0xf0.
float hexPair(const QString &digits, qsizetype at)
{
    const int high = hexDigit(digits.at(at));
    const int low = hexDigit(digits.at(at + 1));
    if (high < 0 || low < 0)
        return 0.0f;
    return float(high * 16 + low) / 255.0f;
}

// A stored 16-bit component in the shortest decimal form (at most six
// significant digits, never in exponent form) that reads back as the same
// component: "0.5" stays "0.5" rather than 32768 / 65535 = "0.500008".
QString componentText(quint16 stored)
{
    // Zero has no logarithm, so it must be dealt with before log10 below.
    if (stored == 0)
        return QStringLiteral("0");
    if (stored == 0xffff)
        return QStringLiteral("1");
    const double value = double(stored) / 65535.0;
    // Zeros between the point and the first significant digit, which do not count towards the six:
    // for 0.0123 the logarithm is about -1.91, its floor -2, so there is 1, and the first try
    // prints "0.01".
    const int leadingZeros = std::max(0, -1 - int(std::floor(std::log10(value))));
    QString text;
    for (int digits = 1; digits <= 6; ++digits) {
        text = QString::number(value, 'f', leadingZeros + digits);
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
        // Read back the way the reader reads it.
        if (QColor::fromRgbF(clampUnit(readFloat(text)), 0.0f, 0.0f).rgba64().red() == stored)
            break;
    }
    return text;
}

} // namespace

QColor colorFromString(const QString &text, const QString &colorSpace)
{
    Q_UNUSED(colorSpace);
    const QStringList tokens = text.split(QLatin1Char(' '));
    auto component = [&](qsizetype index, float missing) {
        return index < tokens.size() ? clampUnit(readFloat(tokens.at(index))) : missing;
    };
    return QColor::fromRgbF(component(1, 0.0f), component(2, 0.0f), component(3, 0.0f),
                            component(4, 1.0f));
}

QColor colorWithCSS(const QString &text)
{
    if (text.isEmpty())
        return QColor::fromRgbF(0, 0, 0, 1);
    QString digits = text;
    if (digits.startsWith(QLatin1Char('#')))
        digits.remove(0, 1);
    // These steps bring every length to 3, 4, 6 or 8 digits: "f" becomes "00f", five digits become
    // six, seven become eight, and longer texts keep their last eight.
    if (digits.size() <= 2)
        digits = digits.rightJustified(3, QLatin1Char('0'));
    else if (digits.size() == 5 || digits.size() == 7)
        digits.prepend(QLatin1Char('0'));
    else if (digits.size() > 8)
        digits = digits.right(8);

    // Each digit of a short form stands for a doubled one: "f80" becomes "ff8800", and "8f00"
    // becomes "88ff0000" with alpha 0x88.
    if (digits.size() == 3 || digits.size() == 4) {
        QString doubled;
        for (const QChar c : std::as_const(digits)) {
            doubled += c;
            doubled += c;
        }
        digits = doubled;
    }
    float alpha = 1.0f;
    qsizetype at = 0;
    // Only 6 or 8 digits are possible here, so the pairs read below stay inside the text. With 8,
    // alpha comes first and the colour starts at index 2.
    if (digits.size() == 8) {
        alpha = hexPair(digits, 0);
        at = 2;
    }
    return QColor::fromRgbF(hexPair(digits, at), hexPair(digits, at + 2), hexPair(digits, at + 4),
                            alpha);
}

QColor readColorText(const QString &text, bool *fromHex)
{
    const bool calibrated = text.count(QLatin1Char(' ')) >= 1;
    if (fromHex)
        *fromHex = !calibrated;
    return calibrated ? colorFromString(text, QStringLiteral("NSCalibratedRGBColorSpace"))
                      : colorWithCSS(text);
}

QString writeColorText(const QColor &color)
{
    if (!color.isValid())
        return QString();
    // toRgb() comes first because the colour may be held in another model, such as HSV.
    const QRgba64 rgb = color.toRgb().rgba64();
    return QStringLiteral("NSCalibratedRGBColorSpace ") + componentText(rgb.red()) +
           QLatin1Char(' ') + componentText(rgb.green()) + QLatin1Char(' ') +
           componentText(rgb.blue()) + QLatin1Char(' ') + componentText(rgb.alpha());
}

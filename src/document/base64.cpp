/*
 * Encodes bytes through Qt and decodes them with its own strict loop, which yields no value rather
 * than partial data. Padding is stripped and the length checked before any character is decoded.
 */
#include "document/base64.h"

namespace {

int sextet(char16_t c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

} // namespace

QString encodeBase64(const QByteArray &data)
{
    return QString::fromLatin1(data.toBase64());
}

std::optional<QByteArray> decodeBase64(const QString &text)
{
    qsizetype length = text.size();
    qsizetype padding = 0;
    while (length > 0 && text.at(length - 1) == QLatin1Char('=')) {
        --length;
        ++padding;
    }
    // With padding the whole text comes in groups of four; without, a lone
    // character in the last group cannot carry a byte.
    if (padding > 2)
        return std::nullopt;
    if (padding > 0 && (length + padding) % 4 != 0)
        return std::nullopt;
    if (length % 4 == 1)
        return std::nullopt;

    QByteArray out;
    out.reserve(length / 4 * 3 + 2);
    uint32_t buffer = 0;
    int bits = 0;
    for (qsizetype i = 0; i < length; ++i) {
        const int value = sextet(text.at(i).unicode());
        if (value < 0)
            return std::nullopt;
        // Older bits fall off the top harmlessly, as fewer than 8 are pending between rounds.
        // "TWE=" supplies 18 bits: two bytes, "Ma", and 2 left over.
        buffer = (buffer << 6) | uint32_t(value);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.append(char((buffer >> bits) & 0xFF));
        }
    }
    // The leftover bits must be zero: "TWE" passes, but "TWF" leaves 01 and is refused.
    if ((buffer & ((1u << bits) - 1)) != 0)
        return std::nullopt;
    return out;
}

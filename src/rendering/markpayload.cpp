/*
 * Packs a short text and its checksum into a fixed array of bits and unpacks it again. encode
 * relies on refusal to keep the text within its buffer, then appends crc32 of the padded bytes.
 * decode reverses that layout and gives a text only once checksum, padding and UTF-8 all hold.
 */
#include "rendering/markpayload.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QStringDecoder>

namespace MarkPayload {

uint32_t crc32(const uint8_t *data, int size)
{
    // Reflected CRC-32 with polynomial 0xEDB88320 (the one of zip and PNG).
    uint32_t crc = 0xFFFFFFFFu;
    for (int i = 0; i < size; ++i) {
        crc ^= data[i];
        // The subtraction gives all ones when the lowest bit is set and zero otherwise, so the
        // polynomial is applied without a branch.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

QString refusal(const QString &text)
{
    if (text.isEmpty())
        return QCoreApplication::translate("InvisibleMark", "The invisible mark text is empty.");
    const QByteArray utf8 = text.toUtf8();
    if (utf8.size() > kTextBytes)
        return QCoreApplication::translate(
                   "InvisibleMark",
                   "The invisible mark text \"%1\" is %2 bytes of UTF-8; at most %3 fit.")
            .arg(text)
            .arg(utf8.size())
            .arg(kTextBytes);
    if (utf8.contains('\0'))
        return QCoreApplication::translate("InvisibleMark",
                                           "The invisible mark text contains a zero character.");
    return {};
}

std::optional<Bits> encode(const QString &text)
{
    if (!refusal(text).isEmpty())
        return std::nullopt;
    const QByteArray utf8 = text.toUtf8();
    uint8_t bytes[kTextBytes + 4] = {};
    for (int i = 0; i < utf8.size(); ++i)
        bytes[i] = static_cast<uint8_t>(utf8[i]);
    // The sum covers the zero padding too, so decode can check it before knowing the text's
    // length.
    const uint32_t crc = crc32(bytes, kTextBytes);
    for (int i = 0; i < 4; ++i)
        bytes[kTextBytes + i] = static_cast<uint8_t>(crc >> (8 * i));
    Bits bits{};
    // Lowest bit first within each byte: "A" (0x41) in byte 0 sets bits 0 and 6. decode must keep
    // the same order.
    for (int i = 0; i < kBits; ++i)
        bits[i] = (bytes[i / 8] >> (i % 8)) & 1u;
    return bits;
}

std::optional<QString> decode(const Bits &bits)
{
    uint8_t bytes[kTextBytes + 4] = {};
    for (int i = 0; i < kBits; ++i)
        bytes[i / 8] |= static_cast<uint8_t>((bits[i] & 1u) << (i % 8));
    uint32_t stored = 0;
    for (int i = 0; i < 4; ++i)
        stored |= uint32_t(bytes[kTextBytes + i]) << (8 * i);
    if (stored != crc32(bytes, kTextBytes))
        return std::nullopt;
    int length = 0;
    // A text of exactly eight bytes has no zero after it, so the bound ends the scan.
    while (length < kTextBytes && bytes[length] != 0)
        ++length;
    if (length == 0)
        return std::nullopt;
    // Rejects a zero inside the text, which encode never produces.
    for (int i = length; i < kTextBytes; ++i)
        if (bytes[i] != 0)
            return std::nullopt;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(QByteArrayView(reinterpret_cast<const char *>(bytes), length));
    if (utf8.hasError())
        return std::nullopt;
    return text;
}

} // namespace MarkPayload

#pragma once
// The text an invisible mark carries, as the bits spread through the photo:
// up to eight bytes of UTF-8, zero-padded, followed by a CRC-32 of those
// bytes. A reader reports a text only when the CRC matches and the bytes are
// valid UTF-8 without inner zeros, so a damaged read gives no text rather than
// a wrong one. Each payload checked from a photo without a mark passes with
// probability 2^-32 (about 2.3e-10).

#include <QString>
#include <array>
#include <cstdint>
#include <optional>

namespace MarkPayload {

constexpr int kTextBytes = 8;
constexpr int kBits = kTextBytes * 8 + 32;
using Bits = std::array<uint8_t, kBits>; // 0 or 1 each

// Why `text` cannot be carried, or an empty string when it can.
QString refusal(const QString &text);

// The bits for `text`; none when refusal(text) is not empty.
std::optional<Bits> encode(const QString &text);

// The text the bits carry; none when the check fails.
std::optional<QString> decode(const Bits &bits);

uint32_t crc32(const uint8_t *data, int size);

} // namespace MarkPayload

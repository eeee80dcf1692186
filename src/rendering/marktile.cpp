/*
 * Turns a key into a fixed arrangement of one tile, and a payload into that tile's chip values.
 * The key is hashed into a seed, whose number sequence first shuffles the chips and then draws
 * their signs. values then multiplies each chip's sign by the bit assigned to it, so equal keys
 * give equal layouts.
 */
#include "rendering/marktile.h"

#include "rendering/markcode.h"

#include <algorithm>
#include <numeric>

namespace {

// splitmix64: small, fast and the same on every platform.
struct KeyedSequence {
    uint64_t state;
    uint64_t next()
    {
        uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    uint32_t below(uint32_t n) { return static_cast<uint32_t>(next() % n); }
};

uint64_t seedOf(const QByteArray &key)
{
    // FNV-1a over the key.
    uint64_t h = 0xCBF29CE484222325ull;
    for (char c : key) {
        // The cast keeps bytes above 127 from being sign-extended where char is signed, which
        // would change the seed between platforms.
        h ^= static_cast<uint8_t>(c);
        h *= 0x100000001B3ull;
    }
    return h;
}

} // namespace

int markTileBits(MarkFormat format)
{
    return format == MarkFormat::Coded ? MarkCode::kCodedBits : MarkPayload::kBits;
}

MarkTile::MarkTile(const QByteArray &key, MarkFormat format) : format(format)
{
    KeyedSequence random{seedOf(key)};
    std::array<int, kTileChipCount> order;
    std::iota(order.begin(), order.end(), 0);
    for (int i = kTileChipCount - 1; i > 0; --i)
        std::swap(order[i], order[random.below(uint32_t(i + 1))]);
    // The first quarter of the shuffled chips synchronise; the rest take the
    // bits in turn, so every bit is spread evenly over the tile.
    constexpr int syncChips = kTileChipCount / 4;
    const int bits = markTileBits(format);
    for (int i = 0; i < kTileChipCount; ++i) {
        const int chip = order[i];
        // With 1024 chips, 256 synchronise and 768 carry bits: for 96 payload bits, i = 256 and i
        // = 352 both take bit 0, eight chips per bit.
        bitOfChip[chip] = i < syncChips ? -1 : int16_t((i - syncChips) % bits);
        // Drawn for synchronisation chips too, so the signs do not depend on the format.
        sign[chip] = (random.next() >> 40) & 1 ? 1 : -1;
    }
}

std::array<float, kTileChipCount> MarkTile::values(const MarkPayload::Bits &payload) const
{
    const MarkCode::Coded coded = MarkCode::encode(payload);
    const uint8_t *bits = format == MarkFormat::Coded ? coded.data() : payload.data();
    std::array<float, kTileChipCount> v{};
    for (int c = 0; c < kTileChipCount; ++c) {
        const int bit = bitOfChip[c];
        const int value = bit < 0 ? 1 : (bits[bit] ? 1 : -1);
        v[c] = float(sign[c] * value);
    }
    return v;
}

QByteArray defaultMarkKey()
{
    // Changing this text changes the layout, so marks already made with it would no longer be
    // found.
    return QByteArrayLiteral("orlisk invisible mark 1");
}

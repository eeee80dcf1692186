#pragma once
// The keyed layout shared by the mark's embedder and its detector.
//
// The photo is covered by a square grid of "chips", 128 of them across its
// shorter side (256 from kFineGridShortSide pixels up), so the grid is tied
// to the picture rather than to its pixel count and a resized photo keeps the
// same grid. Large photos take the finer grid because the mark's strength
// per bit grows with the number of chips, and their chips stay large enough
// to survive a reduction to half size. The chips
// repeat in tiles of kTileChips x kTileChips. A quarter of a tile's chips are
// synchronisation chips with known signs, which let the detector find where
// the tiles start after a crop; each of the others carries one bit,
// multiplied by a keyed pseudo-random sign (spread spectrum). In the coded
// format those are the bits of markcode.h, each on two chips of every tile;
// marks made before that code carry the payload bits repeated, each on
// eight chips. The keyed order of the chips interleaves the bits: neighbours
// in the code fall at unrelated places of the tile, so that damage to one
// part of it is spread thinly over the code.

#include "rendering/markpayload.h"

#include <QByteArray>
#include <array>
#include <cstdint>

constexpr int kTileChips = 32;
constexpr int kTileChipCount = kTileChips * kTileChips;
constexpr int kChipsPerShortSide = 128;
constexpr int kFineChipsPerShortSide = 256;
constexpr int kFineGridShortSide = 2000;
inline int chipsPerShortSide(int shortSide)
{
    return shortSide >= kFineGridShortSide ? kFineChipsPerShortSide : kChipsPerShortSide;
}
// Below this shorter side a chip would be under two pixels across.
constexpr int kMarkMinimumShortSide = 256;

enum class MarkFormat {
    Coded,    // the bits of MarkCode, what every new mark carries
    Repeated, // the payload bits themselves, read for older marks
};

// The number of bits a tile of `format` carries.
int markTileBits(MarkFormat format);

struct MarkTile {
    MarkFormat format;
    // For each chip in row-major order: -1 for a synchronisation chip, else
    // the bit it carries (of markTileBits(format)).
    std::array<int16_t, kTileChipCount> bitOfChip{};
    // The keyed sign of each chip (the sync sign for synchronisation chips),
    // the same in both formats, as are the synchronisation chips.
    std::array<int8_t, kTileChipCount> sign{};

    explicit MarkTile(const QByteArray &key, MarkFormat format = MarkFormat::Coded);

    // The chip values, +1 or -1, for a payload.
    std::array<float, kTileChipCount> values(const MarkPayload::Bits &bits) const;
};

// The key used by the application's own marks.
QByteArray defaultMarkKey();

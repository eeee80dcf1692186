#pragma once
// Reads the invisible mark of invisiblemark.h back from a photo's pixels,
// after it may have been recompressed, resized or cropped (not rotated or
// mirrored).
//
// The brightness is reduced until a chip is a few pixels across and its
// smooth content is subtracted, leaving texture, noise and the mark. Because
// the mark repeats in tiles, that residual correlates with itself at the
// tile period: the strongest peak of its autocorrelation, refined at
// multiples, gives the period, hence the scale. When none of the strongest
// peaks finds the tiles, the broadest are tried as well: in a cut busy photo
// the texture's narrow peaks may outrank the mark's, which is a chip wide.
// Folding the residual over one period adds up all tiles; correlating the
// fold with the known synchronisation chips at every shift gives where the
// tiles start. Each coded bit is then the sum of its chips times their keyed
// signs, read from the fold with and without the straight edges that run
// through many tiles, and the code of markcode.h turns those sums into the
// 16 likeliest payloads. The text is reported only when the CRC of one of
// them holds. When none does, the sums are read again as a mark made before
// the code, whose payload bits were repeated, allowing for up to eight
// doubtful bits (256 tries). A grid whose tiles are clearly found but whose
// bits give no text is read once more with a larger chip in the reduced
// brightness, which keeps the mark apart from a busy photo's texture. Each
// of the two folds at each of at most kMarkAttempts periods (the best
// aligned of all tried), for each of the two grids at each of the two chip
// sizes, thus checks at most 16 + 256 payloads: a photo without a mark is
// reported with probability below 2 * 3 * 2 * 2 * 272 * 2^-32, about 1.5e-6,
// most of it from the older marks' reading. Without a mark the second chip
// size is seldom tried, as chance seldom finds the tiles.

#include "rendering/marktile.h"

#include <QImage>
#include <QString>
#include <optional>

constexpr int kMarkAttempts = 3;

struct MarkReading {
    std::optional<QString> text;
    double tilePeriod = 0; // in pixels of the photo read
    double syncScore = 0;  // standard deviations above chance
};

MarkReading readInvisibleMark(const QImage &image, const QByteArray &key = defaultMarkKey());

// Whether `image`, a photo marked with `text` at `markedSize` pixels (or
// that photo decoded reduced), gives `text` back when read on the grid it
// was marked on: the reading and decision of readInvisibleMark, searching
// for the scale only when the exact one does not give the text. For
// checking an output as it was written.
bool invisibleMarkReadsBack(const QImage &image, const QSize &markedSize, const QString &text,
                            const QByteArray &key = defaultMarkKey());

// The same reading at the exact period only, from the top rows of such a
// photo, `rows`, the whole of which is `whole` pixels (as decoded): when the
// first tiles of a file already give the text back, the rest need not be
// decoded. A false answer proves nothing; the whole photo decides.
bool invisibleMarkReadsFromTop(const QImage &rows, const QSize &whole, const QSize &markedSize,
                               const QString &text, const QByteArray &key = defaultMarkKey());

// A reduction factor the detector can start from for a photo of this size:
// reading a photo decoded at 1/factor of its size gives the same result
// faster. Used to decode large JPEG files at a reduced scale.
int markReadingReduction(const QSize &size);

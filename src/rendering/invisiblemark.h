#pragma once
// Puts an invisible mark into a photo's final pixels: the keyed chip pattern
// of marktile.h, interpolated smoothly between chip centres so that it has no
// edges of its own, added to the brightness of every pixel (the same amount
// to red, green and blue, so colours keep their hue). The amount follows the
// local texture: busy areas hide a stronger pattern, flat areas such as sky
// get little, and the whole is capped so that the marked photo stays above
// about 43 dB PSNR from the unmarked one.

#include "rendering/marktile.h"

#include <QImage>
#include <QString>

enum class MarkEmbedding {
    Marked,
    TooSmall, // shorter side under kMarkMinimumShortSide
    BadText,  // see MarkPayload::refusal
};

MarkEmbedding embedInvisibleMark(QImage &image, const QString &text,
                                 const QByteArray &key = defaultMarkKey());

// The entry's text for a photo that could not carry the mark.
QString markTooSmallMessage(const QSize &size);

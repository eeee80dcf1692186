#pragma once
// Puts an invisible mark into a photo's final pixels: the keyed chip pattern
// of marktile.h, interpolated smoothly between chip centres so that it has no
// edges of its own, added to the brightness of every pixel (the same amount
// to red, green and blue, so colours keep their hue). The amount follows the
// local texture: busy areas hide a stronger pattern, flat areas such as sky
// get little, and each row of cells is capped so that the marked photo stays
// above about 43 dB PSNR from the unmarked one.
//
// The texture around a row is known a few cells further down, so a photo
// can be marked band by band as it is drawn: InvisibleMarkBands measures
// each band as it comes and marks the rows whose surroundings are complete,
// giving exactly the pixels embedInvisibleMark gives the whole photo.

#include "rendering/marktile.h"

#include <QImage>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

enum class MarkEmbedding {
    Marked,
    TooSmall, // shorter side under kMarkMinimumShortSide
    BadText,  // see MarkPayload::refusal
};

class InvisibleMarkBands {
public:
    // The pattern for a final photo of `size` carrying `text`.
    InvisibleMarkBands(const QSize &size, const QString &text,
                       const QByteArray &key = defaultMarkKey());

    MarkEmbedding status() const { return m_status; }
    // Rows [0, markableEnd()) can be marked once measured() rows are: never
    // more than lookahead() rows behind measured(), and all of them once the
    // photo is measured whole.
    int lookahead() const { return 3 * m_cell; }
    int measured() const { return m_measured; }
    int markableEnd() const;

    // Takes the texture of the unmarked rows [first, first + rows.height()),
    // which must follow the rows measured before. 8-bit RGB32 or ARGB32
    // (premultiplied or not) pixels, or 64-bit ones.
    void measure(const QImage &rows, int first);
    // Marks rows [first, first + rows.height()) in place; all of them must be
    // under markableEnd(). The format as for measure().
    void mark(QImage &rows, int first);

private:
    void finishActivityRows();
    const std::vector<float> &strengthRow(int cellRow);
    template <typename Ch> void measureRows(const QImage &rows, int first);
    template <typename Ch> void markRows(QImage &rows, int first);

    MarkEmbedding m_status = MarkEmbedding::Marked;
    int m_width = 0;
    int m_height = 0;
    double m_chip = 1;
    int m_cell = 4;
    int m_cellsX = 0;
    int m_cellsY = 0;
    std::vector<float> m_chipRows;        // the tile's chip rows, interpolated across
    std::vector<int> m_cellBefore;        // per column, the cell centre at or before it
    std::vector<float> m_cellWeight;      // and the weight of the next
    std::vector<float> m_activity;        // mean absolute gradient per cell, in levels
    std::vector<int64_t> m_gradientSums;  // its sum, in 1/256 levels, while measured
    std::vector<uint16_t> m_previousLuma; // the last row measured, in 1/256 levels
    std::vector<int32_t> m_columnSums;    // per column, down the cell row being measured
    int m_measured = 0;
    int m_finishedActivityRows = 0;
    // Strength per cell row, capped and interpolated across; rows already
    // passed are let go.
    std::vector<std::vector<float>> m_strengthRows;
    int m_keptStrengthRows = 0; // the first not let go
};

MarkEmbedding embedInvisibleMark(QImage &image, const QString &text,
                                 const QByteArray &key = defaultMarkKey());

// The entry's text for a photo that could not carry the mark.
QString markTooSmallMessage(const QSize &size);

// The entry's text for an output of `size` pixels written with the mark but
// from whose file the mark does not read back.
QString markUnreadableMessage(const QSize &size);

// The embedder's fast loops against a plain whole-photo computation of the
// same mark in doubles: every channel of every pixel within one level, and
// hardly any pixel off at all.
#include "rendering/invisiblemark.h"
#include "rendering/markpayload.h"
#include "rendering/marktile.h"

#include <QImage>
#include <QRandomGenerator>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace {

const QString kText = QStringLiteral("ID-4711");

// The index of the grid centre at or before pixel centre i, and the weight of
// the next one, on a grid of `size` pixels.
std::pair<int, double> onGrid(int i, double size)
{
    const double v = (i + 0.5) / size - 0.5;
    return {int(std::floor(v)), v - std::floor(v)};
}

QImage referenceMark(const QImage &photo)
{
    const int w = photo.width(), h = photo.height();
    const int shortSide = std::min(w, h);
    const double chip = shortSide / double(chipsPerShortSide(shortSide));
    const int cell = std::max(4, int(std::lround(chip)));
    const int cellsX = (w + cell - 1) / cell, cellsY = (h + cell - 1) / cell;
    const auto luma = [&](int x, int y) {
        const QRgb p = photo.pixel(x, y);
        return 77 * qRed(p) + 150 * qGreen(p) + 29 * qBlue(p);
    };
    // Mean absolute change to the right and from above, per cell.
    std::vector<double> activity(size_t(cellsX) * cellsY, 0.0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x + 1 < w; ++x) {
            const int change = std::abs(luma(x + 1, y) - luma(x, y)) +
                               (y > 0 ? std::abs(luma(x, y) - luma(x, y - 1)) : 0);
            activity[size_t(y / cell) * cellsX + x / cell] += change;
        }
    for (int cy = 0; cy < cellsY; ++cy)
        for (int cx = 0; cx < cellsX; ++cx) {
            const int pixels = std::min(cell, w - cx * cell) * std::min(cell, h - cy * cell);
            activity[size_t(cy) * cellsX + cx] /= 256.0 * pixels;
        }
    // Strength from the 3 x 3 cells around, capped row by row to 1.7 levels
    // of root-mean-square change.
    std::vector<double> strength(activity.size());
    for (int cy = 0; cy < cellsY; ++cy) {
        double squares = 0;
        for (int cx = 0; cx < cellsX; ++cx) {
            double sum = 0;
            int n = 0;
            for (int y = std::max(0, cy - 1); y <= std::min(cellsY - 1, cy + 1); ++y)
                for (int x = std::max(0, cx - 1); x <= std::min(cellsX - 1, cx + 1); ++x, ++n)
                    sum += activity[size_t(y) * cellsX + x];
            const double s = std::clamp(1.0 + 0.45 * sum / n, 1.0, 3.5);
            strength[size_t(cy) * cellsX + cx] = s;
            squares += s * s;
        }
        const double rms = std::sqrt(squares / cellsX * 4.0 / 9.0);
        if (rms > 1.7)
            for (int cx = 0; cx < cellsX; ++cx)
                strength[size_t(cy) * cellsX + cx] *= 1.7 / rms;
    }
    const auto chips = MarkTile(defaultMarkKey()).values(*MarkPayload::encode(kText));
    const auto chipAt = [&](int cx, int cy) {
        const auto wrap = [](int c) { return ((c % kTileChips) + kTileChips) % kTileChips; };
        return double(chips[size_t(wrap(cy) * kTileChips + wrap(cx))]);
    };
    const auto strengthAt = [&](int cx, int cy) {
        return strength[size_t(std::clamp(cy, 0, cellsY - 1)) * cellsX +
                        size_t(std::clamp(cx, 0, cellsX - 1))];
    };
    QImage marked = photo;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const auto [px, fx] = onGrid(x, chip);
            const auto [py, fy] = onGrid(y, chip);
            const double pattern =
                (1 - fy) * ((1 - fx) * chipAt(px, py) + fx * chipAt(px + 1, py)) +
                fy * ((1 - fx) * chipAt(px, py + 1) + fx * chipAt(px + 1, py + 1));
            const auto [sx, gx] = onGrid(x, cell);
            const auto [sy, gy] = onGrid(y, cell);
            const double amount =
                (1 - gy) * ((1 - gx) * strengthAt(sx, sy) + gx * strengthAt(sx + 1, sy)) +
                gy * ((1 - gx) * strengthAt(sx, sy + 1) + gx * strengthAt(sx + 1, sy + 1));
            // Halves round up: the strongest step on a uniform stretch of
            // chips is exactly 3.5 levels.
            const int step = int(std::floor(pattern * amount + 0.5));
            const QRgb p = photo.pixel(x, y);
            const auto ch = [step](int c) { return std::clamp(c + step, 0, 255); };
            marked.setPixel(x, y, qRgb(ch(qRed(p)), ch(qGreen(p)), ch(qBlue(p))));
        }
    return marked;
}

// Blocks of grain from one level to a few, so that the strength follows the
// texture, reaches its upper bound and meets the row cap, on dark, mid and
// bright grounds where the steps meet the clamps.
QImage grainyBlocks(const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    QRandomGenerator random(size.width() + 31 * size.height());
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            const int block = (x / 97 + 4 * (y / 83)) % 6;
            const int grain = int(random.bounded(2 * block + 3)) - block - 1;
            const int v = std::clamp(51 * block + grain, 0, 255);
            image.setPixel(x, y, qRgb(v, std::clamp(v + 20, 0, 255), 255 - v));
        }
    return image;
}

TEST(MarkEmbedding, FastLoopsMatchAPlainComputation)
{
    const QImage photo =
        QImage(QStringLiteral(ORLISK_SOURCE_DIR "/tests/fixtures/photos/nokia_1280.jpg"))
            .convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(photo.isNull());
    // A camera photo on the coarse grid; widths that leave a ragged last cell
    // and column of the vector loops; the fine grid.
    const QImage pictures[] = {photo, grainyBlocks(QSize(517, 389)), grainyBlocks(QSize(389, 517)),
                               grainyBlocks(QSize(2011, 2003))};
    for (const QImage &picture : pictures) {
        SCOPED_TRACE(testing::Message() << picture.width() << "x" << picture.height());
        const QImage expected = referenceMark(picture);
        for (const QImage::Format format :
             {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied}) {
            QImage marked = picture.convertToFormat(format);
            ASSERT_EQ(embedInvisibleMark(marked, kText), MarkEmbedding::Marked);
            marked.convertTo(QImage::Format_RGB32);
            int worst = 0;
            int64_t differing = 0;
            for (int y = 0; y < picture.height(); ++y) {
                const auto *a = reinterpret_cast<const QRgb *>(marked.constScanLine(y));
                const auto *b = reinterpret_cast<const QRgb *>(expected.constScanLine(y));
                for (int x = 0; x < picture.width(); ++x) {
                    worst = std::max({worst, std::abs(qRed(a[x]) - qRed(b[x])),
                                      std::abs(qGreen(a[x]) - qGreen(b[x])),
                                      std::abs(qBlue(a[x]) - qBlue(b[x]))});
                    differing += a[x] != b[x];
                }
            }
            EXPECT_LE(worst, 1) << "format " << format;
            // Single precision rounds a step the other way only where it
            // falls within a hair of a half level; a texture measured
            // wrongly moves far more of them by a level.
            EXPECT_LT(differing * 1000, int64_t(picture.width()) * picture.height())
                << differing << " pixels differ, format " << format;
        }
        EXPECT_NE(expected, picture);
    }
}

} // namespace

// Text is drawn the same on every thread, whatever the thread drew before:
// a batch gives the same pixels for a photo at any number of workers.

#include "rendering/compositor.h"
#include "renderingtestsupport.h"

#include <QCryptographicHash>
#include <QThreadPool>
#include <algorithm>
#include <gtest/gtest.h>
#include <random>

namespace {

QList<Watermark> textWatermarks(const QString &name)
{
    Watermark plain = RenderingTest::textWatermark(
        QStringLiteral("%1 \u00b7 \u00a9 Jane Doe \u00b7 2026-12-31").arg(name), 5);
    plain.IsRelative = true;
    plain.FontRelativeSize = QStringLiteral("Longer Side");
    plain.FontBold = true;
    plain.Shadow = true;
    plain.TextColor = QColor(Qt::white);
    plain.Transparency = 0.85f;
    plain.Position = 9;
    Watermark embossed = plain;
    embossed.TextEffect = 3;
    embossed.Position = 1;
    embossed.FontBold = false;
    embossed.FontItalic = true;
    return {plain, embossed};
}

QByteArray renderedDigest(const QSize &size, const QList<Watermark> &list)
{
    QImage photo(size, QImage::Format_RGB32);
    photo.fill(qRgb(70, 110, 150));
    MacroContext context;
    context.pixelSize = size;
    const QImage out = renderWatermarkedPhoto(photo, 0, std::nullopt, list, context);
    return QCryptographicHash::hash(
        QByteArrayView(reinterpret_cast<const char *>(out.constBits()), out.sizeInBytes()),
        QCryptographicHash::Sha1);
}

TEST(TextDeterminism, SamePixelsOnEveryThreadInAnyOrder)
{
    // Photos of one size share fonts; their texts differ, as a file-name
    // macro makes them differ.
    const char *names[] = {"landscape_1", "portrait_8", "DSCN0010", "IMG_0042", "W", "jq",
                           "Canon_40D",   "x",          "AVMTfg",   "0123",     "i", "MMMM"};
    struct Photo {
        QSize size;
        QList<Watermark> list;
    };
    QList<Photo> photos;
    for (int i = 0; i < 4; ++i) {
        const QSize size(400 + 40 * (i % 6), 300 + 30 * (i % 6));
        for (const char *name : names)
            photos.append({size, textWatermarks(QString::fromLatin1(name))});
    }

    // Each photo alone on a thread of its own: nothing drawn before it.
    QList<QByteArray> reference(photos.size());
    for (int i = 0; i < photos.size(); ++i) {
        QThreadPool fresh;
        fresh.setMaxThreadCount(1);
        fresh.start([&, i] { reference[i] = renderedDigest(photos[i].size, photos[i].list); });
        fresh.waitForDone();
    }

    QThreadPool pool;
    pool.setMaxThreadCount(6);
    pool.setExpiryTimeout(-1);
    std::mt19937 shuffle(42);
    for (int round = 0; round < 3; ++round) {
        QList<int> order;
        for (int i = 0; i < photos.size(); ++i)
            order.append(i);
        std::shuffle(order.begin(), order.end(), shuffle);
        QList<QByteArray> digests(order.size());
        for (int k = 0; k < order.size(); ++k)
            pool.start([&, k] {
                const Photo &p = photos[order.at(k)];
                digests[k] = renderedDigest(p.size, p.list);
            });
        pool.waitForDone();
        for (int k = 0; k < order.size(); ++k)
            EXPECT_EQ(digests.at(k).toHex(), reference.at(order.at(k)).toHex())
                << "round " << round << ", photo " << order.at(k);
    }
}

} // namespace

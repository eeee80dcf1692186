// Text is drawn the same on every thread, whatever the thread drew before:
// a batch gives the same pixels for a photo at any number of workers.

#include "rendering/compositor.h"
#include "rendering/threadhandoff.h"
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

struct Photo {
    QSize size;
    QList<Watermark> list;
};

// Renders every photo alone on a fresh thread, then in shuffled order on a
// pool whose threads keep their fonts, and compares.
void expectSamePixelsInAnyOrder(const QList<Photo> &photos, int rounds, int threads = 6)
{
    // Each photo alone on a thread of its own: nothing drawn before it.
    QList<QByteArray> reference(photos.size());
    for (int i = 0; i < photos.size(); ++i) {
        QThreadPool fresh;
        fresh.setMaxThreadCount(1);
        startHandedOff(fresh,
                       [&, i] { reference[i] = renderedDigest(photos[i].size, photos[i].list); });
        waitForHandedOff(fresh);
    }

    QThreadPool pool;
    pool.setMaxThreadCount(threads);
    pool.setExpiryTimeout(-1);
    std::mt19937 shuffle(42);
    for (int round = 0; round < rounds; ++round) {
        QList<int> order;
        for (int i = 0; i < photos.size(); ++i)
            order.append(i);
        std::shuffle(order.begin(), order.end(), shuffle);
        QList<QByteArray> digests(order.size());
        for (int k = 0; k < order.size(); ++k)
            startHandedOff(pool, [&, k] {
                const Photo &p = photos[order.at(k)];
                digests[k] = renderedDigest(p.size, p.list);
            });
        waitForHandedOff(pool);
        for (int k = 0; k < order.size(); ++k)
            EXPECT_EQ(digests.at(k).toHex(), reference.at(order.at(k)).toHex())
                << "round " << round << ", photo " << order.at(k) << " at "
                << photos[order.at(k)].size.width() << "x" << photos[order.at(k)].size.height();
    }
}

// Renders the photos one after another on one thread that keeps its fonts,
// and each alone on a fresh thread, and compares.
void expectSamePixelsInOrder(const QList<Photo> &photos)
{
    QList<QByteArray> reference(photos.size());
    for (int i = 0; i < photos.size(); ++i) {
        QThreadPool fresh;
        fresh.setMaxThreadCount(1);
        startHandedOff(fresh,
                       [&, i] { reference[i] = renderedDigest(photos[i].size, photos[i].list); });
        waitForHandedOff(fresh);
    }
    QList<QByteArray> digests(photos.size());
    QThreadPool worker;
    worker.setMaxThreadCount(1);
    worker.setExpiryTimeout(-1);
    startHandedOff(worker, [&] {
        for (int i = 0; i < photos.size(); ++i)
            digests[i] = renderedDigest(photos[i].size, photos[i].list);
    });
    waitForHandedOff(worker);
    for (int i = 0; i < photos.size(); ++i)
        EXPECT_EQ(digests.at(i).toHex(), reference.at(i).toHex())
            << "photo " << i << " at " << photos[i].size.width() << "x" << photos[i].size.height();
}

// Photos of one size share fonts; their texts differ, as a file-name macro
// makes them differ.
const char *const kNames[] = {"landscape_1", "portrait_8", "DSCN0010", "IMG_0042", "W", "jq",
                              "Canon_40D",   "x",          "AVMTfg",   "0123",     "i", "MMMM"};

TEST(TextDeterminism, SamePixelsOnEveryThreadInAnyOrder)
{
    QList<Photo> photos;
    for (int i = 0; i < 4; ++i) {
        const QSize size(400 + 40 * (i % 6), 300 + 30 * (i % 6));
        for (const char *name : kNames)
            photos.append({size, textWatermarks(QString::fromLatin1(name))});
    }
    expectSamePixelsInAnyOrder(photos, 3);
}

// The sample setting's text: bold, white at 85 %, with a shadow, sized on
// the photo's height.
Watermark sampleText(const char *name)
{
    Watermark w = RenderingTest::textWatermark(
        QStringLiteral("\u00a9 Jane Doe \u00b7 %1 \u00b7 2026-12-31").arg(QLatin1String(name)), 5);
    w.IsRelative = true;
    w.FontRelativeSize = QStringLiteral("Height");
    w.FontFamily = QStringLiteral("Arial");
    w.FontBold = true;
    w.Shadow = true;
    w.TextColor = QColor(Qt::white);
    w.Transparency = 0.85f;
    w.Position = 9;
    return w;
}

TEST(TextDeterminism, SamePixelsAtEverySizeWhateverTheThreadDrewBefore)
{
    struct Case {
        const char *what;
        QList<QSize> sizes;
        int threads;
    };
    QList<QSize> nearby; // text sizes a fraction of a pixel apart, on one thread
    for (int h = 440; h <= 470; h += 3)
        nearby.append(QSize(600, h));
    const Case cases[] = {
        {"thumbnails: text of a few pixels",
         {{174, 38}, {61, 58}, {88, 64}, {100, 68}, {59, 100}, {100, 66}},
         6},
        // About 45, 64, 68 and 90 pixels: below and above the size up to
        // which glyphs are drawn from a cache rather than filled as outlines.
        {"around the cached glyph size",
         {{1800, 1200}, {2276, 1707}, {2400, 1800}, {3200, 2400}},
         6},
        {"nearby sizes on one thread", nearby, 1},
        {"camera and phone photos",
         {{600, 450}, {450, 600}, {640, 480}, {480, 360}, {1536, 2048}, {635, 348}, {360, 216}},
         4},
    };
    const char *const names[] = {"landscape_3", "portrait_5", "DSCN0012", "canon_hdr_NO"};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QList<Photo> photos;
        for (const QSize &size : c.sizes) {
            for (const char *name : names)
                photos.append({size, {sampleText(name)}});
        }
        expectSamePixelsInAnyOrder(photos, 3, c.threads);
    }
}

TEST(TextDeterminism, SamePixelsForOutlineTextAfterSmallerTextOnTheSameThread)
{
    // Text drawn as outlines (77 pixels on a 1536 x 2048 photo) after text
    // of other sizes on the same worker: a batch's photos follow each other
    // on a worker in an order that depends on timing.
    const QSize canon(1536, 2048);
    const QSize before[] = {{6000, 4000}, {600, 450}, {450, 600}, {2048, 1536}, {640, 480}};
    QList<Photo> photos;
    for (const QSize &size : before) {
        photos.append({size, {sampleText("p24_01")}});
        photos.append({canon, {sampleText("canon_hdr_NO")}});
    }
    expectSamePixelsInOrder(photos);
}

} // namespace

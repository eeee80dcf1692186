#include "batch/encoderthreads.h"

#include "batch/heifencoder.h"
#include "rendering/corebudget.h"

#include <QBuffer>
#include <QRandomGenerator>
#include <QThread>
#include <algorithm>
#include <gtest/gtest.h>

TEST(EncoderThreadCount, TakesTheMoreOfItsSpareCoresAndItsShareOfTheBudget)
{
    struct Case {
        const char *what;
        int cores, photos, spare, wanted;
        int threads;
    } cases[] = {
        {"a run held to one core", 1, 1, 0, 8, 1},
        {"the last photo, alone, took every spare core", 4, 1, 3, 8, 8},
        {"the last two photos, the first took both spares", 4, 2, 2, 8, 4},
        {"the last two photos, the second found none spare", 4, 2, 0, 8, 4},
        {"every photo of the run in flight", 4, 4, 0, 8, 2},
        {"more photos than cores", 4, 6, 0, 8, 1},
        {"more than twice as many photos as cores", 4, 9, 0, 8, 1},
        {"a share not a whole number of cores", 15, 4, 0, 8, 7},
        {"spare cores above the share", 15, 8, 6, 8, 7},
        {"a share above what the encoder wants", 15, 1, 0, 8, 8},
        {"spare cores above what the encoder wants", 15, 1, 10, 8, 8},
        {"an encoder of at most two threads", 15, 2, 0, 2, 2},
        {"no photo counted in flight", 4, 0, 0, 8, 8},
        {"no cores", 0, 1, 0, 8, 1},
        {"wanting none", 4, 1, 0, 0, 1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(encoderThreadCount(c.cores, c.photos, c.spare, c.wanted), c.threads) << c.what;
}

TEST(EncoderThreads, SharesTheBudgetWithThePhotosInFlightAndGivesSparesBack)
{
    CoreBudget budget(4);
    const CoreBudget::Worker first(budget);
    const CoreBudget::Worker second(budget);
    // A thread a photo splits its work onto is no photo of its own.
    const CoreBudget::Worker split(budget, CoreBudget::Worker::Kind::Split);
    EXPECT_EQ(budget.photos(), 2);
    {
        // The first encoder takes the one core left; the second finds none
        // spare yet still gets its share, that of one of two photos.
        const EncoderThreads earlier(8);
        const EncoderThreads later(8);
        EXPECT_EQ(earlier.count(), 4);
        EXPECT_EQ(later.count(), 4);
        EXPECT_FALSE(budget.takeSpare());
    }
    ASSERT_TRUE(budget.takeSpare());
    budget.giveBack();
}

TEST(EncoderThreads, OutsideABudgetUsesTheMachineUpToWhatItWants)
{
    const EncoderThreads threads(2);
    EXPECT_EQ(threads.count(), std::min(2, std::max(1, QThread::idealThreadCount())));
}

// Shards and reruns promise the same bytes, whatever threads the encoder
// found free: a one-core run against a whole machine, on a picture large
// enough for aom to code it differently on one thread.
TEST(EncoderThreads, AnAvifIsTheSameWhateverThreadsItGets)
{
    QImage image(4000, 3000, QImage::Format_RGB32);
    QRandomGenerator noise(7);
    for (int y = 0; y < image.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int grain = int(noise.bounded(24));
            row[x] = qRgb((x / 16 + grain) & 255, (y / 12 + grain) & 255, (x + y) / 28 & 255);
        }
    }
    const auto encoded = [&image] {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QString error;
        EXPECT_TRUE(encodeHeif(image, HeifCodec::Av1, 90, &buffer, &error)) << qPrintable(error);
        return buffer.data();
    };
    const QByteArray everyCore = encoded();
    CoreBudget oneCore(1);
    const CoreBudget::Worker worker(oneCore);
    const QByteArray oneThread = encoded();
    ASSERT_FALSE(everyCore.isEmpty());
    EXPECT_TRUE(oneThread == everyCore);
}

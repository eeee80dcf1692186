/*
 * Checks the budget that makes threads wait until the bytes they ask for fit, and the estimate of
 * how many bytes a photo needs. The threaded tests first fill the budget, start threads that must
 * wait, and release or abort once those are known to be queued. The estimates are compared with
 * pixel counts times 12 bytes, for photos written here and for fixtures.
 */
#include "batch/memorybudget.h"
#include "batchtestsupport.h"

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace {

// Returns once `n` requests are queued in the budget, however slowly their
// threads start.
void waitForQueue(const MemoryBudget &budget, int n)
{
    // Polling the queue itself avoids guessing how long a thread takes to start. It does not
    // return while fewer than `n` requests are waiting, so call it just when that many must block.
    while (budget.waiting() < n)
        std::this_thread::sleep_for(1ms);
}

} // namespace

TEST(MemoryBudget, HoldsRequestsUntilTheyFit)
{
    MemoryBudget budget(100);
    ASSERT_TRUE(budget.acquire(0, 60));
    std::atomic<bool> granted{false};
    std::thread second([&] { granted = budget.acquire(1, 60); });
    waitForQueue(budget, 1);
    // 60 + 60 is over 100, so the second request has to wait for the release.
    EXPECT_FALSE(granted.load());
    budget.release(60);
    second.join();
    EXPECT_TRUE(granted.load());
    EXPECT_EQ(budget.inUse(), 60);
    // A peak of 120 would mean both requests were held at once.
    EXPECT_EQ(budget.peak(), 60);
}

// 500 can never fit into 100. Without this exception such a photo would wait for ever.
TEST(MemoryBudget, GrantsAnOversizedPhotoWhenNothingElseIsHeld)
{
    MemoryBudget budget(100);
    EXPECT_TRUE(budget.acquire(0, 500));
    budget.release(500);
    EXPECT_EQ(budget.inUse(), 0);
}

TEST(MemoryBudget, GrantsInListOrder)
{
    MemoryBudget budget(100);
    ASSERT_TRUE(budget.acquire(0, 100));
    std::vector<int64_t> order;
    std::mutex orderMutex;
    auto waiter = [&](int64_t index) {
        // The index is recorded before the bytes are released, so the next grant cannot overtake
        // it in `order`.
        if (budget.acquire(index, 100)) {
            std::lock_guard<std::mutex> lock(orderMutex);
            order.push_back(index);
        }
        budget.release(100);
    };
    // Both must be queued before the release.
    std::thread late(waiter, 5);
    // Makes 5 queue before 2. Serving by arrival would then give 5, 2, which tells it apart from
    // list order.
    waitForQueue(budget, 1);
    std::thread early(waiter, 2);
    waitForQueue(budget, 2);
    budget.release(100);
    late.join();
    early.join();
    EXPECT_EQ(order, (std::vector<int64_t>{2, 5}));
}

TEST(MemoryBudget, AbortWakesWaiters)
{
    MemoryBudget budget(10);
    ASSERT_TRUE(budget.acquire(0, 10));
    // -1 stands for no answer yet, apart from refused (0) and granted (1).
    std::atomic<int> result{-1};
    std::thread waiter([&] { result = budget.acquire(1, 10) ? 1 : 0; });
    waitForQueue(budget, 1);
    budget.abort();
    waiter.join();
    EXPECT_EQ(result.load(), 0);
}

TEST(MemoryBudget, EstimateComesFromTheHeaderSize)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/p.png");
    QImage(200, 100, QImage::Format_RGB32).save(path);
    EXPECT_EQ(MemoryBudget::estimatePhotoBytes(path), 200 * 100 * 12);
    // A phone's HEIC, which Qt cannot read, by its own header.
    EXPECT_EQ(MemoryBudget::estimatePhotoBytes(photoFixture("iphone_13_pro_max.HEIC")),
              int64_t(3024) * 4032 * 12);
    // A file that cannot be read still counts for something, so it does not pass through the
    // budget for free.
    EXPECT_GT(MemoryBudget::estimatePhotoBytes(dir.path() + QStringLiteral("/none.jpg")), 0);
    EXPECT_GE(MemoryBudget::defaultCapacity(), int64_t(256) << 20);
}

// Only a JPEG is decoded smaller; each side of a reduced one rounds up.
TEST(MemoryBudget, EstimateFollowsTheSizeThePhotoIsDecodedAt)
{
    struct Case {
        const char *name;
        const char *format;
        int reduction;
        int64_t pixels;
    };
    // Reduced by 8, 203 by 101 becomes 26 by 13, from 25.4 and 12.6. A reduction of 3 is expected
    // to count as full size, and so is any for the PNG.
    const Case cases[] = {
        {"p.jpg", "JPEG", 1, 203 * 101}, {"p.jpg", "JPEG", 2, 102 * 51},
        {"p.jpg", "JPEG", 8, 26 * 13},   {"p.jpg", "JPEG", 3, 203 * 101},
        {"p.png", "PNG", 4, 203 * 101},
    };
    QTemporaryDir dir;
    for (const Case &c : cases) {
        const QString path = dir.path() + QLatin1Char('/') + QLatin1String(c.name);
        QImage photo(203, 101, QImage::Format_RGB32);
        photo.fill(Qt::gray);
        ASSERT_TRUE(photo.save(path, c.format));
        EXPECT_EQ(MemoryBudget::estimatePhotoBytes(path, c.reduction), c.pixels * 12)
            << c.name << " reduced " << c.reduction;
    }
}

TEST(MemoryBudget, APhotoTooLargeToDecodeHoldsNoLargeShare)
{
    const QString path = QStringLiteral(ORLISK_FIXTURES_DIR "/batch/huge-header.png");
    ASSERT_EQ(QImageReader(path).size(), QSize(20000, 20000));
    // At 12 bytes a pixel the header's size would ask for 4.8 billion bytes and hold up other
    // photos for one that cannot be decoded. The limit here is under one byte a pixel.
    EXPECT_LT(MemoryBudget::estimatePhotoBytes(path), int64_t(20000) * 20000);
}

#include "rendering/threadhandoff.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QThreadPool>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Runs the current thread's event loop until `done` or a few seconds passed.
template <typename Done> bool processEventsUntil(Done done)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

} // namespace

// Results posted from many pool threads arrive on the receiver's thread, each
// post in its place, with what the task wrote before posting.
TEST(ThreadHandOff, CallsPostedFromPoolThreadsRunOnTheReceiversThreadInOrder)
{
    HandOffReceiver receiver;
    QThreadPool pool;
    pool.setMaxThreadCount(4);
    constexpr int kTasks = 40;
    std::vector<int> arrived;
    std::vector<int> valuesSeen(kTasks, -1);
    bool wrongThread = false;
    for (int task = 0; task < kTasks; ++task) {
        startHandedOff(pool, [&receiver, &arrived, &valuesSeen, &wrongThread, task] {
            // Written on the pool thread, read on the receiver's.
            auto value = std::make_shared<int>(task * 3);
            for (int post = 0; post < 2; ++post) {
                receiver.post([&, value, task, post] {
                    wrongThread |= QThread::currentThread() != receiver.thread();
                    arrived.push_back(task * 2 + post);
                    valuesSeen[task] = *value;
                });
            }
        });
    }
    pool.waitForDone();
    ASSERT_TRUE(processEventsUntil([&] { return int(arrived.size()) == 2 * kTasks; }));
    EXPECT_FALSE(wrongThread);
    for (int task = 0; task < kTasks; ++task) {
        EXPECT_EQ(valuesSeen[task], task * 3);
        // The two posts of one task keep their order, whatever the others do.
        const auto first = std::find(arrived.begin(), arrived.end(), task * 2);
        const auto second = std::find(arrived.begin(), arrived.end(), task * 2 + 1);
        EXPECT_LT(first, second) << task;
    }
}

// A receiver destroyed with calls waiting drops them, and frees what they hold.
TEST(ThreadHandOff, CallsWaitingForADestroyedReceiverAreDropped)
{
    auto held = std::make_shared<int>(7);
    bool ran = false;
    {
        HandOffReceiver receiver;
        QThreadPool pool;
        startHandedOff(pool,
                       [&receiver, &ran, held] { receiver.post([&ran, held] { ran = true; }); });
        pool.waitForDone();
    }
    QCoreApplication::processEvents();
    EXPECT_FALSE(ran);
    EXPECT_EQ(held.use_count(), 1);
}

// What the work did is there once the wait for it returns, the memory it
// wrote freed by the waiter, for tasks on a pool kept busy and for threads of
// their own.
TEST(ThreadHandOff, WhatTheWorkDidComesBeforeTheWaitForItReturns)
{
    QThreadPool pool;
    pool.setMaxThreadCount(2);
    pool.setExpiryTimeout(-1); // the same pooled threads take every round
    for (int round = 0; round < 20; ++round) {
        std::vector<int *> written(6, nullptr);
        for (size_t task = 0; task < written.size(); ++task)
            startHandedOff(pool, [&written, task] { written[task] = new int(int(task)); });
        waitForHandedOff(pool);
        for (size_t task = 0; task < written.size(); ++task) {
            ASSERT_NE(written[task], nullptr);
            EXPECT_EQ(*written[task], int(task));
            delete written[task];
        }
    }
    for (int round = 0; round < 5; ++round) {
        auto *value = new int(0);
        std::unique_ptr<QThread> thread(createHandedOffThread([value] { *value = 7; }));
        thread->start();
        waitForHandedOff(*thread);
        EXPECT_EQ(*value, 7);
        delete value;
    }
}

// Not a test of the code: the ThreadSanitizer run starts it on purpose and
// expects it to fail, so a run that cannot see a race through Qt's thread
// pool (an uninstrumented build, a suppression that hides the project's own
// accesses) fails too. Without ThreadSanitizer it passes.
TEST(ThreadHandOff, DISABLED_RaceThroughQtsPoolIsReported)
{
    // Nothing the sanitizer can see orders the two writes, whichever lands
    // first; the pause only makes it likely both happen while both threads
    // are alive. An atomic flag between them would let an acquire hide the
    // race when the pooled thread's write comes first.
    QThreadPool pool;
    int shared = 0;
    pool.start([&shared] { shared = 1; });
    QThread::msleep(20);
    shared = 2;
    pool.waitForDone();
    EXPECT_NE(shared, 0);
}

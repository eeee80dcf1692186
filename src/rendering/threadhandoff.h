#pragma once
// Work handed to another thread through Qt: a task started on a thread pool,
// a thread of its own, and a call run by another thread's event loop, and
// the waits for the first two to end. Each carries its own happens-before
// mark, keyed by the object Qt hands over, so a build with ThreadSanitizer
// sees that what the sender wrote (the task and everything it captured
// included) comes before the receiver runs it, and what the work did before
// the wait for it returns; Qt itself orders the hand-offs with futexes and
// wait conditions that sanitizer cannot see.

#include <QObject>
#include <QThread>
#include <QThreadPool>
#include <functional>

// Starts `task` on `pool`, as QThreadPool::start does.
void startHandedOff(QThreadPool &pool, std::function<void()> task);
// Waits for every task on `pool`, as QThreadPool::waitForDone does; what the
// tasks started with startHandedOff() did comes before what follows.
void waitForHandedOff(QThreadPool &pool);

// A thread that runs `work`, not started yet, as QThread::create makes one.
// Waited for with waitForHandedOff(), what `work` did comes before what
// follows the wait.
QThread *createHandedOffThread(std::function<void()> work);
void waitForHandedOff(QThread &thread);

// Runs the calls posted to it, from any thread, on the thread it lives in,
// through that thread's event loop, in the order they were posted, as queued
// calls to it would. Calls still waiting when it is destroyed are dropped.
class HandOffReceiver : public QObject {
public:
    explicit HandOffReceiver(QObject *parent = nullptr);

    // Thread-safe.
    void post(std::function<void()> call);

protected:
    bool event(QEvent *event) override;
};

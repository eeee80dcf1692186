#pragma once
// Work handed to another thread through Qt: a task started on a thread pool,
// and a call run by another thread's event loop. Both carry their own
// happens-before mark, keyed by the object Qt hands over, so a build with
// ThreadSanitizer sees that what the sender wrote (the task and everything it
// captured included) comes before the receiver runs it; Qt itself orders the
// hand-off with futexes that sanitizer cannot see.

#include <QObject>
#include <QThreadPool>
#include <functional>

// Starts `task` on `pool`, as QThreadPool::start does.
void startHandedOff(QThreadPool &pool, std::function<void()> task);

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

#include "rendering/threadhandoff.h"

#include "rendering/tsanannotations.h"

#include <QCoreApplication>
#include <QEvent>
#include <QRunnable>

#include <utility>

namespace {

// The receiving side takes the mark first, before it reads anything the
// sender wrote; the destructors too, since Qt may destroy a task or a call
// that never ran (a pool cleared, a receiver destroyed) on either side.
class HandedOffTask : public QRunnable {
public:
    HandedOffTask(std::function<void()> task, const QThreadPool *pool)
        : m_task(std::move(task)), m_pool(pool)
    {
    }
    ~HandedOffTask() override { tsanAcquire(this); }
    void run() override
    {
        tsanAcquire(this);
        m_task();
        // The task's captures go with it, before the pool counts it done.
        m_task = nullptr;
        tsanRelease(m_pool);
    }

private:
    std::function<void()> m_task;
    const QThreadPool *m_pool;
};

class HandedOffThread : public QThread {
public:
    explicit HandedOffThread(std::function<void()> work) : m_work(std::move(work)) {}

protected:
    void run() override
    {
        m_work();
        m_work = nullptr;
        tsanRelease(this);
    }

private:
    std::function<void()> m_work;
};

const QEvent::Type kHandOffCall = QEvent::Type(QEvent::registerEventType());

class HandOffCall : public QEvent {
public:
    explicit HandOffCall(std::function<void()> call) : QEvent(kHandOffCall), m_call(std::move(call))
    {
    }
    ~HandOffCall() override { tsanAcquire(this); }
    void run()
    {
        tsanAcquire(this);
        m_call();
    }

private:
    std::function<void()> m_call;
};

} // namespace

void startHandedOff(QThreadPool &pool, std::function<void()> task)
{
    auto *runnable = new HandedOffTask(std::move(task), &pool);
    tsanRelease(runnable);
    pool.start(runnable);
}

void waitForHandedOff(QThreadPool &pool)
{
    pool.waitForDone();
    tsanAcquire(&pool);
}

QThread *createHandedOffThread(std::function<void()> work)
{
    // A thread's start is a pthread_create, which the sanitizer follows.
    return new HandedOffThread(std::move(work));
}

void waitForHandedOff(QThread &thread)
{
    thread.wait();
    tsanAcquire(&thread);
}

HandOffReceiver::HandOffReceiver(QObject *parent) : QObject(parent) {}

void HandOffReceiver::post(std::function<void()> call)
{
    auto *event = new HandOffCall(std::move(call));
    tsanRelease(event);
    QCoreApplication::postEvent(this, event);
}

bool HandOffReceiver::event(QEvent *event)
{
    // Even its type was written by the sender; the mark costs nothing for
    // events that carry none.
    tsanAcquire(event);
    if (event->type() != kHandOffCall)
        return QObject::event(event);
    static_cast<HandOffCall *>(event)->run();
    return true;
}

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
    explicit HandedOffTask(std::function<void()> task) : m_task(std::move(task)) {}
    ~HandedOffTask() override { tsanAcquire(this); }
    void run() override
    {
        tsanAcquire(this);
        m_task();
    }

private:
    std::function<void()> m_task;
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
    auto *runnable = new HandedOffTask(std::move(task));
    tsanRelease(runnable);
    pool.start(runnable);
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

#include "rendering/corebudget.h"

#include "rendering/threadhandoff.h"

#include <algorithm>
#include <utility>

namespace {
// Which budget the current thread works in. A thread's own state rather
// than the process's: two runs, or a run beside the preview, never share it.
thread_local CoreBudget *currentBudget = nullptr;
} // namespace

CoreBudget::CoreBudget(int cores, QThreadPool *pool)
    : m_cores(std::max(1, cores)), m_pool(pool ? pool : QThreadPool::globalInstance())
{
}

CoreBudget::~CoreBudget()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_helpersDone.wait(lock, [this] { return m_helpers == 0; });
}

CoreBudget::Worker::Worker(CoreBudget &budget, Kind kind)
    : m_budget(budget), m_outer(currentBudget), m_kind(kind)
{
    ++m_budget.m_busy;
    if (m_kind == Kind::Photo)
        ++m_budget.m_photos;
    currentBudget = &m_budget;
}

CoreBudget::Worker::~Worker()
{
    currentBudget = m_outer;
    if (m_kind == Kind::Photo)
        --m_budget.m_photos;
    --m_budget.m_busy;
}

CoreBudget *CoreBudget::current()
{
    return currentBudget;
}

bool CoreBudget::takeSpare()
{
    int busy = m_busy.load();
    while (busy < m_cores) {
        if (m_busy.compare_exchange_weak(busy, busy + 1))
            return true;
    }
    return false;
}

void CoreBudget::giveBack()
{
    --m_busy;
}

void CoreBudget::startHelper(std::function<void()> helper)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_helpers;
    }
    startHandedOff(*m_pool, [this, helper = std::move(helper)] {
        CoreBudget *outer = currentBudget;
        currentBudget = this;
        helper();
        currentBudget = outer;
        giveBack();
        // The last use of the budget: its destructor may run from here on.
        std::lock_guard<std::mutex> lock(m_mutex);
        if (--m_helpers == 0)
            m_helpersDone.notify_all();
    });
}

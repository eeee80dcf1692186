#pragma once
// The cores one piece of work may keep busy, such as a batch run. Its photo
// workers count themselves busy while they work; a photo whose work can be
// split (row bands, decoding beside drawing) takes another thread only while
// a core of the budget is left over, so photos split when few are left to
// run and never crowd the machine when many are. Helpers run on the pool
// the budget is given, the one its workers run on, so splitting starts no
// threads of its own.
//
// Work done outside any budget (the preview, a single photo) may split over
// every core of the machine, on Qt's global pool.

#include <QThreadPool>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>

class CoreBudget {
public:
    // `pool` runs the helpers and must outlive the budget; none: Qt's global
    // pool. A pool the workers run on needs room for `cores` threads.
    explicit CoreBudget(int cores, QThreadPool *pool = nullptr);
    // Waits for helpers that have not run yet.
    ~CoreBudget();

    CoreBudget(const CoreBudget &) = delete;
    CoreBudget &operator=(const CoreBudget &) = delete;

    int cores() const { return m_cores; }
    // The photo workers in the budget now.
    int photos() const { return m_photos.load(); }

    // Counts the current thread busy in `budget`, and makes `budget` the one
    // the thread's split work draws on, for the worker's lifetime. A photo's
    // worker also counts among the photos the budget's cores are shared by;
    // a thread a photo splits its work onto does not.
    class Worker {
    public:
        enum class Kind { Photo, Split };
        explicit Worker(CoreBudget &budget, Kind kind = Kind::Photo);
        ~Worker();
        Worker(const Worker &) = delete;
        Worker &operator=(const Worker &) = delete;

    private:
        CoreBudget &m_budget;
        CoreBudget *m_outer;
        const Kind m_kind;
    };

    // The budget the current thread works in, or none.
    static CoreBudget *current();

    // Takes a core nobody counts on; true when taken, to be given back with
    // giveBack() once the helper is done.
    bool takeSpare();
    void giveBack();

    // Runs `helper` on the pool with this budget current; the core it uses
    // must have been taken with takeSpare(), and is given back when `helper`
    // returns.
    void startHelper(std::function<void()> helper);

private:
    const int m_cores;
    QThreadPool *const m_pool;
    std::atomic<int> m_busy{0};
    std::atomic<int> m_photos{0};
    std::mutex m_mutex;
    std::condition_variable m_helpersDone;
    int m_helpers = 0; // started and not yet returned, under m_mutex
};

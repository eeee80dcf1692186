#pragma once
// Holds back photos that were handed to workers but have not begun, while
// the run waits for an answer to the failure question: nothing starts
// between the third failure in a row and the answer. Thread-safe.

#include <condition_variable>
#include <mutex>

class StartGate {
public:
    void close()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_open = false;
    }
    void open()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_open = true;
        }
        m_changed.notify_all();
    }
    // Blocks while the gate is closed.
    void pass()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [this] { return m_open; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_open = true;
};

#pragma once
// The threads one image encoder may run: its own, plus cores of the run's
// budget that no photo worker counts on (see CoreBudget), held for the
// encoder's lifetime. Outside a budget (a single photo) every core may work.
// Encoders whose libraries start threads of their own (x265, aom, libjxl)
// size them by this, so a batch never runs more threads than cores.

class CoreBudget;

class EncoderThreads {
public:
    // At most `wanted` threads, at least one.
    explicit EncoderThreads(int wanted);
    ~EncoderThreads();

    EncoderThreads(const EncoderThreads &) = delete;
    EncoderThreads &operator=(const EncoderThreads &) = delete;

    int count() const { return m_count; }

private:
    int m_count = 1;
    CoreBudget *m_budget = nullptr;
    int m_taken = 0; // spares taken from m_budget
};

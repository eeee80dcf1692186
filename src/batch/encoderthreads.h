#pragma once
// The threads one image encoder may run: its own, plus cores of the run's
// budget that no photo worker counts on (see CoreBudget), held for the
// encoder's lifetime. Outside a budget (a single photo) every core may work.
// Encoders whose libraries start threads of their own (x265, aom, libjxl)
// size them by this.
//
// Those libraries fix their thread count when the encoder is made, so a
// count of spare cores alone starves the last photos of a run: they start
// encoding while the others still hold the cores, and keep one thread after
// those cores fall idle. So an encoder also gets its share of the budget
// among the photos in flight. Spare cores taken add up to at most the
// budget, and so do the shares, so a run never runs more than twice as many
// encoder threads as it has cores.

class CoreBudget;

// The threads of an encoder that took `spareTaken` spare cores of a budget
// of `cores` shared by `photosInFlight` photos, its own included: the more
// of the two, at least one and at most `wanted`.
int encoderThreadCount(int cores, int photosInFlight, int spareTaken, int wanted);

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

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
// among the photos in flight, counted twice over: an encoder keeps its
// threads busy only part of the time (x265's rows wait on the rows above
// them), and a run of one thread a core left a quarter of its cores idle.
// The shares add up to twice the budget, and the spare cores an encoder
// takes beyond its share come out of the budget's one set of cores, so a
// run's encoders hold about twice its cores in threads (three times at the
// very worst), never more than each wants. A budget of one core (-j 1) keeps
// its encoder on one thread.

class CoreBudget;

// The threads of an encoder that took `spareTaken` spare cores of a budget
// of `cores` shared by `photosInFlight` photos, its own included: the more
// of its own thread with those spares and twice its share, at least one and
// at most `wanted`; one for a budget of one core.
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

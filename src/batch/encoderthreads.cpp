/*
 * Takes spare cores from the current budget on construction, fixes the thread count from them, and
 * returns as many on destruction.
 */
#include "batch/encoderthreads.h"

#include "rendering/corebudget.h"

#include <QThread>
#include <algorithm>

int encoderThreadCount(int cores, int photosInFlight, int spareTaken, int wanted)
{
    // A run held to one core (-j 1) stays on one core.
    if (cores <= 1)
        return 1;
    // With 8 cores, 3 photos and 1 spare, 16 / 3 gives 5, which beats 1 + 1; wanted = 4 cuts it to
    // 4.
    const int share = 2 * cores / std::max(photosInFlight, 1);
    return std::clamp(std::max(1 + spareTaken, share), 1, std::max(wanted, 1));
}

EncoderThreads::EncoderThreads(int wanted)
{
    wanted = std::max(wanted, 1);
    m_budget = CoreBudget::current();
    if (!m_budget) {
        m_count = std::clamp(QThread::idealThreadCount(), 1, wanted);
        return;
    }
    // Testing the count first keeps takeSpare() from claiming a core beyond wanted.
    while (1 + m_taken < wanted && m_budget->takeSpare())
        ++m_taken;
    m_count = encoderThreadCount(m_budget->cores(), m_budget->photos(), m_taken, wanted);
}

EncoderThreads::~EncoderThreads()
{
    for (int i = 0; i < m_taken; ++i)
        m_budget->giveBack();
}

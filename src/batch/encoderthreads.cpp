#include "batch/encoderthreads.h"

#include "rendering/corebudget.h"

#include <QThread>
#include <algorithm>

EncoderThreads::EncoderThreads(int wanted)
{
    wanted = std::max(wanted, 1);
    m_budget = CoreBudget::current();
    if (!m_budget) {
        m_count = std::clamp(QThread::idealThreadCount(), 1, wanted);
        return;
    }
    while (m_count < wanted && m_budget->takeSpare()) {
        ++m_taken;
        ++m_count;
    }
}

EncoderThreads::~EncoderThreads()
{
    for (int i = 0; i < m_taken; ++i)
        m_budget->giveBack();
}

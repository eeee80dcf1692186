/*
 * Turns one snapshot of a run's counters into the text of the progress bar; nothing is kept
 * between calls, and both durations in the line go through clockText.
 */
#include "cli/progressline.h"

#include <algorithm>
#include <cmath>

QString clockText(int64_t seconds)
{
    seconds = std::max<int64_t>(seconds, 0);
    const int64_t hours = seconds / 3600;
    const int64_t minutes = (seconds / 60) % 60;
    const QString ss = QStringLiteral("%1").arg(seconds % 60, 2, 10, QLatin1Char('0'));
    if (hours > 0)
        return QStringLiteral("%1:%2:%3").arg(hours).arg(minutes, 2, 10, QLatin1Char('0')).arg(ss);
    return QStringLiteral("%1:%2").arg(minutes).arg(ss);
}

QString progressLine(const ProgressState &state, int barWidth)
{
    // With no photos the divisor below would be 0. Only the bar uses this raised total; the text
    // still shows state.total.
    const int64_t total = std::max<int64_t>(state.total, 1);
    const int64_t done = std::clamp<int64_t>(state.done, 0, total);
    // Rounds down, so the bar is full only once every photo is done: 30 * 12 / 40 gives 9.
    const int filled = int(barWidth * done / total);
    QString line = QStringLiteral("[") + QString(filled, QLatin1Char('#')) +
                   QString(barWidth - filled, QLatin1Char('.')) +
                   QStringLiteral("] %1/%2 photos").arg(done).arg(state.total);
    if (state.failed > 0)
        line += QStringLiteral(", %1 failed").arg(state.failed);
    line += QStringLiteral(", %1 elapsed").arg(clockText(state.elapsedMs / 1000));
    if (done > 0 && state.elapsedMs > 0) {
        const double rate = double(done) * 1000.0 / double(state.elapsedMs);
        line += QStringLiteral(", %1 photos/s").arg(rate, 0, 'f', rate < 10 ? 1 : 0);
        // Rounded up to whole seconds: 4 photos left at 1.5 photos/s take 2.67 s, shown as "0:03".
        if (done < state.total)
            line += QStringLiteral(", %1 left")
                        .arg(clockText(int64_t(std::ceil(double(state.total - done) / rate))));
    }
    return line;
}

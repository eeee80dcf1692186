#pragma once
// Runs the event loop until `condition` holds or `timeoutMs` have passed, and
// answers whether it holds. Tests wait for the events they need instead of
// sleeping for fixed times, which fail on a loaded machine.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <functional>

inline bool waitFor(const std::function<bool()> &condition, int timeoutMs = 20000)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition() && clock.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return condition();
}

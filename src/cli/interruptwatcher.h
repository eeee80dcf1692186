#pragma once
// Turns Ctrl-C (SIGINT) and SIGTERM into a Qt signal on the main thread, so
// a run can be cancelled cleanly: photos in flight finish, a half-built
// combined PDF is removed. A second interrupt ends the program at once.

#include <QObject>

class QSocketNotifier;

class InterruptWatcher : public QObject {
    Q_OBJECT
public:
    explicit InterruptWatcher(QObject *parent = nullptr);
    ~InterruptWatcher() override;

signals:
    void interrupted();

private:
    QSocketNotifier *m_notifier = nullptr;
};

#pragma once
// Lets the main window's close button work while a modal window is open.
// The platform layer drops close requests for a window that a modal window
// blocks; under X11 this filter sees the window manager's request first and
// hands it to a callback, which closes the modal windows and then the main
// window itself.

#include <QAbstractNativeEventFilter>
#include <QPointer>
#include <functional>

class QWidget;

class BlockedCloseFilter : public QAbstractNativeEventFilter {
public:
    BlockedCloseFilter(QWidget *window, std::function<void()> onBlockedClose);
    ~BlockedCloseFilter() override;

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    bool resolveAtoms();

    QPointer<QWidget> m_window;
    std::function<void()> m_onBlockedClose;
    bool m_atomsResolved = false;
    quint32 m_protocolsAtom = 0;
    quint32 m_deleteAtom = 0;
};

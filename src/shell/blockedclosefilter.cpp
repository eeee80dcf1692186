/*
 * Watches native X11 events for a close request aimed at one window while another modal window is
 * active, and answers it by queueing a callback. The filter registers itself with the application
 * on construction and removes itself on destruction. Events that fail any test pass on unchanged,
 * and without XCB support so do all events.
 */
#include "blockedclosefilter.h"

#include <QApplication>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#ifdef ORLISK_HAVE_XCB
#include <QtGui/qguiapplication_platform.h>
#include <cstdlib>
#include <xcb/xcb.h>
#endif

BlockedCloseFilter::BlockedCloseFilter(QWidget *window, std::function<void()> onBlockedClose)
    : m_window(window), m_onBlockedClose(std::move(onBlockedClose))
{
    QCoreApplication::instance()->installNativeEventFilter(this);
}

BlockedCloseFilter::~BlockedCloseFilter()
{
    // The filter may outlive the application object, in which case there is nothing left to
    // unregister from.
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool BlockedCloseFilter::resolveAtoms()
{
#ifdef ORLISK_HAVE_XCB
    // The lookup is tried once and failure is remembered too: the atoms then stay 0 and later
    // calls return false without asking the server again.
    if (m_atomsResolved)
        return m_protocolsAtom != 0 && m_deleteAtom != 0;
    m_atomsResolved = true;
    auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return false;
    xcb_connection_t *connection = x11->connection();
    auto intern = [connection](const char *name) -> quint32 {
        // The 1 asks for existing atoms only, so an unknown name yields 0 instead of being
        // created.
        const xcb_intern_atom_cookie_t cookie =
            xcb_intern_atom(connection, 1, uint16_t(qstrlen(name)), name);
        xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection, cookie, nullptr);
        const quint32 atom = reply ? reply->atom : 0;
        std::free(reply);
        return atom;
    };
    m_protocolsAtom = intern("WM_PROTOCOLS");
    m_deleteAtom = intern("WM_DELETE_WINDOW");
    return m_protocolsAtom != 0 && m_deleteAtom != 0;
#else
    return false;
#endif
}

bool BlockedCloseFilter::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
#ifdef ORLISK_HAVE_XCB
    // The window handle is checked before winId() is used below, since winId() would otherwise
    // create a native window.
    if (eventType != "xcb_generic_event_t" || !m_window || !m_window->windowHandle())
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    // The top bit marks events sent by another client, as window manager messages are, so it is
    // masked off before comparing types.
    if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
        return false;
    const auto *client = static_cast<const xcb_client_message_event_t *>(message);
    // Format 32 means the payload is 32-bit words, which the data32 access below depends on.
    if (client->format != 32 || client->window != xcb_window_t(m_window->winId()))
        return false;
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal || modal == m_window)
        return false; // not blocked: the ordinary close event comes
    if (!resolveAtoms() || client->type != m_protocolsAtom ||
        client->data.data32[0] != m_deleteAtom)
        return false;
    // Handled from the event loop, once this native event is done with.
    QMetaObject::invokeMethod(m_window, m_onBlockedClose, Qt::QueuedConnection);
    // True stops further handling of this event, so the request is acted on once.
    return true;
#else
    Q_UNUSED(eventType)
    Q_UNUSED(message)
    return false;
#endif
}

/*
 * Watches the key presses of an item view and calls a given function with the current row when an
 * opening key is pressed.
 */
#include "rowkeys.h"

#include <QAbstractItemView>
#include <QKeyEvent>

RowKeys::RowKeys(QAbstractItemView *view, std::function<void(int row)> open)
    : QObject(view), m_view(view), m_open(std::move(open))
{
    view->installEventFilter(this);
}

void RowKeys::install(QAbstractItemView *view, std::function<void(int row)> open)
{
    // No pointer is kept: the constructor makes the view the parent, which deletes the filter.
    new RowKeys(view, std::move(open));
}

bool RowKeys::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_view || event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    const QModelIndex current = m_view->currentIndex();
    // Enter on the keypad carries KeypadModifier, so that one is allowed; with Ctrl, Shift or Alt
    // the key goes on to the view.
    if (!current.isValid() || key->modifiers() & ~Qt::KeypadModifier)
        return false;
    bool opens = false;
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F2:
        opens = true;
        break;
    case Qt::Key_Space:
        opens = !(current.flags() & Qt::ItemIsUserCheckable);
        break;
    default:
        break;
    }
    if (!opens)
        return false;
    m_open(current.row());
    return true;
}

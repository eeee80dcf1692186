/*
 * Works out where an editor's frame goes on the screen and moves it there. place() and
 * keepInside() are plain rectangle arithmetic; manage() attaches a Keeper, an event filter that
 * feeds them live geometry, using place() at the first show and keepInside() at later resizes. The
 * rectangles include the window manager's frame and are in screen coordinates. QRect's right() and
 * bottom() are the last pixels inside, hence the +1 terms.
 */
#include "editorplacement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QWidget>
#include <algorithm>

namespace EditorPlacement {

QRect keepInside(const QRect &frame, const QRect &available)
{
    // Left and top are corrected last so that they win for an oversized frame. One 1200 wide at x
    // 100 on a screen spanning 0 to 999 first moves to -200, then to 0, leaving its left edge in
    // sight.
    QRect moved = frame;
    if (moved.right() > available.right())
        moved.moveRight(available.right());
    if (moved.bottom() > available.bottom())
        moved.moveBottom(available.bottom());
    if (moved.left() < available.left())
        moved.moveLeft(available.left());
    if (moved.top() < available.top())
        moved.moveTop(available.top());
    return moved;
}

namespace {

qint64 overlap(const QRect &a, const QRect &b)
{
    const QRect both = a.intersected(b);
    // The width is widened first so that the product is computed in 64 bits.
    return both.isEmpty() ? 0 : qint64(both.width()) * both.height();
}

} // namespace

QRect place(const QSize &frame, const QRect &available, const QRect &preview, const QRect &photo)
{
    // On a screen spanning 0 to 1919, a frame 400 wide starts at 1520 and ends exactly at 1919.
    if (!preview.isValid())
        return keepInside(
            QRect(QPoint(available.right() - frame.width() + 1, available.top()), frame),
            available);
    // Beside the preview on either side, else at either edge of the screen
    // (the photo list is on the left): the place that hides least of the
    // photo wins, the earlier one on a tie.
    const QRect shown = photo.isValid() ? photo : preview;
    const int top = preview.top();
    const QPoint candidates[] = {
        {preview.left() - frame.width(), top},
        {preview.right() + 1, top},
        {available.left(), top},
        {available.right() - frame.width() + 1, top},
    };
    QRect best;
    // -1 means nothing has been tried yet, so the first candidate is taken whatever it covers.
    qint64 hidden = -1;
    for (const QPoint &corner : candidates) {
        // Moved inside the screen before measuring, so the overlap is that of the final place.
        // With a photo spanning 300 to 1299 and filling the preview, a frame 400 wide on the left
        // shifts from -100 to 0 and covers 100 columns; on the right it starts at 1300 and covers
        // none.
        const QRect placed = keepInside(QRect(corner, frame), available);
        const qint64 covered = overlap(placed, shown);
        if (hidden < 0 || covered < hidden) {
            best = placed;
            hidden = covered;
        }
    }
    return best;
}

namespace {

// Follows one editor's show and resize events.
class Keeper : public QObject {
public:
    // The editor is the parent, so the Keeper is deleted with it and m_editor can be a plain
    // pointer.
    Keeper(QWidget *editor, QWidget *preview)
        : QObject(editor), m_editor(editor), m_preview(preview)
    {
        editor->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_editor)
            return false;
        // Only the first show places the editor; showing it again does not override where the user
        // has dragged it. Resizes before that first show are ignored.
        if (event->type() == QEvent::Show && !m_placed) {
            m_placed = true;
            placeFirst();
        } else if (event->type() == QEvent::Resize && m_placed) {
            keepOnScreen();
        }
        // False lets the editor handle the event as usual.
        return false;
    }

private:
    QScreen *screen() const
    {
        QWidget *anchor = m_preview ? m_preview->window() : m_editor->parentWidget();
        if (anchor && anchor->screen())
            return anchor->screen();
        return QGuiApplication::primaryScreen();
    }

    // The window manager's frame around the editor, guessed from the main
    // window's before the editor has one of its own.
    QMargins frameMargins() const
    {
        // The two rectangles are equal until the editor has a frame of its own.
        const QWidget *reference = m_editor->frameGeometry() != m_editor->geometry()
                                       ? m_editor
                                       : (m_preview ? m_preview->window() : nullptr);
        if (!reference)
            return {};
        const QRect outer = reference->frameGeometry();
        const QRect inner = reference->geometry();
        return QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                        outer.right() - inner.right(), outer.bottom() - inner.bottom());
    }

    // The part of the preview's picture that is in sight, on the screen.
    QRect shownPhoto() const
    {
        auto *area = qobject_cast<QAbstractScrollArea *>(m_preview.data());
        auto *scroll = qobject_cast<QScrollArea *>(m_preview.data());
        // An empty rectangle is invalid, which makes place() measure against the whole preview.
        if (!area || !scroll || !scroll->widget())
            return {};
        const QWidget *picture = scroll->widget();
        const QRect onScreen(picture->mapToGlobal(QPoint(0, 0)), picture->size());
        const QRect inSight(area->viewport()->mapToGlobal(QPoint(0, 0)), area->viewport()->size());
        // A picture larger than the viewport, or scrolled partly away, counts only with its
        // visible part.
        return onScreen.intersected(inSight);
    }

    void moveFrameTo(const QRect &frame)
    {
        // move() places the frame's top-left corner of a top-level window.
        if (frame.topLeft() != m_editor->frameGeometry().topLeft())
            m_editor->move(frame.topLeft());
    }

    void placeFirst()
    {
        QScreen *target = screen();
        if (!target)
            return;
        const QMargins margins = frameMargins();
        const QSize frame = m_editor->size().grownBy(margins);
        QRect preview;
        QRect photo;
        // A hidden or destroyed preview leaves both rectangles invalid, and place() then picks the
        // top right of the screen.
        if (m_preview && m_preview->isVisible()) {
            preview = QRect(m_preview->mapToGlobal(QPoint(0, 0)), m_preview->size());
            photo = shownPhoto();
        }
        moveFrameTo(place(frame, target->availableGeometry(), preview, photo));
    }

    void keepOnScreen()
    {
        QScreen *target = screen();
        if (!target)
            return;
        const QMargins margins = frameMargins();
        const QRect frame(m_editor->frameGeometry().topLeft(), m_editor->size().grownBy(margins));
        const QRect kept = keepInside(frame, target->availableGeometry());
        // A frame that still fits stays exactly where the user put it.
        if (kept != frame)
            moveFrameTo(kept);
    }

    QWidget *m_editor;
    // Becomes null when the preview is destroyed before the editor.
    QPointer<QWidget> m_preview;
    bool m_placed = false;
};

} // namespace

void manage(QWidget *editor, QWidget *preview)
{
    // To be called before the editor is first shown: one already on the screen is neither placed
    // nor kept inside until its next show event.
    new Keeper(editor, preview);
}

} // namespace EditorPlacement

#pragma once
// Where editors open: beside the preview when the screen has room for them
// there, so the watermark being edited stays in sight, and always wholly on
// the screen they open on, also when their content makes them grow later.

#include <QRect>
#include <QSize>

class QWidget;

namespace EditorPlacement {

// The frame rectangle for an editor whose frame is `frame` large, on a screen
// whose usable area is `available`, next to the preview at `preview` whose
// picture is shown at `photo` (all in screen coordinates; `photo` invalid for
// the whole preview). Of the places beside the preview and at the screen's
// edges at the preview's top, the one that hides least of the photo; without
// a preview, the top right of the screen. The result lies inside `available`
// whenever the editor fits in it.
QRect place(const QSize &frame, const QRect &available, const QRect &preview,
            const QRect &photo = QRect());

// The smallest move that brings `frame` inside `available` (its top-left
// corner first, when it is larger).
QRect keepInside(const QRect &frame, const QRect &available);

// Places `editor` beside `preview` when it is shown and keeps it on its
// screen whenever it changes size. `preview` may be null.
void manage(QWidget *editor, QWidget *preview);

} // namespace EditorPlacement

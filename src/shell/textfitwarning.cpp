/*
 * Decides from the placed box of the current watermark whether its text is cut at the photo's
 * edges, and words the warning to match. follow() reads all it needs from the controller on every
 * call and keeps nothing between calls, so it has to be called again after a change of photo,
 * watermark or placement.
 */
#include "textfitwarning.h"

#include "job/watermarkcontroller.h"

namespace {

// Half a pixel is rounding, not a cut.
constexpr double kSlack = 0.5;

} // namespace

TextFitWarning::TextFitWarning(QWidget *parent) : QLabel(parent)
{
    setObjectName(QStringLiteral("textDoesNotFit"));
    setWordWrap(true);
    hide();
}

void TextFitWarning::follow(const WatermarkController &controller)
{
    const int64_t index = controller.CurrentWatermark();
    const double width = controller.ActualWIdth();
    const double height = controller.ActualHeight();
    // Written as !(x > 0), the size tests turn away NaN as well as zero and negative sizes.
    if (index < 0 || index >= controller.views().size() || !(width > 0) || !(height > 0)) {
        hide();
        return;
    }
    const WatermarkView &view = controller.views().at(index);
    // Tiles are meant to run over the edges; a rotated box's frame is not the
    // text's outline.
    if (view.tiling || view.hidden) {
        hide();
        return;
    }
    const QRectF box = view.frame;
    if (box.left() >= -kSlack && box.right() <= width + kSlack && box.top() >= -kSlack &&
        box.bottom() <= height + kSlack) {
        hide();
        return;
    }
    // Width is tested first, so a box too large both ways is reported as too wide. A 300 px box
    // starting at 600 on an 800 px photo is neither, and gets the last message.
    if (box.width() > width + kSlack)
        setText(tr("<b>Wider than the photo</b>: the text is %1 px wide on a photo %2 px wide, "
                   "so it is cut at the photo's edges. Make the text smaller or shorter.")
                    .arg(qRound(box.width()))
                    .arg(qRound(width)));
    else if (box.height() > height + kSlack)
        setText(tr("<b>Taller than the photo</b>: the text is %1 px high on a photo %2 px high, "
                   "so it is cut at the photo's edges. Make the text smaller or use fewer lines.")
                    .arg(qRound(box.height()))
                    .arg(qRound(height)));
    else
        setText(tr("<b>Cut at the photo's edge</b>: the text reaches past the photo. Change its "
                   "position or padding."));
    show();
}

#pragma once
// The text editor's warning that its watermark does not fit on the selected
// photo: a text box that is wider or taller than the photo, or reaches past
// its edge, is cut there in the preview and in every output.

#include <QLabel>

class WatermarkController;

class TextFitWarning : public QLabel {
    Q_OBJECT
public:
    explicit TextFitWarning(QWidget *parent = nullptr);

    // Shows or hides the warning for the watermark being edited, from its
    // placed box on the current photo.
    void follow(const WatermarkController &controller);
};

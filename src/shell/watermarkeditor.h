#pragma once
// The editor of a watermark of any kind: the kind's own section (text, logo,
// shape or QR code) above the placement controls. It edits one record and
// commits every change at once through the watermark controller, so the
// preview follows each keystroke; closing keeps what was edited.

#include <QDialog>

class ImageSection;
class PlacementSection;
class QrSection;
class ShapeSection;
class TextFitWarning;
class TextSection;
class WatermarkController;
struct Watermark;

class WatermarkEditor : public QDialog {
    Q_OBJECT
public:
    // `photoPath` feeds the macro menus; `photoWidth` sizes a new logo.
    WatermarkEditor(Watermark &watermark, WatermarkController *controller, const QString &photoPath,
                    int photoWidth, QWidget *parent = nullptr);

private:
    void commit();

    Watermark &m_w;
    WatermarkController *m_controller;
    TextSection *m_text = nullptr;
    ImageSection *m_image = nullptr;
    ShapeSection *m_shape = nullptr;
    QrSection *m_qr = nullptr;
    TextFitWarning *m_textFit = nullptr;
    PlacementSection *m_placement;
};

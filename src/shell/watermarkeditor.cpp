/*
 * Assembles one dialog from a section chosen by the record's Type and the shared placement
 * controls, all built on the same Watermark reference. Each section's changed signal leads to
 * commit, which hands the record to the controller and then lets the text-fit warning, present for
 * text alone, look again. The dialog keeps a reference and a bare pointer, so the record and the
 * controller must outlive it.
 */
#include "watermarkeditor.h"

#include "document/watermark.h"
#include "editorrules.h"
#include "imagesection.h"
#include "job/watermarkcontroller.h"
#include "placementsection.h"
#include "qrsection.h"
#include "shapesection.h"
#include "textfitwarning.h"
#include "textsection.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The box starts without a parent. Adding it to the dialog's layout reparents it, and the section
// inside with it, so Qt deletes both with the dialog.
QGroupBox *boxed(const QString &title, QWidget *section)
{
    auto *box = new QGroupBox(title);
    (new QVBoxLayout(box))->addWidget(section);
    return box;
}

} // namespace

WatermarkEditor::WatermarkEditor(Watermark &watermark, WatermarkController *controller,
                                 const QString &photoPath, int photoWidth, QWidget *parent)
    : QDialog(parent), m_w(watermark), m_controller(controller),
      m_placement(new PlacementSection(watermark))
{
    auto *layout = new QVBoxLayout(this);
    switch (watermark.Type) {
    case WatermarkTypeText:
        setWindowTitle(tr("Text Watermark"));
        m_text = new TextSection(watermark, photoPath);
        layout->addWidget(boxed(tr("Text"), m_text));
        m_textFit = new TextFitWarning;
        layout->addWidget(m_textFit);
        connect(m_text, &TextSection::changed, this, &WatermarkEditor::commit);
        // Picking a placement cell also sets the text's alignment. The connection exists for text
        // alone, so m_text is set whenever the lambda runs.
        connect(m_placement, &PlacementSection::cellChosen, this, [this](int cell) {
            m_text->setAlignmentCode(EditorRules::alignmentForCell(cell));
        });
        break;
    case WatermarkTypeShape:
        setWindowTitle(tr("Shape Watermark"));
        m_shape = new ShapeSection(watermark);
        layout->addWidget(boxed(tr("Shape"), m_shape));
        connect(m_shape, &ShapeSection::changed, this, &WatermarkEditor::commit);
        m_placement->setRowsShown(true, false);
        break;
    case WatermarkTypeQRCode:
        setWindowTitle(tr("QR Code Watermark"));
        m_qr = new QrSection(watermark, photoPath, photoWidth);
        layout->addWidget(boxed(tr("QR Code"), m_qr));
        connect(m_qr, &QrSection::changed, this, &WatermarkEditor::commit);
        m_placement->setRowsShown(false, false);
        break;
    // Any type without a case of its own is edited as an image.
    default:
        setWindowTitle(tr("Image Watermark"));
        m_image = new ImageSection(watermark, photoWidth);
        layout->addWidget(boxed(tr("Logo"), m_image));
        connect(m_image, &ImageSection::changed, this, &WatermarkEditor::commit);
        break;
    }
    layout->addWidget(boxed(tr("Placement"), m_placement));
    connect(m_placement, &PlacementSection::changed, this, &WatermarkEditor::commit);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    // Close has the reject role, so the box emits rejected; the handler turns that into a last
    // commit and an Accepted result.
    connect(buttons, &QDialogButtonBox::rejected, this, [this] {
        commit();
        accept();
    });
    layout->addWidget(buttons);
    // Enter in a field takes what was typed there; it must not also press the
    // first button of the editor (a chooser or a colour button) as its default.
    for (QPushButton *button : findChildren<QPushButton *>()) {
        // findChildren searches recursively, so this has to follow the addWidget calls that bring
        // the sections under the dialog. Close keeps its default behaviour.
        if (button->parent() != buttons)
            button->setAutoDefault(false);
    }
    // The dialog keeps to its size hint, so it resizes itself when a row or the warning appears or
    // goes.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // An edited text may not fit already.
    if (m_textFit)
        m_textFit->follow(*m_controller);
    // A shape has nothing left to fill in: it joins the list at once.
    if (watermark.Type == WatermarkTypeShape)
        commit();
}

void WatermarkEditor::commit()
{
    // The controller takes the record first, because follow is given the controller and not the
    // record.
    m_controller->ReflectWatermark(m_w, true);
    if (m_textFit)
        m_textFit->follow(*m_controller);
}

#include "watermarkeditor.h"

#include "document/watermark.h"
#include "editorrules.h"
#include "imagesection.h"
#include "placementsection.h"
#include "rendering/watermarkcontroller.h"
#include "textsection.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

WatermarkEditor::WatermarkEditor(Watermark &watermark, WatermarkController *controller,
                                 const QString &photoPath, int photoWidth, QWidget *parent)
    : QDialog(parent), m_w(watermark), m_controller(controller),
      m_placement(new PlacementSection(watermark))
{
    const bool text = watermark.Type == WatermarkTypeText;
    setWindowTitle(text ? tr("Text Watermark") : tr("Image Watermark"));
    auto *layout = new QVBoxLayout(this);
    if (text) {
        m_text = new TextSection(watermark, photoPath);
        auto *box = new QGroupBox(tr("Text"));
        (new QVBoxLayout(box))->addWidget(m_text);
        layout->addWidget(box);
        connect(m_text, &TextSection::changed, this, &WatermarkEditor::commit);
        connect(m_placement, &PlacementSection::cellChosen, this, [this](int cell) {
            m_text->setAlignmentCode(EditorRules::alignmentForCell(cell));
        });
    } else {
        m_image = new ImageSection(watermark, photoWidth);
        auto *box = new QGroupBox(tr("Logo"));
        (new QVBoxLayout(box))->addWidget(m_image);
        layout->addWidget(box);
        connect(m_image, &ImageSection::changed, this, &WatermarkEditor::commit);
    }
    auto *placement = new QGroupBox(tr("Placement"));
    (new QVBoxLayout(placement))->addWidget(m_placement);
    layout->addWidget(placement);
    connect(m_placement, &PlacementSection::changed, this, &WatermarkEditor::commit);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    connect(buttons, &QDialogButtonBox::rejected, this, [this] {
        commit();
        accept();
    });
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void WatermarkEditor::commit()
{
    m_controller->ReflectWatermark(m_w, true);
}

/*
 * Builds a grid of filter tiles from one small copy of the photo and passes the number of a
 * clicked tile to the controller, noting that a choice was made.
 */
#include "filterwindow.h"

#include "job/watermarkcontroller.h"
#include "rendering/photofilters.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QToolButton>
#include <QVBoxLayout>

FilterWindow::FilterWindow(int32_t selected, const QImage &photo, WatermarkController *controller,
                           QWidget *parent)
    : QDialog(parent), m_controller(controller), m_selected(selected)
{
    setWindowTitle(tr("Photo Filter"));
    // Scaled once, so each filter works on few pixels: a photo of 3000 by 2000 becomes 120 by 80.
    // Without a photo the tiles show their names alone.
    const QImage thumbnail =
        photo.isNull() ? QImage()
                       : photo.scaled(120, 90, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    auto *grid = new QGridLayout;
    auto *group = new QButtonGroup(this);
    // Counts tiles, not filter numbers, so a skipped number leaves no gap; cell 5 goes to row 1,
    // column 1.
    int cell = 0;
    for (int32_t number = 1; number <= 13; ++number) {
        // 10 is "None", which changes nothing and is not offered.
        if (!HasFilterPreset(number))
            continue;
        auto *tile = new QToolButton;
        tile->setText(GetFilterName(number));
        tile->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        tile->setCheckable(true);
        // Checking a tile in code does not emit idClicked, so m_chose stays false on opening.
        tile->setChecked(number == selected);
        if (!thumbnail.isNull()) {
            tile->setIcon(QIcon(QPixmap::fromImage(ApplyFilter(number, thumbnail))));
            tile->setIconSize(thumbnail.size());
        }
        // The filter number serves as the button's id, which idClicked hands to SelectFilter().
        group->addButton(tile, number);
        grid->addWidget(tile, cell / 4, cell % 4);
        m_tiles.append(tile);
        ++cell;
    }
    connect(group, &QButtonGroup::idClicked, this, &FilterWindow::SelectFilter);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::accept);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);
}

void FilterWindow::SelectFilter(int32_t number)
{
    m_selected = number;
    // Also set by a click on the tile already selected, which m_selected alone would not show.
    m_chose = true;
    m_controller->AddFilter(number);
}

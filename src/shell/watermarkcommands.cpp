#include "watermarkcommands.h"

#include "alerts.h"
#include "copyrighteditor.h"
#include "document/copyrightfile.h"
#include "editorplacement.h"
#include "effectseditor.h"
#include "filterwindow.h"
#include "imagelistcontroller.h"
#include "job/watermarkcontroller.h"
#include "job/watermarksettings.h"
#include "previewarea.h"
#include "rowkeys.h"
#include "watermarkeditor.h"
#include "watermarktablemodel.h"

#include <QItemSelectionModel>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>

namespace {

// Finds the preview among the window's children at each call, so the commands need no pointer to
// it.
void placeBesidePreview(QDialog &dialog, QWidget *window)
{
    EditorPlacement::manage(&dialog, window->findChild<PreviewArea *>());
}

} // namespace

// The window becomes the parent and so owns this object, while the model belongs to this object.
// The model asks for the selected filter through a function, so it sees the current number each
// time rather than the one at construction.
WatermarkCommands::WatermarkCommands(WatermarkController *watermarks, ImageListController *images,
                                     QTableView *table, QWidget *window)
    : QObject(window), m_watermarks(watermarks), m_images(images), m_table(table), m_window(window),
      m_model(new WatermarkTableModel(
          watermarks, [images] { return images->SelectedFilter(); }, this))
{
    m_table->setModel(m_model);
    connect(m_table, &QTableView::doubleClicked, this,
            [this](const QModelIndex &index) { WatermarkListDoubleClicked(index.row()); });
    RowKeys::install(m_table, [this](int row) { WatermarkListDoubleClicked(row); });
    connect(m_model, &WatermarkTableModel::filterToggled, this, &WatermarkCommands::setFilterOn);
}

// Opens the editor on a new record. With the current index reset, the editor's first commit adds a
// record instead of changing the one edited last.
void WatermarkCommands::addNew(const Watermark &fresh)
{
    // Without a laid-out photo a new record would get no view, and the next
    // commit would take it for another new one.
    if (!m_watermarks->hasCurrentPhoto())
        return;
    m_watermarks->resetCurrentWatermarkIndex();
    Watermark watermark = fresh;
    openEditor(watermark);
}

void WatermarkCommands::OpenTextWatermarkSettings()
{
    addNew(Watermark::newTextWatermark());
}

void WatermarkCommands::OpenImageWatermarkSettings()
{
    addNew(Watermark::newImageWatermark());
}

void WatermarkCommands::OpenShapeWatermarkSettings()
{
    addNew(Watermark::newShapeWatermark());
}

void WatermarkCommands::AddQrCode()
{
    addNew(Watermark::newQRCodeWatermark());
}

void WatermarkCommands::OpenFilterWindow()
{
    openFilterWindowWith(0);
}

// The filter chosen is recorded through AddFilter() after the window has closed. The number passed
// in is the one the window starts from: 0 from the menu command, the current filter from a double
// click on its row.
void WatermarkCommands::openFilterWindowWith(int32_t selected)
{
    if (!m_watermarks->hasCurrentPhoto())
        return;
    FilterWindow window(selected, m_images->currentPhoto(), m_watermarks, m_window);
    placeBesidePreview(window, m_window);
    window.exec();
    // Closing without choosing keeps the filter the list names and applies;
    // a chosen one was applied when its tile was clicked.
    if (window.chose())
        m_watermarks->AddFilter(window.SelectedFilter());
    m_model->reload();
}

void WatermarkCommands::OpenEffectsSettings()
{
    // Without an effect in the job, editing starts from a default PhotoEffects.
    PhotoEffects effect = m_watermarks->GetEffect().value_or(PhotoEffects());
    EffectsEditor editor(effect, m_watermarks, m_window);
    placeBesidePreview(editor, m_window);
    editor.exec();
    // Taken over however the dialog was closed. The effect is set before the layout is redone, so
    // that the new layout is worked out with it.
    m_watermarks->setEffect(editor.effect());
    m_watermarks->relayoutCurrentPhoto();
    m_model->reload();
}

// Does nothing without an effect, which saves a needless layout. The model is not reloaded here;
// both callers do that once at their end.
void WatermarkCommands::removeEffect()
{
    if (!m_watermarks->GetEffect())
        return;
    m_watermarks->setEffect(std::nullopt);
    m_watermarks->relayoutCurrentPhoto();
}

void WatermarkCommands::OpenCopyRightSettings()
{
    OpenMetadataWindow(true);
}

void WatermarkCommands::OpenMetadataWindow(bool enable)
{
    const QString path = copyrightFilePath();
    const std::optional<CopyRightMetaData> stored =
        path.isEmpty() ? std::nullopt : loadCopyrightFile(path, m_watermarks->Metadata());
    CopyrightEditor editor(stored, m_window);
    placeBesidePreview(editor, m_window);
    editor.exec();
    std::optional<CopyRightMetaData> record = editor.Metadata();
    // No record from the editor means that neither the job nor the file is touched.
    if (!record)
        return;
    if (enable)
        record->Enabled = true;
    m_watermarks->setMetadata(record);
    m_model->reload();
    // Saved last: if writing fails, the user is warned but the record stays in the job and in the
    // list.
    if (!SaveCopyRightMetadata(*m_watermarks))
        Alerts::warn(m_window, tr("Copyright Metadata"),
                     tr("The copyright fields could not be written to Copyright.xml."));
}

// The editor works on the caller's record by reference. That is sound for a local variable because
// exec() returns only when the dialog is closed.
void WatermarkCommands::openEditor(Watermark &watermark)
{
    WatermarkEditor editor(watermark, m_watermarks, m_images->selectedPath(),
                           m_images->currentPhotoSize().width(), m_window);
    placeBesidePreview(editor, m_window);
    editor.exec();
}

void WatermarkCommands::WatermarkListDoubleClicked(int row)
{
    if (!m_watermarks->hasCurrentPhoto())
        return;
    switch (m_model->kindOfRow(row)) {
    case WatermarkTableModel::RowKind::Filter:
        openFilterWindowWith(m_watermarks->SelectedFilter());
        break;
    case WatermarkTableModel::RowKind::Copyright:
        OpenMetadataWindow(false);
        break;
    case WatermarkTableModel::RowKind::Effect:
        OpenEffectsSettings();
        break;
    case WatermarkTableModel::RowKind::Watermark: {
        const int index = m_model->watermarkIndexOfRow(row);
        const Watermark *record = m_watermarks->GetWatermarkAtRow(index);
        if (!record)
            return;
        // Made current before the editor opens, so that its commits go to this record; addNew()
        // resets the index for the opposite reason.
        m_watermarks->setCurrentWatermark(index);
        Watermark watermark = *record;
        openEditor(watermark);
        break;
    }
    case WatermarkTableModel::RowKind::None:
        break;
    }
}

// Gives -1 when no row is selected, which both move commands treat as nothing to do.
int WatermarkCommands::selectedWatermarkIndex() const
{
    const QModelIndexList rows = m_table->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : m_model->watermarkIndexOfRow(rows.first().row());
}

void WatermarkCommands::selectWatermark(int index)
{
    const int row = m_model->rowOfWatermark(index);
    m_table->selectionModel()->setCurrentIndex(
        m_model->index(row, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// Turning the filter off applies number 0, and turning it on applies the number held by the
// watermark controller. The image list and the filter image must get the same number.
void WatermarkCommands::setFilterOn(bool on)
{
    const int32_t number = on ? m_watermarks->SelectedFilter() : 0;
    m_images->setSelectedFilter(number);
    m_watermarks->MakeFilterImage(number);
    m_model->reload();
}

// Acts on the first selected row only. Its kind is read before anything is removed, since the
// removal may shift the rows.
void WatermarkCommands::RemoveSelectedWatermarks()
{
    const QModelIndexList rows = m_table->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return;
    const int row = rows.first().row();
    switch (m_model->kindOfRow(row)) {
    case WatermarkTableModel::RowKind::Filter:
        m_watermarks->setShowsFilterRow(false);
        // Hiding the row alone would leave the photos filtered, so the filter is also set to 0 in
        // the image list and its image is made again.
        m_images->setSelectedFilter(0);
        m_watermarks->MakeFilterImage(0);
        break;
    case WatermarkTableModel::RowKind::Copyright:
        m_watermarks->setMetadata(std::nullopt);
        break;
    case WatermarkTableModel::RowKind::Effect:
        removeEffect();
        break;
    case WatermarkTableModel::RowKind::Watermark:
        m_watermarks->RemoveWatermark(m_model->watermarkIndexOfRow(row));
        break;
    case WatermarkTableModel::RowKind::None:
        break;
    }
    m_model->reload();
}

// An empty list counts as agreed, without a question. Cancel is both the default and the escape
// button, so neither Enter nor Escape removes anything by accident.
bool WatermarkCommands::confirmRemoveAll()
{
    if (m_model->rowCount() == 0)
        return true;
    QMessageBox box(QMessageBox::Warning, tr("Remove All"),
                    tr("Do you want to remove every entry of the watermark list?"),
                    QMessageBox::NoButton, m_window);
    box.setInformativeText(tr("The watermarks, the photo filter, the border and shadow and the "
                              "copyright record are all removed. This cannot be undone."));
    QPushButton *remove = box.addButton(tr("Remove All"), QMessageBox::DestructiveRole);
    QPushButton *cancel = box.addButton(tr("Cancel"), QMessageBox::RejectRole);
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    box.exec();
    return box.clickedButton() == remove;
}

void WatermarkCommands::RemoveAllWatermarks()
{
    if (!confirmRemoveAll())
        return;
    m_watermarks->setShowsFilterRow(false);
    m_watermarks->setMetadata(std::nullopt);
    removeEffect();
    m_watermarks->setWatermarkList({});
    m_watermarks->setWatermarkCount(0);
    m_images->setSelectedFilter(0);
    m_watermarks->MakeFilterImage(0);
    m_model->reload();
}

// Positions here are watermark indexes, not table rows. After the move an old current index could
// name a different record, so it is reset, and the selection follows the moved watermark so that
// repeated moves carry it further.
void WatermarkCommands::MoveWatermarks(int from, int to)
{
    m_watermarks->MoveWatermarks(from, to);
    m_watermarks->resetCurrentWatermarkIndex();
    selectWatermark(to);
}

void WatermarkCommands::MoveWatermarkUp()
{
    const int index = selectedWatermarkIndex();
    // Rules out both -1 for no selection and 0 for the watermark already first.
    if (index > 0)
        MoveWatermarks(index, index - 1);
}

void WatermarkCommands::MoveWatermarkDown()
{
    const int index = selectedWatermarkIndex();
    // With three watermarks, index 1 may move because 1 + 1 < 3, while index 2 is already last and
    // stays.
    if (index >= 0 && index + 1 < int(m_watermarks->WatermarkList().size()))
        MoveWatermarks(index, index + 1);
}

#include "imagelistcontroller.h"

#include "addfolderdialog.h"
#include "alerts.h"
#include "batch/bytepath.h"
#include "batch/undecodablephotos.h"
#include "document/preferences.h"
#include "imagetablemodel.h"
#include "job/watermarkcontroller.h"
#include "macros/macroexpansion.h"
#include "photoloader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QMessageBox>
#include <QSignalBlocker>
#include <QTableView>

ImageListController::ImageListController(WatermarkController *watermarks, QTableView *table,
                                         QWidget *window)
    : QObject(window), m_watermarks(watermarks), m_table(table), m_window(window),
      m_model(new ImageTableModel(m_list, this)), m_loader(new PhotoLoader(this))
{
    m_table->setModel(m_model);
    // A click makes the row current before it selects it, so the photo is
    // shown when the selection changes, not the current index.
    connect(m_table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { SelectImage(); });
    connect(m_table, &QTableView::doubleClicked, this,
            [this](const QModelIndex &index) { ImageListDoubleClicked(index.row()); });
    connect(m_loader, &PhotoLoader::loaded, this, &ImageListController::onLoaded);
    connect(m_loader, &PhotoLoader::failed, this,
            [this](const QString &path, int row, const QString &error) {
                const bool selected =
                    m_selecting && row < m_list.size() && m_list.GetImagename(row) == path;
                m_sharpening = m_selecting = false;
                // A sharper decode that fails keeps the photo shown; a newly
                // selected photo that cannot be read must not leave the last
                // one on screen as if it were this one.
                if (!selected)
                    return;
                forgetCurrentPhoto();
                emit photoUnreadable(path, error);
            });
    connect(watermarks, &WatermarkController::photoFilterApplied, this,
            [this](int32_t number) { m_selectedFilter = number; });
}

int ImageListController::selectedRow() const
{
    const QModelIndexList rows = m_table->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return -1;
    const int row = rows.first().row();
    return row < m_list.size() ? row : -1;
}

QString ImageListController::selectedPath() const
{
    const int row = selectedRow();
    return row >= 0 ? m_list.GetImagename(row) : QString();
}

void ImageListController::AddImage(const QString &path)
{
    if (m_locked)
        return;
    m_list.AddImage(path);
    reloadKeepingSelection();
    afterAdding();
}

void ImageListController::addPaths(const QStringList &paths)
{
    if (m_locked)
        return;
    for (const QString &path : paths)
        m_list.AddImage(path);
    reloadKeepingSelection();
    afterAdding();
}

bool ImageListController::acceptsDrop(const QList<QUrl> &urls)
{
    for (const QUrl &url : urls) {
        if (!url.isLocalFile())
            continue;
        const QString path = url.toLocalFile();
        if (QFileInfo(path).isDir() || ImageList::acceptsDroppedFile(path))
            return true;
    }
    return false;
}

bool ImageListController::addImagesFromUrls(const QList<QUrl> &urls)
{
    if (m_locked)
        return false;
    // A folder or a text file among the dropped items must not become an
    // entry that every run then fails on.
    QList<QUrl> photos;
    QStringList leftOut;
    bool taken = false;
    for (const QUrl &url : urls) {
        if (!url.isLocalFile())
            continue;
        const QString path = url.toLocalFile();
        if (QFileInfo(path).isDir()) {
            const QString folder = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
            m_list.ImportImagesFromFolder(folder, true, ImageList::allFormatsExtensionList());
            leftOut +=
                photosWithUndecodableNames(folder, true, ImageList::allFormatsExtensionList());
            taken = true;
        } else if (ImageList::acceptsDroppedFile(path)) {
            photos.append(url);
        }
    }
    taken = m_list.addImagesFromUrls(photos) > 0 || taken;
    reloadKeepingSelection();
    afterAdding();
    tellLeftOut(leftOut);
    return taken;
}

void ImageListController::ImportImagesFromFolder(const QString &folder, bool includeSubfolders,
                                                 const QString &extensions)
{
    if (m_locked)
        return;
    m_list.ImportImagesFromFolder(folder, includeSubfolders, extensions);
    reloadKeepingSelection();
    afterAdding();
    tellLeftOut(photosWithUndecodableNames(folder, includeSubfolders, extensions));
}

void ImageListController::tellLeftOut(const QStringList &photos)
{
    if (photos.isEmpty())
        return;
    constexpr int kNamed = 10;
    QStringList names;
    for (const QString &photo : photos.mid(0, kNamed))
        names << withRawBytesShown(photo);
    if (photos.size() > kNamed)
        names << tr("and %n more", nullptr, int(photos.size() - kNamed));
    Alerts::warn(m_window,
                 tr("%n photo(s) could not be added: their names are not UTF-8.", nullptr,
                    int(photos.size())),
                 tr("Rename them (for example with convmv -f latin1 -t utf8 --notest), or "
                    "watermark them with orlisk-batch, which reads such names.\n\n%1")
                     .arg(names.join(QLatin1Char('\n'))));
}

void ImageListController::reloadKeepingSelection()
{
    // Rows are only appended here, so the selected row still holds the same
    // photo; selecting it again must not decode it again.
    const int row = selectedRow();
    m_model->reload();
    if (row < 0)
        return;
    {
        const QSignalBlocker quiet(m_table->selectionModel());
        selectRow(row);
    }
    m_table->viewport()->update();
}

void ImageListController::afterAdding()
{
    // A reset model loses the selection: show the first photo again when
    // nothing stays selected.
    if (selectedRow() < 0 && !m_list.isEmpty())
        selectRow(0);
    emit countChanged(m_list.size());
}

void ImageListController::Addimages()
{
    Preferences preferences;
    QString start = preferences.lastImageDirectory();
    if (start.isEmpty() || !QFileInfo::exists(start))
        start.clear();
    QFileDialog dialog(m_window, tr("Add Photos"), start);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    QStringList patterns;
    for (const QString &extension : ImageList::importableExtensions())
        patterns << QLatin1Char('*') + extension << QLatin1Char('*') + extension.toUpper();
    dialog.setNameFilters(
        {tr("Photos (%1)").arg(patterns.join(QLatin1Char(' '))), tr("All files (*)")});
    if (dialog.exec() != QDialog::Accepted)
        return;
    preferences.setLastImageDirectory(dialog.directory().absolutePath());
    preferences.sync();
    addPaths(dialog.selectedFiles());
}

void ImageListController::OpenAddFolderWindow()
{
    AddFolderDialog dialog(m_window);
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (dialog.folder().isEmpty() || dialog.extensionList().isEmpty())
        return;
    ImportImagesFromFolder(dialog.folder(), dialog.includeSubfolders(), dialog.extensionList());
}

void ImageListController::CheckAllImages()
{
    if (m_locked)
        return;
    m_list.CheckAllImages();
    m_model->allRowsChanged();
}

void ImageListController::UncheckAllImages()
{
    if (m_locked)
        return;
    m_list.UncheckAllImages();
    m_model->allRowsChanged();
}

void ImageListController::ToggleCheck()
{
    if (m_locked)
        return;
    m_list.ToggleCheck();
    m_model->allRowsChanged();
}

void ImageListController::RemoveSelectedImage()
{
    const int row = selectedRow();
    if (m_locked || row < 0)
        return;
    const int next = m_list.RemoveImage(row);
    m_model->reload();
    if (next < 0) {
        forgetCurrentPhoto();
    } else {
        selectRow(next);
        // The same index may stay selected: show the photo now at it.
        SelectImage();
    }
    emit countChanged(m_list.size());
}

void ImageListController::RemoveAllImages()
{
    if (m_locked)
        return;
    m_table->clearSelection();
    m_list.RemoveAllImages();
    m_model->reload();
    forgetCurrentPhoto();
    emit countChanged(0);
}

void ImageListController::ImageListDoubleClicked(int row)
{
    const QString error = m_list.errorMessageOf(row);
    if (error.isEmpty())
        return;
    QMessageBox box(QMessageBox::Warning,
                    QCoreApplication::translate("ImageListController", "Watermark Error"),
                    QCoreApplication::translate("ImageListController", "Watermark Error"),
                    QMessageBox::Ok, m_window);
    box.setInformativeText(error);
    box.exec();
}

void ImageListController::selectRow(int row)
{
    if (row < 0 || row >= m_list.size())
        return;
    m_table->selectionModel()->setCurrentIndex(
        m_model->index(row, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void ImageListController::SelectImage()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    m_sharpening = false;
    m_selecting = true;
    m_loader->load(m_list.GetImagename(row), row, m_demand);
}

void ImageListController::setPreviewDemand(const PreviewDemand &demand)
{
    if (demand == m_demand)
        return;
    m_demand = demand;
    if (m_selecting) {
        // The photo on its way is decoded for the new demand instead.
        SelectImage();
        return;
    }
    if (m_currentPhoto.isNull() || m_currentRow < 0)
        return;
    PreviewPhoto shown;
    shown.image = m_currentPhoto;
    shown.fullSize = m_currentSize;
    if (shown.serves(demand))
        return;
    m_sharpening = true;
    m_loader->load(m_currentPath, m_currentRow, demand);
}

void ImageListController::forgetCurrentPhoto()
{
    m_loader->cancel();
    m_sharpening = false;
    m_selecting = false;
    m_currentPhoto = QImage();
    m_currentSize = QSize();
    m_currentPath.clear();
    m_currentRow = -1;
    m_watermarks->clearCurrentPhoto();
}

void ImageListController::onLoaded(const QString &path, int row, const QImage &image,
                                   const QSize &fullSize)
{
    if (row >= m_list.size() || m_list.GetImagename(row) != path)
        return;
    const bool sharper = m_sharpening && path == m_currentPath && fullSize == m_currentSize;
    m_sharpening = false;
    m_selecting = false;
    m_currentPhoto = image;
    if (sharper) {
        emit photoSharpened();
        return;
    }
    m_currentSize = fullSize;
    m_currentPath = path;
    m_currentRow = row;
    MacroContext context;
    context.photoPath = path;
    context.pixelSize = fullSize;
    context.listIndex = row;
    context.listCount = m_list.size();
    m_watermarks->layoutCurrentPhoto(fullSize, m_selectedFilter, context);
    emit photoShown();
    prefetchAround(row);
}

void ImageListController::prefetchAround(int row)
{
    QStringList paths;
    for (const int next : {row + 1, row - 1}) {
        if (next >= 0 && next < m_list.size())
            paths.append(m_list.GetImagename(next));
    }
    m_loader->prefetch(paths, m_demand);
}

void ImageListController::setLocked(bool locked)
{
    m_locked = locked;
    m_model->setEditable(!locked);
    m_model->allRowsChanged();
}

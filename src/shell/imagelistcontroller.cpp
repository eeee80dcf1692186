#include "imagelistcontroller.h"

#include "addfolderdialog.h"
#include "alerts.h"
#include "batch/bytepath.h"
#include "batch/undecodablephotos.h"
#include "batch/visiblepath.h"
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
    // setModel gives the table a new selection model, so it has to come before the connection to
    // selectionModel() below.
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
                // The list may have changed since the decode was asked for, so the row must still
                // exist and hold this path. m_selecting is read here because the next statement
                // clears it.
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
    // A filter reported by the watermark controller is kept here because onLoaded passes
    // m_selectedFilter to the layout of each newly shown photo.
    connect(watermarks, &WatermarkController::photoFilterApplied, this,
            [this](int32_t number) { m_selectedFilter = number; });
}

int ImageListController::selectedRow() const
{
    const QModelIndexList rows = m_table->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return -1;
    const int row = rows.first().row();
    // Until the model is reloaded, the selection can name a row the list no longer has; such a row
    // counts as no selection.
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
    // One reload serves the whole batch. It runs before afterAdding, which picks the first photo
    // only if no selection survived.
    reloadKeepingSelection();
    afterAdding();
}

namespace {

// At most ten names, one a line, then how many more there are.
QString namesOf(const QStringList &paths)
{
    constexpr int kNamed = 10;
    QStringList names;
    for (const QString &path : paths.mid(0, kNamed))
        names << visiblePath(QDir::toNativeSeparators(path));
    if (paths.size() > kNamed)
        names << ImageListController::tr("and %n more", nullptr, int(paths.size() - kNamed));
    return names.join(QLatin1Char('\n'));
}

} // namespace

bool ImageListController::acceptsDrop(const QList<QUrl> &urls)
{
    for (const QUrl &url : urls) {
        const QString path = localPathOfUrl(url);
        // A file that is not there (a name whose bytes the dragging program
        // replaced) is taken, so that the drop can say so.
        if (!path.isEmpty() &&
            (!pathExists(path) || isFolderAt(path) || ImageList::acceptsDroppedFile(path)))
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
    QStringList lost;
    bool taken = false;
    for (const QUrl &url : urls) {
        const QString path = localPathOfUrl(url);
        if (path.isEmpty())
            continue;
        if (!pathExists(path)) {
            lost << path;
        } else if (isFolderAt(path)) {
            importFolder(QDir::cleanPath(QFileInfo(path).absoluteFilePath()), true,
                         ImageList::allFormatsExtensionList());
            taken = true;
        } else if (ImageList::acceptsDroppedFile(path)) {
            photos.append(url);
        }
    }
    taken = m_list.addImagesFromUrls(photos) > 0 || taken;
    reloadKeepingSelection();
    afterAdding();
    if (!lost.isEmpty())
        Alerts::warn(m_window,
                     tr("%n dropped file(s) could not be opened.", nullptr, int(lost.size())),
                     namesOf(lost));
    return taken;
}

void ImageListController::ImportImagesFromFolder(const QString &folder, bool includeSubfolders,
                                                 const QString &extensions)
{
    if (m_locked)
        return;
    importFolder(folder, includeSubfolders, extensions);
    reloadKeepingSelection();
    afterAdding();
}

void ImageListController::importFolder(const QString &folder, bool includeSubfolders,
                                       const QString &extensions)
{
    // Qt's listing passes over the photos whose names are not UTF-8, and
    // cannot list a folder so named at all: they follow the folder's other
    // photos, with their bytes.
    if (!holdsRawBytes(folder))
        m_list.ImportImagesFromFolder(folder, includeSubfolders, extensions);
    for (const QString &photo :
         photosWithUndecodableNames(QDir::cleanPath(folder), includeSubfolders, extensions))
        m_list.AddImage(photo);
}

void ImageListController::addChosenFiles(const QList<QUrl> &chosen, const QString &folder)
{
    if (m_locked)
        return;
    QStringList paths;
    QStringList lost;
    for (const QUrl &url : chosen) {
        const QString path = localPathOfUrl(url);
        if (!path.isEmpty() && isFileAt(path))
            paths << QDir::cleanPath(QFileInfo(path).absoluteFilePath());
        else
            lost << (path.isEmpty() ? url.toDisplayString() : path);
    }
    addPaths(paths);
    // The file dialog lists no photo whose name is not UTF-8, and hands over
    // the ones a desktop's own dialog shows with their bytes replaced: such
    // a photo would be left out without a word.
    QStringList unseen;
    for (const QString &photo :
         photosWithUndecodableNames(folder, false, ImageList::allFormatsExtensionList())) {
        if (!m_list.CheckIfImageExists(photo))
            unseen << photo;
    }
    if (lost.isEmpty() && unseen.isEmpty())
        return;
    const QString offer =
        unseen.isEmpty()
            ? QString()
            : tr("This folder holds %n photo(s) whose names are not UTF-8, which the file "
                 "dialog cannot show or hand over:",
                 nullptr, int(unseen.size())) +
                  QLatin1Char('\n') + namesOf(unseen) + QStringLiteral("\n\n") +
                  tr("Add them to the list?");
    if (lost.isEmpty()) {
        if (Alerts::askYesNo(m_window, tr("Photos the file dialog cannot show"), offer))
            addPaths(unseen);
        return;
    }
    const QString message =
        tr("%n selected file(s) could not be opened.", nullptr, int(lost.size()));
    const QString told = namesOf(lost);
    if (unseen.isEmpty()) {
        Alerts::warn(m_window, message, told);
        return;
    }
    if (Alerts::askYesNo(m_window, message, told + QStringLiteral("\n\n") + offer))
        addPaths(unseen);
}

void ImageListController::reloadKeepingSelection()
{
    // Rows are only appended here, so the selected row still holds the same
    // photo; selecting it again must not decode it again.
    const int row = selectedRow();
    // The row was read first because resetting the model drops the selection.
    m_model->reload();
    if (row < 0)
        return;
    {
        // With the selection model's signals blocked, restoring the row does not reach SelectImage
        // and so starts no decode.
        const QSignalBlocker quiet(m_table->selectionModel());
        selectRow(row);
    }
    // The view learns of selection changes through the signals just blocked, so it has to be told
    // to repaint.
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
    // The URLs, not selectedFiles(): a desktop's own dialog may give a name
    // that is not UTF-8 percent-encoded, with its bytes.
    addChosenFiles(dialog.selectedUrls(), dialog.directory().absolutePath());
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
    // RemoveImage answers with the row to select next, or a negative number when there is none.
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
    // Clearing the selection first means that SelectImage, called by the change, finds no row and
    // starts no decode.
    m_table->clearSelection();
    m_list.RemoveAllImages();
    m_model->reload();
    forgetCurrentPhoto();
    emit countChanged(0);
}

void ImageListController::ImageListDoubleClicked(int row)
{
    // Rows without an error text ignore the double click.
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
    // selectedRows() reports only rows selected across all their columns, so selecting the single
    // cell would leave selectedRow() at -1.
    m_table->selectionModel()->setCurrentIndex(
        m_model->index(row, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void ImageListController::SelectImage()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    // A selection takes over from a sharper decode still on its way. The current photo and its
    // path stay as they are until the answer arrives.
    m_sharpening = false;
    m_selecting = true;
    m_loader->load(m_list.GetImagename(row), row, m_demand);
}

void ImageListController::setPreviewDemand(const PreviewDemand &demand)
{
    if (demand == m_demand)
        return;
    // Stored before any load, because SelectImage passes m_demand on to the loader.
    m_demand = demand;
    if (m_selecting) {
        // The photo on its way is decoded for the new demand instead.
        SelectImage();
        return;
    }
    if (m_currentPhoto.isNull() || m_currentRow < 0)
        return;
    // The current decode is wrapped up just to ask whether it is good enough for the new demand;
    // if it is, nothing is decoded again.
    PreviewPhoto shown;
    shown.image = m_currentPhoto;
    shown.fullSize = m_currentSize;
    if (shown.serves(demand))
        return;
    m_sharpening = true;
    // Uses the remembered path and row, not the selection, since the photo to sharpen is the one
    // on screen.
    m_loader->load(m_currentPath, m_currentRow, demand);
}

void ImageListController::forgetCurrentPhoto()
{
    // The request is cancelled together with the flags that describe it, so neither outlives the
    // photo being forgotten.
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
    // Drops an answer the list has moved past. If row 3 was asked for and row 1 is then removed,
    // row 3 holds another path or none, and the late picture is ignored.
    if (row >= m_list.size() || m_list.GetImagename(row) != path)
        return;
    // Worked out before the flags are cleared. The size must match too: a file that now decodes to
    // another full size needs a new layout, so it is handled as a newly shown photo.
    const bool sharper = m_sharpening && path == m_currentPath && fullSize == m_currentSize;
    m_sharpening = false;
    m_selecting = false;
    m_currentPhoto = image;
    // Only the pixels were replaced; layout, path and row still hold, so the watermarks are not
    // laid out again.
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
    // The index is the zero-based row, and the count is the length of the list at this moment.
    context.listIndex = row;
    context.listCount = m_list.size();
    // The layout is made before photoShown is sent, so that listeners find it ready.
    m_watermarks->layoutCurrentPhoto(fullSize, m_selectedFilter, context);
    emit photoShown();
    prefetchAround(row);
}

void ImageListController::prefetchAround(int row)
{
    QStringList paths;
    // The next photo is put before the previous one, and neighbours past either end are left out:
    // in a list of five, row 0 gives only row 1, and row 4 only row 3.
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
    // The flags of the check boxes have just changed without a signal, so all rows are announced
    // to make the view ask for them again.
    m_model->allRowsChanged();
}

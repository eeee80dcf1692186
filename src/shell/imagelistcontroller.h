#pragma once
// The image list of the main window: adding photos (files, drops, folders),
// checking and removing them, and showing the selected one. Selecting a row
// decodes the photo off the UI thread, at the size the preview shows, and
// lays it out at its full size as the current photo of the watermark
// controller, with the filter the preview and the batch apply. The photos
// before and after it are fetched ahead.

#include "batch/imagelist.h"
#include "previewphoto.h"

#include <QImage>
#include <QObject>
#include <QUrl>

class ImageTableModel;
class PhotoLoader;
class QTableView;
class QWidget;
class WatermarkController;

class ImageListController : public QObject {
    Q_OBJECT
public:
    ImageListController(WatermarkController *watermarks, QTableView *table, QWidget *window);

    ImageList &list() { return m_list; }
    ImageTableModel *model() const { return m_model; }

    // The filter applied to the preview and to every output photo.
    int32_t SelectedFilter() const { return m_selectedFilter; }
    void setSelectedFilter(int32_t filter) { m_selectedFilter = filter; }
    // The current photo as decoded for the preview, before filter and
    // border: perhaps smaller than the photo; null when none.
    const QImage &currentPhoto() const { return m_currentPhoto; }
    // Its full-resolution size, the one the layout and the outputs use.
    QSize currentPhotoSize() const { return m_currentSize; }
    // The file the current photo was decoded from.
    const QString &currentPhotoPath() const { return m_currentPath; }
    // What the preview needs now; a sharper decode of the current photo is
    // fetched when its decode no longer serves (a zoom past it).
    void setPreviewDemand(const PreviewDemand &demand);
    int selectedRow() const;
    QString selectedPath() const;

    void AddImage(const QString &path);
    void addPaths(const QStringList &paths);
    // Files dropped on the window: photos are added, folders imported with
    // their subfolders and every format; files that are not there are named.
    // Returns whether anything was taken.
    bool addImagesFromUrls(const QList<QUrl> &urls);
    // Whether a drag carries at least one photo or folder to take.
    static bool acceptsDrop(const QList<QUrl> &urls);
    void ImportImagesFromFolder(const QString &folder, bool includeSubfolders,
                                const QString &extensions);
    // The files chosen in the Add Photos dialog, whose folder was `folder`.
    // Those that cannot be opened are named; the photos of the folder the
    // dialog could not show (names that are not UTF-8) are offered.
    void addChosenFiles(const QList<QUrl> &chosen, const QString &folder);

    void Addimages();
    void OpenAddFolderWindow();
    void CheckAllImages();
    void UncheckAllImages();
    void ToggleCheck();
    void RemoveSelectedImage();
    void RemoveAllImages();
    void ImageListDoubleClicked(int row);

    // Shows the selected photo again (after the effect changed, or a run).
    void SelectImage();
    void selectRow(int row);
    // While a run reads the list, nothing may change it.
    void setLocked(bool locked);

signals:
    // The number of photos changed; the window enables its controls by it.
    void countChanged(int count);
    void photoShown();
    // The selected photo cannot be decoded; the preview shows nothing of it.
    void photoUnreadable(const QString &path, const QString &error);
    // The current photo was decoded again more sharply; the layout stands.
    void photoSharpened();

private:
    void reloadKeepingSelection();
    void importFolder(const QString &folder, bool includeSubfolders, const QString &extensions);
    void afterAdding();
    void onLoaded(const QString &path, int row, const QImage &image, const QSize &fullSize);
    void forgetCurrentPhoto();
    void prefetchAround(int row);

    WatermarkController *m_watermarks;
    QTableView *m_table;
    QWidget *m_window;
    ImageList m_list;
    ImageTableModel *m_model;
    PhotoLoader *m_loader;
    int32_t m_selectedFilter = 0;
    QImage m_currentPhoto;
    QSize m_currentSize;
    QString m_currentPath;
    int m_currentRow = -1;
    PreviewDemand m_demand;
    // The decode in flight is a sharper one of the current photo, or that of
    // a newly selected photo.
    bool m_sharpening = false;
    bool m_selecting = false;
    bool m_locked = false;
};

#pragma once
// The watermark list's commands: adding a watermark of each kind and opening
// its editor, editing on double-click, enabling, reordering and removing, and
// the filter and copyright rows.

#include <QObject>
#include <cstdint>

class ImageListController;
class QTableView;
class QWidget;
class WatermarkController;
class WatermarkTableModel;
struct Watermark;

class WatermarkCommands : public QObject {
    Q_OBJECT
public:
    WatermarkCommands(WatermarkController *watermarks, ImageListController *images,
                      QTableView *table, QWidget *window);

    WatermarkTableModel *model() const { return m_model; }

    void OpenTextWatermarkSettings();
    void OpenImageWatermarkSettings();
    void OpenShapeWatermarkSettings();
    void AddQrCode();
    void OpenFilterWindow();
    void OpenEffectsSettings();
    void OpenCopyRightSettings();

    void WatermarkListDoubleClicked(int row);
    void RemoveSelectedWatermarks();
    void RemoveAllWatermarks();
    void MoveWatermarkUp();
    void MoveWatermarkDown();

    // Runs the copyright editor; `enable` switches the record on.
    void OpenMetadataWindow(bool enable);

private:
    // Asks before the whole list goes, which no undo brings back.
    bool confirmRemoveAll();
    void openFilterWindowWith(int32_t selected);
    // Opens the editor of the record's kind modally; every change in it is
    // committed through ReflectWatermark.
    void openEditor(Watermark &watermark);
    void addNew(const Watermark &fresh);
    int selectedWatermarkIndex() const;
    void selectWatermark(int index);
    void setFilterOn(bool on);
    void MoveWatermarks(int from, int to);
    // Takes the border and shadow off the photo.
    void removeEffect();

    WatermarkController *m_watermarks;
    ImageListController *m_images;
    QTableView *m_table;
    QWidget *m_window;
    WatermarkTableModel *m_model;
};

#pragma once
// The settings menu: saving the current watermark setting under a name,
// the saved-settings window (load, delete, autoload), and importing and
// exporting settings files.

#include <QObject>

class ImageListController;
class QWidget;
class WatermarkController;

class SettingsCommands : public QObject {
    Q_OBJECT
public:
    SettingsCommands(WatermarkController *watermarks, ImageListController *images, QWidget *window);

    void SaveSettings();
    void OpenWatermarkSettingsList();
    void ImportWatermarks();
    void ExportWatermarks();
    // Loads a setting of the library and hands its filter on to the image list.
    void load(const QString &name);
    // The start-up load of the setting marked for it.
    void loadAutoload();
    // Copies the settings files from `folder` into the library (mode 1) or
    // from the library into `folder` (mode 2) and reports the outcome.
    void ImportExportWatermarks(int mode, const QString &folder);

private:
    void ImportExportWatermarks(int mode);

    WatermarkController *m_watermarks;
    ImageListController *m_images;
    QWidget *m_window;
};

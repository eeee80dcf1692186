#pragma once
// The settings menu: saving the current watermark setting under a name,
// the saved-settings window (load, delete, autoload), and importing and
// exporting settings files.

#include <QByteArray>
#include <QObject>
#include <optional>

class ImageListController;
class QWidget;
class WatermarkController;

class SettingsCommands : public QObject {
    Q_OBJECT
public:
    SettingsCommands(WatermarkController *watermarks, ImageListController *images, QWidget *window);

    void SaveSettings();
    // Asks for a name and saves the current setting under it. The name, or
    // nothing when the user gave up or the file could not be written.
    std::optional<QString> saveUnderName();
    // True when the watermark list, effect, filter or copyright flag differ
    // from what was last saved or loaded under a name.
    bool hasUnsavedChanges() const;
    // The current state counts as saved from now on.
    void markSaved();
    // Before quitting: with unsaved changes, asks Save / Don't Save / Cancel.
    // False when the quit is to be called off.
    bool confirmQuit();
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
    // Imports the chosen settings files into the library and says how it went.
    void importSettingsFiles(const QStringList &files);

private:
    void ImportExportWatermarks(int mode);
    QByteArray currentSettingsBytes() const;

    WatermarkController *m_watermarks;
    ImageListController *m_images;
    QWidget *m_window;
    QByteArray m_savedBytes; // the settings file of the state last saved or loaded
};

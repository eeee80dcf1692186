#pragma once
// The main window: the image list, the watermark list and the preview, with
// the menus and the toolbar that drive them.

#include <QMainWindow>
#include <memory>

class BlockedCloseFilter;
class ImageListController;
class PreviewArea;
class QAction;
class QLabel;
class QProgressBar;
class QSplitter;
class QPushButton;
class QTableView;
class QToolButton;
class RunController;
class SettingsCommands;
class WatermarkCommands;
class WatermarkController;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    WatermarkController *watermarks() const { return m_watermarks; }
    ImageListController *images() const { return m_images; }
    WatermarkCommands *watermarkCommands() const { return m_commands; }
    SettingsCommands *settingsCommands() const { return m_settings; }
    PreviewArea *preview() const { return m_preview; }
    RunController *run() const { return m_run; }

    // Enables the controls that need a photo when the list holds one.
    void EnableDisableWatermarkControls();
    void setRunning(bool running);
    void ShowTips();
    // What the close button does while a modal window is open: the modal
    // windows close (editors keep what was edited), then this window closes
    // as it would without them.
    void closeOverModalWindows();
    // Where the window opens: where it was last time when that is still on a
    // screen, otherwise as large as the screen it opens on allows, centred.
    void placeOnScreen();
    // The size and place for a window on a screen whose usable area is
    // `available`, frame included.
    static QRect fittedFrame(const QRect &available);

signals:
    // The window closed for good: the application quits.
    void closed();

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildActions();
    void buildMenus();
    QWidget *buildImagePanel();
    QWidget *buildWatermarkPanel();
    QWidget *buildProcessingBar();
    void ShowFullScreenImage();
    void OpenAboutWindow();
    void setDropOutline(bool shown);

    WatermarkController *m_watermarks;
    QTableView *m_imageTable;
    QTableView *m_watermarkTable;
    ImageListController *m_images = nullptr;
    WatermarkCommands *m_commands = nullptr;
    SettingsCommands *m_settings = nullptr;
    PreviewArea *m_preview = nullptr;
    RunController *m_run = nullptr;
    QWidget *m_dropOutline = nullptr;
    QSplitter *m_lists = nullptr;
    QSplitter *m_panes = nullptr;
    std::unique_ptr<BlockedCloseFilter> m_blockedClose;

    QAction *m_addPhotos = nullptr;
    QAction *m_addFolder = nullptr;
    QAction *m_start = nullptr;
    QAction *m_actualSize = nullptr;
    QAction *m_fit = nullptr;
    QAction *m_zoomIn = nullptr;
    QAction *m_zoomOut = nullptr;
    QAction *m_fullScreen = nullptr;
    QAction *m_saveSettings = nullptr;
    QAction *m_loadSettings = nullptr;
    QAction *m_importSettings = nullptr;
    QAction *m_exportSettings = nullptr;
    QList<QAction *> m_watermarkActions; // every action of the Watermark menu
    QList<QAction *> m_addWatermarkActions;
    QList<QAction *> m_removeWatermarkActions;
    QAction *m_moveWatermarkUp = nullptr;
    QAction *m_moveWatermarkDown = nullptr;
    QList<QAction *> m_imageListActions;
    QList<QToolButton *> m_imageButtons;
    QList<QToolButton *> m_watermarkButtons;
};

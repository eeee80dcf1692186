/*
 * Assembles the main window and connects its parts: it creates the controllers for photos,
 * watermarks, settings and runs, puts actions, menus and panels on top of them, and leaves the
 * work to their slots. Which controls can be used follows from two facts, whether a run is going
 * and whether the list holds photos, and is worked out again when either changes. Closing passes
 * through closeEvent(), which ends open dialogs, asks for consent, stores the layout and emits
 * closed(), on which main() quits the application.
 */
#include "mainwindow.h"

#include "aboutbox.h"
#include "blockedclosefilter.h"
#include "document/preferences.h"
#include "exiftooldialog.h"
#include "fullscreenview.h"
#include "imagelistcontroller.h"
#include "job/watermarkcontroller.h"
#include "markreadcommand.h"
#include "previewarea.h"
#include "previewcomposer.h"
#include "runcontroller.h"
#include "settingscommands.h"
#include "shellicons.h"
#include "tipsdialog.h"
#include "watermarkcommands.h"
#include "webcommands.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDataStream>
#include <QDialog>
#include <QDragEnterEvent>
#include <QFutureWatcher>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QScreen>
#include <QShortcut>
#include <QSplitter>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The outline shown while photos are dragged over the window.
class DropOutline : public QWidget {
public:
    explicit DropOutline(QWidget *parent) : QWidget(parent)
    {
        // The outline covers the whole central widget, so mouse input has to pass through it to
        // the panes below.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hide();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setPen(QPen(palette().highlight().color(), 10));
        // A pen 10 wide is centred on its line, so 5 of it would fall outside the widget. Pulling
        // the rectangle in by 5 on each side keeps the full width visible.
        painter.drawRect(rect().adjusted(5, 5, -5, -5));
    }
};

QTableView *makeTable()
{
    auto *table = new QTableView;
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    // This rules out inline editors only. A check box still toggles, because the delegate handles
    // that click before the edit triggers are looked at.
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
    table->setShowGrid(false);
    table->setAlternatingRowColors(true);
    // Tab leaves the list; the arrow keys move within it.
    table->setTabKeyNavigation(false);
    return table;
}

// The button takes its text, icon and enabled state from the action and follows later changes. It
// has no parent until a layout adopts it.
QToolButton *toolButton(QAction *action)
{
    auto *button = new QToolButton;
    button->setDefaultAction(action);
    return button;
}

// For a button without an action of its own, so a click opens the menu at once. QToolButton does
// not take ownership of the menu, which is why the callers give the menu a parent.
QToolButton *menuButton(const QString &text, QMenu *menu)
{
    auto *button = new QToolButton;
    button->setText(text);
    button->setMenu(menu);
    button->setPopupMode(QToolButton::InstantPopup);
    return button;
}

// A titled list with its buttons on the title row.
QWidget *listPanel(const QString &title, const QList<QToolButton *> &tools, QWidget *list)
{
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(new QLabel(title));
    buttons->addStretch();
    for (QToolButton *button : tools)
        buttons->addWidget(button);
    // Installing the layout on the panel makes the panel the parent of the title, the buttons and
    // the list, which were added without one.
    auto *panel = new QWidget;
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(buttons);
    layout->addWidget(list);
    return panel;
}

} // namespace

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent), m_watermarks(new WatermarkController(this)), m_imageTable(makeTable()),
      m_watermarkTable(makeTable())
{
    setWindowTitle(QStringLiteral("Orlisk"));
    setWindowIcon(
        ShellIcons::themed(QStringLiteral("io.github.orlisk.Orlisk"), QStringLiteral("Orlisk16")));
    setAcceptDrops(true);

    // The controllers come before the actions, since buildActions() and buildMenus() connect to
    // them. The image list controller is the first of them because the others take it as an
    // argument.
    m_images = new ImageListController(m_watermarks, m_imageTable, this);
    m_commands = new WatermarkCommands(m_watermarks, m_images, m_watermarkTable, this);
    m_preview = new PreviewArea(m_watermarks, m_images);
    m_settings = new SettingsCommands(m_watermarks, m_images, this);
    m_run = new RunController(m_watermarks, m_images, this);

    // The order is fixed: buildMenus() places the actions made here, and it fills the action lists
    // from which buildWatermarkPanel() makes its button menus.
    buildActions();
    buildMenus();

    m_lists = new QSplitter(Qt::Vertical);
    m_lists->addWidget(buildImagePanel());
    m_lists->addWidget(buildWatermarkPanel());
    m_panes = new QSplitter(Qt::Horizontal);
    m_panes->addWidget(m_lists);
    m_panes->addWidget(m_preview);
    // With stretch factors 0 and 1 the extra width of a growing window goes to the preview, while
    // the lists keep theirs.
    m_panes->setStretchFactor(0, 0);
    m_panes->setStretchFactor(1, 1);
    m_panes->setSizes({420, 900});

    auto *central = new QWidget;
    auto *layout = new QVBoxLayout(central);
    layout->addWidget(m_panes, 1);
    layout->addWidget(buildProcessingBar());
    setCentralWidget(central);
    // The outline is a child of the central widget but in no layout, so setDropOutline() has to
    // give it its size.
    m_dropOutline = new DropOutline(central);

    // A long name loses its middle, so its start and its extension stay.
    m_imageTable->setTextElideMode(Qt::ElideMiddle);
    // resizeSection() does nothing for a section that does not exist, so the tables need their
    // models before this point.
    m_imageTable->horizontalHeader()->resizeSection(0, 28);
    m_imageTable->horizontalHeader()->resizeSection(1, 48);
    m_watermarkTable->horizontalHeader()->resizeSection(0, 36);
    m_watermarkTable->horizontalHeader()->resizeSection(1, 28);

    connect(m_images, &ImageListController::countChanged, this,
            &MainWindow::EnableDisableWatermarkControls);
    // Delete removes the selected row of the list that has the focus.
    auto *removePhoto = new QShortcut(QKeySequence::Delete, m_imageTable);
    // The shortcut fires only while this very table has the focus. With a wider context both
    // Delete shortcuts would match at once, and Qt then activates neither of them.
    removePhoto->setContext(Qt::WidgetShortcut);
    connect(removePhoto, &QShortcut::activated, m_images,
            &ImageListController::RemoveSelectedImage);
    auto *removeWatermark = new QShortcut(QKeySequence::Delete, m_watermarkTable);
    removeWatermark->setContext(Qt::WidgetShortcut);
    connect(removeWatermark, &QShortcut::activated, m_commands,
            &WatermarkCommands::RemoveSelectedWatermarks);
    connect(m_run, &RunController::runningChanged, this, &MainWindow::setRunning);
    // No signal has come in yet, so the first state is set by a direct call. With an empty list it
    // greys out what needs a photo.
    EnableDisableWatermarkControls();
    m_blockedClose =
        std::make_unique<BlockedCloseFilter>(this, [this] { closeOverModalWindows(); });
}

// Defaulted here, where BlockedCloseFilter is a complete type, as deleting it through the smart
// pointer requires.
MainWindow::~MainWindow() = default;

void MainWindow::buildActions()
{
    auto make = [this](const QString &text, const QKeySequence &keys = {}) {
        auto *action = new QAction(text, this);
        if (!keys.isEmpty())
            action->setShortcut(keys);
        return action;
    };
    m_addPhotos = make(tr("Add Photos..."), QKeySequence::Open);
    m_addFolder = make(tr("Add Folder..."));
    m_start = make(tr("Start Watermarking..."), QKeySequence(Qt::CTRL | Qt::Key_R));
    m_actualSize = make(tr("Actual Size"), QKeySequence(Qt::CTRL | Qt::Key_0));
    m_fit = make(tr("Fit to Window"), QKeySequence(Qt::CTRL | Qt::Key_9));
    m_zoomIn = make(tr("Zoom In"), QKeySequence::ZoomIn);
    m_zoomOut = make(tr("Zoom Out"), QKeySequence::ZoomOut);
    m_fullScreen = make(tr("Full Screen Preview"), QKeySequence(Qt::Key_F11));
    m_saveSettings = make(tr("Save Settings..."), QKeySequence::Save);
    m_loadSettings = make(tr("Saved Settings..."), QKeySequence(Qt::CTRL | Qt::Key_L));
    m_importSettings = make(tr("Import Settings..."));
    m_exportSettings = make(tr("Export Settings..."));
    // Freedesktop icon names, so the desktop's icon theme is used where it has them.
    const std::pair<QAction *, const char *> themed[] = {
        {m_addPhotos, "document-open"},
        {m_addFolder, "folder"},
        {m_actualSize, "zoom-original"},
        {m_fit, "zoom-fit-best"},
        {m_zoomIn, "zoom-in"},
        {m_zoomOut, "zoom-out"},
        {m_fullScreen, "view-fullscreen"},
        {m_saveSettings, "document-save"},
    };
    for (const auto &[action, name] : themed)
        action->setIcon(ShellIcons::themed(QString::fromLatin1(name)));
    m_start->setIcon(
        ShellIcons::themed(QStringLiteral("media-playback-start"), QStringLiteral("play-icon")));

    connect(m_addPhotos, &QAction::triggered, m_images, &ImageListController::Addimages);
    connect(m_addFolder, &QAction::triggered, m_images, &ImageListController::OpenAddFolderWindow);
    connect(m_start, &QAction::triggered, m_run, &RunController::StartWatermarking);
    connect(m_actualSize, &QAction::triggered, m_preview, &PreviewArea::ActualSize);
    connect(m_fit, &QAction::triggered, m_preview, &PreviewArea::FittoScreen);
    connect(m_zoomIn, &QAction::triggered, m_preview, &PreviewArea::ZoomIn);
    connect(m_zoomOut, &QAction::triggered, m_preview, &PreviewArea::ZoomOut);
    connect(m_fullScreen, &QAction::triggered, this, &MainWindow::ShowFullScreenImage);
    connect(m_saveSettings, &QAction::triggered, m_settings, &SettingsCommands::SaveSettings);
    connect(m_loadSettings, &QAction::triggered, m_settings,
            &SettingsCommands::OpenWatermarkSettingsList);
    connect(m_importSettings, &QAction::triggered, m_settings, &SettingsCommands::ImportWatermarks);
    connect(m_exportSettings, &QAction::triggered, m_settings, &SettingsCommands::ExportWatermarks);
}

void MainWindow::buildMenus()
{
    QMenu *file = menuBar()->addMenu(tr("&File"));
    file->addAction(m_addPhotos);
    file->addAction(m_addFolder);
    file->addSeparator();
    file->addAction(m_start);
    // The command gets a function instead of a path, so it can ask for the selection when it runs.
    // At this point the window is still being built.
    auto *markRead = new MarkReadCommand(this, [this] { return m_images->selectedPath(); });
    markRead->setObjectName(QStringLiteral("markRead"));
    file->addAction(tr("Read Invisible Mark…"), markRead, &MarkReadCommand::ReadInvisibleMark);
    file->addSeparator();
    // Quit closes the window rather than the application, so that it goes through the questions
    // and the saving in closeEvent().
    file->addAction(ShellIcons::themed(QStringLiteral("application-exit")), tr("Quit"),
                    QKeySequence::Quit, this, &QWidget::close);

    QMenu *settings = menuBar()->addMenu(tr("&Settings"));
    settings->addAction(m_saveSettings);
    settings->addAction(m_loadSettings);
    settings->addSeparator();
    settings->addAction(m_importSettings);
    settings->addAction(m_exportSettings);
    settings->addSeparator();
    settings->addAction(tr("ExifTool Program..."), this, [this] { ExifToolDialog(this).exec(); });

    QMenu *watermark = menuBar()->addMenu(tr("&Watermark"));
    // Makes a menu entry, connects it and records it in m_watermarkActions, so an entry added
    // through here is greyed out without photos and during a run with no further code.
    auto add = [&](const QString &text, const QString &icon, void (WatermarkCommands::*slot)()) {
        QAction *action = watermark->addAction(ShellIcons::icon(icon), text);
        connect(action, &QAction::triggered, m_commands, slot);
        m_watermarkActions.append(action);
        return action;
    };
    // The list panel's Add menu offers what adds to the job.
    auto adds = [&](const QString &text, const QString &icon, void (WatermarkCommands::*slot)()) {
        // The action ends up in two lists: m_watermarkActions decides when it is enabled, and
        // m_addWatermarkActions supplies the panel's Add menu.
        m_addWatermarkActions.append(add(text, icon, slot));
    };
    adds(tr("Add Text Watermark..."), QStringLiteral("Normal"),
         &WatermarkCommands::OpenTextWatermarkSettings);
    adds(tr("Add Image Watermark..."), QStringLiteral("png-file-icon"),
         &WatermarkCommands::OpenImageWatermarkSettings);
    adds(tr("Add Shape Watermark..."), QStringLiteral("addShape"),
         &WatermarkCommands::OpenShapeWatermarkSettings);
    adds(tr("Add QR Code Watermark..."), QStringLiteral("qr_icon"), &WatermarkCommands::AddQrCode);
    watermark->addSeparator();
    adds(tr("Photo Filter..."), QStringLiteral("filter"), &WatermarkCommands::OpenFilterWindow);
    adds(tr("Border and Shadow..."), QString(), &WatermarkCommands::OpenEffectsSettings);
    adds(tr("Copyright Metadata..."), QStringLiteral("copyright"),
         &WatermarkCommands::OpenCopyRightSettings);
    watermark->addSeparator();
    m_removeWatermarkActions = {
        add(tr("Remove Selected"), QString(), &WatermarkCommands::RemoveSelectedWatermarks),
        add(tr("Remove All"), QString(), &WatermarkCommands::RemoveAllWatermarks)};
    // These two are kept singly because the panel shows them as buttons of their own, not inside a
    // menu.
    m_moveWatermarkUp = add(tr("Move Up"), QString(), &WatermarkCommands::MoveWatermarkUp);
    m_moveWatermarkDown = add(tr("Move Down"), QString(), &WatermarkCommands::MoveWatermarkDown);

    QMenu *view = menuBar()->addMenu(tr("&View"));
    view->addAction(m_actualSize);
    view->addAction(m_fit);
    view->addAction(m_zoomIn);
    view->addAction(m_zoomOut);
    view->addSeparator();
    view->addAction(m_fullScreen);

    QMenu *help = menuBar()->addMenu(tr("&Help"));
    help->addAction(tr("Tips..."), this, &MainWindow::ShowTips);
    help->addAction(ShellIcons::themed(QStringLiteral("help-about")), tr("About Orlisk..."), this,
                    &MainWindow::OpenAboutWindow);
    new WebCommands(this, help);

    QToolBar *bar = addToolBar(tr("Main"));
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    bar->addAction(m_addPhotos);
    bar->addAction(m_addFolder);
    bar->addSeparator();
    bar->addAction(m_start);
    bar->addSeparator();
    bar->addAction(m_fit);
    bar->addAction(m_actualSize);
    bar->addAction(m_zoomIn);
    bar->addAction(m_zoomOut);
    bar->addAction(m_fullScreen);
}

QWidget *MainWindow::buildImagePanel()
{
    auto *check = new QMenu(this);
    // Entries recorded in m_imageListActions are disabled during a run. Unlike the watermark
    // actions, they stay enabled while the list is empty.
    m_imageListActions.append(
        check->addAction(tr("Check All"), m_images, &ImageListController::CheckAllImages));
    m_imageListActions.append(
        check->addAction(tr("Uncheck All"), m_images, &ImageListController::UncheckAllImages));
    m_imageListActions.append(
        check->addAction(tr("Toggle Check"), m_images, &ImageListController::ToggleCheck));
    auto *remove = new QMenu(this);
    m_imageListActions.append(remove->addAction(tr("Remove Selected Photo"), m_images,
                                                &ImageListController::RemoveSelectedImage));
    m_imageListActions.append(remove->addAction(tr("Remove All Photos"), m_images,
                                                &ImageListController::RemoveAllImages));

    m_imageButtons = {toolButton(m_addPhotos), toolButton(m_addFolder),
                      menuButton(tr("Check"), check), menuButton(tr("Remove"), remove)};
    return listPanel(tr("<b>Photos</b>"), m_imageButtons, m_imageTable);
}

QWidget *MainWindow::buildWatermarkPanel()
{
    // The panel shows the same action objects as the menu bar, so one setEnabled() call changes
    // both places. The lists must already be filled, as addActions() copies what they hold at this
    // moment.
    auto *add = new QMenu(this);
    add->addActions(m_addWatermarkActions);
    auto *remove = new QMenu(this);
    remove->addActions(m_removeWatermarkActions);

    QToolButton *up = toolButton(m_moveWatermarkUp);
    QToolButton *down = toolButton(m_moveWatermarkDown);
    m_watermarkButtons = {menuButton(tr("Add"), add), menuButton(tr("Remove"), remove), up, down};
    return listPanel(tr("<b>Watermarks</b>"), m_watermarkButtons, m_watermarkTable);
}

QWidget *MainWindow::buildProcessingBar()
{
    // The controls come from the run controller; the window only gives them their place below the
    // panes.
    return m_run->processingControls();
}

void MainWindow::EnableDisableWatermarkControls()
{
    const bool running = m_run->isRunning();
    // True for a list with photos and no run. With three photos it is true, turns false when a run
    // starts and is true again after it; with none it stays false.
    const bool photos = !m_images->list().isEmpty() && !running;
    for (QAction *action : m_watermarkActions)
        action->setEnabled(photos);
    // The Add and Remove buttons have no default action whose state they could follow, so the
    // buttons are set as well as the actions.
    for (QToolButton *button : m_watermarkButtons)
        button->setEnabled(photos);
    for (QAction *action :
         {m_start, m_actualSize, m_fit, m_zoomIn, m_zoomOut, m_fullScreen, m_saveSettings})
        action->setEnabled(photos);
    // These work on an empty list too, as they are the way to get photos and settings in, so only
    // a run blocks them.
    for (QAction *action : {m_addPhotos, m_addFolder, m_loadSettings, m_importSettings})
        action->setEnabled(!running);
    for (QAction *action : m_imageListActions)
        action->setEnabled(!running);
    for (QToolButton *button : m_imageButtons)
        button->setEnabled(!running);
    // A disabled table takes no clicks or keys, which also silences the Delete shortcut attached
    // to it.
    m_watermarkTable->setEnabled(!running);
    m_imageTable->setEnabled(!running);
}

void MainWindow::setRunning(bool running)
{
    // Greyed controls stop clicks only. addImagesFromUrls() is also called from dropEvent() and
    // from main(), so the list controller is told about the run as well.
    m_images->setLocked(running);
    EnableDisableWatermarkControls();
}

void MainWindow::dragEnterEvent(QDragEnterEvent *event)
{
    // Qt delivers no drop to a widget that has not accepted the enter event, so returning early
    // refuses the whole drag, and the outline stays hidden.
    if (m_run->isRunning() || !event->mimeData()->hasUrls())
        return;
    if (!ImageListController::acceptsDrop(event->mimeData()->urls()))
        return;
    event->acceptProposedAction();
    setDropOutline(true);
}

void MainWindow::dragLeaveEvent(QDragLeaveEvent *event)
{
    setDropOutline(false);
    QMainWindow::dragLeaveEvent(event);
}

void MainWindow::dropEvent(QDropEvent *event)
{
    // A drop is not followed by a leave event, so the outline has to be hidden here too.
    setDropOutline(false);
    // Left unaccepted when nothing was added, so the source of the drag learns that its files were
    // not taken.
    if (m_images->addImagesFromUrls(event->mimeData()->urls()))
        event->acceptProposedAction();
}

void MainWindow::setDropOutline(bool shown)
{
    // The window may have been resized since the last drag, so the size is taken afresh each time.
    // raise() puts the outline above the panes.
    m_dropOutline->setGeometry(m_dropOutline->parentWidget()->rect());
    m_dropOutline->raise();
    m_dropOutline->setVisible(shown);
}

namespace {

// Ends the modal runs above the main window, innermost first. A dialog is
// rejected, so a question counts as answered with its cancelling choice.
void closeModalWindows(QWidget *mainWindow)
{
    // Holds the widget closed in the previous round. If it is still the active one, it stayed
    // open, and without this check the loop would never end. With a question above a dialog, the
    // first round rejects the question, the second the dialog, and the third finds nothing left.
    QWidget *last = nullptr;
    while (QWidget *modal = QApplication::activeModalWidget()) {
        if (modal == mainWindow || modal == last)
            break; // it refused to close
        last = modal;
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
        else
            modal->close();
    }
}

} // namespace

// Works in two steps so that the exec() calls of the dialogs can return, and their callers finish,
// before closeEvent() runs.
void MainWindow::closeOverModalWindows()
{
    closeModalWindows(this);
    // The modal runs end once control is back in their loops.
    QTimer::singleShot(0, this, &QWidget::close);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // A close can also arrive without closeOverModalWindows(), for instance from the Quit entry,
    // so dialogs are ended here as well.
    closeModalWindows(this);
    // The run is asked first. If that is declined, the settings question is not put at all, and
    // the window stays open.
    if (!m_run->confirmQuit() || !m_settings->confirmQuit()) {
        event->ignore();
        return;
    }
    // Comes after both questions, so that declining the second one does not cost the user a run in
    // progress.
    m_run->stopForQuit();
    Preferences preferences;
    preferences.setMainWindowGeometry(saveGeometry());
    // Both splitter states go into one value, the outer panes first and the lists second.
    // placeOnScreen() has to read them in the same order.
    QByteArray panes;
    QDataStream stream(&panes, QIODevice::WriteOnly);
    stream << m_panes->saveState() << m_lists->saveState();
    preferences.setMainWindowPanes(panes);
    // Done before closed() is emitted, because that signal makes the application quit.
    preferences.sync();
    event->accept();
    // Closing the main window ends the application, whatever else is open.
    emit closed();
}

// Takes 1400 x 900 or 85% of the area, whichever is larger in each direction, and cuts it to the
// area. On 1920 x 1080 the 85% win with 1632 x 918. On 1366 x 768 they come to less than 1400 x
// 900, so the cut applies and the frame fills the screen.
QRect MainWindow::fittedFrame(const QRect &available)
{
    // Most of a large screen, all of a small one.
    const QSize wanted = QSize(1400, 900).expandedTo(available.size() * 0.85);
    const QSize size = wanted.boundedTo(available.size());
    QRect frame(QPoint(), size);
    // Centres on the area itself, whose origin need not be 0,0 on a second screen or beside a
    // panel.
    frame.moveCenter(available.center());
    return frame;
}

void MainWindow::placeOnScreen()
{
    Preferences preferences;
    QDataStream panes(preferences.mainWindowPanes());
    QByteArray outerPanes;
    QByteArray listPanes;
    panes >> outerPanes >> listPanes;
    // Stored data that is missing or cut short makes the reads run past the end. The status is
    // then not Ok, and the splitters keep the sizes from the constructor.
    if (panes.status() == QDataStream::Ok) {
        m_panes->restoreState(outerPanes);
        m_lists->restoreState(listPanes);
    }
    // Qt moves restored geometry onto a screen that still exists.
    if (restoreGeometry(preferences.mainWindowGeometry()))
        return;
    // Reached when no stored geometry could be restored. The window's own screen is preferred to
    // the primary one; with neither, size and position are left to Qt.
    QScreen *target = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!target)
        return;
    const QRect available = target->availableGeometry();
    // The frame is not known before the window is shown: leave room for a
    // title bar and thin edges.
    const QMargins frame(4, 30, 4, 4);
    const QRect outer = fittedFrame(available);
    // Takes 4 + 4 off the width and 30 + 4 off the height, so an outer frame of 1632 x 918 leaves
    // 1624 x 884 for the contents.
    const QRect client = outer.marginsRemoved(frame);
    // resize() counts without the window frame while move() places the corner of the frame, so one
    // gets the inner size and the other the outer corner.
    resize(client.size());
    move(outer.topLeft());
}

void MainWindow::ShowFullScreenImage()
{
    // What the preview has composed is used at once, so the view can open before the picture for
    // the full screen is ready. A null image means there is nothing to show.
    const QImage composed = m_preview->composer()->composedImage();
    if (composed.isNull())
        return;
    // A part of a zoomed picture would be stretched over the whole screen:
    // the screen stays black until its own picture comes.
    FullScreenView view(m_preview->composer()->composedWhole() ? composed : QImage(),
                        m_preview->composer()->composedSize(), this);
    QScreen *target = screen() ? screen() : QGuiApplication::primaryScreen();
    // Screen sizes are in logical units, but the picture is wanted in device pixels: 1920 x 1080
    // at a ratio of 2 asks for 3840 x 2160.
    const QSize box = target ? target->size() * target->devicePixelRatio() : composed.size();
    // Declared after the view and so destroyed before it, which means no finished signal can reach
    // a view that is gone.
    QFutureWatcher<QImage> sharper;
    // Connected before setFuture(), so that a result which is ready at once is not missed. The
    // signal is handled inside the event loop that exec() runs.
    connect(&sharper, &QFutureWatcher<QImage>::finished, &view,
            [&view, &sharper] { view.setImage(sharper.result()); });
    sharper.setFuture(m_preview->composeToFit(box));
    // A picture still on its way when the view closes is dropped with the
    // watcher; the worker holds its own copy of the frame.
    view.exec();
}

void MainWindow::ShowTips()
{
    TipsDialog dialog(this);
    dialog.exec();
}

void MainWindow::OpenAboutWindow()
{
    AboutBox::show(this);
}

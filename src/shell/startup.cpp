/*
 * Brings the application up in a fixed order: the preferences are written first, then the window
 * is placed and shown, and the stored setting is loaded into it last.
 */
#include "startup.h"

#include "document/datafolders.h"
#include "globalstate.h"
#include "mainwindow.h"
#include "settingscommands.h"
#include "startuppreferences.h"

#include <QDebug>

namespace Startup {

void run(MainWindow &window)
{
    GlobalState &state = GlobalState::instance();
    QString error;
    state.settingDirectory = DataFolders::settings(&error);
    if (error.isEmpty() && !state.settingDirectory.isEmpty()) {
        StartupPreferences().setSettingDirectory(state.settingDirectory);
    } else {
        qWarning().noquote() << error;
    }
    // Has to come before the showTips() query below, which on a first start reads the true written
    // here.
    StartupPreferences::writeFirstStartDefaults();
    window.EnableDisableWatermarkControls();

    window.placeOnScreen();
    window.show();
    window.raise();
    window.activateWindow();

    if (StartupPreferences().showTips())
        window.ShowTips();
    StartupPreferences().sync();
    window.settingsCommands()->loadAutoload();
    // What was there at start-up is not a change to ask about at quit.
    window.settingsCommands()->markSaved();
}

} // namespace Startup

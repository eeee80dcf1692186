/*
 * Prepares settings first, then places and shows the window, and loads the automatic setting last.
 * The folder comes before the loading so that the preferences already hold it by then.
 */
#include "startup.h"

#include "document/myglobalinstance.h"
#include "document/preferences.h"
#include "globalstate.h"
#include "mainwindow.h"
#include "settingscommands.h"

#include <QDebug>

namespace Startup {

void run(MainWindow &window)
{
    MyGlobalInstance &state = GlobalState::instance();
    QString error;
    state.SettingDirectory = MyGlobalInstance::settingsDirectory(&error);
    if (error.isEmpty() && !state.SettingDirectory.isEmpty()) {
        Preferences().setSettingDirectory(state.SettingDirectory);
    } else {
        // A failure is only logged: start-up goes on, and the stored folder preference is left as
        // it was.
        qWarning().noquote() << error;
    }
    MyGlobalInstance::SetFirstRunInfo();
    window.EnableDisableWatermarkControls();

    window.placeOnScreen();
    window.show();
    window.raise();
    window.activateWindow();

    if (Preferences().showTips())
        window.ShowTips();
    Preferences().sync();
    window.settingsCommands()->loadAutoload();
    // What was there at start-up is not a change to ask about at quit.
    window.settingsCommands()->markSaved();
}

} // namespace Startup

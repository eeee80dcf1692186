#include "startup.h"

#include "document/myglobalinstance.h"
#include "document/preferences.h"
#include "globalstate.h"
#include "mainwindow.h"
#include "settingscommands.h"

#include <QDebug>
#include <QGuiApplication>
#include <QScreen>

namespace Startup {

void run(MainWindow &window)
{
    MyGlobalInstance &state = GlobalState::instance();
    QString error;
    state.SettingDirectory = MyGlobalInstance::settingsDirectory(&error);
    if (error.isEmpty() && !state.SettingDirectory.isEmpty()) {
        Preferences().setSettingDirectory(state.SettingDirectory);
    } else {
        qWarning().noquote() << error;
    }
    MyGlobalInstance::SetFirstRunInfo();
    window.EnableDisableWatermarkControls();

    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame = window.frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        window.move(frame.topLeft());
    }
    window.show();
    window.raise();
    window.activateWindow();

    if (Preferences().showTips())
        window.ShowTips();
    Preferences().sync();
    window.settingsCommands()->loadAutoload();
}

} // namespace Startup

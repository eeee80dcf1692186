/*
 * Reads and writes start-up values through the inherited `settings` object; the presence of the
 * first-run key, not its value, tells a later start from the first.
 */
#include "startuppreferences.h"

bool StartupPreferences::showTips() const
{
    return settings.value(ShowTipsKey, false).toBool();
}

void StartupPreferences::setShowTips(bool show)
{
    settings.setValue(ShowTipsKey, show);
}

bool StartupPreferences::hasFirstRun() const
{
    return settings.contains(FirstRunKey);
}

void StartupPreferences::setFirstRun(bool firstRun)
{
    settings.setValue(FirstRunKey, firstRun);
}

void StartupPreferences::setSettingDirectory(const QString &path)
{
    settings.setValue(SettingDirectoryKey, path);
}

void StartupPreferences::writeFirstStartDefaults()
{
    StartupPreferences preferences;
    if (preferences.hasFirstRun())
        return;
    // Storing false still creates the key, so hasFirstRun() returns true from here on.
    preferences.setFirstRun(false);
    preferences.setShowTips(true);
    preferences.sync();
}

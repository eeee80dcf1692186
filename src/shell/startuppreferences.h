#pragma once
// The preference keys only the desktop's start-up reads and writes: whether
// the tips window opens, the first-start marker, and where the settings folder
// was found.

#include "document/preferences.h"

class StartupPreferences : public Preferences {
public:
    static inline const QString ShowTipsKey = QStringLiteral("ShowTips");
    static inline const QString FirstRunKey = QStringLiteral("FirstRun");
    static inline const QString SettingDirectoryKey = QStringLiteral("SettingDirectory");

    bool showTips() const; // absent: false
    void setShowTips(bool show);

    bool hasFirstRun() const;
    void setFirstRun(bool firstRun);

    void setSettingDirectory(const QString &path);

    // On the first start for this user, records that a start happened and asks
    // for the tips at start-up. Later starts write nothing.
    static void writeFirstStartDefaults();
};

#pragma once
// The Help menu's web commands: the update check and the maker's pages. A
// command whose address preference is empty is hidden, looked at again each
// time the menu opens.

#include "versioncheck.h"
#include "weblinks.h"

#include <QList>
#include <QObject>
#include <QPair>

class QAction;
class QMenu;
class QWidget;

class WebCommands : public QObject {
    Q_OBJECT
public:
    // Adds the commands to `menu`; alerts are shown on `window`.
    WebCommands(QWidget *window, QMenu *menu);

    void CheckLatestVersion();
    // Shows the commands that have an address and hides the others.
    void refresh();

signals:
    // The update check told the user its outcome (for tests).
    void checkAnswered();

private:
    void versionChecked(VersionCheck::Outcome outcome, const QString &reason);

    QWidget *m_window;
    VersionCheck *m_check;
    QList<QPair<QAction *, WebLinks::Page>> m_actions;
};

/*
 * Fills a menu with the update check and the web pages, and keeps a list pairing each action with
 * its page. That list drives refresh, which runs once at construction and again before the menu
 * opens. The update check is asynchronous: CheckLatestVersion starts it, and versionChecked shows
 * the answer when the checker signals that it has finished.
 */
#include "webcommands.h"

#include "alerts.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>

WebCommands::WebCommands(QWidget *window, QMenu *menu)
    : QObject(window), m_window(window), m_check(new VersionCheck(this))
{
    using WebLinks::Page;
    // Added to the menu first so that it stands above the commands, but appended to m_actions
    // last, where refresh expects to find it.
    QAction *separator = menu->addSeparator();
    QAction *check =
        menu->addAction(tr("Check for Updates..."), this, &WebCommands::CheckLatestVersion);
    m_actions.append({check, Page::VersionInfo});
    // The texts are only marked for translation here; tr looks them up when the actions are made.
    const struct {
        const char *text;
        Page page;
    } pages[] = {
        {QT_TR_NOOP("Videos"), Page::Videos},
        {QT_TR_NOOP("Contact Support"), Page::Support},
        {QT_TR_NOOP("Orlisk Blog"), Page::Blog},
        {QT_TR_NOOP("Orlisk on Facebook"), Page::Facebook},
        {QT_TR_NOOP("Orlisk on Twitter"), Page::Twitter},
        {QT_TR_NOOP("Orlisk on Google+"), Page::GooglePlus},
    };
    for (const auto &entry : pages) {
        // Copied so that the lambda holds the page by value after the loop has moved on.
        const Page page = entry.page;
        QAction *action = menu->addAction(tr(entry.text), this, [page] { WebLinks::open(page); });
        m_actions.append({action, page});
    }
    // The separator goes with the commands when none is shown.
    m_actions.append({separator, Page::VersionInfo});
    connect(menu, &QMenu::aboutToShow, this, &WebCommands::refresh);
    connect(m_check, &VersionCheck::finished, this, &WebCommands::versionChecked);
    refresh();
}

void WebCommands::refresh()
{
    bool any = false;
    for (const auto &[action, page] : std::as_const(m_actions)) {
        // The separator's paired page is a filler. Its visibility depends on the other actions, so
        // it is set after the loop.
        if (action->isSeparator())
            continue;
        action->setVisible(WebLinks::hasAddress(page));
        any |= action->isVisible();
    }
    m_actions.last().first->setVisible(any);
}

void WebCommands::CheckLatestVersion()
{
    m_check->start(WebLinks::address(WebLinks::Page::VersionInfo),
                   QCoreApplication::applicationVersion());
}

void WebCommands::versionChecked(VersionCheck::Outcome outcome, const QString &reason)
{
    switch (outcome) {
    case VersionCheck::Outcome::Latest:
        Alerts::inform(m_window, QCoreApplication::translate("WebCommands", "Version Check"),
                       QCoreApplication::translate("WebCommands",
                                                   "You are using the latest version of Orlisk"));
        break;
    case VersionCheck::Outcome::NewerAvailable:
        // With a download address the user is asked and may open the page; without one the news is
        // given as plain information.
        if (WebLinks::hasAddress(WebLinks::Page::Downloads)) {
            if (Alerts::askYesNo(
                    m_window, QCoreApplication::translate("WebCommands", "Orlisk Update"),
                    QCoreApplication::translate("WebCommands",
                                                "A new version of Orlisk is available. Would you "
                                                "like to download it now?")))
                WebLinks::open(WebLinks::Page::Downloads);
        } else {
            Alerts::inform(m_window, QCoreApplication::translate("WebCommands", "Orlisk Update"),
                           tr("A new version of Orlisk is available."));
        }
        break;
    case VersionCheck::Outcome::Unreachable:
        Alerts::warn(m_window, QCoreApplication::translate("WebCommands", "Version Check"),
                     tr("The version information could not be read: %1").arg(reason));
        break;
    }
    // Emitted after the alert call of whichever outcome was handled.
    emit checkAnswered();
}

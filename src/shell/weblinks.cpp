/*
 * Turns a page into a preference key, the key into a checked web address, and the address into an
 * opened browser page or an HTML link. The other functions go through address, so one rule decides
 * what counts as usable. Preferences are read on each call, with nothing cached here.
 */
#include "weblinks.h"

#include "document/preferences.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QStringList>

namespace WebLinks {

QString preferenceKey(Page page)
{
    switch (page) {
    case Page::VersionInfo:
        return QStringLiteral("VersionInfoAddress");
    case Page::Downloads:
        return QStringLiteral("DownloadsAddress");
    case Page::Videos:
        return QStringLiteral("VideosAddress");
    case Page::Support:
        return QStringLiteral("SupportAddress");
    case Page::Blog:
        return QStringLiteral("BlogAddress");
    case Page::Homepage:
        return QStringLiteral("HomepageAddress");
    case Page::Facebook:
        return QStringLiteral("FacebookAddress");
    case Page::Twitter:
        return QStringLiteral("TwitterAddress");
    case Page::GooglePlus:
        return QStringLiteral("GooglePlusAddress");
    }
    // Reached only by a value outside the enum.
    return QString();
}

QUrl address(Page page)
{
    // Strict mode makes malformed text an invalid URL where tolerant parsing would try to repair
    // it.
    const QUrl url(Preferences().webAddress(preferenceKey(page)), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // A host and an http or https scheme are required, so a file or mailto address gives an empty
    // URL.
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("https") && scheme != QLatin1String("http")))
        return QUrl();
    return url;
}

bool hasAddress(Page page)
{
    return !address(page).isEmpty();
}

bool open(Page page)
{
    const QUrl url = address(page);
    // Also false when the desktop can't open the address.
    return !url.isEmpty() && QDesktopServices::openUrl(url);
}

QString linksHtml()
{
    const struct {
        Page page;
        const char *title;
    } links[] = {
        {Page::Homepage, QT_TRANSLATE_NOOP("WebLinks", "Orlisk Homepage")},
        {Page::Support, QT_TRANSLATE_NOOP("WebLinks", "Contact Support")},
        {Page::Blog, QT_TRANSLATE_NOOP("WebLinks", "Orlisk Blog")},
        {Page::Facebook, QT_TRANSLATE_NOOP("WebLinks", "Orlisk on Facebook")},
        {Page::Twitter, QT_TRANSLATE_NOOP("WebLinks", "Orlisk on Twitter")},
        {Page::GooglePlus, QT_TRANSLATE_NOOP("WebLinks", "Orlisk on Google+")},
    };
    QStringList shown;
    for (const auto &link : links) {
        const QUrl url = address(link.page);
        if (url.isEmpty())
            continue;
        // Escaping keeps a quote or ampersand from breaking the attribute. Both values go into one
        // arg call because an encoded address may hold text such as %2F, which a second arg call
        // would take for the %2 marker.
        shown.append(QStringLiteral("<a href=\"%1\">%2</a>")
                         .arg(QString::fromUtf8(url.toEncoded()).toHtmlEscaped(),
                              QCoreApplication::translate("WebLinks", link.title)));
    }
    return shown.join(QStringLiteral(" &middot; "));
}

} // namespace WebLinks

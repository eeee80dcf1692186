#pragma once
// The maker's web pages the application opens or reads. Their addresses are
// preferences, empty unless set; a command whose address is empty is hidden.

#include <QString>
#include <QUrl>

namespace WebLinks {

enum class Page {
    VersionInfo, // the version document the update check reads
    Downloads,
    Videos,
    Support,
    Blog,
    Homepage,
    Facebook,
    Twitter,
    GooglePlus,
};

// The preference key holding the page's address, such as "SupportAddress".
QString preferenceKey(Page page);
// The page's address, or an empty URL when none is set or it is not a web
// address.
QUrl address(Page page);
bool hasAddress(Page page);
// Opens the page in the default browser; false without an address.
bool open(Page page);
// Links to the pages that have addresses, for the About window; empty when
// none has.
QString linksHtml();

} // namespace WebLinks

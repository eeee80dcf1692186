/*
 * Finds and installs translators for a locale, Qt's first and then the application's own, each
 * only if its file loads.
 */
#include "translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>

namespace Translations {

// For a program in /usr/bin the second entry becomes /usr/share/orlisk/translations, as cleanPath
// resolves the "..".
QStringList folders()
{
    const QString programFolder = QCoreApplication::applicationDirPath();
    return {programFolder + QStringLiteral("/translations"),
            QDir::cleanPath(programFolder + QStringLiteral("/../share/orlisk/translations"))};
}

void install(const QLocale &locale)
{
    // Translators live as long as the application that uses them.
    auto *qt = new QTranslator(QCoreApplication::instance());
    if (qt->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qt);
    else
        delete qt;

    auto *own = new QTranslator(QCoreApplication::instance());
    const QStringList candidates = folders();
    for (const QString &folder : candidates) {
        // The first folder with a fitting file wins, so a build folder's translations go before
        // installed ones. The return also skips the delete below.
        if (own->load(locale, QStringLiteral("orlisk"), QStringLiteral("_"), folder)) {
            QCoreApplication::installTranslator(own);
            return;
        }
    }
    delete own;
}

} // namespace Translations

/*
 * Turns a standard location and a relative path into a folder that exists, returning its path
 * ready for a file name to be appended. The two named folders differ only in the relative path
 * they pass down, and a folder deleted since the last call is made again.
 */
#include "document/datafolders.h"

#include <QCoreApplication>
#include <QDir>

namespace DataFolders {

QString findOrCreate(QStandardPaths::StandardLocation location, const QString &relativePath,
                     QString *error)
{
    const QString base = QStandardPaths::writableLocation(location);
    if (base.isEmpty()) {
        if (error)
            *error = QCoreApplication::translate("DataFolders",
                                                 "No folder for application data was found.");
        return QString();
    }
    // Cleaning collapses the doubled slash of the join and drops the last one: "/d" with
    // "/Orlisk/Settings/" gives "/d/Orlisk/Settings".
    const QString path = QDir::cleanPath(base + QLatin1Char('/') + relativePath);
    if (!QDir().mkpath(path)) {
        if (error)
            *error = QCoreApplication::translate("DataFolders",
                                                 "The folder \"%1\" could not be created.")
                         .arg(path);
        return QString();
    }
    // An existing folder also gets here, since mkpath succeeds on one.
    if (error)
        error->clear();
    return path + QLatin1Char('/');
}

QString applicationData(QString *error)
{
    return findOrCreate(QStandardPaths::GenericDataLocation, QStringLiteral("/Orlisk/"), error);
}

QString settings(QString *error)
{
    return findOrCreate(QStandardPaths::GenericDataLocation, QStringLiteral("/Orlisk/Settings/"),
                        error);
}

} // namespace DataFolders

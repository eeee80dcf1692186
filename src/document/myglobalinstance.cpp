/*
 * Creates the application's data folders, records the first start and serves the tips. ReadTips
 * fills Tips from XML, then has GetShuffledArray rebuild Nums and puts CurrentTip back to 0.
 * ShowNextTipinArray moves CurrentTip on and looks the text up in two steps, position to ID in
 * Nums and ID to text in Tips, so tips must be read before one can be shown.
 */
#include "document/myglobalinstance.h"

#include "document/atomicfile.h"
#include "document/preferences.h"
#include "document/xmltree.h"

#include <QCoreApplication>
#include <QDir>
#include <QRandomGenerator>

QString MyGlobalInstance::findOrCreateDirectory(QStandardPaths::StandardLocation location,
                                                const QString &appendPathComponent, QString *error)
{
    const QString base = QStandardPaths::writableLocation(location);
    if (base.isEmpty()) {
        if (error)
            *error = QCoreApplication::translate("MyGlobalInstance",
                                                 "No folder for application data was found.");
        return QString();
    }
    // cleanPath folds the doubled slash when the component starts with "/" and also drops the
    // trailing one, so the return below puts it back; callers append file names directly.
    const QString path = QDir::cleanPath(base + QLatin1Char('/') + appendPathComponent);
    if (!QDir().mkpath(path)) {
        if (error)
            *error = QCoreApplication::translate("MyGlobalInstance",
                                                 "The folder \"%1\" could not be created.")
                         .arg(path);
        return QString();
    }
    if (error)
        error->clear();
    return path + QLatin1Char('/');
}

QString MyGlobalInstance::applicationDataDirectory(QString *error)
{
    return findOrCreateDirectory(QStandardPaths::GenericDataLocation, QStringLiteral("/Orlisk/"),
                                 error);
}

QString MyGlobalInstance::settingsDirectory(QString *error)
{
    return findOrCreateDirectory(QStandardPaths::GenericDataLocation,
                                 QStringLiteral("/Orlisk/Settings/"), error);
}

void MyGlobalInstance::SetFirstRunInfo()
{
    Preferences preferences;
    // The key's presence is what counts: the value stored below is false, yet it still marks later
    // starts.
    if (preferences.hasFirstRun())
        return;
    preferences.setFirstRun(false);
    preferences.setShowTips(true);
    preferences.sync();
}

// Resources of a static library are registered only when asked for by name,
// and the call must sit outside any namespace.
static void registerCoreResources()
{
#ifndef ORLISK_NO_CORE_RESOURCES
    Q_INIT_RESOURCE(core);
#endif
}

void MyGlobalInstance::ReadTips()
{
    registerCoreResources();
    const auto bytes = readWholeFile(QStringLiteral(":/orlisk/Tips.xml"));
    if (!bytes)
        return;
    ReadTips(*bytes, [] { return QRandomGenerator::global()->generate(); });
}

void MyGlobalInstance::ReadTips(const QByteArray &tipsXml, const std::function<uint32_t()> &random)
{
    const auto root = parseXmlTree(tipsXml);
    if (!root)
        return;
    for (const XmlElement &tip : root->children) {
        // A child without an ID is skipped, and a repeated ID keeps the last text.
        if (auto id = tip.attribute(QStringLiteral("ID")))
            Tips.insert(*id, tip.text.trimmed());
    }
    GetShuffledArray(Tips.size(), random);
    CurrentTip = 0;
}

void MyGlobalInstance::GetShuffledArray(int64_t count, const std::function<uint32_t()> &random)
{
    Nums.clear();
    for (int64_t i = 0; i < count; ++i) {
        const uint32_t r = random();
        // With count 5, i 2 and r 7, 7 % 3 is 1, so position 2 gets ID 3. The divisor count - i is
        // at least 1 inside the loop.
        const int64_t id = i + int64_t(r % uint64_t(count - i));
        Nums.insert(QString::number(i), QString::number(id));
    }
}

QString MyGlobalInstance::GetCurrentTip(int64_t position) const
{
    // A position or ID with no entry gives an empty string.
    return Tips.value(Nums.value(QString::number(position)));
}

QString MyGlobalInstance::ShowNextTipinArray()
{
    if (Tips.isEmpty())
        return QString();
    // Moving before reading makes three tips appear at positions 1, 2, 0 after loading.
    ++CurrentTip;
    if (CurrentTip >= Tips.size())
        CurrentTip = 0;
    return GetCurrentTip(CurrentTip);
}

/*
 * Gives typed access to a single QSettings store that all the methods share. Setters change the
 * store in memory and QSettings writes it out later, or at once through sync(). Plain getters
 * return an empty value for a key never set, while the optional ones tell that case apart.
 */
#include "document/preferences.h"

Preferences::Preferences() : settings(QStringLiteral("Orlisk"), QStringLiteral("Orlisk")) {}

std::optional<QString> Preferences::autoLoadSetting() const
{
    // A stored empty name is returned as an empty string, so only removing the key brings back
    // "nothing".
    if (!settings.contains(AutoLoadSettingKey))
        return std::nullopt;
    return settings.value(AutoLoadSettingKey).toString();
}

void Preferences::setAutoLoadSetting(const QString &name)
{
    settings.setValue(AutoLoadSettingKey, name);
}

void Preferences::removeAutoLoadSetting()
{
    settings.remove(AutoLoadSettingKey);
}

QString Preferences::lastImageDirectory() const
{
    return settings.value(LastImageDirectoryKey).toString();
}

void Preferences::setLastImageDirectory(const QString &path)
{
    settings.setValue(LastImageDirectoryKey, path);
}

QString Preferences::lastOutDirectory() const
{
    return settings.value(LastOutDirectoryKey).toString();
}

void Preferences::setLastOutDirectory(const QString &path)
{
    settings.setValue(LastOutDirectoryKey, path);
}

QByteArray Preferences::lastOutDirectoryData() const
{
    return settings.value(LastOutDirectoryDataKey).toByteArray();
}

void Preferences::setLastOutDirectoryData(const QByteArray &reference)
{
    settings.setValue(LastOutDirectoryDataKey, reference);
}

std::optional<int64_t> Preferences::lastAutoNumber() const
{
    if (!settings.contains(LastAutoNumberKey))
        return std::nullopt;
    // Text that is not a number, such as "abc", counts as no number at all; without the flag it
    // would read as 0, which is also a valid stored value.
    bool ok = false;
    const qlonglong number = settings.value(LastAutoNumberKey).toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return number;
}

void Preferences::setLastAutoNumber(int64_t number)
{
    // int64_t may be `long`, for which QVariant has no constructor, so the type is named
    // explicitly.
    settings.setValue(LastAutoNumberKey, static_cast<qlonglong>(number));
}

std::optional<QString> Preferences::lastDateFormat() const
{
    if (!settings.contains(LastDateFormatKey))
        return std::nullopt;
    return settings.value(LastDateFormatKey).toString();
}

void Preferences::setLastDateFormat(const QString &format)
{
    settings.setValue(LastDateFormatKey, format);
}

void Preferences::sync()
{
    // This also picks up changes other processes have made to the store.
    settings.sync();
}

QByteArray Preferences::mainWindowGeometry() const
{
    return settings.value(MainWindowGeometryKey).toByteArray();
}

void Preferences::setMainWindowGeometry(const QByteArray &geometry)
{
    settings.setValue(MainWindowGeometryKey, geometry);
}

QByteArray Preferences::mainWindowPanes() const
{
    return settings.value(MainWindowPanesKey).toByteArray();
}

void Preferences::setMainWindowPanes(const QByteArray &panes)
{
    settings.setValue(MainWindowPanesKey, panes);
}

QString Preferences::webAddress(const QString &key) const
{
    // The key comes from the caller. Trimming makes an address of blanks alone count as none.
    return settings.value(key).toString().trimmed();
}

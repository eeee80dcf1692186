/*
 * Reads and writes two macro settings through short-lived QSettings objects, all opened under the
 * same names so that getters and setters meet in one store. The getters return nothing for a
 * setting that was never stored.
 */
#include "macros/macropreferences.h"

#include <QSettings>

namespace {

const QString kLastAutoNumber = QStringLiteral("LastAutoNumber");
const QString kLastDateFormat = QStringLiteral("LastDateFormat");

// QSettings objects are cheap and reentrant; one per call keeps this safe on
// the batch's worker threads.
QSettings Preferences()
{
    return QSettings(QStringLiteral("Orlisk"), QStringLiteral("Orlisk"));
}

} // namespace

namespace MacroPreferences {

std::optional<int64_t> LastAutoNumber()
{
    const QVariant value = Preferences().value(kLastAutoNumber);
    bool ok = false;
    const qlonglong number = value.toLongLong(&ok);
    // A missing key and a value that is not a number both count as nothing, so 0 comes back only
    // if it was stored.
    if (!value.isValid() || !ok)
        return std::nullopt;
    return number;
}

void SetLastAutoNumber(int64_t number)
{
    QSettings preferences = Preferences();
    preferences.setValue(kLastAutoNumber, qlonglong(number));
    preferences.sync();
}

std::optional<QString> LastDateFormat()
{
    const QVariant value = Preferences().value(kLastDateFormat);
    // A stored empty format is still a valid value and comes back as empty text.
    if (!value.isValid())
        return std::nullopt;
    return value.toString();
}

void SetLastDateFormat(const QString &format)
{
    QSettings preferences = Preferences();
    preferences.setValue(kLastDateFormat, format);
    preferences.sync();
}

} // namespace MacroPreferences

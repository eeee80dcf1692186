/*
 * Hands the document to the user library's save, and logs the reason that call gives when it
 * fails.
 */
#include "document/lastwatermark.h"

#include "document/settingslibrary.h"

#include <QDebug>

bool saveLastWatermark(const WatermarkDocument &document)
{
    QString reason;
    if (SettingsLibrary::user().save(SettingsLibrary::lastWatermarkName(), document, &reason))
        return true;
    qWarning().noquote() << "\"Last Watermark\" was not saved:" << reason;
    return false;
}

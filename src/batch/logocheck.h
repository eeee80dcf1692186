#pragma once
// The logos of a run's image watermarks, checked before the run: a logo that
// cannot be read would otherwise be left off every photo without a word.

#include "document/watermark.h"

#include <QList>
#include <QString>
#include <QStringList>

// The logos of the enabled image watermarks that cannot be read, each named
// by the path the setting gives for it, once.
QStringList unreadableLogos(const QList<Watermark> &watermarks);

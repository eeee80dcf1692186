#pragma once
// Logo paths of image watermarks read from a settings file: a relative path
// names a file beside that settings file, whatever the working folder.

#include "document/watermark.h"

#include <QList>
#include <QString>

// Makes the relative logo paths (and plain-path references) of `watermarks`
// absolute against `settingsFolder`.
void resolveLogoPaths(QList<Watermark> &watermarks, const QString &settingsFolder);

#pragma once
// The files a run is going to write, worked out from the list and the
// options before it starts, without touching the file system.

#include "batch/imagelist.h"
#include "document/outputoptions.h"

#include <QDate>
#include <QStringList>
#include <QVector>

// For each row, the cleaned path of the file its photo is written to; empty
// for unchecked rows and for every row of a combined PDF (which is never
// written over).
QVector<QString> plannedOutputFiles(const ImageList &list, const OutputOptions &options,
                                    const QDate &today);

// The planned files that already exist, each once, in list order.
QStringList existingOutputFiles(const ImageList &list, const OutputOptions &options,
                                const QDate &today);

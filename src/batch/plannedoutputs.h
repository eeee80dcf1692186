#pragma once
// The files a run is going to write, worked out from the list and the
// options before it starts, without touching the file system.

#include "batch/imagelist.h"
#include "document/outputoptions.h"

#include <QDate>
#include <QList>
#include <QSet>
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

struct OutputCollision {
    QString outputFile;
    QStringList photos; // in list order; the last one's output remains
};

// The planned files, with which photos share one (the later one replaces the
// earlier, which the user is told before the run) and the folders written to.
struct PlannedOutputs {
    QVector<QString> files; // as plannedOutputFiles
    // For each row, the earlier checked row whose output goes to the same
    // file, or -1.
    QVector<int> predecessors;
    QList<OutputCollision> collisions;
    QSet<QString> folders; // with a combined PDF, the output folder

    // The collisions as lines for the user: "a.png, a.jpg -> out/a.jpg".
    QStringList collisionLines() const;
};

PlannedOutputs planOutputs(const ImageList &list, const OutputOptions &options, const QDate &today);

#pragma once
// What the user is told before a run starts, because the run would otherwise
// quietly do less than asked: logos that cannot be read, photos whose output
// names collide (the later photo replaces the earlier one), and options that
// contradict each other. The desktop asks whether to go on; the command line
// prints them (and stops for an unreadable logo unless told to go on).

#include "batch/imagelist.h"
#include "batch/pipelinesession.h"
#include "document/outputoptions.h"

#include <QDate>
#include <QString>
#include <QStringList>

struct RunWarnings {
    QStringList unreadableLogos;
    QStringList collisions;     // "a.jpg, a.png -> out/a.jpg", one line each
    QStringList contradictions; // one sentence each

    bool isEmpty() const
    {
        return unreadableLogos.isEmpty() && collisions.isEmpty() && contradictions.isEmpty();
    }
    // The alert's texts: one paragraph per kind of warning.
    QString logoText() const;
    QString collisionText() const;
};

RunWarnings warningsBeforeRun(const ImageList &list, const OutputOptions &options,
                              const WatermarkSetup &setup,
                              const QDate &today = QDate::currentDate());

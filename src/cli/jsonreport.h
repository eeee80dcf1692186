#pragma once
// The machine-readable report of a run: one JSON object per photo on a line
// of its own, written and flushed as each photo is recorded, so that an
// orchestrator can follow a run, collect its results and retry its failures.
// Lines are appended, so a run repeated with --skip-existing extends the
// report of the run it resumes.

#include "batch/photowork.h"

#include <QFile>
#include <QString>

class JsonReport {
public:
    // False with `error` set when `path` cannot be opened for appending.
    bool open(const QString &path, QString *error);
    // A line could not be written; the report is incomplete.
    bool writeFailed() const { return m_warned; }

    // `position` is the photo's place in the whole list, counted from 1;
    // `replaced`: its output was written over a file already there.
    void photoFinished(const QString &source, qint64 position, const PhotoOutcome &outcome,
                       bool replaced = false);

    // Appends one line (a JSON object without its newline), such as the
    // run's summary.
    void writeLine(const QByteArray &line);

private:
    QFile m_file;
    bool m_warned = false;
};

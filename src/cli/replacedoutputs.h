#pragma once
// Which outputs of a run were written over a file already there: one left
// in the output folder before the run, or one an earlier photo of the same
// run wrote under the same name. The report tells each such photo, and the
// summary counts them.

#include <QSet>
#include <QString>
#include <QStringList>

class ReplacedOutputs {
public:
    // `before`: the files the run is going to write that exist as it starts.
    explicit ReplacedOutputs(const QStringList &before = {});

    // The photo wrote `file`; whether a file was there that it replaced.
    bool wrote(const QString &file);

    // Files from before the run that were written over.
    int fromBefore() const { return m_fromBefore; }
    // Outputs of this run that a later photo wrote over.
    int inRun() const { return m_inRun; }

private:
    QSet<QString> m_before;
    QSet<QString> m_written;
    int m_fromBefore = 0;
    int m_inRun = 0;
};

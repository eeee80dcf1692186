#pragma once
// What orlisk-batch prints while a run goes: a progress bar on a terminal or
// one line per photo otherwise, every failed photo with its error text, and
// the closing summary. Progress (with the rate and the time left) and
// failures go to standard error, the summary to standard output.

#include "batch/imagelist.h"
#include "batch/runreport.h"

#include <QElapsedTimer>
#include <QString>
#include <cstdio>

class ConsoleReporter {
public:
    ConsoleReporter(const ImageList &list, bool quiet, bool terminal);

    // Photos of the list that other shards work on, left out of the summary.
    void setOtherShardPhotos(int photos) { m_otherShardPhotos = photos; }
    // Files that were in the output folder before the run and were written
    // over, told in the summary.
    void setReplacedFromBefore(int files) { m_replacedFromBefore = files; }
    void photoRecorded(int row);
    void progress(qint64 value, qint64 maximum);
    // A message from elsewhere (a warning), printed on a line of its own.
    void note(const QString &text);
    void summary(const RunReport &report, const QString &outputFolder);
    // Where the summary goes (standard output unless the photo itself does).
    void setSummaryStream(FILE *stream) { m_summaryStream = stream; }

private:
    void clearBar();
    void drawBar();
    void printLine(FILE *stream, const QString &text);

    const ImageList &m_list;
    const bool m_quiet;
    const bool m_terminal;
    const bool m_dumbTerminal;
    QElapsedTimer m_clock;
    int64_t m_total = 0; // photos of the list this run works on
    int64_t m_done = 0;
    int m_barLength = 0;
    qint64 m_value = 0;
    qint64 m_maximum = 0;
    int64_t m_failed = 0;
    int m_otherShardPhotos = 0;
    int m_replacedFromBefore = 0;
    bool m_barShown = false;
    FILE *m_summaryStream = stdout;
};

#pragma once
// The last line a run appends to its --report file: which run it was (an id
// of its own, the host, the shard), when it started and ended, what it
// counted and how it exited, so that the reports of many nodes can be
// concatenated and still be told apart.

#include "batch/runreport.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

struct RunSummary {
    QString runId; // unique for each run
    QString host;
    int shardIndex = 0; // 1 to shardCount; 0: the run was not sharded
    int shardCount = 0;
    QDateTime started; // UTC
    QDateTime ended;   // UTC
    RunReport report;  // its counts
    int leftOut = 0;   // photos of the list not worked on by choice (unchecked)
    // Outputs written over a file already there: from before the run, or
    // from an earlier photo of it with the same output name.
    int replaced = 0;
    int exitStatus = 0;
};

// A fresh run id (a random UUID, without braces).
QString newRunId();

// The summary as one compact JSON object, without the newline:
// {"record":"run","run":ID,"host":...,"shard":"K/N" or null,"started":...,
//  "ended":...,"seconds":...,"written":...,"skipped":...,"failed":...,
//  "metadataFailed":...,"leftOut":...,"replaced":...,"outcome":"completed"|"stopped"|
//  "interrupted","exitStatus":...}
QByteArray runSummaryLine(const RunSummary &summary);

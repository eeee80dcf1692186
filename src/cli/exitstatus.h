#pragma once
// The exit statuses of orlisk-batch, chosen so that a retry policy (a
// Kubernetes Job, a Slurm requeue, a shell loop) can tell a photo that is bad
// from a run that broke, and the table of them that --help and the manual show.

#include "batch/runreport.h"

#include <QString>

namespace ExitStatus {
constexpr int kDone = 0;         // every photo written with its metadata, or skipped
constexpr int kFailedPhotos = 1; // the run reached its end; some photos failed
constexpr int kUsage = 2;        // bad usage or unreadable input files: retrying cannot help
constexpr int kIncomplete = 3;   // the run could not finish: a retry may help
constexpr int kInterrupted = 130;
} // namespace ExitStatus

struct RunEnd {
    RunReport report;
    bool reportWriteFailed = false; // the --report file could not be written whole
    int maxFailures = 0;            // photos that may fail in a run that counts as done
    // Photos whose output or metadata failed because the storage did (full,
    // read-only, I/O error): the run broke, the photos are not bad.
    int storageFailures = 0;
};

// The exit status of a run that was started.
int exitStatusOf(const RunEnd &end);

// The table of exit statuses, for --help.
QString exitStatusTable();

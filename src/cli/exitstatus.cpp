#include "cli/exitstatus.h"

int exitStatusOf(const RunEnd &end)
{
    const RunReport &report = end.report;
    if (report.outcome == RunReport::Outcome::Cancelled)
        return ExitStatus::kInterrupted;
    // What no rerun of the same photos can mend comes after what a retry can.
    if (report.outcome == RunReport::Outcome::Stopped || end.reportWriteFailed ||
        end.storageFailures > 0 || !report.pdfError.isEmpty() || report.metadataSkipped)
        return ExitStatus::kIncomplete;
    // A photo written without its metadata, or with an invisible mark that
    // does not read back, is as unusable as one not written.
    const int bad = report.failed + report.metadataFailed + int(report.markUnreadablePhotos.size());
    if (bad > end.maxFailures)
        return ExitStatus::kFailedPhotos;
    return ExitStatus::kDone;
}

QString exitStatusTable()
{
    return QStringLiteral(
        "Exit status:\n"
        "    0  done: every photo written with its metadata or skipped (with\n"
        "       --max-failures N, at most N photos failed)\n"
        "    1  finished with failed photos: the run reached its end and every failed\n"
        "       photo is named on standard error and in the report; rerunning the same\n"
        "       photos fails them again (a photo whose invisible mark does not read\n"
        "       back from its output counts as failed)\n"
        "    2  bad usage, or a setting, options, list or copyright file that cannot be\n"
        "       read, a logo that cannot be read, or no photo found: nothing was run\n"
        "    3  could not finish: the output folder or the report cannot be written,\n"
        "       the disk is full, read-only or fails, ExifTool is missing, the\n"
        "       combined PDF was not written, or the run stopped after three failures\n"
        "       in a row; a retry may help\n"
        "  130  interrupted (the photos in flight are finished first)\n");
}

#pragma once
// The state of a batch run as the image list controller keeps it: the
// options of the run, how far it has recorded, and the flags the desktop
// window and the command line read. Touched on the run driver's thread only.

#include "document/outputoptions.h"

#include <QStringList>
#include <cstdint>

struct BatchRunState {
    OutputOptions outputoptions;
    int64_t NextImageNumberForProcessing = 0; // the next photo to record
    int64_t lastRecorded = 0;                 // the photo recorded last (`n`)
    bool ProcessResult = true;
    int SuccessiveFail = 0;
    bool PauseProcess = false; // the failure prompt waits for its answer
    bool StopWatermark = false;
    bool PauseProcessing = false; // the user paused the run
    bool CanceledProcessing = false;
    bool WatermarkInProgress = false;
    QStringList OutPutImageList;
};

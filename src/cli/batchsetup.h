#pragma once
// Turns a parsed command line into what a run needs: the image list, the
// output options and the watermark setup, loading the files it names. Every
// failure is a message for the user and means bad usage.

#include "batch/imagelist.h"
#include "batch/pipelinesession.h"
#include "cli/batchcommand.h"
#include "document/watermarkdocument.h"

#include <QString>

struct BatchSetup {
    ImageList list;
    OutputOptions options;
    WatermarkSetup watermarks;
    WatermarkDocument document; // the setting as loaded, for "Last Watermark"
};

// False with `error` set when a named file cannot be read, an input does not
// exist, no photo was found or the output options fail their checks.
bool prepareBatch(const BatchCommand &command, BatchSetup &setup, QString *error);

#pragma once
// Turns a parsed command line into what a run needs: the image list, the
// output options and the watermark setup, loading the files it names. Every
// failure is a message for the user and means bad usage.

#include "batch/imagelist.h"
#include "batch/pipelinesession.h"
#include "cli/batchcommand.h"
#include "cli/shard.h"
#include "document/watermarkdocument.h"

#include <QString>

struct BatchSetup {
    ImageList list;
    OutputOptions options;
    WatermarkSetup watermarks;
    WatermarkDocument document; // the setting as loaded, for "Last Watermark"
    std::optional<Shard> shard; // the slice this process works on; none: all
    int otherShardPhotos = 0;   // photos of the list left to the other shards
    QStringList notes;          // what the user should know before the run
    // Photos named on the command line that did not exist when it was read:
    // each keeps its place and fails in its turn.
    QStringList missingInputs;
    // Photos of the --files-from list that did not exist when it was read.
    QStringList missingListed;
    // Why the setup failed could be mended by a retry (the output folder
    // cannot be written), rather than by a different command line.
    bool failedToPrepareOutput = false;
};

// False with `error` set when a named file cannot be read, no photo was found, the shard cannot be
// worked out or the output options fail their checks. The setting, its logos and the copyright file
// are read here, once: every photo of the run gets what they held now.
// Photos outside the shard are unchecked, so the others keep their places.
bool prepareBatch(const BatchCommand &command, BatchSetup &setup, QString *error);

#pragma once
// What the per-photo pipeline needs to turn one photo of the image list into
// one output file (it reports back a PhotoOutcome, photowork.h). A job is a plain value: the run
// driver fills one per checked photo and may hand jobs to several threads.

#include "document/copyrightmetadata.h"
#include "document/outputoptions.h"
#include "document/photoeffects.h"
#include "document/watermark.h"

#include <QDate>
#include <QList>
#include <QSet>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>

class ExifToolTransfer;

struct PhotoJob {
    QString sourcePath; // the entry's ImagePath
    // For a photo whose name is not UTF-8 (bytepath.h), the entry's ImagePath,
    // which names the outputs, while sourcePath is a stand-in Qt can open.
    QString namedPath;
    int64_t listIndex = 0; // row in the image list; "[#]" and macros count from it
    int64_t listCount = 0; // number of entries in the image list, checked or not
    // With KeepDirectoryStructure: the output folder mapped to the photo's parent
    // folder by the run driver (empty when the run did not map folders).
    QString mappedFolder;
    OutputOptions options;
    QList<Watermark> watermarks; // list order is drawing order
    std::optional<PhotoEffects> effect;
    int32_t filterNumber = 0;
    std::optional<CopyRightMetaData> copyright; // written only when Enabled
    // Canonical paths of every photo of the list (see canonicalPhotoPaths); an
    // output that would replace one of them fails instead.
    std::shared_ptr<const QSet<QString>> listPaths;
    QDate today; // date for "[D]" and "[DD]"; invalid: the current date
    // An output file that exists already is kept and the photo is skipped:
    // outputs appear under their final name only when complete, so a run
    // repeated after a crash picks up where it stopped.
    bool skipExisting = false;
    // What copies the metadata into JPEG and TIFF outputs before they are
    // moved to their final names; none: no copy.
    ExifToolTransfer *exifTool = nullptr;
};

// The path the photo's outputs are named after.
inline const QString &namingPath(const PhotoJob &job)
{
    return job.namedPath.isEmpty() ? job.sourcePath : job.namedPath;
}

// Canonical forms of `paths` for PhotoJob::listPaths; paths that do not exist
// are kept as absolute paths.
QSet<QString> canonicalPhotoPaths(const QStringList &paths);

#pragma once
// One entry of the image list: a photo of the next batch, whether the batch
// processes it, and how its last run went.

#include <QString>

// What the entry's status icon shows. The icons themselves belong to the
// front end; imageStatusIconName() names the resource of each.
enum class ImageStatus {
    NotProcessed, // "Orlisk16": not processed in the current run
    Written,      // "Checkmark1": written successfully
    Failed,       // "x1": failed; ErrorMessage says why
    Skipped,      // "Checkmark1": its output existed already and was kept as it was
};

inline QString imageStatusIconName(ImageStatus status)
{
    switch (status) {
    case ImageStatus::Written:
    case ImageStatus::Skipped:
        return QStringLiteral("Checkmark1");
    case ImageStatus::Failed:
        return QStringLiteral("x1");
    case ImageStatus::NotProcessed:
        break;
    }
    return QStringLiteral("Orlisk16");
}

struct Image {
    QString ImagePath; // full path of the photo; the identity of the entry
    ImageStatus StsImage = ImageStatus::NotProcessed;
    QString ErrorMessage;
    bool ApplyWatermark = true;

    bool operator==(const Image &o) const
    {
        return ImagePath == o.ImagePath && StsImage == o.StsImage &&
               ErrorMessage == o.ErrorMessage && ApplyWatermark == o.ApplyWatermark;
    }
    bool operator!=(const Image &o) const { return !(*this == o); }
};

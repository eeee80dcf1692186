#pragma once
// The options of one batch run, as confirmed in the output options window or
// given on the command line. The per-photo pipeline reads only this record.
// Choices are held as enums; the files store their numbers, converted where
// they are read and written (outputsettingsfile.h).

#include <QByteArray>
#include <QString>
#include <cstdint>

enum ResizeTypeCode : int64_t {
    ResizeByPercentage = 0,
    ResizeToPixels = 1,
    ResizeLongerSide = 2,
};

enum ExifChoice : int64_t {
    ExifIncludeAll = 0,
    ExifCopyrightOnly = 1,
    ExifExcludeGeolocation = 2,
    ExifExcludeAll = 3,
};

// The OutputFormat that keeps each photo's own format, stored as this label.
inline const QString kSameAsSourceFormat = QStringLiteral("Same as source image");

struct OutputOptions {
    QString OutputPath;
    QString OutputFormat = kSameAsSourceFormat; // or a format's extension
    int64_t JPEGQuality = 90;
    bool Rename = false;
    QString RenameFormat;
    // A number read from a file that names no mode is kept, for the start
    // checks to refuse.
    ResizeTypeCode ResizeType = ResizeByPercentage;
    int64_t ResizeHeight = 100;
    int64_t ResizeWidth = 100;
    bool AspectRatio = true;
    bool DontEnlargeSmallImage = false;
    bool ResizeImage = false;
    QByteArray OutputFolderData; // persistent reference to the output folder
    bool CombineToSinglePDF = false;
    bool KeepDirectoryStructure = false;
    int64_t LongestsideSize = 0;
    ExifChoice ExifDataToInclude = ExifIncludeAll;
    // JPEG photos written as JPEG at their own size keep their coded data
    // outside the watermarks (and their quantisation tables: no quality).
    bool KeepJpegData = false;
    // The text of the invisible mark put into every output; empty for none.
    QString InvisibleMark;

    bool keepsSourceFormat() const { return OutputFormat == kSameAsSourceFormat; }
    // The photos of the run become the pages of one PDF instead of files of
    // their own.
    bool combinesIntoOnePdf() const
    {
        return CombineToSinglePDF &&
               OutputFormat.compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0;
    }

    bool operator==(const OutputOptions &o) const
    {
        return OutputPath == o.OutputPath && OutputFormat == o.OutputFormat &&
               JPEGQuality == o.JPEGQuality && Rename == o.Rename &&
               RenameFormat == o.RenameFormat && ResizeType == o.ResizeType &&
               ResizeHeight == o.ResizeHeight && ResizeWidth == o.ResizeWidth &&
               AspectRatio == o.AspectRatio && DontEnlargeSmallImage == o.DontEnlargeSmallImage &&
               ResizeImage == o.ResizeImage && OutputFolderData == o.OutputFolderData &&
               CombineToSinglePDF == o.CombineToSinglePDF &&
               KeepDirectoryStructure == o.KeepDirectoryStructure &&
               LongestsideSize == o.LongestsideSize && ExifDataToInclude == o.ExifDataToInclude &&
               KeepJpegData == o.KeepJpegData && InvisibleMark == o.InvisibleMark;
    }
    bool operator!=(const OutputOptions &o) const { return !(*this == o); }
};

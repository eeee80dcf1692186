#pragma once
// The options of one batch run, as confirmed in the output options window or
// given on the command line. The per-photo pipeline reads only this record.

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

struct OutputOptions {
    QString OutputPath;
    QString OutputFormat = QStringLiteral("Same as source image");
    int64_t JPEGQuality = 90;
    bool Rename = false;
    QString RenameFormat;
    int64_t ResizeType = ResizeByPercentage;
    int64_t ResizeHeight = 100;
    int64_t ResizeWidth = 100;
    bool AspectRatio = true;
    bool DontEnlargeSmallImage = false;
    bool ResizeImage = false;
    QByteArray OutputFolderData; // persistent reference to the output folder
    bool CombineToSinglePDF = false;
    bool KeepDirectoryStructure = false;
    int64_t LongestsideSize = 0;
    int64_t ExifDataToInclude = ExifIncludeAll;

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
               LongestsideSize == o.LongestsideSize && ExifDataToInclude == o.ExifDataToInclude;
    }
    bool operator!=(const OutputOptions &o) const { return !(*this == o); }
};

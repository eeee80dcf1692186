#pragma once
// "OutputSettings.xml" in the application-data folder: the output options
// window's controls as the user last set them as default. Values are kept as
// the controls hold them (texts for the number fields), so a field the user
// left empty stays empty.

#include "document/outputoptions.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

struct OutputSettings {
    QString SavePath;
    QByteArray OutputFolderData; // persistent reference to the output folder
    QString OutputFormat = kSameAsSourceFormat;
    QString JpegQuality = QStringLiteral("90");
    bool Rename = false;
    QString RenameFormat;
    bool Resize = false;
    bool PreserveAspect = true;
    int64_t ResizeMode = ResizeByPercentage;
    QString PercentageW = QStringLiteral("100");
    QString PercentageH = QStringLiteral("100");
    QString AbsoluteW;
    QString AbsoluteH;
    QString LongestSide;
    int64_t ExifDataToInclude = ExifIncludeAll;
    bool DontEnlarge = false;
    bool CombineToSinglePDF = false;
    bool MaintainDirectoryStructure = false;
    bool KeepOriginalJpegData = false; // older readers skip it
    QString InvisibleMark;             // empty: outputs carry no invisible mark

    bool operator==(const OutputSettings &o) const;
    bool operator!=(const OutputSettings &o) const { return !(*this == o); }

    // The record of a run with these controls. The output folder is the one the
    // folder reference leads to, or `SavePath` when it leads nowhere.
    OutputOptions toOutputOptions() const;
    static OutputSettings fromOutputOptions(const OutputOptions &options);
};

// Applies the file's elements to `settings` in file order. Elements without
// text and unknown elements change nothing, so missing values keep what the
// controls held. Returns false, changing nothing, when the bytes are not
// well-formed XML.
bool readOutputSettings(const QByteArray &bytes, OutputSettings &settings);
QByteArray writeOutputSettings(const OutputSettings &settings);

// The application-data folder followed by "OutputSettings.xml"; empty when the
// folder cannot be made.
QString outputSettingsFilePath();
// False when the file is missing or unreadable; `settings` is then unchanged.
bool loadOutputSettingsFile(const QString &path, OutputSettings &settings);
bool saveOutputSettingsFile(const QString &path, const OutputSettings &settings,
                            QString *error = nullptr);

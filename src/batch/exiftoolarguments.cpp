#include "batch/exiftoolarguments.h"

#include "document/outputoptions.h"

#include <QRegularExpression>

namespace {

QString withResolution(const char *format, double resolution)
{
    return QString::asprintf(format, resolution);
}

void appendJfifResolution(QStringList *arguments, double resolution)
{
    *arguments << withResolution("-jfif:Xresolution=%f", resolution)
               << withResolution("-jfif:Yresolution=%f", resolution);
}

// With -n, the EXIF unit copied from the source (2, inches) lands in the JFIF
// segment as 2, which JFIF reads as dots per centimetre: state inches.
void appendFinalJfifResolution(QStringList *arguments, double resolution)
{
    appendJfifResolution(arguments, resolution);
    *arguments << QStringLiteral("-jfif:ResolutionUnit#=1");
}

void appendIfPresent(QStringList *arguments, const QString &value,
                     std::initializer_list<const char *> tags)
{
    if (value.isEmpty())
        return;
    for (const char *tag : tags)
        *arguments << QLatin1String(tag) + value;
}

} // namespace

QStringList copyrightAssignments(const CopyRightMetaData &c)
{
    QStringList a;
    appendIfPresent(&a, c.Creator, {"-Artist=", "-by-line=", "-Creator=", "-Rights="});
    appendIfPresent(&a, c.CopyrightText, {"-Copyright=", "-Copyrightnotice="});
    appendIfPresent(&a, c.CreatorJobTitle, {"-by-linetitle=", "-AuthorsPosition="});
    appendIfPresent(&a, c.CreatorWebsite, {"-CreatorWorkURL="});
    appendIfPresent(&a, c.CopyrightURL, {"-Webstatement="});
    appendIfPresent(&a, c.RightsUsageTerms, {"-Usageterms="});
    appendIfPresent(&a, c.CreatorCountry, {"-CreatorCountry="});
    appendIfPresent(&a, c.CreatorCity, {"-CreatorCity="});
    appendIfPresent(&a, c.CreatorMail, {"-CreatorWorkEmail="});
    appendIfPresent(&a, c.CreatorPostalCode, {"-CreatorPostalCode="});
    appendIfPresent(&a, c.CreatorPhone, {"-CreatorWorkTelephone="});
    appendIfPresent(&a, c.CreatorState, {"-CreatorRegion="});
    appendIfPresent(&a, c.CreatorAddress, {"-CreatorAddress="});
    if (!c.CopyrightTextStatus.isEmpty()) {
        const QString status = c.CopyrightTextStatus == QStringLiteral("Copyrighted")
                                   ? QStringLiteral("Protected")
                                   : c.CopyrightTextStatus;
        a << QStringLiteral("-CopyRightStatus=") + status;
    }
    return a;
}

QStringList exifToolArguments(const QString &destination, const QString &source, int64_t choice,
                              double resolution, const std::optional<CopyRightMetaData> &copyright)
{
    QStringList a{QStringLiteral("-overwrite_original"), QStringLiteral("-all=")};
    if (choice != ExifExcludeAll) {
        a << QStringLiteral("-tagsfromfile") << source;
        if (choice == ExifCopyrightOnly) {
            for (const char *tag : {"-Artist",
                                    "-Copyright",
                                    "-by-line",
                                    "-by-linetitle",
                                    "-Copyrightnotice",
                                    "-AuthorsPosition",
                                    "-Webstatement",
                                    "-Creator",
                                    "-Rights",
                                    "-Usageterms",
                                    "-CreatorCountry",
                                    "-CreatorCity",
                                    "-CreatorWorkEmail",
                                    "-CreatorWorkURL",
                                    "-CreatorPostalCode",
                                    "-CreatorWorkTelephone",
                                    "-CreatorRegion",
                                    "-CreatorAddress",
                                    "-CopyRightStatus",
                                    "-jfif:Xresolution",
                                    "-jfif:Yresolution"})
                a << QLatin1String(tag);
            appendJfifResolution(&a, resolution);
            a << withResolution("-Xresolution=%f", resolution)
              << withResolution("-Yresolution=%f", resolution);
        }
        if (copyright && copyright->Enabled)
            a << copyrightAssignments(*copyright);
        a << QStringLiteral("-Orientation=1") << QStringLiteral("-n");
        if (choice != ExifIncludeAll) {
            if (choice == ExifExcludeGeolocation) {
                // "-geotag=" alone leaves the GPS tags that -tagsfromfile copied.
                a << QStringLiteral("-geotag=") << QStringLiteral("-gps:all=")
                  << QStringLiteral("-xmp:gps*=");
            }
            appendFinalJfifResolution(&a, resolution);
        }
    } else {
        appendFinalJfifResolution(&a, resolution);
    }
    a << destination;
    return a;
}

bool isExifToolFileNamePattern(const QString &path)
{
    // The test ExifTool itself applies before expanding a -tagsFromFile name.
    static const QRegularExpression token(QStringLiteral("%[-+]?\\d*[.:]?\\d*[lu]?[dDfFeEtgso]"));
    return token.match(path).hasMatch();
}

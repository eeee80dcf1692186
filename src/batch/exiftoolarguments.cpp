#include "batch/exiftoolarguments.h"

#include "document/outputoptions.h"

#include <QRegularExpression>
#include <utility>

namespace {

// The resolution the output states, in dots per inch whatever unit the source
// used. Unqualified names also update the XMP copies a full copy brought
// along; a unit copied from the source could be "none" or centimetres. With
// -n, JFIF counts inches as 1 where EXIF and XMP count them as 2, so the JFIF
// unit is set after the unqualified one.
void appendResolution(QStringList *arguments, int64_t choice, double resolution,
                      const ExifToolOutput &output)
{
    const bool tiff = output.tiff || output.exifResolution;
    if (choice != ExifExcludeAll || tiff) {
        const char *group = choice == ExifExcludeAll ? "IFD0:" : "";
        *arguments << QString::asprintf("-%sXResolution=%f", group, resolution)
                   << QString::asprintf("-%sYResolution=%f", group, resolution)
                   << QStringLiteral("-%1ResolutionUnit=2").arg(QLatin1String(group));
    }
    if (!tiff) {
        *arguments << QString::asprintf("-JFIF:XResolution=%f", resolution)
                   << QString::asprintf("-JFIF:YResolution=%f", resolution)
                   << QStringLiteral("-JFIF:ResolutionUnit=1");
    }
}

// A full copy, group by group: copied without names, tags land in their
// preferred groups, which loses ExifIFD:Flash and the XMP duplicates of EXIF
// fields. The interoperability tags are copied only when named. Thumbnails
// show the source without its watermark and are never copied. The XMP media
// type names the file it describes: a source that states one gets the
// output's, so a JPEG made into a TIFF does not claim to be a JPEG.
void appendFullCopy(QStringList *arguments, const ExifToolOutput &output)
{
    const QString mediaType = !output.mediaType.isEmpty() ? output.mediaType
                              : output.tiff               ? QStringLiteral("image/tiff")
                                                          : QStringLiteral("image/jpeg");
    *arguments << QStringLiteral("-all:all") << QStringLiteral("-InteropIFD:InteropIndex")
               << QStringLiteral("-InteropIFD:InteropVersion") << QStringLiteral("--IFD1:all")
               << QStringLiteral("--Photoshop:PhotoshopThumbnail")
               << QStringLiteral("--XMP-xmp:Thumbnails*")
               << QStringLiteral("-XMP-dc:Format<${XMP-dc:Format;$_='%1'}").arg(mediaType);
}

void appendCopyrightNames(QStringList *arguments)
{
    for (const char *tag :
         {"-Artist",           "-Copyright",       "-by-line",           "-by-linetitle",
          "-Copyrightnotice",  "-AuthorsPosition", "-Webstatement",      "-Creator",
          "-Rights",           "-Usageterms",      "-CreatorCountry",    "-CreatorCity",
          "-CreatorWorkEmail", "-CreatorWorkURL",  "-CreatorPostalCode", "-CreatorWorkTelephone",
          "-CreatorRegion",    "-CreatorAddress",  "-CopyRightStatus",   "-jfif:Xresolution",
          "-jfif:Yresolution"})
        *arguments << QLatin1String(tag);
}

// The copied pixel size is the source's; a resize or a rotation changed it.
// A TIFF states its size in IFD0, and libtiff warns about the short integers
// ExifTool would write, so there the copies are dropped. So are the XMP TIFF
// copies, which have no place in either.
void appendPixelSize(QStringList *arguments, const ExifToolOutput &output)
{
    if (!output.pixelSize.isValid())
        return;
    if (output.tiff) {
        *arguments << QStringLiteral("-ExifImageWidth=") << QStringLiteral("-ExifImageHeight=");
    } else {
        *arguments << QStringLiteral("-ExifImageWidth=%1").arg(output.pixelSize.width())
                   << QStringLiteral("-ExifImageHeight=%1").arg(output.pixelSize.height());
    }
    *arguments << QStringLiteral("-XMP-tiff:ImageWidth=")
               << QStringLiteral("-XMP-tiff:ImageHeight=");
}

void appendIfPresent(QStringList *arguments, const QString &value,
                     std::initializer_list<const char *> tags)
{
    if (value.isEmpty())
        return;
    for (const char *tag : tags) {
        // A value assigned to a list tag is added to the items copied from
        // the source; emptying the list first makes the record's value the
        // only one, as for every other tag.
        const QLatin1String assignment(tag);
        if (assignment == QLatin1String("-by-line=") || assignment == QLatin1String("-Creator=") ||
            assignment == QLatin1String("-by-linetitle="))
            *arguments << assignment;
        *arguments << assignment + value;
    }
}

} // namespace

QStringList copyrightAssignments(const CopyRightMetaData &c)
{
    QStringList a;
    appendIfPresent(&a, c.Creator, {"-Artist=", "-by-line=", "-Creator=", "-Rights="});
    // IPTC cuts the notice at 128 bytes; the XMP rights statement holds all of
    // it, in place of the creator's name.
    appendIfPresent(&a, c.CopyrightText, {"-Copyright=", "-Copyrightnotice=", "-XMP-dc:Rights="});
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
    if (!c.CopyrightTextStatus.isEmpty())
        a << QStringLiteral("-CopyRightStatus=") + copyrightStatusCode(c.CopyrightTextStatus);
    return a;
}

QString copyrightStatusCode(const QString &status)
{
    const QString word = status.trimmed();
    const auto is = [&word](const char *text) {
        return word.compare(QLatin1String(text), Qt::CaseInsensitive) == 0;
    };
    if (is("Copyrighted") || is("Protected") || is("CS-PRO"))
        return QStringLiteral("CS-PRO");
    if (is("Public Domain") || is("CS-PUB"))
        return QStringLiteral("CS-PUB");
    return QStringLiteral("CS-UNK");
}

bool formatTakesMetadata(const QString &format)
{
    const QString ext = format.toLower();
    return ext == QLatin1String("jpg") || ext == QLatin1String("jpeg") ||
           ext == QLatin1String("tif") || ext == QLatin1String("tiff") ||
           !exifToolOutputFor(ext, {}).mediaType.isEmpty();
}

ExifToolOutput exifToolOutputFor(const QString &format, const QSize &pixelSize)
{
    const QString ext = format.toLower();
    ExifToolOutput output;
    output.pixelSize = pixelSize;
    output.tiff = ext.startsWith(QLatin1String("tif"));
    static const std::pair<const char *, const char *> kWebFormats[] = {{"webp", "image/webp"},
                                                                        {"avif", "image/avif"},
                                                                        {"heic", "image/heic"},
                                                                        {"heif", "image/heif"},
                                                                        {"jxl", "image/jxl"}};
    for (const auto &[extension, mediaType] : kWebFormats) {
        if (ext == QLatin1String(extension)) {
            output.exifResolution = true;
            output.mediaType = QLatin1String(mediaType);
            output.bare = ext == QLatin1String("jxl");
        }
    }
    return output;
}

QStringList exifToolArguments(const QString &destination, const QString &source, int64_t choice,
                              double resolution, const std::optional<CopyRightMetaData> &copyright,
                              const ExifToolOutput &output)
{
    QStringList a{QStringLiteral("-overwrite_original")};
    if (!output.bare)
        a << QStringLiteral("-all=");
    if (output.keepsIccProfile)
        a << QStringLiteral("--ICC_Profile:all");
    const QString orientation = QStringLiteral("-Orientation=%1").arg(output.orientation);
    if (choice != ExifExcludeAll) {
        // The source is read up to its image data, not scanned to its end
        // for trailers: that scan was a fifth of each transfer of a large
        // photo, and the real photos' copies come out the same without it.
        a << QStringLiteral("-fast") << QStringLiteral("-tagsfromfile") << source;
        if (choice == ExifCopyrightOnly)
            appendCopyrightNames(&a);
        else
            appendFullCopy(&a, output);
        if (copyright && copyright->Enabled)
            a << copyrightAssignments(*copyright);
        // Without it, IPTC text outside Latin-1 is stored as "?".
        a << QStringLiteral("-codedcharacterset=utf8");
        a << orientation << QStringLiteral("-n");
        if (choice == ExifExcludeGeolocation) {
            // "-geotag=" alone leaves the GPS tags that -tagsfromfile copied;
            // the wildcard also reaches the IPTC Extension locations.
            a << QStringLiteral("-geotag=") << QStringLiteral("-gps:all=")
              << QStringLiteral("-xmp:*gps*=");
        }
        if (choice != ExifCopyrightOnly)
            appendPixelSize(&a, output);
        // The pixels are sRGB whatever the source stated; an EXIF block that
        // ExifTool creates would otherwise say "Uncalibrated".
        if (output.exifResolution)
            a << QStringLiteral("-ExifIFD:ColorSpace=1");
    } else if (output.orientation != 1) {
        a << orientation << QStringLiteral("-n"); // pixels kept as stored must still show upright
    }
    appendResolution(&a, choice, resolution, output);
    a << destination;
    return a;
}

bool isExifToolFileNamePattern(const QString &path)
{
    // The test ExifTool itself applies before expanding a -tagsFromFile name.
    static const QRegularExpression token(QStringLiteral("%[-+]?\\d*[.:]?\\d*[lu]?[dDfFeEtgso]"));
    return token.match(path).hasMatch();
}

/*
 * Gathers what the user should know before a run starts, without changing the options or the list.
 * warningsBeforeRun fills three lists: unreadable logos, colliding output names, and options that
 * cancel each other out. The helpers above it look through the checked photos, because with kept
 * source formats the answer depends on the photos and not on the options alone.
 */
#include "batch/runwarnings.h"

#include "batch/bytepath.h"
#include "batch/exiftoolarguments.h"
#include "batch/logocheck.h"
#include "batch/photoformat.h"
#include "batch/plannedoutputs.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

// With one chosen output format the photos do not matter and the list is not read. Otherwise one
// checked photo that can carry metadata is enough, so a mix of formats gives true.
bool someOutputTakesMetadata(const OutputOptions &options, const ImageList &list)
{
    if (!options.keepsSourceFormat())
        return formatTakesMetadata(options.OutputFormat);
    for (const Image &entry : list.entries()) {
        if (entry.ApplyWatermark && formatTakesMetadata(QFileInfo(entry.ImagePath).suffix()))
            return true;
        // Written as JPEG.
        if (entry.ApplyWatermark &&
            detectPhotoFormat(openablePath(entry.ImagePath)) == PhotoFormat::Raw)
            return true;
    }
    return false;
}

// Whether a photo of the run is a camera raw, which no writer keeps as it is.
bool someCheckedPhotoIsRaw(const ImageList &list)
{
    for (const Image &entry : list.entries()) {
        if (entry.ApplyWatermark &&
            detectPhotoFormat(openablePath(entry.ImagePath)) == PhotoFormat::Raw)
            return true;
    }
    return false;
}

// Tells an empty selection apart from a selection whose formats carry no metadata;
// someOutputTakesMetadata returns false for both.
bool someChecked(const ImageList &list)
{
    for (const Image &entry : list.entries()) {
        if (entry.ApplyWatermark)
            return true;
    }
    return false;
}

// The formats the checked photos keep, "png, gif", each once.
QString checkedFormats(const ImageList &list)
{
    // Suffixes are lowercased before the comparison, so "A.PNG" and "b.png" give one "png". The
    // order is that of first appearance in the list.
    QStringList formats;
    for (const Image &entry : list.entries()) {
        const QString suffix = QFileInfo(entry.ImagePath).suffix().toLower();
        if (entry.ApplyWatermark && !formats.contains(suffix))
            formats.append(suffix);
    }
    return formats.join(QStringLiteral(", "));
}

} // namespace

// The heading is translated and the entries are appended as they are, one per line; no heading is
// shown without entries.
QString RunWarnings::logoText() const
{
    if (unreadableLogos.isEmpty())
        return QString();
    return QCoreApplication::translate(
               "RunWarnings",
               "These logos cannot be read and would be missing from every photo:\n") +
           unreadableLogos.join(QLatin1Char('\n'));
}

QString RunWarnings::collisionText() const
{
    if (collisions.isEmpty())
        return QString();
    return QCoreApplication::translate(
               "RunWarnings", "These photos have the same output name; the later photo replaces "
                              "the earlier one:\n") +
           collisions.join(QLatin1Char('\n'));
}

RunWarnings warningsBeforeRun(const ImageList &list, const OutputOptions &options,
                              const WatermarkSetup &setup, const QDate &today)
{
    RunWarnings warnings;
    warnings.unreadableLogos = unreadableLogos(setup.watermarks);
    // Planned with the caller's date, so the names compared are those for `today`.
    warnings.collisions = planOutputs(list, options, today).collisionLines();

    const bool copyright = setup.copyright && setup.copyright->Enabled;
    if (copyright && options.ExifDataToInclude == ExifExcludeAll)
        warnings.contradictions << QCoreApplication::translate(
            "RunWarnings",
            "The copyright record is not written: the metadata choice is \"Exclude All\".");
    else if (copyright && !options.keepsSourceFormat() && !someOutputTakesMetadata(options, list))
        warnings.contradictions
            << QCoreApplication::translate(
                   "RunWarnings",
                   "The copyright record is not written: %1 outputs carry no metadata.")
                   .arg(options.OutputFormat);
    // The photos keep their own formats: what is true depends on the photos
    // checked, and with none checked there is nothing to say.
    else if (copyright && someChecked(list) && !someOutputTakesMetadata(options, list))
        warnings.contradictions << QCoreApplication::translate(
                                       "RunWarnings",
                                       "The copyright record is not written: the checked "
                                       "photos keep their formats (%1), which carry no "
                                       "metadata.")
                                       .arg(checkedFormats(list));
    // The user's wish alone does not decide; combinesIntoOnePdf() does. This warning and the next
    // need opposite answers from it, so they never appear together.
    if (options.CombineToSinglePDF && !options.combinesIntoOnePdf())
        warnings.contradictions << QCoreApplication::translate(
                                       "RunWarnings",
                                       "Combining into one PDF has no effect: the format is %1.")
                                       .arg(options.OutputFormat);
    // The file name is spelled out in the message, so it has to follow any change to the name of
    // the combined PDF.
    if (options.combinesIntoOnePdf() && options.Rename)
        warnings.contradictions << QCoreApplication::translate(
            "RunWarnings",
            "Renaming has no effect on one combined PDF: it is named \"WatermarkedPhotos.pdf\".");
    // Asked only when source formats are kept, since a chosen output format already tells the user
    // what raw photos become. The option is tested first, which spares the pass over the list.
    if (options.keepsSourceFormat() && someCheckedPhotoIsRaw(list))
        warnings.contradictions << QCoreApplication::translate(
            "RunWarnings", "Camera raw photos are written as JPEG.");
    return warnings;
}

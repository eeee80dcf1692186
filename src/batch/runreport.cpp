/*
 * Turns the counts and photo lists gathered during a batch run into the text of its closing
 * report. informativeText opens with one headline for the gravest problem and then appends a line
 * for each kind of note that applies, taking most of them from the smaller text methods. Those
 * methods give an empty string when they have nothing to say, so they can also be called on their
 * own. Nothing here changes the report. The failure prompt's text sits here too and shares the
 * translation context.
 */
#include "batch/runreport.h"

#include <QCoreApplication>

// The literals passed to translate are lookup keys as well as English text: rewording one, or
// changing its "RunReport" context, loses its existing translations.
QString RunReport::informativeText() const
{
    QString text;
    // The first match wins, so the order ranks the problems: failed photos, then lost metadata,
    // then unreadable marks. With a failed photo and metadataFailed at 2, the headline speaks of
    // the error, and the two photos are still told of in the line added below.
    if (!ProcessResult)
        text = QCoreApplication::translate(
            "RunReport", "Watermark process completed but some Photos produced "
                         "Error\nDouble Click the Image Entry to know the problem");
    else if (metadataFailed > 0)
        text = QCoreApplication::translate(
            "RunReport", "Watermark process completed but some Photos were written without "
                         "their metadata\nDouble Click the Image Entry to know the problem");
    else if (!markUnreadablePhotos.isEmpty())
        text = QCoreApplication::translate(
            "RunReport", "Watermark process completed but the invisible mark of some Photos "
                         "cannot be read back\nDouble Click the Image Entry to know the problem");
    else
        text = QCoreApplication::translate("RunReport", "Watermark process completed successfully");
    // Independent of the headline chosen above. This text and the one for metadataSkipped carry
    // their own leading line break inside the translated string, so a translation has to keep it;
    // the other notes get theirs from the code.
    if (metadataFailed > 0)
        text +=
            metadataFailed == 1
                ? QCoreApplication::translate(
                      "RunReport", "\n1 photo was written without its metadata: ExifTool failed.")
                : QCoreApplication::translate(
                      "RunReport", "\n%1 photos were written without their metadata: ExifTool "
                                   "failed.")
                      .arg(metadataFailed);
    // The condition is tested here as well as inside replacedText, because an empty result would
    // leave a stray line break. The same holds for the notes below.
    if (replaced > 0)
        text += QLatin1Char('\n') + replacedText();
    if (metadataSkipped)
        text += QCoreApplication::translate("RunReport",
                                            "\nThe photos were written, but their metadata was not "
                                            "transferred: ExifTool was not found.");
    if (!markUnreadablePhotos.isEmpty())
        text += QLatin1Char('\n') + markUnreadableText();
    if (!qrTooSmallPhotos.isEmpty())
        text += QLatin1Char('\n') + qrTooSmallText();
    if (!firstFramePhotos.isEmpty())
        text += QLatin1Char('\n') + firstFrameText();
    // Has to stay the opposite of the early return in keptJpegDataText, or the report gains a
    // blank line or loses the note.
    if (keptJpegData > 0 || !jpegDataNotKept.isEmpty())
        text += QLatin1Char('\n') + keptJpegDataText();
    return text;
}

QString RunReport::firstFrameText() const
{
    const qsizetype count = firstFramePhotos.size();
    if (count == 0)
        return QString();
    // mid copes with a list shorter than the limit and returns all of it. The limit is shared by
    // the three lists of names, so changing it changes each of them.
    QString names = firstFramePhotos.mid(0, kQrTooSmallNamesShown).join(QStringLiteral(", "));
    // With 12 photos the text names 10 and ends in "and 2 more"; with exactly 10 it names them all
    // and this step is passed over.
    if (count > kQrTooSmallNamesShown)
        names = QCoreApplication::translate("RunReport", "%1 and %2 more")
                    .arg(names, QString::number(count - kQrTooSmallNamesShown));
    // The placeholders differ between the two forms: %1 is the name in the singular but the count
    // in the plural, where the names move to %2.
    return count == 1 ? QCoreApplication::translate(
                            "RunReport", "Only the first frame or page was used of 1 photo: %1")
                            .arg(names)
                      : QCoreApplication::translate(
                            "RunReport", "Only the first frame or page was used of %1 photos: %2")
                            .arg(QString::number(count), names);
}

QString RunReport::qrTooSmallText() const
{
    const qsizetype count = qrTooSmallPhotos.size();
    if (count == 0)
        return QString();
    // A long run could name thousands of photos. Names go in with one multi-arg
    // call, so a '%' in a file name is never taken for a placeholder.
    QString names = qrTooSmallPhotos.mid(0, kQrTooSmallNamesShown).join(QStringLiteral(", "));
    // names is both an argument and the target: the joined list is read first, then replaced by
    // the shortened sentence.
    if (count > kQrTooSmallNamesShown)
        names = QCoreApplication::translate("RunReport", "%1 and %2 more")
                    .arg(names, QString::number(count - kQrTooSmallNamesShown));
    return count == 1 ? QCoreApplication::translate("RunReport",
                                                    "QR code too small to scan on 1 photo: %1")
                            .arg(names)
                      : QCoreApplication::translate("RunReport",
                                                    "QR code too small to scan on %1 photos: %2")
                            .arg(QString::number(count), names);
}

// Built like the other two name lists, but these photos also change the headline and make
// hasProblems true, which the QR code and first frame notes do not.
QString RunReport::markUnreadableText() const
{
    const qsizetype count = markUnreadablePhotos.size();
    if (count == 0)
        return QString();
    QString names = markUnreadablePhotos.mid(0, kQrTooSmallNamesShown).join(QStringLiteral(", "));
    if (count > kQrTooSmallNamesShown)
        names = QCoreApplication::translate("RunReport", "%1 and %2 more")
                    .arg(names, QString::number(count - kQrTooSmallNamesShown));
    return count == 1 ? QCoreApplication::translate("RunReport",
                                                    "Invisible mark unreadable on 1 photo: %1")
                            .arg(names)
                      : QCoreApplication::translate("RunReport",
                                                    "Invisible mark unreadable on %1 photos: %2")
                            .arg(QString::number(count), names);
}

QString RunReport::keptJpegDataText() const
{
    // Photos that were not kept are enough for a text, so their reasons are told even when no
    // photo kept its data.
    if (keptJpegData == 0 && jpegDataNotKept.isEmpty())
        return QString();
    QString text =
        QCoreApplication::translate(
            "RunReport", "%1 photos kept their original JPEG data outside the watermarks.")
            .arg(keptJpegData);
    // QMap iterates in key order, so the reasons come out sorted by their text, not by how often
    // they occurred. Reason "a" twice and "b" once give 3 others and "a (2); b (1)".
    int others = 0;
    QStringList reasons;
    for (auto it = jpegDataNotKept.cbegin(); it != jpegDataNotKept.cend(); ++it) {
        others += it.value();
        reasons << QStringLiteral("%1 (%2)").arg(it.key()).arg(it.value());
    }
    if (others > 0)
        text += QLatin1Char(' ') +
                QCoreApplication::translate("RunReport", "%1 were written as usual, because %2.")
                    .arg(QString::number(others), reasons.join(QStringLiteral("; ")));
    // These photos are already part of keptJpegData, so this sentence explains some of them and
    // adds none to the total. At zero it is left out.
    if (keptGreyJpegData == 1)
        text +=
            QLatin1Char(' ') +
            QCoreApplication::translate(
                "RunReport", "1 greyscale photo keeps its grey coding; its watermarks are grey.");
    else if (keptGreyJpegData > 1)
        text += QLatin1Char(' ') +
                QCoreApplication::translate(
                    "RunReport",
                    "%1 greyscale photos keep their grey coding; their watermarks are grey.")
                    .arg(keptGreyJpegData);
    return text;
}

QString RunReport::replacedText() const
{
    if (replaced <= 0)
        return QString();
    // Each replaced photo was written but its file is gone, hence the subtraction: 10 written and
    // 3 replaced read as 10 photos, 7 files, 3 replaced.
    return QCoreApplication::translate(
               "RunReport", "%1 photos, %2 files written, %3 replaced by a later photo of the same "
                            "name.")
        .arg(written)
        .arg(written - replaced)
        .arg(replaced);
}

// The 3 in the wording is fixed text and matches the streak tested in RunRecorder::promptDueAt;
// change the two together.
QString FailurePrompt::informativeText()
{
    return QCoreApplication::translate(
        "RunReport", "3 Photos in a row failed to save, Would you like to  continue "
                     "watermarking?\nWe recommend stopping the process and run as "
                     "administrator.\nSelect No to stop watermarking.");
}

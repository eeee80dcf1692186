/*
 * Shares one line of standard error between a redrawn progress bar and ordinary messages.
 * progress() stores the maximum that lets the bar appear, photoRecorded() updates the counts it
 * shows, and printLine() takes the bar away, writes its text and draws the bar again. m_barShown
 * and m_barLength carry what is on the screen from drawBar() to clearBar(). summary() clears the
 * bar for good and writes the closing text to its own stream.
 */
#include "consolereporter.h"

#include "batch/bytepath.h"
#include "batch/visiblepath.h"
#include "cli/progressline.h"

#include <QFileInfo>

ConsoleReporter::ConsoleReporter(const ImageList &list, bool quiet, bool terminal)
    : m_list(list), m_quiet(quiet), m_terminal(terminal),
      // A dumb terminal has no "erase line": the bar is only overwritten.
      m_dumbTerminal(qEnvironmentVariable("TERM") == QLatin1String("dumb"))
{
    // Counted once from the list as it stands here; entries ticked or unticked later do not change
    // the total. The list itself is held by reference, so it must outlive the reporter.
    for (const Image &entry : list.entries())
        m_total += entry.ApplyWatermark ? 1 : 0;
    m_clock.start();
}

void ConsoleReporter::printLine(FILE *stream, const QString &text)
{
    // The bar ends without a newline, so text written before clearing it would run on from it.
    clearBar();
    // Messages may name a photo whose name is not UTF-8 (its failure text,
    // its output): its bytes are shown as \xHH.
    std::fputs(withRawBytesShown(text).toLocal8Bit().constData(), stream);
    std::fputc('\n', stream);
    std::fflush(stream);
    drawBar();
}

void ConsoleReporter::clearBar()
{
    if (!m_barShown)
        return;
    // The blanks match the last bar's length: a bar of 40 bytes gets 40 spaces, and the second
    // carriage return puts the cursor back at the start.
    if (m_dumbTerminal)
        std::fputs(("\r" + QByteArray(m_barLength, ' ') + "\r").constData(), stderr);
    else
        std::fputs("\r\033[K", stderr);
    m_barShown = false;
}

void ConsoleReporter::drawBar()
{
    // Until progress() has given a positive maximum there is no bar, so earlier messages print
    // alone.
    if (!m_terminal || m_quiet || m_maximum <= 0)
        return;
    const QByteArray bar =
        progressLine({m_done, m_total, m_failed, m_clock.elapsed()}).toLocal8Bit();
    m_barLength = int(bar.size());
    std::fputs(("\r" + bar).constData(), stderr);
    std::fflush(stderr);
    m_barShown = true;
}

void ConsoleReporter::photoRecorded(int row)
{
    if (row < 0 || row >= m_list.size())
        return;
    const Image &entry = m_list.at(row);
    ++m_done;
    if (entry.StsImage == ImageStatus::Failed) {
        // Must come before printLine(), which redraws the bar from these counts.
        ++m_failed;
        // Both texts go in with one arg() call, so a "%2" within a file name stays as it is.
        printLine(
            stderr,
            QStringLiteral("failed: %1: %2").arg(visiblePath(entry.ImagePath), entry.ErrorMessage));
        return;
    }
    // Text on a photo that did not fail is a warning. It replaces the numbered line below and,
    // like a failure, is printed even when quiet.
    if (!entry.ErrorMessage.isEmpty()) {
        printLine(stderr, QStringLiteral("warning: %1: %2")
                              .arg(visiblePath(entry.ImagePath), entry.ErrorMessage));
        return;
    }
    // The number is the photo's place in the whole list, not a count of those done: row 4 of 10
    // prints [5/10], whichever photos finished before it.
    if (!m_terminal && !m_quiet)
        printLine(stderr, QStringLiteral("[%1/%2] %3%4")
                              .arg(row + 1)
                              .arg(m_list.size())
                              .arg(visiblePath(entry.ImagePath),
                                   entry.StsImage == ImageStatus::Skipped
                                       ? QStringLiteral(" (skipped: its output is there)")
                                       : QString()));
    else if (m_barShown) {
        // The counts changed: the bar follows at once.
        clearBar();
        drawBar();
    }
}

void ConsoleReporter::progress(qint64 value, qint64 maximum)
{
    m_value = value;
    m_maximum = maximum;
    // drawBar() only returns to the line's start, so a shorter bar would leave the tail of the
    // longer one.
    clearBar();
    drawBar();
}

void ConsoleReporter::note(const QString &text)
{
    printLine(stderr, text);
}

void ConsoleReporter::summary(const RunReport &report, const QString &outputFolder)
{
    clearBar();
    QString text;
    switch (report.outcome) {
    case RunReport::Outcome::Cancelled:
        text = QStringLiteral("Interrupted: the photos not yet started were left out.\n");
        break;
    case RunReport::Outcome::Stopped:
        text = QStringLiteral("Stopped after three photos in a row failed.\n");
        break;
    case RunReport::Outcome::Completed:
        // The headline only: the counts follow.
        text = report.pdfError.isEmpty()
                   ? report.informativeText().section(QLatin1Char('\n'), 0, 0)
                   : QStringLiteral("Watermark process completed but the combined PDF was not "
                                    "written");
        text += QLatin1Char('\n');
        break;
    }
    text += QStringLiteral("%1 written").arg(report.written);
    if (report.skipped > 0)
        text += QStringLiteral(", %1 skipped (output already there)").arg(report.skipped);
    text += QStringLiteral(", %1 failed").arg(report.failed);
    // The other shards' photos are taken off the unchecked ones and told apart: 12 unchecked with
    // 10 for other shards gives "2 left out". Zero or less prints nothing.
    const int leftOut = report.unchecked - m_otherShardPhotos;
    if (leftOut > 0)
        text += QStringLiteral(", %1 left out").arg(leftOut);
    if (m_otherShardPhotos > 0)
        text += QStringLiteral(", %1 for other shards").arg(m_otherShardPhotos);
    text += QStringLiteral(".\n");
    if (report.replaced > 0)
        text += report.replacedText() + QLatin1Char('\n');
    if (m_replacedFromBefore > 0)
        text += QStringLiteral("%1 file(s) that were in the output folder before the run were "
                               "replaced.\n")
                    .arg(m_replacedFromBefore);
    if (report.metadataFailed > 0)
        text += QStringLiteral("%1 written without their metadata: ExifTool failed.\n")
                    .arg(report.metadataFailed);
    if (report.metadataSkipped)
        text += QStringLiteral("Metadata was not transferred: ExifTool was not found.\n");
    if (!report.markUnreadablePhotos.isEmpty())
        text += report.markUnreadableText() + QLatin1Char('\n');
    if (!report.qrTooSmallPhotos.isEmpty())
        text += report.qrTooSmallText() + QLatin1Char('\n');
    if (!report.firstFramePhotos.isEmpty())
        text += report.firstFrameText() + QLatin1Char('\n');
    if (report.keptJpegData > 0 || !report.jpegDataNotKept.isEmpty())
        text += report.keptJpegDataText() + QLatin1Char('\n');
    // The headline of a completed run says only that the PDF is missing; the reason comes here,
    // and after a stopped or cancelled run this is its only mention.
    if (!report.pdfError.isEmpty())
        text += report.pdfError + QLatin1Char('\n');
    if (!report.pdfPath.isEmpty())
        text += QStringLiteral("PDF: %1\n").arg(report.pdfPath);
    text += QStringLiteral("Output folder: %1\n").arg(outputFolder);
    std::fputs(withRawBytesShown(text).toLocal8Bit().constData(), m_summaryStream);
    std::fflush(m_summaryStream);
}

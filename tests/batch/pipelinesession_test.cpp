/*
 * Runs whole batches through a PipelineSession and its BatchRunner on real fixture photos, then
 * checks both the RunReport and what lies in the output folder. Each test fills an ImageList,
 * builds the runner before the session that refers to it, and hands both to a helper that starts
 * the run and spins an event loop until the report arrives. The test fixture supplies a temporary
 * folder with an output folder and one undecodable photo. Checks that need exiftool or pdfinfo
 * come last in their tests, because GTEST_SKIP returns from the body at that point.
 */
#include "batch/pipelinesession.h"

#include "batch/batchtestsupport.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QImageReader>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Blocks until the runner reports or two minutes pass; after a timeout the returned report is
// still the default-constructed one. The checks inside are EXPECT rather than ASSERT because
// ASSERT macros need a function returning void.
RunReport runToEnd(PipelineSession &session, BatchRunner &runner, ImageList &list,
                   const OutputOptions &options, const WatermarkSetup &setup = WatermarkSetup())
{
    RunReport report;
    QEventLoop loop;
    // The loop is the context object, so the connection ends with this call. A second run on the
    // same runner therefore can't write into the locals of the first.
    QObject::connect(&runner, &BatchRunner::finished, &loop, [&](const RunReport &r) {
        report = r;
        loop.quit();
    });
    QTimer::singleShot(120000, &loop, &QEventLoop::quit);
    EXPECT_TRUE(session.start(&list, options, setup));
    loop.exec();
    // Tells a finished run from one that the timer cut short while the runner was still working.
    EXPECT_EQ(runner.state(), BatchRunner::State::Idle);
    return report;
}

OutputOptions optionsInto(const QString &folder)
{
    OutputOptions options;
    options.OutputPath = folder;
    options.OutputFolderData = folder.toUtf8();
    options.OutputFormat = QStringLiteral("jpg");
    return options;
}

// GoogleTest builds a new fixture object for each test, so no test sees another's output. The
// folder and all in it go when dir is destroyed.
class PipelineSessionRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        out = dir.path() + QStringLiteral("/out");
        QDir().mkpath(out);
        broken = dir.path() + QStringLiteral("/broken.jpg");
        QFile file(broken);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The file exists and opens, but the text holds no image data, so the photo fails only
        // when it is read. The local QFile closes at the end of SetUp, which puts the bytes on
        // disk before the test body runs.
        file.write("\xff\xd8\xff\xe0 not really a photo");
    }
    QTemporaryDir dir;
    QString out;
    QString broken;
};

} // namespace

// The broken photo stands between two good ones, so a run that stopped at the first failure would
// miss landscape_6.jpg.
TEST_F(PipelineSessionRun, WritesPhotosAndFinishesTheirMetadataBeforeTheReport)
{
    ImageList list;
    list.AddImage(photoFixture("Nikon_D70.jpg"));
    list.AddImage(broken);
    list.AddImage(photoFixture("landscape_6.jpg"));
    BatchRunner runner;
    PipelineSession session(runner);
    const RunReport report = runToEnd(session, runner, list, optionsInto(out));

    EXPECT_EQ(report.written, 2);
    EXPECT_EQ(report.failed, 1);
    EXPECT_FALSE(report.ProcessResult);
    EXPECT_EQ(list.at(1).StsImage, ImageStatus::Failed);
    EXPECT_FALSE(list.at(1).ErrorMessage.isEmpty());
    const QString first = out + QStringLiteral("/Nikon_D70.jpg");
    // The failed photo leaves no gap or empty entry, and the rest keep the order of the list.
    EXPECT_EQ(report.OutPutImageList,
              (QStringList{first, out + QStringLiteral("/landscape_6.jpg")}));
    EXPECT_TRUE(QFileInfo::exists(first));
    if (exiftoolPath().isEmpty())
        GTEST_SKIP() << "exiftool is not installed";
    EXPECT_FALSE(report.metadataSkipped);
    // The report comes after the transfer, so the tags are already there.
    EXPECT_EQ(exifTag(first, QStringLiteral("Make")), QStringLiteral("NIKON CORPORATION"));
    // 1 is the EXIF value for pixels that are already upright, so a viewer won't turn the written
    // photo again.
    EXPECT_EQ(exifTag(out + QStringLiteral("/landscape_6.jpg"), QStringLiteral("Orientation")),
              QStringLiteral("1"));
}

TEST_F(PipelineSessionRun, MissingExifToolIsSaidInTheReport)
{
    ImageList list;
    list.AddImage(photoFixture("Nikon_D70.jpg"));
    BatchRunner runner;
    // The path points at a program that doesn't exist, so the result is the same whether or not
    // exiftool is installed and no skip is needed.
    PipelineSession session(runner, dir.path() + QStringLiteral("/no-exiftool"));
    EXPECT_FALSE(session.exifToolAvailable());
    const RunReport report = runToEnd(session, runner, list, optionsInto(out));
    EXPECT_EQ(report.written, 1);
    EXPECT_TRUE(report.metadataSkipped);
    EXPECT_TRUE(QFileInfo::exists(out + QStringLiteral("/Nikon_D70.jpg")));
}

// Both runs use one session and one folder. The second finds WatermarkedPhotos.pdf taken and must
// write WatermarkedPhotos1.pdf instead of replacing it.
TEST_F(PipelineSessionRun, CombinedPdfTakesTheNextFreeNameAndLeavesNothingElse)
{
    ImageList list;
    list.AddImage(photoFixture("Nikon_D70.jpg"));
    list.AddImage(broken);
    list.AddImage(photoFixture("landscape_1.jpg"));
    OutputOptions options = optionsInto(out);
    options.OutputFormat = QStringLiteral("pdf");
    options.CombineToSinglePDF = true;
    BatchRunner runner;
    PipelineSession session(runner);

    const RunReport firstRun = runToEnd(session, runner, list, options);
    EXPECT_EQ(firstRun.pdfPath, out + QStringLiteral("/WatermarkedPhotos.pdf"));
    EXPECT_TRUE(firstRun.openInsteadOfReveal);
    // The broken photo counts against itself only; the PDF is still made from the others without
    // an error.
    EXPECT_TRUE(firstRun.pdfError.isEmpty()) << firstRun.pdfError.toStdString();
    const RunReport secondRun = runToEnd(session, runner, list, options);
    EXPECT_EQ(secondRun.pdfPath, out + QStringLiteral("/WatermarkedPhotos1.pdf"));
    // Hidden files are listed too, so a leftover working file fails the comparison even if its
    // name starts with a dot.
    EXPECT_EQ(QDir(out).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("WatermarkedPhotos.pdf"),
                           QStringLiteral("WatermarkedPhotos1.pdf")}));

    const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    if (pdfinfo.isEmpty())
        GTEST_SKIP() << "pdfinfo is not installed";
    QProcess info;
    info.start(pdfinfo, {firstRun.pdfPath});
    ASSERT_TRUE(info.waitForFinished(30000));
    // Three photos less the broken one make two pages. The newline in the pattern keeps a count
    // such as 20 from matching.
    EXPECT_TRUE(QString::fromUtf8(info.readAllStandardOutput())
                    .contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n"))));
}

TEST_F(PipelineSessionRun, PhotosWithTheSameOutputNameLeaveTheLaterOne)
{
    ImageList list;
    for (const char *folder : {"a", "b", "c"})
        QDir().mkpath(dir.path() + QLatin1Char('/') + QLatin1String(folder));
    const QString first = dir.path() + QStringLiteral("/a/x.jpg");
    const QString second = dir.path() + QStringLiteral("/b/x.jpg");
    const QString third = dir.path() + QStringLiteral("/c/x.jpg");
    // The earlier photo is the larger one: worked on in parallel, it would
    // finish last and win.
    ASSERT_TRUE(QFile::copy(photoFixture("DSCN0010.jpg"), first));
    ASSERT_TRUE(QFile::copy(photoFixture("Nikon_D70.jpg"), second));
    // The third photo is a copy of the first. If the unchecked entry were written after all, it
    // would land on x.jpg last and the size check below would show it.
    ASSERT_TRUE(QFile::copy(photoFixture("DSCN0010.jpg"), third));
    list.AddImage(first);
    list.AddImage(second);
    list.AddImage(third);
    list.setChecked(2, false);
    BatchRunner runner;
    // Leaves room for both checked photos to be worked on at once, so the right winner can't come
    // from a limit of one at a time.
    runner.setMaxInFlight(4);
    PipelineSession session(runner);
    const RunReport report = runToEnd(session, runner, list, optionsInto(out));
    // Counts photos, not files: both write x.jpg, and the overwritten one is still included.
    EXPECT_EQ(report.written, 2);
    const QString written = out + QStringLiteral("/x.jpg");
    EXPECT_EQ(QImageReader(written).size(), QImageReader(second).size());
    if (exiftoolPath().isEmpty())
        GTEST_SKIP() << "exiftool is not installed";
    // The tags must come from the same photo as the pixels, not from the one that was overwritten.
    EXPECT_EQ(exifTag(written, QStringLiteral("Model")), QStringLiteral("NIKON D70"));
}

// A QR code too small to scan is a warning in the closing report, for the
// photo it is too small on; the run still has no problems to exit with.
TEST_F(PipelineSessionRun, TheReportNamesPhotosWhoseQRCodeIsTooSmallToScan)
{
    const QString photo = photoFixture("DSCN0010.jpg"); // 640 px wide
    // Of 640 px, the shares come to 32 px, which must bring the warning, and 256 px, which must
    // not.
    for (const float share : {0.05f, 0.40f}) {
        ImageList list;
        list.AddImage(photo);
        WatermarkSetup setup;
        Watermark qr = Watermark::newQRCodeWatermark();
        qr.Text = QStringLiteral("<<IMGNAME>>");
        qr.ResizeWidth = share;
        setup.watermarks = {qr};
        BatchRunner runner;
        PipelineSession session(runner);
        OutputOptions options = optionsInto(out);
        options.Rename = true;
        // Gives qr-5 and qr-40, so the second round doesn't write over the first one's file in the
        // shared output folder.
        options.RenameFormat = QStringLiteral("qr-%1").arg(int(share * 100));
        const RunReport report = runToEnd(session, runner, list, options, setup);
        EXPECT_EQ(report.written, 1) << share;
        EXPECT_FALSE(report.hasProblems()) << share;
        const bool named = report.informativeText().contains(
            QStringLiteral("\nQR code too small to scan on 1 photo: DSCN0010.jpg"));
        EXPECT_EQ(named, share < 0.1f) << share << ": " << report.informativeText().toStdString();
        EXPECT_EQ(report.qrTooSmallText().isEmpty(), share > 0.1f) << share;
    }
}

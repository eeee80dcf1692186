/*
 * Takes runs from the photo list to the written files with the real controllers but no main
 * window. A test adds photos, waits until one is current, sets a watermark and starts a run, which
 * works on in the event loop until isRunning() turns false. The results are read from the status
 * of each row, the output folder and the alerts. An AlertAnswerer is created before each call that
 * may ask something, as a modal alert would block the test.
 */
#include "batch/startchecks.h"
#include "document/filereference.h"
#include "document/outputoptions.h"
#include "document/settingslibrary.h"
#include "imagelistcontroller.h"
#include "job/watermarkcontroller.h"
#include "outputreveal.h"
#include "runcontroller.h"

#include "alertanswerer.h"
#include "bytenamedfiles.h"
#include "waitfor.h"
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QTableView>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>

namespace {

// Records the addresses the program hands to the desktop to open, instead of
// opening them, while it lives.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;

    // Qt finds the slot by its name when an address is opened, so `record` has to stay a public
    // slot under this name, and the class needs Q_OBJECT and the moc include at the end. Only file
    // addresses are caught.
    UrlRecorder() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "record"); }
    // Qt would otherwise keep a handler that points to a destroyed object.
    ~UrlRecorder() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }

public slots:
    void record(const QUrl &url) { opened.append(url); }
};

} // namespace

TEST(RunController, ARunWritesTheCheckedPhotosAndRecordsEachOutcome)
{
    QTemporaryDir work;
    // Has the name of a JPEG but no image data, so it gets into the list and fails only when the
    // run reads it.
    const QString bad = work.filePath(QStringLiteral("bad.jpg"));
    {
        QFile file(bad);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a photo");
    }
    const QString good =
        QDir(QStringLiteral(ORLISK_PHOTOS_DIR)).filePath(QStringLiteral("DSCN0010.jpg"));
    const QString skipped =
        QDir(QStringLiteral(ORLISK_PHOTOS_DIR)).filePath(QStringLiteral("DSCN0012.jpg"));

    QWidget window;
    auto *table = new QTableView(&window);
    WatermarkController watermarks;
    ImageListController images(&watermarks, table, &window);
    // The controllers point to each other and to the table. Declared in this order, they are
    // destroyed before `window`, which owns the table.
    RunController run(&watermarks, &images, &window);
    images.addPaths({good, bad, skipped});
    // Rows follow the order of addPaths(), so row 2 is the photo to be skipped.
    images.list().setChecked(2, false);
    // Photos load in the event loop, so this waits for a current photo before the watermark is
    // handed over.
    ASSERT_TRUE(waitFor([&] { return watermarks.hasCurrentPhoto(); }));
    Watermark text = Watermark::newTextWatermark();
    text.Text = QStringLiteral("<<IMGNAME>>");
    watermarks.ReflectWatermark(text, true);

    OutputOptions options;
    options.OutputPath = work.filePath(QStringLiteral("out"));
    options.OutputFormat = QStringLiteral("png");
    options.OutputFolderData = FileReference::create(options.OutputPath, FileReference::Folder);
    // An empty result means that there is no objection to the options.
    ASSERT_FALSE(CheckOutputOptions(options).has_value());

    UrlRecorder desktop;
    AlertAnswerer alerts;
    bool sawRunning = false;
    // The |= keeps a true once seen, although the signal comes again with false when the run ends.
    QObject::connect(&run, &RunController::runningChanged, [&](bool on) { sawRunning |= on; });
    ASSERT_TRUE(run.startRun(options));
    EXPECT_TRUE(run.isRunning());
    ASSERT_TRUE(waitFor([&] { return !run.isRunning(); }));
    EXPECT_TRUE(sawRunning);

    // The bad photo stands between the other two: it fails with a message of its own without
    // spoiling the photo before it, and the unchecked one keeps the status it had.
    EXPECT_EQ(images.list().at(0).StsImage, ImageStatus::Written);
    EXPECT_EQ(images.list().at(1).StsImage, ImageStatus::Failed);
    EXPECT_FALSE(images.list().at(1).ErrorMessage.isEmpty());
    EXPECT_EQ(images.list().at(2).StsImage, ImageStatus::NotProcessed);
    const QString written = QDir(options.OutputPath).filePath(QStringLiteral("DSCN0010.png"));
    // Both sizes come from the files themselves, so the output must have as many pixels as the
    // source.
    EXPECT_EQ(QImageReader(written).size(), QImageReader(good).size());
    EXPECT_FALSE(QFile::exists(QDir(options.OutputPath).filePath(QStringLiteral("DSCN0012.png"))));

    // The closing report says some photos failed.
    ASSERT_TRUE(waitFor([&] { return !alerts.seen.isEmpty(); }));
    EXPECT_TRUE(alerts.seen.last().startsWith(QStringLiteral("Watermark Output|Watermark process "
                                                             "completed but some Photos")))
        << alerts.seen.last().toStdString();
    // The output folder is never handed to whatever opens folders (which may
    // be this program); without a file manager the report names it.
    EXPECT_TRUE(desktop.opened.isEmpty()) << desktop.opened.first().toString().toStdString();
    // Depends on the machine the test runs on, so the ending of the report is checked only where
    // no file manager is found.
    if (!OutputReveal::fileManagerAvailable()) {
        EXPECT_TRUE(alerts.seen.last().endsWith(QStringLiteral("The watermarked photos are in ") +
                                                QDir::toNativeSeparators(options.OutputPath)))
            << alerts.seen.last().toStdString();
    }
    // The run kept the watermark list as "Last Watermark".
    EXPECT_TRUE(SettingsLibrary::user().exists(QStringLiteral("Last Watermark")));
}

TEST(RunController, APhotoWhoseNameIsNotUtf8IsWrittenUnderItsOwnBytes)
{
    ByteNamedFolder work;
    // In UTF-8 the byte e9 opens a sequence of three bytes, but here a dot follows, so the name is
    // not valid UTF-8 and does not survive a plain conversion to QString and back.
    const QByteArray source = work.bytes() + "/caf\xe9.jpg";
    ASSERT_FALSE(
        copyUnderBytes(
            QDir(QStringLiteral(ORLISK_PHOTOS_DIR)).filePath(QStringLiteral("DSCN0010.jpg")),
            source)
            .isEmpty());

    QWidget window;
    auto *table = new QTableView(&window);
    WatermarkController watermarks;
    ImageListController images(&watermarks, table, &window);
    RunController run(&watermarks, &images, &window);
    // Added as a URL made from the bytes, where the other tests pass QString paths.
    images.addImagesFromUrls({urlOfBytes(source)});
    ASSERT_EQ(images.list().size(), 1);
    ASSERT_TRUE(waitFor([&] { return watermarks.hasCurrentPhoto(); }));
    Watermark text = Watermark::newTextWatermark();
    text.Text = QStringLiteral("<<IMGNAME>>");
    watermarks.ReflectWatermark(text, true);

    OutputOptions options;
    options.OutputPath = work.filePath(QStringLiteral("out"));
    options.OutputFormat = QStringLiteral("png");
    options.OutputFolderData = FileReference::create(options.OutputPath, FileReference::Folder);
    ASSERT_FALSE(CheckOutputOptions(options).has_value());
    AlertAnswerer alerts;
    UrlRecorder desktop;
    ASSERT_TRUE(run.startRun(options));
    ASSERT_TRUE(waitFor([&] { return !run.isRunning(); }));
    EXPECT_EQ(images.list().at(0).StsImage, ImageStatus::Written)
        << images.list().at(0).ErrorMessage.toStdString();
    // The output carries the source's bytes, and nothing else is left.
    const QByteArray output = QFile::encodeName(options.OutputPath) + "/caf\xe9.png";
    struct stat info {};
    // stat() and readdir() work on the bytes of a name, so the check does not depend on how Qt
    // converts file names.
    EXPECT_EQ(::stat(output.constData(), &info), 0);
    EXPECT_GT(info.st_size, 0);
    DIR *folder = ::opendir(QFile::encodeName(options.OutputPath).constData());
    ASSERT_NE(folder, nullptr);
    QList<QByteArray> names;
    while (const dirent *entry = ::readdir(folder)) {
        // Leaves out "." and ".." and with them other names that start with a dot.
        if (entry->d_name[0] != '.')
            names << QByteArray(entry->d_name);
    }
    ::closedir(folder);
    EXPECT_EQ(names, QList<QByteArray>{"caf\xe9.png"});
}

TEST(RunController, ReplacingFilesInTheOutputFolderIsAskedOnce)
{
    QTemporaryDir work;
    const QString out = work.filePath(QStringLiteral("out"));
    ASSERT_TRUE(QDir().mkpath(out));
    const QString photo =
        QDir(QStringLiteral(ORLISK_PHOTOS_DIR)).filePath(QStringLiteral("DSCN0010.jpg"));
    // The name the run would give this photo: its base name with the suffix of the output format,
    // png.
    const QString earlier = QDir(out).filePath(QStringLiteral("DSCN0010.png"));

    QWidget window;
    auto *table = new QTableView(&window);
    WatermarkController watermarks;
    ImageListController images(&watermarks, table, &window);
    RunController run(&watermarks, &images, &window);
    images.addPaths({photo});
    OutputOptions options;
    options.OutputPath = out;
    options.OutputFormat = QStringLiteral("png");

    EXPECT_TRUE(run.confirmReplacing(options)) << "nothing to replace: no question";

    {
        // An empty file will do, as it is the name being taken that matters. Opening it creates
        // it, and it is closed at the end of the block.
        QFile file(earlier);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // Each answer gets a new AlertAnswerer, so `seen` starts empty and a list of exactly one entry
    // proves that the question came once. An entry holds the heading and the details, joined by a
    // bar.
    for (const QString &answer : {QStringLiteral("Cancel"), QStringLiteral("Replace")}) {
        AlertAnswerer alerts(AlertAnswerer::button(answer));
        EXPECT_EQ(run.confirmReplacing(options), answer == QStringLiteral("Replace"));
        EXPECT_EQ(alerts.seen, QStringList{QStringLiteral("1 file in the output folder would be "
                                                          "replaced by this run.|DSCN0010.png")});
    }
}

TEST(RunController, AMissingLogoAndCollidingNamesAreAskedAboutBeforeTheRun)
{
    QTemporaryDir work;
    const QString photos = QStringLiteral(ORLISK_PHOTOS_DIR);
    // With jpg as the output format, a.jpg and a.png both come out as a.jpg, which makes the two
    // names collide.
    const QString jpeg = work.filePath(QStringLiteral("a.jpg"));
    const QString png = work.filePath(QStringLiteral("a.png"));
    QFile::copy(QDir(photos).filePath(QStringLiteral("DSCN0010.jpg")), jpeg);
    QImage(40, 30, QImage::Format_RGB32).save(png);

    QWidget window;
    auto *table = new QTableView(&window);
    WatermarkController watermarks;
    ImageListController images(&watermarks, table, &window);
    RunController run(&watermarks, &images, &window);
    images.addPaths({jpeg, png});
    ASSERT_TRUE(waitFor([&] { return watermarks.hasCurrentPhoto(); }));
    Watermark logo(WatermarkTypeImage);
    // No file of this name is ever made, so the logo cannot be read.
    logo.ImagePath = work.filePath(QStringLiteral("gone.png"));
    watermarks.ReflectWatermark(logo, true);

    OutputOptions options;
    options.OutputPath = work.filePath(QStringLiteral("out"));
    options.OutputFormat = QStringLiteral("jpg");
    options.OutputFolderData = FileReference::create(options.OutputPath, FileReference::Folder);
    ASSERT_FALSE(CheckOutputOptions(options).has_value());

    AlertAnswerer alerts; // goes on at each question
    ASSERT_TRUE(run.startRun(options));
    ASSERT_TRUE(waitFor([&] { return !run.isRunning(); }));
    // Two questions before the run and the report after it; the check also guards the fixed
    // positions read below.
    ASSERT_GE(alerts.seen.size(), 3);
    EXPECT_TRUE(alerts.seen.at(0).startsWith(QStringLiteral("Logo cannot be read|")));
    EXPECT_TRUE(alerts.seen.at(0).contains(logo.ImagePath.value()));
    EXPECT_TRUE(alerts.seen.at(1).startsWith(QStringLiteral("Photos with the same output name|")));
    EXPECT_TRUE(alerts.seen.at(1).contains(jpeg + QStringLiteral(", ") + png));
    // Both photos are processed, but the second takes the place of the first in a.jpg: 2 photos
    // less 1 replaced leaves 1 file.
    EXPECT_TRUE(alerts.seen.last().contains(
        QStringLiteral("2 photos, 1 files written, 1 replaced by a later photo of the same name")))
        << alerts.seen.last().toStdString();
}

TEST(RunController, ARunWithEveryPhotoUncheckedSaysThereIsNothingToDo)
{
    QTemporaryDir work;
    const QDir photos(QStringLiteral(ORLISK_PHOTOS_DIR));
    QWidget window;
    auto *table = new QTableView(&window);
    WatermarkController watermarks;
    ImageListController images(&watermarks, table, &window);
    RunController run(&watermarks, &images, &window);
    images.addPaths({photos.filePath(QStringLiteral("DSCN0010.jpg")),
                     photos.filePath(QStringLiteral("DSCN0012.jpg"))});
    images.list().setChecked(0, false);
    images.list().setChecked(1, false);
    CopyRightMetaData record;
    record.Enabled = true;
    record.CopyrightText = QStringLiteral("© Jane Doe");
    watermarks.setMetadata(record);

    OutputOptions options;
    options.OutputPath = work.filePath(QStringLiteral("out"));
    options.OutputFormat = QStringLiteral("Same as source image");
    options.OutputFolderData = FileReference::create(options.OutputPath, FileReference::Folder);

    AlertAnswerer alerts;
    // A refused run reports false at once and never counts as running, so there is nothing to wait
    // for here.
    EXPECT_FALSE(run.startRun(options));
    EXPECT_FALSE(run.isRunning());
    EXPECT_EQ(alerts.seen,
              QStringList{QStringLiteral("Nothing to Watermark|No photo in the list is "
                                         "checked. Check the photos to watermark, "
                                         "then start again.")});
    // The refusal comes before anything is created on disk, even the output folder.
    EXPECT_FALSE(QDir(options.OutputPath).exists());
}

#include "runtest.moc"

/*
 * Drives the photo list, the watermark controller and the preview together, with real files on
 * disk and synthetic mouse clicks. The fixture shows a window whose list already holds three
 * sample photos; a click or an added path selects a row, the list controller loads that photo, and
 * the watermark controller then reports it as current. The preview area, where a test creates one,
 * draws from both controllers. Because a photo can arrive later than the action that asked for it,
 * tests wait on a condition and read state directly only where the result has to be there at once.
 * The last test uses a whole main window instead of the fixture.
 */
#include "imagelistcontroller.h"
#include "imagetablemodel.h"
#include "job/watermarkcontroller.h"
#include "mainwindow.h"
#include "previewarea.h"
#include "previewcomposer.h"
#include "previewpanel.h"

#include "alertanswerer.h"
#include "bytenamedfiles.h"
#include "waitfor.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QTableView>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <sys/stat.h>

namespace {

// The name goes through fromLatin1, so it should stay plain ASCII. Names with unusual bytes are
// made in the tests themselves.
QString samplePhoto(const char *name)
{
    return QDir(QStringLiteral(ORLISK_PHOTOS_DIR)).filePath(QString::fromLatin1(name));
}

// The order of the members matters. The controller is built from pointers to the three members
// before it, so it comes after them and is destroyed before them. The table is a child of the
// window and is deleted by it, so nothing here deletes it.
struct ImageListFixture : ::testing::Test {
    QWidget window;
    QTableView *table = new QTableView(&window);
    WatermarkController watermarks;
    ImageListController images{&watermarks, table, &window};
    // The position in this list is also the row in the table after SetUp(), so click(2) and
    // photos.at(2) mean the same photo. A test that removes or adds rows has to work out the new
    // rows itself.
    const QStringList photos{samplePhoto("DSCN0010.jpg"), samplePhoto("DSCN0012.jpg"),
                             samplePhoto("landscape_6.jpg")};

    void SetUp() override
    {
        table->setSelectionBehavior(QAbstractItemView::SelectRows);
        table->setSelectionMode(QAbstractItemView::SingleSelection);
        // The table needs a size that keeps the rows in view, because click() takes its position
        // from the visual rectangle of a cell.
        table->resize(600, 300);
        window.resize(600, 300);
        window.show();
        images.addPaths(photos);
    }

    // Waits until the given path is the current photo and returns false if that doesn't happen in
    // time. The path is compared, as a current photo alone could still be the one shown before.
    // Asking hasCurrentPhoto() first keeps the macro context from being read while there is none.
    bool shows(const QString &path)
    {
        return waitFor([&] {
            return watermarks.hasCurrentPhoto() && watermarks.macroContext().photoPath == path;
        });
    }

    // Selects a row the way a user does, with a press and a release on the viewport, which is
    // where an item view takes its mouse events and whose coordinates visualRect() uses. Column 2
    // is the path column, so the click doesn't land on the check box. sendEvent() delivers
    // directly, so the selection has been handled on return, though the photo may still be
    // loading.
    void click(int row)
    {
        const QPoint at = table->visualRect(images.model()->index(row, 2)).center();
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            // Qt reports the buttons still held after the event: the left one for a press, none
            // for the release that lets it go.
            QMouseEvent event(
                type, QPointF(at), table->viewport()->mapToGlobal(QPointF(at)), Qt::LeftButton,
                type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(table->viewport(), &event);
        }
    }
};

} // namespace

TEST_F(ImageListFixture, TheFirstPhotoIsShownAndAClickShowsAnother)
{
    ASSERT_EQ(images.list().size(), 3);
    EXPECT_TRUE(shows(photos.at(0)));
    click(2);
    // The selection is checked without waiting, while the photo it leads to is waited for.
    EXPECT_EQ(images.selectedRow(), 2);
    EXPECT_TRUE(shows(photos.at(2)));
    EXPECT_EQ(watermarks.macroContext().listIndex, 2);
}

TEST_F(ImageListFixture, AddingKeepsTheSelectedPhoto)
{
    click(1);
    ASSERT_TRUE(shows(photos.at(1)));
    images.AddImage(samplePhoto("canon_hdr_NO.jpg"));
    // Adding the same file again changes nothing.
    images.AddImage(photos.at(0));
    // Three photos from SetUp() and one new one make four; the repeated path adds no row. The
    // selection stays on row 1 because new photos go in without taking it over.
    EXPECT_EQ(images.list().size(), 4);
    EXPECT_EQ(images.selectedRow(), 1);
}

TEST_F(ImageListFixture, RemovingTheLastRowShowsTheNewLastAndRemovingAllClearsThePreview)
{
    click(2);
    ASSERT_TRUE(shows(photos.at(2)));
    // Row 2 of rows 0 to 2 goes, so the selection has to move to row 1, and the photo shown has to
    // follow it.
    images.RemoveSelectedImage();
    EXPECT_EQ(images.selectedRow(), 1);
    EXPECT_TRUE(shows(photos.at(1)));

    images.RemoveAllImages();
    EXPECT_TRUE(images.list().isEmpty());
    // Read without waiting: clearing the list drops the current photo before RemoveAllImages()
    // returns.
    EXPECT_FALSE(watermarks.hasCurrentPhoto());
    // The list takes photos again afterwards.
    images.AddImage(photos.at(2));
    EXPECT_TRUE(shows(photos.at(2)));
}

TEST_F(ImageListFixture, DroppedFoldersAreImportedAndOtherFilesLeftOut)
{
    images.RemoveAllImages();
    // The folder above the photos, where the README used further down lies.
    const QString notes = QDir(QStringLiteral(ORLISK_PHOTOS_DIR)).filePath(QStringLiteral(".."));
    EXPECT_TRUE(images.addImagesFromUrls({QUrl::fromLocalFile(QStringLiteral(ORLISK_PHOTOS_DIR))}));
    const int imported = images.list().size();
    // A lower bound, so that sample photos can be added without changing the test. The exact
    // number is kept to show that the refused file adds nothing.
    EXPECT_GE(imported, 5);
    for (const Image &entry : images.list().entries())
        EXPECT_TRUE(entry.ImagePath.endsWith(QLatin1String(".jpg")))
            << entry.ImagePath.toStdString();
    // A folder's README is no photo.
    EXPECT_FALSE(images.addImagesFromUrls(
        {QUrl::fromLocalFile(QDir(notes).filePath(QStringLiteral("README.md")))}));
    EXPECT_EQ(images.list().size(), imported);
}

// Takes a file name containing the single byte 0xE9, which is not valid UTF-8 in that place,
// through each way of adding a photo, then through the list's texts and the preview. The folder
// holds ok.jpg, a photo with such a name, and a subfolder with such a name that holds a third
// photo.
TEST_F(ImageListFixture, PhotosWhoseNamesAreNotUtf8AreAddedShownAndPreviewed)
{
    ByteNamedFolder dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray root = dir.bytes();
    ASSERT_TRUE(QFile::copy(photos.at(0), dir.filePath(QStringLiteral("ok.jpg"))));
    // The returned string is the form in which the list has to hold this path, so later
    // comparisons use it and never build the name anew. An empty string ends the test here.
    const QString cafe = copyUnderBytes(photos.at(1), root + "/caf\xe9.jpg");
    ASSERT_FALSE(cafe.isEmpty());
    // The system call takes the bytes as they are, with no QString conversion in between that
    // could alter the name.
    ASSERT_EQ(::mkdir((root + "/\xe9t\xe9").constData(), 0700), 0);
    const QString summer = copyUnderBytes(photos.at(2), root + "/\xe9t\xe9/plage.jpg");
    ASSERT_FALSE(summer.isEmpty());
    const QString ok = dir.filePath(QStringLiteral("ok.jpg"));

    // Each case is one way of adding, with the paths the list must then hold. The lists are
    // compared in order, so the two files of the top folder have to come before the one in the
    // subfolder.
    struct Case {
        const char *how;
        std::function<void()> add;
        QStringList added;
    } cases[] = {
        {"folder import",
         [&] { images.ImportImagesFromFolder(dir.path(), true, QStringLiteral(".jpg;")); },
         {ok, cafe, summer}},
        {"dropped folder",
         [&] { images.addImagesFromUrls({QUrl::fromLocalFile(dir.path())}); },
         {ok, cafe, summer}},
        {"dropped folder not UTF-8",
         [&] { images.addImagesFromUrls({urlOfBytes(root + "/\xe9t\xe9")}); },
         {summer}},
        {"dropped file",
         [&] { images.addImagesFromUrls({urlOfBytes(bytesOfPath(cafe))}); },
         {cafe}},
        {"added by path", [&] { images.AddImage(cafe); }, {cafe}},
    };
    // A drop is judged while it is still being dragged, so file and folder names with such bytes
    // have to pass here before anything is added.
    for (const QByteArray &dropped : {root + "/caf\xe9.jpg", root + "/\xe9t\xe9"})
        EXPECT_TRUE(ImageListController::acceptsDrop({urlOfBytes(dropped)})) << dropped.data();
    for (const Case &c : cases) {
        // Each case starts from an empty list; otherwise paths left from the case before would
        // count as duplicates and hide a way of adding that does nothing.
        images.RemoveAllImages();
        // Made anew for each case, so that an alert is counted against the case that raised it.
        AlertAnswerer answerer;
        c.add();
        QStringList listed;
        for (const Image &entry : images.list().entries())
            listed << entry.ImagePath;
        EXPECT_EQ(listed, c.added) << c.how;
        EXPECT_TRUE(answerer.seen.isEmpty()) << c.how << answerer.last().toStdString();
    }

    // A name whose bytes the dragging program replaced names no file: the
    // drop says so.
    {
        // The three bytes are the UTF-8 form of U+FFFD, the replacement character, which programs
        // put in place of a byte they cannot decode.
        const QString lossy = dir.filePath(QString::fromUtf8("caf\xef\xbf\xbd.jpg"));
        // The drop is accepted during the drag although no such file exists. Only adding it finds
        // that out, and then it returns false, leaves the list alone and raises exactly one alert
        // that names the path.
        ASSERT_TRUE(ImageListController::acceptsDrop({QUrl::fromLocalFile(lossy)}));
        AlertAnswerer answerer;
        const int before = images.list().size();
        EXPECT_FALSE(images.addImagesFromUrls({QUrl::fromLocalFile(lossy)}));
        EXPECT_EQ(images.list().size(), before);
        ASSERT_EQ(answerer.seen.size(), 1);
        EXPECT_TRUE(answerer.last().contains(QStringLiteral("could not be opened")));
        EXPECT_TRUE(answerer.last().contains(lossy)) << answerer.last().toStdString();
    }

    // The list shows the bytes as \xE9; the preview decodes the photo.
    const int row = int(images.list().entries().size()) - 1;
    // The last case left one photo in the list and the failed drop added none, so the row is 1 - 1
    // = 0.
    ASSERT_EQ(images.list().GetImagename(row), cafe);
    const QModelIndex cell = images.model()->index(row, ImageTableModel::PathColumn);
    // In the C++ source the backslash is doubled; the cell shows the four characters \xE9 in place
    // of the byte.
    EXPECT_EQ(cell.data(Qt::DisplayRole).toString(), QStringLiteral("caf\\xE9.jpg"));
    EXPECT_TRUE(cell.data(Qt::ToolTipRole).toString().endsWith(QStringLiteral("/caf\\xE9.jpg")));
    click(row);
    ASSERT_TRUE(shows(cafe));
    // The size comes from the decoded photo, so this shows that the file was really opened under
    // its byte name.
    EXPECT_EQ(images.currentPhotoSize(), QSize(640, 480));
}

// A file dialog may leave out a name that is not UTF-8 or return it damaged. addChosenFiles()
// therefore also gets the folder the dialog was in and compares what was chosen with what lies
// there. Each case checks the alert and what the list holds after the offer is taken or declined.
TEST_F(ImageListFixture, TheAddPhotosDialogNamesWhatItCannotHandOverAndOffersIt)
{
    ByteNamedFolder dir;
    ASSERT_TRUE(dir.isValid());
    const QString ok = dir.filePath(QStringLiteral("ok.jpg"));
    ASSERT_TRUE(QFile::copy(photos.at(0), ok));
    const QString cafe = copyUnderBytes(photos.at(1), dir.bytes() + "/caf\xe9.jpg");
    ASSERT_FALSE(cafe.isEmpty());
    // A desktop's own dialog hands such a name over with its byte replaced.
    const QUrl lossy = QUrl::fromLocalFile(dir.filePath(QString::fromUtf8("caf\xef\xbf\xbd.jpg")));

    struct Case {
        const char *what;
        QList<QUrl> chosen;
        bool accept;
        QStringList told; // in the one alert, or none
        QStringList listed;
    } cases[] = {
        {"the dialog could not show it, taken",
         {QUrl::fromLocalFile(ok)},
         true,
         {QStringLiteral("cannot show"), QStringLiteral("caf\\xE9.jpg")},
         {ok, cafe}},
        {"the dialog could not show it, declined",
         {QUrl::fromLocalFile(ok)},
         false,
         {QStringLiteral("caf\\xE9.jpg")},
         {ok}},
        {"its bytes were lost on the way",
         {QUrl::fromLocalFile(ok), lossy},
         true,
         {QStringLiteral("could not be opened"), QString::fromUtf8("caf\xef\xbf\xbd.jpg"),
          QStringLiteral("caf\\xE9.jpg")},
         {ok, cafe}},
        {"its bytes were kept", {urlOfBytes(bytesOfPath(cafe))}, true, {}, {cafe}},
    };
    for (const Case &c : cases) {
        images.RemoveAllImages();
        // The alert's first button takes the offered photo, its last one declines.
        AlertAnswerer answerer(c.accept ? AlertAnswerer::firstButton : AlertAnswerer::lastButton);
        images.addChosenFiles(c.chosen, dir.path());
        QStringList listed;
        for (const Image &entry : images.list().entries())
            listed << entry.ImagePath;
        EXPECT_EQ(listed, c.listed) << c.what;
        // Either no alert or exactly one, however many texts it must contain. Stopping here on a
        // mismatch keeps the loop below from searching an alert that never came.
        ASSERT_EQ(answerer.seen.size(), c.told.isEmpty() ? 0 : 1) << c.what;
        for (const QString &text : c.told)
            EXPECT_TRUE(answerer.last().contains(text)) << c.what << answerer.last().toStdString();
    }
    // A photo already in the list is not offered again.
    AlertAnswerer answerer;
    // The last case left only caf\xE9.jpg in the list. Choosing ok.jpg in the same folder
    // therefore leaves nothing to offer, whereas the first case, starting from an empty list,
    // raised an alert for the same choice.
    images.addChosenFiles({QUrl::fromLocalFile(ok)}, dir.path());
    EXPECT_TRUE(answerer.seen.isEmpty()) << answerer.last().toStdString();
}

TEST_F(ImageListFixture, ZoomStepsAreTenPercentOfTheScaleAndResizingFitsAgain)
{
    PreviewArea area(&watermarks, &images);
    area.resize(400, 300);
    area.show();
    ASSERT_TRUE(shows(photos.at(0)));
    // The photo being current doesn't mean that the panel has drawn it yet, so the picture is
    // waited for separately.
    ASSERT_TRUE(waitFor([&] { return area.panel()->hasPicture(); }));
    EXPECT_TRUE(area.isFittedToScreen());

    area.ActualSize();
    EXPECT_FLOAT_EQ(area.scale(), 1.0f);
    // Each step multiplies the present scale: 1.0 x 1.1 = 1.1, then 1.1 x 0.9 = 0.99. The
    // comparison below allows for float rounding.
    area.ZoomIn();
    area.ZoomOut();
    // Ten percent up and ten percent down is not the way back.
    EXPECT_NEAR(area.scale(), 0.99f, 1e-6);
    EXPECT_FALSE(area.isFittedToScreen());
    // Kept to show that the resize lays the panel out anew and doesn't merely set the fitted flag.
    const QSize zoomed = area.panel()->size();

    area.resize(500, 320);
    // Lets layout work that was posted by the resize run before the sizes are read.
    QCoreApplication::processEvents();
    EXPECT_TRUE(area.isFittedToScreen());
    EXPECT_NE(area.panel()->size(), zoomed);
    EXPECT_LE(area.panel()->width(), area.viewport()->width());
    EXPECT_LE(area.panel()->height(), area.viewport()->height());
}

// A photo is first decoded only as large as the view needs and decoded again when actual size is
// asked for. The full size, which layout and macros rely on, must not change with the decode.
TEST_F(ImageListFixture, ThePreviewDecodesSmallAndSharpensForActualSize)
{
    PreviewArea area(&watermarks, &images);
    // Much smaller than the 640 x 480 photo, so that a reduced decode is enough to fill it.
    area.resize(200, 170);
    area.show();
    click(1);
    ASSERT_TRUE(shows(photos.at(1)));
    ASSERT_TRUE(waitFor([&] { return area.panel()->hasPicture(); }));
    // A 640 x 480 photo in a small view comes reduced; the layout and the
    // macros still see the whole photo.
    const QSize full = images.currentPhotoSize();
    EXPECT_EQ(full, QSize(640, 480));
    EXPECT_LT(images.currentPhoto().width(), full.width());
    EXPECT_EQ(watermarks.macroContext().pixelSize, full);
    EXPECT_EQ(QSizeF(watermarks.ActualWIdth(), watermarks.ActualHeight()), QSizeF(full));

    int relaidOut = 0;
    // Connected after the photo is on screen, so the counter sees only what the change to actual
    // size causes.
    QObject::connect(&images, &ImageListController::photoShown, [&] { ++relaidOut; });
    area.ActualSize();
    ASSERT_TRUE(waitFor([&] { return images.currentPhoto().size() == full; }));
    // The picture is built at full size; the small view gets the part it
    // shows.
    ASSERT_TRUE(waitFor([&] {
        // All the conditions are needed together: the composer can be idle before the new work
        // starts, and the picture size alone doesn't tell whether the whole picture was composed
        // or just the visible part.
        return area.composer()->idle() && area.composer()->pictureSize() == full &&
               !area.composer()->composedWhole();
    }));
    EXPECT_EQ(relaidOut, 0) << "a sharper decode keeps the layout";

    // Going back through the list is served at once.
    click(0);
    ASSERT_TRUE(shows(photos.at(0)));
    // Photo 1 has been decoded before. The check after this click deliberately doesn't wait, so a
    // photo that arrived only through a later event would fail it.
    click(1);
    EXPECT_EQ(watermarks.macroContext().photoPath, photos.at(1)) << "not delivered at once";
}

TEST_F(ImageListFixture, AnUnreadablePhotoLeavesNoOtherPhotoOnScreen)
{
    PreviewArea area(&watermarks, &images);
    area.resize(400, 300);
    area.show();
    ASSERT_TRUE(shows(photos.at(0)));
    // A picture has to be there first; otherwise its absence later on would prove nothing.
    ASSERT_TRUE(waitFor([&] { return area.panel()->hasPicture(); }));
    QTemporaryDir dir;
    const QString broken = dir.filePath(QStringLiteral("broken.jpg"));
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // FF D8 is the marker that opens a JPEG file, so the content begins like one but holds no
    // image to decode.
    file.write("\xff\xd8 not a photo at all");
    // Closing writes out the buffered bytes before the list reads the file.
    file.close();
    QString told;
    // Connected before the photo is added, so that the signal cannot be missed.
    QObject::connect(&images, &ImageListController::photoUnreadable,
                     [&](const QString &path, const QString &) { told = path; });
    images.AddImage(broken);
    // The three photos of SetUp() take rows 0 to 2, so the added one is row 3.
    click(3);

    ASSERT_TRUE(waitFor([&] { return told == broken; }));
    // The report and the clearing of the panel are waited for one after the other, as the picture
    // may go later than the signal comes.
    ASSERT_TRUE(waitFor([&] { return !area.panel()->hasPicture(); }));
    EXPECT_FALSE(watermarks.hasCurrentPhoto());
    EXPECT_TRUE(images.currentPhoto().isNull());
    EXPECT_TRUE(area.unreadableNotice()->isVisible());
    EXPECT_TRUE(area.unreadableNotice()->text().contains(QStringLiteral("broken.jpg")));

    // Another photo takes the preview back, and the notice goes.
    click(1);
    ASSERT_TRUE(shows(photos.at(1)));
    ASSERT_TRUE(waitFor([&] { return area.panel()->hasPicture(); }));
    EXPECT_FALSE(area.unreadableNotice()->isVisible());
}

TEST(PhotoList, ShowsTheFileNameFirstWithTheFolderInItsTooltip)
{
    QTemporaryDir work;
    // A long folder path, so that a cell showing the full path would differ plainly from one
    // showing the file name.
    const QString folder =
        work.filePath(QStringLiteral("samples/photos/a rather long folder name"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString photo = QDir(folder).filePath(QStringLiteral("holiday_by_the_sea_0042.jpg"));
    ASSERT_TRUE(QFile::copy(samplePhoto("DSCN0010.jpg"), photo));
    MainWindow window;
    window.images()->addPaths({photo});
    QTableView *table = nullptr;
    // The main window holds more than one table, so the photo list is picked out by the class of
    // its model.
    for (QTableView *candidate : window.findChildren<QTableView *>()) {
        if (candidate->model()->inherits("ImageTableModel"))
            table = candidate;
    }
    ASSERT_NE(table, nullptr);
    const QModelIndex cell = table->model()->index(0, ImageTableModel::PathColumn);
    EXPECT_EQ(cell.data(Qt::DisplayRole).toString(), QStringLiteral("holiday_by_the_sea_0042.jpg"));
    EXPECT_EQ(cell.data(Qt::ToolTipRole).toString(), QDir::toNativeSeparators(photo));
    EXPECT_TRUE(
        cell.data(Qt::AccessibleTextRole).toString().contains(QDir::toNativeSeparators(folder)));
    // Cut short, a name keeps its start and its extension.
    EXPECT_EQ(table->textElideMode(), Qt::ElideMiddle);
}

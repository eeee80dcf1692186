/*
 * Exercises ImageList through the ways photos get into it: single paths, folder imports and
 * dropped URLs. A temporary folder tree of empty files feeds the import tests, and the resulting
 * entries are compared as paths relative to its root, order included. Other tests cover which row
 * is selected after a removal, the check marks and the error texts. Along the way they look at the
 * folder registry, which gains a folder when a photo from it is added and keeps it when the photo
 * goes.
 */
#include "batch/imagelist.h"
#include "batchtestsupport.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Creates an empty file together with its parent folders. The ASSERT only leaves this helper, so a
// failure is recorded but the calling test goes on.
void touch(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
}

// Cuts the root and the slash after it off each path, so root must not end in a slash: with root
// /r, /r/trip/m.png becomes trip/m.png. The list's order is kept, so comparing the result checks
// the order too.
QStringList namesBelow(const ImageList &list, const QString &root)
{
    QStringList names;
    for (const Image &entry : list.entries())
        names << entry.ImagePath.mid(root.size() + 1);
    return names;
}

// A folder with photos of every kind at three depths, files the import must
// refuse, and a folder whose name looks like a photo.
class ImportFolder : public ::testing::Test {
protected:
    // The files are empty, so an import that takes them can only be going by their names. Upper
    // and lower case are mixed to show that extensions match either way.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        root = dir.path();
        for (const char *name : {"IMG.JPG", "b.png", "c.gif", "d.tif", "e.TIFF", "f.bmp", "g.jpeg",
                                 "noext", "notes.txt", "h.webp", "trip/day1/k.jpg", "trip/m.png",
                                 "trip/n.jpg", "z.jpg/inside.jpg"})
            touch(root + QLatin1Char('/') + QString::fromLatin1(name));
    }
    QTemporaryDir dir;
    QString root;
};

} // namespace

TEST(ImageList, AddingTheSamePathTwiceKeepsOneEntry)
{
    ImageList list;
    EXPECT_TRUE(list.AddImage(QStringLiteral("/p/a/x.jpg")));
    EXPECT_FALSE(list.AddImage(QStringLiteral("/p/a/x.jpg")));
    // Identity is the exact string: another spelling is another entry.
    EXPECT_TRUE(list.AddImage(QStringLiteral("/p/a/X.jpg")));
    EXPECT_EQ(list.size(), 2);
    EXPECT_TRUE(list.CheckIfImageExists(QStringLiteral("/p/a/x.jpg")));
    EXPECT_FALSE(list.CheckIfImageExists(QStringLiteral("/p/a/y.jpg")));

    // Checks the state in which a fresh entry starts: marked for watermarking, not processed and
    // without an error.
    const Image &entry = list.at(0);
    EXPECT_TRUE(entry.ApplyWatermark);
    EXPECT_EQ(entry.StsImage, ImageStatus::NotProcessed);
    EXPECT_EQ(imageStatusIconName(entry.StsImage), QStringLiteral("Orlisk16"));
    EXPECT_TRUE(entry.ErrorMessage.isEmpty());
    // Both entries lie in /p/a, yet the folder is registered once. Its output folder is empty
    // because none has been set.
    EXPECT_EQ(list.registry().folders(), QStringList{QStringLiteral("/p/a")});
    EXPECT_EQ(list.registry().outputFolder(QStringLiteral("/p/a")), QString());
}

TEST_F(ImportFolder, ExtensionListChoosesTheFilesOfTheTopFolder)
{
    struct Case {
        const char *extensions;
        QStringList expected;
    };
    // The order of the extensions has no effect on the result: .tiff stands before .tif, but d.tif
    // comes before e.TIFF. Names sort by character code, which puts IMG.JPG before b.png.
    const Case cases[] = {
        {".jpg;.jpeg;", {QStringLiteral("IMG.JPG"), QStringLiteral("g.jpeg")}},
        {".gif;", {QStringLiteral("c.gif")}},
        {".tiff;.tif;", {QStringLiteral("d.tif"), QStringLiteral("e.TIFF")}},
        {".jpg;.jpeg;.png;.tiff;.tif;.gif;.bmp;",
         {QStringLiteral("IMG.JPG"), QStringLiteral("b.png"), QStringLiteral("c.gif"),
          QStringLiteral("d.tif"), QStringLiteral("e.TIFF"), QStringLiteral("f.bmp"),
          QStringLiteral("g.jpeg")}},
        {".webp;", {QStringLiteral("h.webp")}},
        // Extensions outside the importable set never come in, even when listed.
        {".txt;.", {}},
    };
    for (const Case &c : cases) {
        ImageList list;
        // With false for the subfolders only the top level is read, so the files under trip stay
        // out, and so does the folder z.jpg despite its name.
        list.ImportImagesFromFolder(root, false, QString::fromLatin1(c.extensions));
        EXPECT_EQ(namesBelow(list, root), c.expected) << c.extensions;
    }
}

TEST_F(ImportFolder, SubfoldersAddEveryMatchingFileOnce)
{
    ImageList list;
    const int added = list.ImportImagesFromFolder(root, true, QStringLiteral(".jpg;.png;"));
    // The files of a folder come before those of its subfolders, so trip/n.jpg precedes
    // trip/day1/k.jpg. The file g.jpeg is missing because .jpeg is not in the list and .jpg does
    // not cover it.
    const QStringList expected = {
        QStringLiteral("IMG.JPG"),         QStringLiteral("b.png"),
        QStringLiteral("trip/m.png"),      QStringLiteral("trip/n.jpg"),
        QStringLiteral("trip/day1/k.jpg"), QStringLiteral("z.jpg/inside.jpg")};
    EXPECT_EQ(namesBelow(list, root), expected);
    EXPECT_EQ(added, expected.size());
    // Importing again adds nothing.
    EXPECT_EQ(list.ImportImagesFromFolder(root, true, QStringLiteral(".jpg;.png;")), 0);

    // The registry's list is not sorted here, only the expected one, so the registry itself must
    // return its folders in sorted order. The folder z.jpg counts like any other because a photo
    // was found in it.
    QStringList folders = {root, root + QStringLiteral("/trip"),
                           root + QStringLiteral("/trip/day1"), root + QStringLiteral("/z.jpg")};
    folders.sort();
    EXPECT_EQ(list.registry().folders(), folders);
}

TEST(ImageList, ImportOfAFolderThatCannotBeListedAddsNothing)
{
    ImageList list;
    EXPECT_EQ(list.ImportImagesFromFolder(QStringLiteral("/no/such/folder"), true,
                                          ImageList::allFormatsExtensionList()),
              0);
    // To QDir an empty path means the working directory, so an empty folder name has to be caught
    // rather than import whatever lies there.
    EXPECT_EQ(list.ImportImagesFromFolder(QString(), true, ImageList::allFormatsExtensionList()),
              0);
    EXPECT_TRUE(list.isEmpty());
}

TEST(ImageList, RemovingSelectsTheRowNowAtTheIndexOrTheNewLastRow)
{
    struct Case {
        int size;
        int removed;
        int selected;
        int remaining;
    };
    // Each case gives size, removed index, returned selection and remaining count. Removing index
    // 2 of 3 selects 1, the new last row; removing index 1 keeps 1, where the next photo has moved
    // up. Emptying the list gives -1, and so does an index out of range, which removes nothing.
    const Case cases[] = {
        {3, 2, 1, 2}, {3, 0, 0, 2}, {3, 1, 1, 2}, {1, 0, -1, 0}, {2, 5, -1, 2}, {2, -1, -1, 2},
    };
    for (const Case &c : cases) {
        ImageList list;
        for (int i = 0; i < c.size; ++i)
            list.AddImage(QStringLiteral("/p/%1.jpg").arg(i));
        EXPECT_EQ(list.RemoveImage(c.removed), c.selected) << c.size << " " << c.removed;
        EXPECT_EQ(list.size(), c.remaining);
    }
}

TEST(ImageList, RemovingPhotosKeepsTheirFolders)
{
    ImageList list;
    list.AddImage(QStringLiteral("/p/a/x.jpg"));
    list.AddImage(QStringLiteral("/p/b/y.jpg"));
    // One photo goes by index and the other by clearing the list; neither way may drop a folder
    // from the registry.
    list.RemoveImage(0);
    list.RemoveAllImages();
    EXPECT_TRUE(list.isEmpty());
    EXPECT_EQ(list.registry().size(), 2);
}

TEST(ImageList, CheckCommandsSetEveryEntry)
{
    ImageList list;
    for (int i = 0; i < 3; ++i)
        list.AddImage(QStringLiteral("/p/%1.jpg").arg(i));
    // The rows now stand at on, off, on, so toggling has to give off, on, off. Starting from mixed
    // marks tells a toggle apart from setting them all alike.
    list.setChecked(1, false);
    list.ToggleCheck();
    EXPECT_FALSE(list.at(0).ApplyWatermark);
    EXPECT_TRUE(list.at(1).ApplyWatermark);
    list.UncheckAllImages();
    EXPECT_FALSE(list.at(1).ApplyWatermark);
    list.CheckAllImages();
    for (const Image &entry : list.entries())
        EXPECT_TRUE(entry.ApplyWatermark);
}

TEST(ImageList, ErrorTextOfARowIsEmptyWhenNone)
{
    ImageList list;
    list.AddImage(QStringLiteral("/p/x.jpg"));
    EXPECT_TRUE(list.errorMessageOf(0).isEmpty());
    list[0].ErrorMessage = QStringLiteral("Watermarking failed.");
    EXPECT_EQ(list.errorMessageOf(0), QStringLiteral("Watermarking failed."));
    // Row 3 does not exist; asking for its error gives an empty text instead of reading past the
    // end.
    EXPECT_TRUE(list.errorMessageOf(3).isEmpty());
    EXPECT_EQ(list.GetImagename(0), QStringLiteral("/p/x.jpg"));
}

TEST(ImageList, DroppedUrlsAddLocalFilesOnceAndSkipOthers)
{
    QTemporaryDir dir;
    const QString photo = dir.path() + QStringLiteral("/drop.png");
    // A real PNG is needed because dropped files are judged by content; an empty file made with
    // touch would not do.
    QImage(8, 8, QImage::Format_RGB32).save(photo);
    const QString text = dir.path() + QStringLiteral("/notes.jpg");
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("plain words, not a photo");
    // Closing writes the buffered text to disk, so the check below sees the words and not an empty
    // file.
    file.close();

    ImageList list;
    const int read = list.addImagesFromUrls({QUrl::fromLocalFile(photo),
                                             QUrl(QStringLiteral("https://example.org/a.jpg")),
                                             QUrl::fromLocalFile(photo)});
    // The return value counts the local files read, including the repeated one, while the list
    // keeps a single entry. The web address counts for neither.
    EXPECT_EQ(read, 2);
    EXPECT_EQ(list.size(), 1);
    EXPECT_EQ(list.GetImagename(0), photo);
    EXPECT_TRUE(ImageList::acceptsDroppedFile(photo));
    EXPECT_FALSE(ImageList::acceptsDroppedFile(text)); // judged by content, not by name
    // Formats Qt has no reader for, known by their content.
    EXPECT_TRUE(ImageList::acceptsDroppedFile(photoFixture("iphone_13_pro_max.HEIC")));
    // A folder is not accepted as a dropped photo.
    EXPECT_FALSE(ImageList::acceptsDroppedFile(dir.path()));
}

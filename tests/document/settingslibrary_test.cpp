/*
 * Exercises a folder of .ors settings files through SettingsLibrary: listing, saving, loading,
 * deleting, exporting and importing. Each test gets its own temporary folder from the fixture,
 * places files there with touch() or save(), and then checks both the returned values and the
 * bytes on disk. The autoload mark is different: it is reached through static functions and
 * Preferences, so it does not belong to the temporary folder and has to be cleared by the test
 * itself.
 */
#include "document/settingslibrary.h"

#include "document/preferences.h"
#include "document/watermarksettingswriter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

void touch(const QString &path, const QByteArray &content = QByteArray("x"))
{
    // ASSERT_TRUE leaves only this helper when opening fails; the calling test goes on. The
    // destructor of the file flushes and closes it, so the content is on disk when the helper
    // returns.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    // An unreadable file and an empty one both give an empty array, so callers compare with
    // content that is not empty.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

WatermarkDocument oneText(const QString &text)
{
    Watermark w = Watermark::newTextWatermark();
    w.Text = text;
    WatermarkDocument document;
    // One watermark is enough for save() to write a file; a document without watermarks or effect
    // would be skipped.
    document.watermarks = {w};
    return document;
}

// The library is held in an optional because it is built in SetUp(), once the folder is known to
// exist. It is declared after dir and so is destroyed before the folder is removed.
class SettingsLibraryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        library.emplace(dir.path());
    }
    QString path(const QString &name) const { return dir.filePath(name); }

    QTemporaryDir dir;
    std::optional<SettingsLibrary> library;
};

} // namespace

TEST_F(SettingsLibraryTest, ListsSettingsFilesWhateverTheCaseOfTheirExtension)
{
    touch(path(QStringLiteral("A.ors")));
    touch(path(QStringLiteral("B.ORS")));
    touch(path(QStringLiteral("notes.txt")));
    // An extension with no name before it is not a setting, and neither is the directory made
    // below. From my.set.Ors only the last extension is cut off, which leaves my.set.
    touch(path(QStringLiteral(".ors")));
    touch(path(QStringLiteral("my.set.Ors")));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.ors")));
    auto names = library->list();
    ASSERT_TRUE(names.has_value());
    // Sorting first keeps the test independent of the order in which list() returns the names.
    names->sort();
    EXPECT_EQ(*names,
              (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("my.set")}));

    // A listed name can be loaded and deleted, whatever the extension's case.
    EXPECT_TRUE(library->exists(QStringLiteral("B")));
    // The name B has to lead to B.ORS here, not to a new path ending in .ors.
    EXPECT_TRUE(library->remove(QStringLiteral("B")));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("B.ORS"))));

    // A folder that does not exist gives no list at all plus an error text, which callers can tell
    // apart from an empty list.
    SettingsLibrary missing(dir.filePath(QStringLiteral("gone")));
    QString error;
    EXPECT_FALSE(missing.list(&error).has_value());
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(SettingsLibraryTest, SaveLoadAndReplace)
{
    ASSERT_TRUE(library->save(QStringLiteral("Portrait"), oneText(QStringLiteral("one"))));
    EXPECT_EQ(library->filePath(QStringLiteral("Portrait")), path(QStringLiteral("Portrait.ors")));
    EXPECT_TRUE(library->exists(QStringLiteral("Portrait")));
    // Saving under a name already in use replaces the file without a failure; the load below must
    // find the second text.
    ASSERT_TRUE(library->save(QStringLiteral("Portrait"), oneText(QStringLiteral("two"))));
    const auto loaded = library->load(QStringLiteral("Portrait"));
    ASSERT_TRUE(loaded.has_value());
    ASSERT_EQ(loaded->watermarks.size(), 1);
    EXPECT_EQ(loaded->watermarks[0].Text, QStringLiteral("two"));

    EXPECT_FALSE(library->load(QString()).has_value());
    EXPECT_FALSE(library->load(QStringLiteral("nothing")).has_value());
    // The elements are never closed, so the file exists but cannot be parsed, and load() gives no
    // document.
    touch(path(QStringLiteral("broken.ors")), "<WatermarkList><Watermark>");
    EXPECT_FALSE(library->load(QStringLiteral("broken")).has_value());
}

TEST_F(SettingsLibraryTest, NothingToSaveWritesNothing)
{
    // A filter and the metadata flag do not count as content on their own. save() then returns
    // true without creating New.ors or touching Kept.ors, so true does not prove that a file was
    // written.
    WatermarkDocument filterOnly;
    filterOnly.selectedFilter = 5;
    filterOnly.metadata = true;
    touch(path(QStringLiteral("Kept.ors")), "old");
    EXPECT_TRUE(library->save(QStringLiteral("Kept"), filterOnly));
    EXPECT_TRUE(library->save(QStringLiteral("New"), filterOnly));
    EXPECT_EQ(contentOf(path(QStringLiteral("Kept.ors"))), QByteArray("old"));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("New.ors"))));

    // An effect alone is content, even with its default values, and the file holds exactly the
    // bytes of the writer.
    WatermarkDocument effectOnly;
    effectOnly.effect = PhotoEffects();
    EXPECT_TRUE(library->save(QStringLiteral("Border"), effectOnly));
    EXPECT_EQ(contentOf(path(QStringLiteral("Border.ors"))), writeWatermarkSettings(effectOnly));
}

TEST_F(SettingsLibraryTest, FailedWriteLeavesTheOldFileWhole)
{
    touch(path(QStringLiteral("Kept.ors")), "old");
    // The save file cannot be created next to the target in a folder that is
    // replaced by a plain file.
    SettingsLibrary broken(path(QStringLiteral("Kept.ors/")));
    QString error;
    EXPECT_FALSE(broken.save(QStringLiteral("x"), oneText(QStringLiteral("t")), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(contentOf(path(QStringLiteral("Kept.ors"))), QByteArray("old"));
}

TEST_F(SettingsLibraryTest, NamesThatWouldLeaveTheFolderAreRejected)
{
    struct Row {
        QString name;
        bool accepted;
        // Rows with two values take this default, so both checks agree; only the first row sets
        // them apart. The reserved name is compared with its case, which is why "last watermark"
        // is open to the user.
        bool userMayChoose = accepted;
    };
    const Row rows[] = {
        // The run's own setting: saved by every run, never chosen by the user.
        {QStringLiteral("Last Watermark"), true, false},
        {QStringLiteral("last watermark"), true},
        {QStringLiteral("été…"), true},
        {QStringLiteral(".hidden"), true},
        {QString(), false},
        {QStringLiteral("."), false},
        {QStringLiteral(".."), false},
        {QStringLiteral("../escape"), false},
        {QStringLiteral("a/b"), false},
        {QStringLiteral("nul") + QChar(0) + QStringLiteral("x"), false},
    };
    for (const Row &row : rows) {
        EXPECT_EQ(SettingsLibrary::nameError(row.name).isEmpty(), row.accepted)
            << row.name.toStdString();
        EXPECT_EQ(SettingsLibrary::userNameError(row.name).isEmpty(), row.userMayChoose)
            << row.name.toStdString();
        // save() applies the wider rule of nameError(), so it accepts the reserved name that
        // userNameError() refuses.
        EXPECT_EQ(library->save(row.name, oneText(QStringLiteral("t"))), row.accepted)
            << row.name.toStdString();
    }
    // The name ../escape would have landed beside the temporary folder, so that place is checked
    // as well.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("../escape.ors"))));
    EXPECT_FALSE(library->load(QStringLiteral("../escape")).has_value());
}

TEST_F(SettingsLibraryTest, AutoloadMark)
{
    // The mark outlives a library object, so one left by an earlier run has to go before the first
    // check.
    Preferences().removeAutoLoadSetting();
    EXPECT_FALSE(library->autoloadAtStartup().has_value());

    SettingsLibrary::setAutoload(QStringLiteral("Gone"));
    EXPECT_EQ(SettingsLibrary::autoloadName(), QStringLiteral("Gone"));
    EXPECT_FALSE(library->autoloadAtStartup().has_value()); // the file is missing

    ASSERT_TRUE(library->save(QStringLiteral("Start"), oneText(QStringLiteral("t"))));
    SettingsLibrary::setAutoload(QStringLiteral("Start"));
    EXPECT_EQ(library->autoloadAtStartup(), QStringLiteral("Start"));
    // Removing takes the name of a setting and clears the mark only if it is the marked one.
    SettingsLibrary::removeAutoload(QStringLiteral("Other")); // not the marked one
    EXPECT_EQ(SettingsLibrary::autoloadName(), QStringLiteral("Start"));
    // Deleting the marked setting keeps the mark.
    EXPECT_TRUE(library->remove(QStringLiteral("Start")));
    EXPECT_EQ(SettingsLibrary::autoloadName(), QStringLiteral("Start"));
    SettingsLibrary::removeAutoload(QStringLiteral("Start"));
    EXPECT_FALSE(SettingsLibrary::autoloadName().has_value());
}

TEST_F(SettingsLibraryTest, ExportNumbersInsteadOfOverwriting)
{
    QTemporaryDir target;
    touch(path(QStringLiteral("X.ors")), "library");
    touch(path(QStringLiteral("notes.txt")));
    // The target already holds a different X.ors. The first export therefore writes X1.ors and the
    // second, finding both taken, X2.ors, while the existing file keeps its bytes.
    touch(target.filePath(QStringLiteral("X.ors")), "theirs");

    auto first = library->exportTo(target.path());
    EXPECT_TRUE(first.ok);
    EXPECT_EQ(first.copied, QStringList{target.filePath(QStringLiteral("X1.ors"))});
    auto second = library->exportTo(target.path());
    EXPECT_EQ(second.copied, QStringList{target.filePath(QStringLiteral("X2.ors"))});
    EXPECT_EQ(contentOf(target.filePath(QStringLiteral("X.ors"))), QByteArray("theirs"));
    EXPECT_EQ(contentOf(target.filePath(QStringLiteral("X2.ors"))), QByteArray("library"));
    EXPECT_FALSE(QFile::exists(target.filePath(QStringLiteral("notes.txt"))));
}

TEST_F(SettingsLibraryTest, ImportCopiesOnlyPlainSettingsFiles)
{
    QTemporaryDir source;
    touch(source.filePath(QStringLiteral("Mine.ORS")), "mine");
    touch(source.filePath(QStringLiteral("readme.txt")));
    ASSERT_TRUE(QDir(source.path()).mkpath(QStringLiteral("sub")));
    touch(source.filePath(QStringLiteral("sub/Deep.ors")));
    QTemporaryDir outside;
    touch(outside.filePath(QStringLiteral("secret")), "secret");
    // The link has the right extension but points to a file outside the source folder. It is
    // skipped, as are the text file and the file in the subfolder.
    ASSERT_TRUE(QFile::link(outside.filePath(QStringLiteral("secret")),
                            source.filePath(QStringLiteral("Link.ors"))));

    const auto result = library->importFrom(source.path());
    EXPECT_TRUE(result.ok);
    // The copy keeps the spelling of the extension, and list() still shows it as Mine.
    EXPECT_EQ(result.copied, QStringList{path(QStringLiteral("Mine.ORS"))});
    EXPECT_EQ(*library->list(), QStringList{QStringLiteral("Mine")});

    QTemporaryDir empty;
    // Finding nothing to copy is a success, whereas a source folder that does not exist is a
    // failure with an error text.
    const auto nothing = library->importFrom(empty.path());
    EXPECT_TRUE(nothing.ok);
    EXPECT_TRUE(nothing.copied.isEmpty());

    const auto unreadable = library->importFrom(empty.filePath(QStringLiteral("missing")));
    EXPECT_FALSE(unreadable.ok);
    EXPECT_FALSE(unreadable.error.isEmpty());
}

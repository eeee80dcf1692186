/*
 * Checks what CheckOutputOptions says about output settings before a run: std::nullopt when they
 * will do, otherwise a StartCheckFailure with a title and an explanation. One test walks a table
 * of settings, and the other two look at its dealings with the file system, where it creates
 * missing folders and refuses unusable ones. The folders live in a QTemporaryDir, so they vanish
 * with the test.
 */
#include "batch/startchecks.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// Path and reference name the same folder here, and the rest stays at its defaults. A case can
// then change one thing and know that the outcome comes from it.
OutputOptions optionsFor(const QString &folder)
{
    OutputOptions options;
    options.OutputPath = folder;
    options.OutputFolderData = FileReference::create(folder, FileReference::Folder);
    return options;
}

// Shared by the cases with a bad folder reference and those with an unusable folder: the user is
// told the same in both.
const StartCheckFailure kNotAccessible{
    QStringLiteral("Output path not accessible"),
    QStringLiteral("The selected path is not accessible. Please select another path.")};

} // namespace

TEST(CheckOutputOptions, ReportsTheFirstFailureInOrder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString out = dir.path() + QStringLiteral("/out");
    const QString other = dir.path() + QStringLiteral("/other");
    // Only this folder is made in advance. Its reference is a real one, so the case built on it is
    // refused for naming a different folder than the path does.
    QDir().mkpath(other);

    struct Case {
        const char *name;
        OutputOptions options;
        std::optional<StartCheckFailure> expected;
    };
    OutputOptions empty = optionsFor(QString());
    OutputOptions noReference = optionsFor(out);
    noReference.OutputFolderData.clear();
    OutputOptions otherReference = optionsFor(out);
    otherReference.OutputFolderData = FileReference::create(other, FileReference::Folder);
    // The path ends in a slash and the reference was made without it. This must pass, so comparing
    // the two as plain strings would not do.
    OutputOptions sameWithSlash = optionsFor(out + QLatin1Char('/'));
    sameWithSlash.OutputFolderData = FileReference::create(out, FileReference::Folder);
    OutputOptions noLongerSide = optionsFor(out);
    noLongerSide.ResizeType = ResizeLongerSide;
    noLongerSide.ResizeImage = false; // checked whether or not resizing is on
    // Differs from the refused case only in its size, so the missing size is what that case is
    // refused for.
    OutputOptions longerSide = noLongerSide;
    longerSide.LongestsideSize = 1000;

    OutputOptions exe = optionsFor(out);
    exe.OutputFormat = QStringLiteral("exe");
    // Must be accepted, so the format has to be compared without regard to case.
    OutputOptions upperCase = optionsFor(out);
    upperCase.OutputFormat = QStringLiteral("PNG");
    OutputOptions unknownResize = optionsFor(out);
    unknownResize.ResizeImage = true;
    unknownResize.ResizeType = ResizeTypeCode(7);
    // Unlike the missing longer side, an unknown mode is refused only while resizing is on.
    OutputOptions unknownResizeOff = unknownResize;
    unknownResizeOff.ResizeImage = false;

    OutputOptions foreignReference = optionsFor(out);
    foreignReference.OutputFolderData = out.toUtf8(); // not a reference this system made

    const Case cases[] = {
        {"foreign reference", foreignReference, kNotAccessible},
        {"empty", empty,
         StartCheckFailure{QStringLiteral("Output path cannot be empty"),
                           QStringLiteral("Please select the folder for the output")}},
        {"no reference", noReference, kNotAccessible},
        {"other reference", otherReference, kNotAccessible},
        {"same folder spelled with a slash", sameWithSlash, std::nullopt},
        {"no longer side", noLongerSide,
         StartCheckFailure{
             QStringLiteral("Longer side cannot be empty"),
             QStringLiteral("Please enter the size of the longer side of the photo")}},
        {"longer side", longerSide, std::nullopt},
        {"defaults", optionsFor(out), std::nullopt},
        {"format no photo can be", exe,
         StartCheckFailure{QStringLiteral("Output format not supported"),
                           QStringLiteral("Photos cannot be written as \"exe\". Please choose "
                                          "jpg, png, tif, gif, bmp or pdf.")}},
        {"format in capitals", upperCase, std::nullopt},
        {"unknown resize mode", unknownResize,
         StartCheckFailure{QStringLiteral("Resize mode not supported"),
                           QStringLiteral("There is no resize mode 7. Please choose a percentage, "
                                          "a size in pixels or the longer side.")}},
        {"unknown resize mode, resizing off", unknownResizeOff, std::nullopt},
    };
    // The EXPECT lets the loop go on after a mismatch, and the name in the message tells which row
    // it was.
    for (const Case &c : cases)
        EXPECT_EQ(CheckOutputOptions(c.options), c.expected) << c.name;
}

// The check is not read-only: a successful call leaves the folder on disk, here with a and b
// created on the way to c.
TEST(CheckOutputOptions, CreatesAMissingFolderWithItsParents)
{
    QTemporaryDir dir;
    const QString out = dir.path() + QStringLiteral("/a/b/c");
    EXPECT_EQ(CheckOutputOptions(optionsFor(out)), std::nullopt);
    EXPECT_TRUE(QFileInfo(out).isDir());
}

TEST(CheckOutputOptions, RefusesAFolderThatCannotBeMadeOrWritten)
{
    QTemporaryDir dir;
    const QString file = dir.path() + QStringLiteral("/plain-file");
    // The temporary QFile creates an empty file and closes it at the end of the statement. No
    // folder can be made beneath a plain file, and the file itself is no folder to write into.
    QFile(file).open(QIODevice::WriteOnly);
    EXPECT_EQ(CheckOutputOptions(optionsFor(file + QStringLiteral("/out"))), kNotAccessible);
    EXPECT_EQ(CheckOutputOptions(optionsFor(file)), kNotAccessible);

    // Permission bits don't hold root back, so the refusal expected below would not come about.
    if (geteuid() == 0)
        GTEST_SKIP() << "root writes into read-only folders";
    const QString readOnly = dir.path() + QStringLiteral("/ro");
    QDir().mkpath(readOnly);
    // The owner can still enter and list the folder but can't create files in it, so merely
    // finding that it exists is not enough.
    QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(CheckOutputOptions(optionsFor(readOnly)), kNotAccessible);
    // Gives write access back before dir removes the tree. The check above is an EXPECT, so this
    // line is reached even when it fails.
    QFile::setPermissions(readOnly,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

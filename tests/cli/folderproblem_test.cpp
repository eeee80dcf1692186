/*
 * Checks that outputFolderProblem creates a missing folder and returns an empty string when the
 * folder can be used, or the system's reason when it cannot. The reasons are compared as English
 * text.
 */
#include "cli/folderproblem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

TEST(OutputFolderProblem, MakesMissingFoldersAndTellsTheSystemsReason)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // None of the three levels exists yet; one call has to make them all.
    const QString deep = dir.path() + QStringLiteral("/a/b/c");
    EXPECT_EQ(outputFolderProblem(deep), QString());
    EXPECT_TRUE(QFileInfo(deep).isDir());
    EXPECT_EQ(outputFolderProblem(deep), QString()); // there already

    const QString file = dir.path() + QStringLiteral("/file");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_EQ(outputFolderProblem(file), QStringLiteral("Not a directory"));
    EXPECT_EQ(outputFolderProblem(file + QStringLiteral("/below")),
              QStringLiteral("Not a directory"));
    // Root writes any folder whatever its mode; others are refused.
    const QString locked = dir.path() + QStringLiteral("/locked");
    ASSERT_TRUE(QDir().mkdir(locked));
    // Without the write bit nothing can be created inside, so making the folder below it fails for
    // an ordinary user.
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner);
    const QString expected = geteuid() == 0 ? QString() : QStringLiteral("Permission denied");
    EXPECT_EQ(outputFolderProblem(locked + QStringLiteral("/out")), expected);
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

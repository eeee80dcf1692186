/*
 * Checks that a lookup under the generic data location creates the missing folders, returns the
 * path with its closing slash, and gives a reason when it cannot. The first assert ends the test
 * before a folder is made unless the location is the one XDG_DATA_HOME names.
 */
#include "document/datafolders.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

TEST(DataFolders, FindsOrCreatesFoldersUnderTheDataLocation)
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // Tests never touch the user's real folders.
    ASSERT_EQ(data, qEnvironmentVariable("XDG_DATA_HOME"));
    // Starts with old text, so that the check below shows that success clears it.
    QString error = QStringLiteral("stale");
    const QString settings = DataFolders::findOrCreate(QStandardPaths::GenericDataLocation,
                                                       QStringLiteral("/Orlisk/Settings/"), &error);
    EXPECT_EQ(settings, data + QStringLiteral("/Orlisk/Settings/"));
    EXPECT_TRUE(error.isEmpty());
    EXPECT_TRUE(QFileInfo(settings).isDir());
    EXPECT_EQ(DataFolders::settings(), settings);
    EXPECT_EQ(DataFolders::applicationData(), data + QStringLiteral("/Orlisk/"));

    // A file in the way: nothing is returned and the reason is given.
    QFile blocker(data + QStringLiteral("/Blocked"));
    // Opening for writing creates the file, which then stands where the path needs a folder.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_TRUE(DataFolders::findOrCreate(QStandardPaths::GenericDataLocation,
                                          QStringLiteral("/Blocked/Settings/"), &error)
                    .isEmpty());
    EXPECT_FALSE(error.isEmpty());
}

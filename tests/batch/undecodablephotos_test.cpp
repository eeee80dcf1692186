/*
 * Checks the search for photos whose path does not decode to text, either in the file name or in a
 * folder above it. The tree is made with C calls on raw bytes, and the results are compared in
 * order as paths built by pathFromBytes.
 */
#include "batch/undecodablephotos.h"

#include "batch/bytepath.h"
#include "bytenamedfolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>
#include <sys/stat.h>

TEST(UndecodablePhotos, FindsThePhotosAFolderImportCannotReach)
{
    ByteNamedFolder dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray root = QFile::encodeName(dir.path());
    // A failed ASSERT in here leaves only the lambda, not the test; it keeps fclose from getting a
    // null pointer.
    const auto touch = [](const QByteArray &path) {
        FILE *file = std::fopen(path.constData(), "w");
        ASSERT_NE(file, nullptr);
        std::fclose(file);
    };
    touch(root + "/ok.jpg");
    // A lone E9 byte is not valid UTF-8, so this name cannot be decoded. The .txt beside it must
    // be left out for its extension.
    touch(root + "/caf\xe9.jpg");
    touch(root + "/caf\xe9.txt");
    ASSERT_TRUE(QDir().mkpath(dir.path() + QStringLiteral("/sub")));
    touch(root + "/sub/d\xe9j\xe0.JPG");
    ASSERT_EQ(::mkdir((root + "/\xe9t\xe9").constData(), 0755), 0);
    // The photo's own name is plain; only its folder makes it unreachable.
    touch(root + "/\xe9t\xe9/plain.png");

    // The outputs of an earlier run, in the output folder inside the input.
    ASSERT_TRUE(QDir().mkpath(dir.path() + QStringLiteral("/out")));
    touch(root + "/out/caf\xe9.jpg");

    const QString extensions = QStringLiteral(".jpg;.png;");
    const QString folder = dir.path();
    const auto paths = [](const QList<QByteArray> &bytes) {
        QStringList paths;
        for (const QByteArray &path : bytes)
            paths << pathFromBytes(path);
        return paths;
    };
    EXPECT_EQ(photosWithUndecodableNames(folder, false, extensions),
              paths({root + "/caf\xe9.jpg"}));
    // The capital .JPG matches the lower-case list, and the photo in the excluded output folder
    // stays out.
    EXPECT_EQ(photosWithUndecodableNames(folder, true, extensions, folder + QStringLiteral("/out")),
              paths({root + "/caf\xe9.jpg", root + "/sub/d\xe9j\xe0.JPG",
                     root + "/\xe9t\xe9/plain.png"}));
    // A folder named by its bytes: every photo in it.
    EXPECT_EQ(photosWithUndecodableNames(pathFromBytes(root + "/\xe9t\xe9"), false, extensions),
              paths({root + "/\xe9t\xe9/plain.png"}));
}

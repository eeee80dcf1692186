/*
 * Checks that a file reference, a byte string made from a path, resolves back to the absolute
 * path. Bytes that do not match the expected layout must give an empty result instead of a partial
 * path.
 */
#include "document/filereference.h"

#include <QDir>
#include <gtest/gtest.h>

TEST(FileReference, ResolvesToTheAbsolutePath)
{
    const QString logo = QStringLiteral("/photos/logos/Été 2024/logo.png");
    EXPECT_EQ(FileReference::resolve(FileReference::create(logo, FileReference::File)), logo);
    // The stored path is tidied: the ".." step cancels "a", and the slash at the end is dropped.
    EXPECT_EQ(FileReference::resolve(
                  FileReference::create(QStringLiteral("/out/a/../b/"), FileReference::Folder)),
              QStringLiteral("/out/b"));
    // A relative path is made absolute against the working folder when created.
    EXPECT_EQ(FileReference::resolve(
                  FileReference::create(QStringLiteral("rel.png"), FileReference::File)),
              QDir::current().absoluteFilePath(QStringLiteral("rel.png")));
    EXPECT_TRUE(FileReference::create(QString(), FileReference::File).isEmpty());
}

TEST(FileReference, UnknownBytesResolveToNothing)
{
    // Most rows damage a copy of this reference in one place, because replace changes the array it
    // is called on.
    const QByteArray good = FileReference::create(QStringLiteral("/a/b"), FileReference::File);
    const QByteArray rows[] = {
        QByteArray(),
        QByteArray("book\0\0\0\0mark", 12), // another system's bookmark data
        good.left(good.size() - 4),         // header and kind without a path
        QByteArray(good).replace("file", "link"),
        QByteArray(good).replace("/a/b", "a/b"), // not absolute
        good + QByteArray("\0x", 2),
        QByteArray(good).replace("/a/b", "/a/\xff\xfe"), // not UTF-8
    };
    // The bytes may hold zeros or invalid text, so a failure prints them as hexadecimal.
    for (const QByteArray &bytes : rows)
        EXPECT_TRUE(FileReference::resolve(bytes).isEmpty()) << bytes.toHex().constData();
}

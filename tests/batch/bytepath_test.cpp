/*
 * Checks that a QString path can carry a file name whose bytes are not UTF-8 and give the same
 * bytes back. Each stray byte is held as a lone low surrogate, 0xDC00 plus the byte, so 0xE9
 * becomes U+DCE9; pathFromBytes and bytesOfPath are the two ends of that mapping. The tests follow
 * such paths through display text and JSON, the file system and file URLs. The last one checks
 * that ByteNamedFolder, which the file system test relies on, leaves nothing behind.
 */
#include "batch/bytepath.h"

#include "bytenamedfolder.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>
#include <sys/stat.h>

TEST(BytePath, KeepsEveryByteAndShowsTheRawOnes)
{
    struct Case {
        QByteArray bytes;
        bool raw;
        const char *shown;
        QByteArray json; // how the JSON report writes the path
    };
    // The overlong slash's string is split before the b because a hex escape takes in every hex
    // digit that follows, so \xafb would be one value.
    const Case cases[] = {
        {"ok.jpg", false, "ok.jpg", "\"ok.jpg\""},
        {"caf\xc3\xa9.jpg", false, "caf\xc3\xa9.jpg", "\"caf\xc3\xa9.jpg\""},
        {"/in/caf\xe9.jpg", true, "/in/caf\\xE9.jpg", "\"/in/caf\\udce9.jpg\""},
        // An overlong slash, a lone surrogate and a cut sequence are not
        // UTF-8 either.
        {"a\xc0\xaf"
         "b",
         true, "a\\xC0\\xAFb", "\"a\\udcc0\\udcafb\""},
        {"\xed\xa0\x80", true, "\\xED\\xA0\\x80", "\"\\udced\\udca0\\udc80\""},
        {"cut\xe2\x82", true, "cut\\xE2\\x82", "\"cut\\udce2\\udc82\""},
    };
    for (const Case &c : cases) {
        const QString path = pathFromBytes(c.bytes);
        EXPECT_EQ(bytesOfPath(path), c.bytes) << c.bytes.toStdString();
        EXPECT_EQ(holdsRawBytes(path), c.raw) << c.bytes.toStdString();
        EXPECT_EQ(withRawBytesShown(path), QString::fromUtf8(c.shown)) << c.bytes.toStdString();
        // A QJsonDocument is built from an array or an object, not a bare string, hence the array
        // here and the brackets in the expected text.
        const QByteArray json = QJsonDocument(QJsonArray{path}).toJson(QJsonDocument::Compact);
        EXPECT_EQ(json, "[" + c.json + "]") << c.bytes.toStdString();
    }
}

TEST(BytePath, OpensAndTellsFilesWhoseNamesQtCannotReach)
{
    ByteNamedFolder dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray bytes = QFile::encodeName(dir.path()) + "/caf\xe9.jpg";
    FILE *file = std::fopen(bytes.constData(), "wb");
    ASSERT_NE(file, nullptr);
    std::fputs("photo", file);
    std::fclose(file);
    const QString path = pathFromBytes(bytes);

    EXPECT_TRUE(pathExists(path));
    EXPECT_TRUE(isFileAt(path));
    EXPECT_FALSE(isFileAt(pathFromBytes(QFile::encodeName(dir.path()))));
    EXPECT_FALSE(pathExists(pathFromBytes(bytes + "x")));
    // The temporary folder may itself be reached through a symbolic link, so the expected folder
    // is resolved as well before the raw name is added.
    EXPECT_EQ(bytesOfPath(canonicalPathOf(path)),
              QFile::encodeName(QDir(dir.path()).canonicalPath()) + "/caf\xe9.jpg");

    const QString openable = openablePath(path);
    ASSERT_FALSE(openable.isEmpty());
    EXPECT_FALSE(holdsRawBytes(openable));
    EXPECT_TRUE(openable.endsWith(QStringLiteral("/caf\\xE9.jpg"))) << openable.toStdString();
    EXPECT_EQ(openablePath(path), openable);
    QFile read(openable);
    ASSERT_TRUE(read.open(QIODevice::ReadOnly));
    EXPECT_EQ(read.readAll(), QByteArray("photo"));
    // Two names shown alike get links of their own.
    const QString lookAlike = dir.path() + QStringLiteral("/caf\\xE9.jpg");
    // This name has a real backslash, x, E and 9 in it and no raw bytes, so it comes back
    // unchanged.
    EXPECT_EQ(openablePath(lookAlike), lookAlike);
    EXPECT_EQ(openablePath(dir.path() + QStringLiteral("/ok.jpg")),
              dir.path() + QStringLiteral("/ok.jpg"));
}

TEST(BytePath, FileUrlsKeepTheBytesOfNamesThatAreNotUtf8)
{
    struct Case {
        QByteArray encoded; // as a drop or a desktop's dialog gives it
        QByteArray bytes;   // the file it names; empty: none
    };
    const Case cases[] = {
        {"file:///in/caf%E9.jpg", "/in/caf\xe9.jpg"},
        {"file:///%E9t%E9/ok%20too.jpg", "/\xe9t\xe9/ok too.jpg"},
        {"file:///in/caf%C3%A9.jpg", "/in/caf\xc3\xa9.jpg"},
        {"file:///in/a%25b.jpg", "/in/a%b.jpg"},
        {"https://example.org/caf%E9.jpg", ""},
    };
    for (const Case &c : cases) {
        const QUrl url = QUrl::fromEncoded(c.encoded);
        const QString path = localPathOfUrl(url);
        EXPECT_EQ(bytesOfPath(path), c.bytes) << c.encoded.toStdString();
        if (c.bytes.isEmpty())
            continue;
        // And back: the URL a file manager is handed names the same bytes.
        EXPECT_EQ(localPathOfUrl(urlOfPath(path)), path) << c.encoded.toStdString();
        EXPECT_EQ(urlOfPath(path), url) << urlOfPath(path).toEncoded().toStdString();
    }
}

TEST(ByteNamedFolder, TakesNamesThatAreNotUtf8WithIt)
{
    QByteArray root;
    {
        // The inner scope ends the folder's life before the stat below, so `root` has to be a copy
        // of the bytes that outlives it.
        ByteNamedFolder dir;
        ASSERT_TRUE(dir.isValid());
        root = dir.bytes();
        ASSERT_EQ(::mkdir((root + "/\xe9t\xe9").constData(), 0700), 0);
        for (const QByteArray &name :
             {QByteArray("/caf\xe9.jpg"), QByteArray("/\xe9t\xe9/a.jpg")}) {
            FILE *file = std::fopen((root + name).constData(), "wb");
            ASSERT_NE(file, nullptr);
            std::fclose(file);
        }
    }
    struct stat info {};
    EXPECT_NE(::stat(root.constData(), &info), 0) << root.constData();
}

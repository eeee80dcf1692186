#include "cli/bytename.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

TEST(ByteName, ShowsAndReportsUndecodableBytesWithoutLosingThem)
{
    struct Case {
        QByteArray bytes;
        bool utf8;
        const char *shown;
        QByteArray json;
    };
    const Case cases[] = {
        {"ok.jpg", true, "ok.jpg", "\"ok.jpg\""},
        {"caf\xc3\xa9.jpg", true, "caf\xc3\xa9.jpg", "\"caf\xc3\xa9.jpg\""},
        {"caf\xe9.jpg", false, "caf\\xE9.jpg", "\"caf\\udce9.jpg\""},
        // An overlong slash and a lone surrogate are not UTF-8 either.
        {"a\xc0\xaf"
         "b",
         false, "a\\xC0\\xAFb", "\"a\\udcc0\\udcafb\""},
        {"\xed\xa0\x80", false, "\\xED\\xA0\\x80", "\"\\udced\\udca0\\udc80\""},
        {"cut\xe2\x82", false, "cut\\xE2\\x82", "\"cut\\udce2\\udc82\""},
        {"q\"b\\s\n", true, "q\"b\\s\n", "\"q\\\"b\\\\s\\u000a\""},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(isUtf8Name(c.bytes), c.utf8) << c.bytes.toStdString();
        EXPECT_EQ(shownName(c.bytes), QString::fromUtf8(c.shown)) << c.bytes.toStdString();
        EXPECT_EQ(jsonStringOfBytes(c.bytes), c.json) << c.bytes.toStdString();
    }
}

TEST(ByteName, FindsThePhotosAFolderImportCannotReach)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray root = QFile::encodeName(dir.path());
    const auto touch = [](const QByteArray &path) {
        FILE *file = std::fopen(path.constData(), "w");
        ASSERT_NE(file, nullptr);
        std::fclose(file);
    };
    touch(root + "/ok.jpg");
    touch(root + "/caf\xe9.jpg");
    touch(root + "/caf\xe9.txt");
    ASSERT_TRUE(QDir().mkpath(dir.path() + QStringLiteral("/sub")));
    touch(root + "/sub/d\xe9j\xe0.JPG");
    ASSERT_EQ(::mkdir((root + "/\xe9t\xe9").constData(), 0755), 0);
    touch(root + "/\xe9t\xe9/plain.png");

    const QString extensions = QStringLiteral(".jpg;.png;");
    EXPECT_EQ(photosWithUndecodableNames(root, false, extensions),
              QList<QByteArray>({root + "/caf\xe9.jpg"}));
    EXPECT_EQ(photosWithUndecodableNames(root, true, extensions),
              QList<QByteArray>({root + "/caf\xe9.jpg", root + "/sub/d\xe9j\xe0.JPG",
                                 root + "/\xe9t\xe9/plain.png"}));
}

TEST(ByteName, TakesUndecodableInputsFromTheRawArguments)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray root = QFile::encodeName(dir.path());
    const QByteArray photo = root + "/caf\xe9.jpg";
    const QByteArray folder = root + "/\xe9t\xe9";
    ASSERT_EQ(::mkdir(folder.constData(), 0755), 0);
    for (const QByteArray &path : {photo, folder + "/a.jpg"}) {
        FILE *file = std::fopen(path.constData(), "w");
        ASSERT_NE(file, nullptr);
        std::fclose(file);
    }
    const QByteArray gone = root + "/gon\xe9.jpg";
    const QByteArray plain = root + "/plain.jpg";
    QStringList inputs;
    for (const QByteArray &raw : {photo, folder, gone, plain})
        inputs << QString::fromLocal8Bit(raw);
    const QList<QByteArray> found =
        takeUndecodableInputs({QByteArray("-o"), QByteArray("out"), photo, folder, gone, plain},
                              inputs, false, QStringLiteral(".jpg;"));
    EXPECT_EQ(found, QList<QByteArray>({photo, folder + "/a.jpg"}));
    // What does not exist stays, to fail as missing; plain names stay too.
    EXPECT_EQ(inputs, QStringList({QString::fromLocal8Bit(gone), QString::fromLocal8Bit(plain)}));
}

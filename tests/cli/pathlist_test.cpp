#include "cli/pathlist.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <initializer_list>

namespace {

QStringList utf8(std::initializer_list<const char *> texts)
{
    QStringList list;
    for (const char *text : texts)
        list << QString::fromUtf8(text);
    return list;
}

} // namespace

TEST(PathList, SplitsAtTheSeparatorAndResolvesRelativePaths)
{
    struct Case {
        QByteArray bytes;
        bool nul;
        QStringList paths;
    };
    const Case cases[] = {
        {"a.jpg\nsub/b.jpg\n", false, utf8({"/lists/a.jpg", "/lists/sub/b.jpg"})},
        // No newline at the end, blank lines and absolute paths.
        {"\n/abs/c d.jpg\n\n../up.jpg", false, utf8({"/abs/c d.jpg", "/up.jpg"})},
        // Spaces are part of the name.
        {" lead.jpg\ntrail.jpg \n", false, utf8({"/lists/ lead.jpg", "/lists/trail.jpg "})},
        // NUL lists carry names with newlines.
        {QByteArray("odd\nname.jpg\0/x/y.jpg\0", 21), true,
         utf8({"/lists/odd\nname.jpg", "/x/y.jpg"})},
        // A newline list never splits at a NUL, a NUL list never at a newline.
        {"a.jpg\nb.jpg", true, utf8({"/lists/a.jpg\nb.jpg"})},
        {QByteArray("caf\xc3\xa9.jpg\n"), false, utf8({"/lists/caf\xc3\xa9.jpg"})},
        {"", false, QStringList()},
        // CR ends a line too: CR LF from Windows, a lone CR from old Macs.
        {"a.jpg\r\nsub/b.jpg\r\n", false, utf8({"/lists/a.jpg", "/lists/sub/b.jpg"})},
        {"a.jpg\rb.jpg", false, utf8({"/lists/a.jpg", "/lists/b.jpg"})},
        // A NUL list keeps a CR as part of a name.
        {QByteArray("a\r.jpg\0", 8), true, utf8({"/lists/a\r.jpg"})},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(parsePathList(c.bytes, c.nul, QStringLiteral("/lists")), c.paths)
            << c.bytes.toStdString();
    }
}

TEST(PathList, AListThatCannotBeReadIsRefused)
{
    QTemporaryDir dir;
    QStringList paths;
    QString error;
    EXPECT_FALSE(readPathList(dir.path() + QStringLiteral("/none.txt"), false, &paths, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("Cannot read the photo list")))
        << error.toStdString();
    EXPECT_FALSE(readPathList(dir.path(), false, &paths, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("it is a folder"))) << error.toStdString();
}

/*
 * Checks that visiblePath writes control characters as escapes, by letter for \r, \t and \n and as
 * two hex digits for the others, and leaves accented and Japanese letters as they are.
 */
#include "batch/visiblepath.h"

#include <gtest/gtest.h>

TEST(VisiblePath, ControlCharactersShowAsEscapes)
{
    const std::pair<QString, const char *> cases[] = {
        {QStringLiteral("/in/a.jpg\r"), "/in/a.jpg\\r"},
        {QStringLiteral("tab\there\nnew"), "tab\\there\\nnew"},
        {QStringLiteral("esc") + QChar(0x1b) + QStringLiteral("[2J") + QChar(0x7f) + QChar(0x85),
         "esc\\x1b[2J\\x7f\\x85"},
        {QStringLiteral("café 日本.jpg"), "café 日本.jpg"},
    };
    for (const auto &[path, shown] : cases)
        EXPECT_EQ(visiblePath(path), QString::fromUtf8(shown)) << shown;
}

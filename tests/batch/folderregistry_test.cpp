/*
 * Checks how source folders are turned into folders below an output root. Folders are registered
 * first, mapToOutput then works out a target for each, and outputFolder reads it back. HasParent
 * can also record a target for a single folder.
 */
#include "batch/folderregistry.h"

#include <gtest/gtest.h>

TEST(GetRelativePath, StartsWithTheFolderNameOrGivesNothing)
{
    struct Case {
        const char *folder;
        const char *path;
        const char *expected; // nullptr: no result
    };
    const Case cases[] = {
        {"/a/b", "/a/b/c/d.jpg", "b/c/d.jpg"},
        {"/a/b", "/a/b/d.jpg", "b/d.jpg"},
        {"/a/b", "/x/y.jpg", nullptr},
        {"/a/b", "/a/b", nullptr},        // never relative to itself
        {"/a/b", "/a/bc/d.jpg", nullptr}, // a name prefix is not a parent
        {"/p/a", "/p/a/b", "a/b"},
        {"/", "/x.jpg", nullptr},
        {"a", "relative.jpg", nullptr},
    };
    for (const Case &c : cases) {
        const auto result =
            GetRelativePath(QString::fromLatin1(c.folder), QString::fromLatin1(c.path));
        if (!c.expected)
            EXPECT_FALSE(result.has_value()) << c.folder << " " << c.path;
        else
            EXPECT_EQ(result.value_or(QStringLiteral("<none>")), QString::fromLatin1(c.expected))
                << c.folder << " " << c.path;
    }
}

TEST(InputOutputDictionary, NestedFoldersMapBelowTheirTopmostRegisteredAncestor)
{
    InputOutputDictionary registry;
    // The deepest folder comes before its ancestors, so the mapping cannot rely on parents being
    // registered first.
    for (const char *folder : {"/p/a/b/c", "/p/a", "/q/z", "/p/a/b"})
        registry.registerFolder(QString::fromLatin1(folder));

    const QStringList top = registry.mapToOutput(QStringLiteral("/out/"));
    // Nested folders are left out of the returned list, and the trailing slash of the output root
    // does not get doubled.
    EXPECT_EQ(top, (QStringList{QStringLiteral("/out/a"), QStringLiteral("/out/z")}));
    EXPECT_EQ(registry.outputFolder(QStringLiteral("/p/a")), QStringLiteral("/out/a"));
    EXPECT_EQ(registry.outputFolder(QStringLiteral("/p/a/b")), QStringLiteral("/out/a/b"));
    EXPECT_EQ(registry.outputFolder(QStringLiteral("/p/a/b/c")), QStringLiteral("/out/a/b/c"));
    EXPECT_EQ(registry.outputFolder(QStringLiteral("/q/z")), QStringLiteral("/out/z"));
}

TEST(InputOutputDictionary, HasParentAnswersNoForAFolderBelowNoOther)
{
    InputOutputDictionary registry;
    registry.registerFolder(QStringLiteral("/p/a"));
    registry.registerFolder(QStringLiteral("/p/ab"));
    const InputOutputDictionary copy = registry;
    EXPECT_FALSE(registry.HasParent(QStringLiteral("/p/ab"), copy, QStringLiteral("/out")));
    // "/p/a" is a prefix of the text "/p/ab" but not its parent, so no target is recorded.
    EXPECT_EQ(registry.outputFolder(QStringLiteral("/p/ab")), QString());
    // "/p/a/c" was not registered, yet a yes answer stores its target: output root, parent's name,
    // then the rest.
    EXPECT_TRUE(registry.HasParent(QStringLiteral("/p/a/c"), copy, QStringLiteral("/out")));
    EXPECT_EQ(registry.outputFolder(QStringLiteral("/p/a/c")), QStringLiteral("/out/a/c"));
}

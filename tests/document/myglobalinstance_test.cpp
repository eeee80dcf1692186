/*
 * Checks the application's start-up helpers: creating data folders, writing first-run defaults and
 * choosing the order of tips. Folders and settings live outside the test objects, so the tests
 * first confirm the data location or remove the keys they rely on. The tip order takes its random
 * numbers from a passed function, which lets a second generator with the same seed predict it.
 */
#include "document/myglobalinstance.h"

#include "document/preferences.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <random>

TEST(MyGlobalInstance, FindsOrCreatesFoldersUnderTheDataLocation)
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // Tests never touch the user's real folders.
    ASSERT_EQ(data, qEnvironmentVariable("XDG_DATA_HOME"));
    // Old text in the variable shows that a successful call clears it.
    QString error = QStringLiteral("stale");
    const QString settings = MyGlobalInstance::findOrCreateDirectory(
        QStandardPaths::GenericDataLocation, QStringLiteral("/Orlisk/Settings/"), &error);
    EXPECT_EQ(settings, data + QStringLiteral("/Orlisk/Settings/"));
    EXPECT_TRUE(error.isEmpty());
    EXPECT_TRUE(QFileInfo(settings).isDir());
    EXPECT_EQ(MyGlobalInstance::settingsDirectory(), settings);
    EXPECT_EQ(MyGlobalInstance::applicationDataDirectory(), data + QStringLiteral("/Orlisk/"));

    // A file in the way: nothing is returned and the reason is given.
    QFile blocker(data + QStringLiteral("/Blocked"));
    // A plain file named Blocked makes it impossible to create a folder beneath that name.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_TRUE(MyGlobalInstance::findOrCreateDirectory(QStandardPaths::GenericDataLocation,
                                                        QStringLiteral("/Blocked/Settings/"),
                                                        &error)
                    .isEmpty());
    EXPECT_FALSE(error.isEmpty());
}

TEST(MyGlobalInstance, FirstRunDefaultsAreWrittenOnce)
{
    QSettings settings(QStringLiteral("Orlisk"), QStringLiteral("Orlisk"));
    // Settings can outlast a test run, so both keys are removed to bring back the state before a
    // first start.
    settings.remove(Preferences::FirstRunKey);
    settings.remove(Preferences::ShowTipsKey);
    EXPECT_FALSE(Preferences().showTips());

    MyGlobalInstance::SetFirstRunInfo();
    // Brings this object up to date with values written through another settings object.
    settings.sync();
    EXPECT_EQ(settings.value(QStringLiteral("FirstRun")), QVariant(false));
    EXPECT_TRUE(settings.value(QStringLiteral("ShowTips")).toBool());

    // The user turned the tips off: a later start leaves that alone.
    Preferences preferences;
    preferences.setShowTips(false);
    preferences.sync();
    MyGlobalInstance::SetFirstRunInfo();
    EXPECT_FALSE(Preferences().showTips());
}

TEST(MyGlobalInstance, TipsDisplayOrder)
{
    // An element counts by its ID attribute and not by its name, so "Other" is a tip and the last
    // Tip is not. Space around the text is trimmed.
    const QByteArray tips = "<?xml version=\"1.0\"?><Tips><Tip ID=\"0\">zero</Tip>"
                            "<Other ID=\"1\">one</Other><Tip ID=\"2\"> two </Tip><Tip>none</Tip>"
                            "</Tips>";
    std::mt19937 generator(42);
    std::mt19937 replay(42);
    MyGlobalInstance global;
    global.ReadTips(tips, [&] { return uint32_t(generator()); });
    ASSERT_EQ(global.Tips.size(), 3);
    EXPECT_EQ(global.Tips.value(QStringLiteral("2")), QStringLiteral("two"));
    EXPECT_EQ(global.CurrentTip, 0);

    // Position i shows tip i + r mod (n - i).
    const uint32_t r0 = replay(), r1 = replay();
    replay();
    // Nums maps a position to the ID of the tip shown there, both as text. Picks are independent,
    // so a tip can appear twice: if r0 % 3 is 2, positions 0 and 2 both show tip 2.
    EXPECT_EQ(global.Nums.value(QStringLiteral("0")), QString::number(r0 % 3));
    EXPECT_EQ(global.Nums.value(QStringLiteral("1")), QString::number(1 + r1 % 2));
    // The last position adds r mod 1, which is 0 for any number drawn.
    EXPECT_EQ(global.Nums.value(QStringLiteral("2")), QStringLiteral("2"));

    const QString names[] = {QStringLiteral("zero"), QStringLiteral("one"), QStringLiteral("two")};
    // The first tip shown is the one at position 1, then 2, then 0 again.
    EXPECT_EQ(global.ShowNextTipinArray(), names[1 + r1 % 2]);
    EXPECT_EQ(global.ShowNextTipinArray(), names[2]);
    EXPECT_EQ(global.ShowNextTipinArray(), names[r0 % 3]);
    EXPECT_EQ(global.CurrentTip, 0);

    MyGlobalInstance empty;
    // Unreadable XML leaves no tips, and asking for the next one must then give empty text.
    empty.ReadTips(QByteArray("not xml"), [] { return 0u; });
    EXPECT_TRUE(empty.Tips.isEmpty());
    EXPECT_TRUE(empty.ShowNextTipinArray().isEmpty());
}

TEST(MyGlobalInstance, BundledTipsAreReadable)
{
    MyGlobalInstance global;
    global.ReadTips();
    EXPECT_GE(global.Tips.size(), 5);
    // Each tip needs a position, or stepping through the order would reach one with no entry.
    EXPECT_EQ(global.Nums.size(), global.Tips.size());
    for (auto it = global.Tips.cbegin(); it != global.Tips.cend(); ++it)
        EXPECT_FALSE(it.value().isEmpty()) << it.key().toStdString();
}

/*
 * Tests the tips of the day: the first-start preferences, the parsing and drawing order, and the
 * window that shows them. The preferences tests work on the stored application settings, and the
 * window test on the tips held by GlobalState, so both set up their starting state first.
 */
#include "tips.h"
#include "globalstate.h"
#include "startuppreferences.h"
#include "tipsdialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QSettings>
#include <gtest/gtest.h>
#include <random>

TEST(Tips, FirstStartDefaultsAreWrittenOnce)
{
    QSettings settings(QStringLiteral("Orlisk"), QStringLiteral("Orlisk"));
    // Without both keys the settings look like those of a program that was never started, and
    // showTips() answers false.
    settings.remove(QStringLiteral("FirstRun"));
    settings.remove(QStringLiteral("ShowTips"));
    EXPECT_FALSE(StartupPreferences().showTips());

    StartupPreferences::writeFirstStartDefaults();
    settings.sync();
    // Compared as a variant because toBool() would also give false for a missing key.
    EXPECT_EQ(settings.value(QStringLiteral("FirstRun")), QVariant(false));
    EXPECT_TRUE(settings.value(QStringLiteral("ShowTips")).toBool());

    // The user turned the tips off: a later start leaves that alone.
    StartupPreferences preferences;
    preferences.setShowTips(false);
    preferences.sync();
    StartupPreferences::writeFirstStartDefaults();
    EXPECT_FALSE(StartupPreferences().showTips());
}

TEST(Tips, DisplayOrderDrawsEachPositionFromTheTipsNotYetPassed)
{
    // The element with ID 1 counts although it is not called Tip, while the Tip without an ID is
    // dropped, which leaves three. Blanks around a text are trimmed.
    const QByteArray xml = "<?xml version=\"1.0\"?><Tips><Tip ID=\"0\">zero</Tip>"
                           "<Other ID=\"1\">one</Other><Tip ID=\"2\"> two </Tip><Tip>none</Tip>"
                           "</Tips>";
    std::mt19937 generator(42);
    // The same seed repeats the draws that read() gets, so the order can be predicted. With draws
    // 5 and 4, position 0 shows 5 % 3 = 2 and position 1 shows 1 + 4 % 2 = 1; the last position
    // can show nothing but 2, so a tip may come up twice.
    std::mt19937 replay(42);
    Tips tips;
    ASSERT_TRUE(tips.read(xml, [&] { return uint32_t(generator()); }));
    ASSERT_EQ(tips.size(), 3);
    EXPECT_EQ(tips.text(QStringLiteral("2")), QStringLiteral("two"));
    EXPECT_EQ(tips.position(), 0);

    // Position i shows tip i + r mod (n - i).
    const uint32_t r0 = replay(), r1 = replay();
    EXPECT_EQ(tips.idAt(0), QString::number(r0 % 3));
    EXPECT_EQ(tips.idAt(1), QString::number(1 + r1 % 2));
    EXPECT_EQ(tips.idAt(2), QStringLiteral("2"));
    EXPECT_TRUE(tips.idAt(3).isEmpty());

    const QString names[] = {QStringLiteral("zero"), QStringLiteral("one"), QStringLiteral("two")};
    // The first tip shown is the one at position 1, then 2, then 0 again.
    EXPECT_EQ(tips.next(), names[1 + r1 % 2]);
    EXPECT_EQ(tips.next(), names[2]);
    EXPECT_EQ(tips.next(), names[r0 % 3]);
    EXPECT_EQ(tips.position(), 0);

    // A file that does not parse leaves what was read.
    EXPECT_FALSE(tips.read(QByteArray("not xml"), [] { return 0u; }));
    EXPECT_EQ(tips.size(), 3);

    Tips empty;
    EXPECT_FALSE(empty.read(QByteArray("<Tips><Tip"), [] { return 0u; }));
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_TRUE(empty.next().isEmpty());
}

TEST(Tips, TheWindowShowsTheBundledTipsInOrderAndItsCheckBoxWritesShowTips)
{
    Tips &tips = GlobalState::instance().tips;
    // Emptied so that the dialog loads the bundled tips and starts from position 0, its first tip
    // being the one at position 1.
    tips.clear();
    QString first;
    {
        TipsDialog dialog;
        ASSERT_GE(tips.size(), 5);
        for (int64_t id = 0; id < tips.size(); ++id)
            EXPECT_FALSE(tips.text(QString::number(id)).isEmpty()) << id;
        EXPECT_EQ(tips.position(), 1);
        first = dialog.findChild<QLabel *>()->text();
        EXPECT_EQ(first, tips.text(tips.idAt(1)));
    }
    // Stored before the second window is built, because its check box takes its state from there.
    StartupPreferences preferences;
    preferences.setShowTips(true);
    preferences.sync();
    TipsDialog again;
    EXPECT_EQ(tips.position(), 2);
    EXPECT_EQ(again.findChild<QLabel *>()->text(), tips.text(tips.idAt(2)));
    tips.clear();

    // Clearing the check box keeps the window closed at the next start.
    auto *atStart = again.findChild<QCheckBox *>();
    ASSERT_NE(atStart, nullptr);
    EXPECT_TRUE(atStart->isChecked());
    atStart->setChecked(false);
    EXPECT_FALSE(QSettings(QStringLiteral("Orlisk"), QStringLiteral("Orlisk"))
                     .value(QStringLiteral("ShowTips"))
                     .toBool());
}

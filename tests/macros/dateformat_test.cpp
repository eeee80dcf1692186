/*
 * Checks the two directions of date handling: the short format letters are translated into Unicode
 * date patterns, which then format a date, and date texts stored in photo metadata are read back.
 * Stored readings carry no zone, so they are held as UTC and must come out unchanged whatever zone
 * the process runs in.
 */
#include "macros/dateformatletters.h"
#include "macros/dateformatter.h"

#include <gtest/gtest.h>
#include <time.h>

namespace {

// Hour, minute and second are single digits, so a pattern that failed to pad them would be
// noticed.
const QDateTime kThursday(QDate(2026, 12, 17), QTime(9, 5, 7));

// Letters count in either case and other characters pass through as they are, so "[D/M/Y]" keeps
// its brackets and slashes.
TEST(DateFormatLettersTest, TranslatesIntoUnicodePatterns)
{
    const std::pair<const char *, const char *> cases[] = {
        {"Y-M-D", "yyyy-MM-dd"},
        {"DD, MM D Y", "EEEE, MMMM dd yyyy"},
        {"H:N:S", "HH:mm:ss"},
        {"d/m/y", "dd/MM/yyyy"},
        {"", ""},
        {"D.M.Y H:N", "dd.MM.yyyy HH:mm"},
        {"[D/M/Y]", "[dd/MM/yyyy]"},
    };
    for (const auto &[format, pattern] : cases)
        EXPECT_EQ(GetDateFormatFromMacro(QString::fromLatin1(format)).toStdString(), pattern)
            << format;
}

// The expected texts are US English, month first and with English names, so the result depends on
// the locale the tests run under.
TEST(DateFormatterTest, FormatsInTheUsersLocale)
{
    EXPECT_EQ(FormatShortDate(kThursday), QStringLiteral("12/17/26"));
    EXPECT_EQ(FormatDateWithPattern(kThursday, QStringLiteral("EEEE, MMMM dd yyyy")),
              QStringLiteral("Thursday, December 17 2026"));
    EXPECT_EQ(FormatDateWithPattern(kThursday, QStringLiteral("yyyy-MM-dd HH:mm:ss")),
              QStringLiteral("2026-12-17 09:05:07"));
    // Quoted text passes through under the pattern rules.
    EXPECT_EQ(FormatDateWithPattern(kThursday, QStringLiteral("'Day' dd")),
              QStringLiteral("Day 17"));
    // An invalid date gives an empty text rather than some default date.
    EXPECT_TRUE(FormatShortDate(QDateTime()).isEmpty());
}

TEST(DateFormatterTest, ReadsStoredDateForms)
{
    EXPECT_EQ(ParseExifDateTime(QStringLiteral("2019:07:04 15:22:10")),
              QDateTime(QDate(2019, 7, 4), QTime(15, 22, 10), Qt::UTC));
    EXPECT_EQ(ParseIptcDate(QStringLiteral("20190704")), QDate(2019, 7, 4).startOfDay(Qt::UTC));
    // A blank template, wrong separators, month 13 and unrelated text must all yield no date;
    // accepting one would print a wrong date on a photo.
    for (const char *bad :
         {"", "    :  :     :  :  ", "2019-07-04 15:22:10", "2019:13:04 15:22:10", "Canon EOS 40D"})
        EXPECT_FALSE(ParseExifDateTime(QString::fromLatin1(bad))) << bad;
    for (const char *bad : {"", "2019070", "20191304", "2019-07-04"})
        EXPECT_FALSE(ParseIptcDate(QString::fromLatin1(bad))) << bad;
}

// Sets the process's time zone for one test and restores it afterwards.
class ScopedTimeZone {
public:
    // The old value is read in the initializer list, before the body overwrites it. tzset makes
    // the C library take up the new zone.
    explicit ScopedTimeZone(const char *zone)
        : had_(qEnvironmentVariableIsSet("TZ")), old_(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    // Runs on a failed assertion too, so later tests do not inherit the zone.
    ~ScopedTimeZone()
    {
        if (had_)
            qputenv("TZ", old_);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    // Tells an unset variable from one set to an empty text, which qgetenv alone returns alike.
    bool had_;
    QByteArray old_;
};

TEST(DateFormatterTest, KeepsWallClockReadingsWhateverTheZone)
{
    // Local time here has no 02:30 on 31 March 2019 and has it twice on 27 October. A reading held
    // in local time would be shifted or ambiguous, while one held in UTC prints back exactly.
    const ScopedTimeZone berlin("Europe/Berlin");
    // The hour skipped by the spring change and the hour repeated in autumn.
    for (const char *stored : {"2019:03:31 02:30:00", "2019:10:27 02:30:00"}) {
        const std::optional<QDateTime> date = ParseExifDateTime(QString::fromLatin1(stored));
        ASSERT_TRUE(date) << stored;
        EXPECT_EQ(FormatDateWithPattern(*date, QStringLiteral("yyyy:MM:dd HH:mm:ss")).toStdString(),
                  stored);
    }
    // A date without a time must stay on its own day too, even on the day the clocks change.
    EXPECT_EQ(FormatShortDate(*ParseIptcDate(QStringLiteral("20190331"))),
              QStringLiteral("3/31/19"));
}

} // namespace

/*
 * Checks the three steps that turn photo metadata into readable text: finding a key in nested
 * dictionaries, writing its value as a string, and replacing coded numbers or exposure times with
 * the wording a reader expects. Each function is called directly with literal values, so no photo
 * is needed and the tests share no state. The expected strings are exact, including letter case
 * and punctuation.
 */
#include "macros/metadatavalue.h"

#include <QByteArray>
#include <QVariantList>
#include <gtest/gtest.h>

namespace {

// The value is given as text, since GetExifValue takes the string form of a number and not the
// number itself.
struct NamedCase {
    const char *key;
    const char *text;
    const char *expected;
};

// Runs a table of cases through GetExifValue. A mismatch does not stop the loop, so one run
// reports all wrong entries.
void ExpectShown(const std::initializer_list<NamedCase> &cases)
{
    // A failure is reported at this line whichever test called, so the key and text are appended
    // to identify the case.
    for (const NamedCase &c : cases)
        EXPECT_EQ(GetExifValue(QString::fromUtf8(c.text), QString::fromLatin1(c.key)).toStdString(),
                  c.expected)
            << c.key << " " << c.text;
}

// What an unlisted number gives depends on the key: Flash 2 is "reserved", LightSource 30 is
// "Reserved", and ExposureMode 5 stays "5". A key without a table, such as ApertureValue, passes
// its text through, and empty text stays empty even for a key that has one.
TEST(GetExifValueTest, NamesEnumeratedValues)
{
    ExpectShown(
        {NamedCase{"Flash", "16", "Flash did not fire, compulsory flash mode"},
         NamedCase{"Flash", "0", "Flash did not fire"},
         // Values of the EXIF standard beyond the first few, common in camera files.
         NamedCase{"Flash", "24", "Auto, Did not fire"}, NamedCase{"Flash", "25", "Auto, Fired"},
         NamedCase{"Flash", "31", "Auto, Fired, Return detected"},
         NamedCase{"Flash", "65", "Fired, Red-eye reduction"},
         NamedCase{"Flash", "89", "Auto, Fired, Red-eye reduction"},
         NamedCase{"Flash", "32", "No flash function"}, NamedCase{"Flash", "2", "reserved"},
         NamedCase{"Flash", "96", "reserved"}, NamedCase{"LightSource", "255", "Other"},
         NamedCase{"LightSource", "30", "Reserved"}, NamedCase{"LightSource", "6", "Reserved"},
         NamedCase{"LightSource", "4", "Flash"}, NamedCase{"LightSource", "9", "Fine Weather"},
         NamedCase{"LightSource", "10", "Cloudy"}, NamedCase{"LightSource", "11", "Shade"},
         NamedCase{"LightSource", "12", "Daylight Fluorescent"},
         NamedCase{"LightSource", "23", "D50"}, NamedCase{"LightSource", "21", "D65"},
         // Text that does not begin with a digit reads as 0.
         NamedCase{"LightSource", "abc", "unknown"},
         // A negative number is compared as unsigned and so never listed.
         NamedCase{"LightSource", "-1", "Reserved"}, NamedCase{"SceneCaptureType", "-1", "-1"},
         NamedCase{"MeteringMode", "30", "reserved"},
         NamedCase{"SceneType", "0", "Not a directly photographed image"},
         NamedCase{"SceneType", "1", "A directly photographed image"},
         NamedCase{"ExposureMode", "5", "5"}, NamedCase{"ExposureMode", "1", "Manual exposure"},
         NamedCase{"SensingMethod", "2", "One-chip color area sensor"},
         NamedCase{"Contrast", "2", "Hard"}, NamedCase{"Sharpness", "1", "Soft"},
         NamedCase{"AlphaDataDiscard", "3", "Highpass and LowPass Frequency Data Discarded"},
         NamedCase{"Orientation", "2", "Top RIght"},
         NamedCase{"MDFileTag", "128", "Linear data format"},
         NamedCase{"ApertureValue", "5.625", "5.625"},
         // Keys compare case-sensitively.
         NamedCase{"flash", "0", "0"}, NamedCase{"Flash", "", ""}});
}

// Short times become 1/n, with n the reciprocal rounded up: 1 / 0.0166 is about 60.24 and gives
// 1/61. The limit lies above 0.25, which still gives 1/4, and below 0.3. Past it that rule would
// mislead: 0.4 has the reciprocal 2.5 and would read 1/3. Longer times keep at most one decimal,
// so 1.3333333 becomes 1.3 and 2 stays 2.
TEST(GetExifValueTest, WritesExposureTimesAsCamerasShowThem)
{
    ExpectShown({NamedCase{"ExposureTime", "0.008", "1/125"},
                 // 59.9999988 becomes 60 in single precision before rounding up.
                 NamedCase{"ExposureTime", "0.016666667", "1/60"},
                 NamedCase{"ExposureTime", "0.0166", "1/61"},
                 NamedCase{"ExposureTime", "0.25", "1/4"},
                 // From a quarter second up a fraction would be wrong: decimal seconds.
                 NamedCase{"ExposureTime", "0.3", "0.3"}, NamedCase{"ExposureTime", "0.4", "0.4"},
                 NamedCase{"ExposureTime", "0.8", "0.8"}, NamedCase{"ExposureTime", "1", "1"},
                 NamedCase{"ExposureTime", "1.3333333", "1.3"}, NamedCase{"ExposureTime", "2", "2"},
                 NamedCase{"ExposureTime", "30", "30"},
                 // Nothing sensible to divide by: the text stays.
                 NamedCase{"ExposureTime", "0", "0"}, NamedCase{"ExposureTime", "fast", "fast"},
                 NamedCase{"ExposureTime", "-0.5", "-0.5"}});
}

// The key matters only for lists: one containing "Version" joins the elements with dots, other
// keys with a comma and a space.
TEST(GetStringValueTest, WritesValuesAsText)
{
    const QString key = QStringLiteral("Keywords");
    const QString version = QStringLiteral("ExifVersion");
    EXPECT_EQ(GetStringValue(QStringLiteral("text"), key), QStringLiteral("text"));
    EXPECT_EQ(GetStringValue(QVariantList{2, 3, 1}, version), QStringLiteral("2.3.1"));
    EXPECT_EQ(
        GetStringValue(
            QVariantList{QStringLiteral("a"), QStringLiteral("b c"), QStringLiteral("d")}, key),
        QStringLiteral("a, b c, d"));
    // An empty list still has a text, the empty one. That differs from a value without a text
    // form, whose result tests false.
    EXPECT_EQ(GetStringValue(QVariantList{}, key), QString());
    // Reals use the shortest digits that identify them, so 2.8 does not show its binary rounding
    // error.
    EXPECT_EQ(GetStringValue(2.8, key), QStringLiteral("2.8"));
    EXPECT_EQ(GetStringValue(0.008, key), QStringLiteral("0.008"));
    // Whole reals print every digit, as exiftool prints them.
    EXPECT_EQ(GetStringValue(1e6, key), QStringLiteral("1000000"));
    // General number formatting would switch to an exponent at this size, giving something like
    // -2.5e+07.
    EXPECT_EQ(GetStringValue(-2.5e7, key), QStringLiteral("-25000000"));
    EXPECT_EQ(GetStringValue(1234567.5, key), QStringLiteral("1234567.5"));
    // Small reals too, in their shortest decimal form.
    const std::pair<double, const char *> small[] = {{0.0001, "0.0001"},
                                                     {-0.00025, "-0.00025"},
                                                     {1.5e-7, "0.00000015"},
                                                     {1e16 + 2, "10000000000000002"}};
    // The last value lies above 2^53, where doubles are 2 apart; it needs all 17 digits, and
    // rounding to fewer would lose the final 2.
    for (const auto &[value, text] : small)
        EXPECT_EQ(GetStringValue(value, key), QLatin1String(text)) << text;
    EXPECT_EQ(GetStringValue(qlonglong(-3), key), QStringLiteral("-3"));
    // A boolean is written as a number, not as the word true.
    EXPECT_EQ(GetStringValue(true, key), QStringLiteral("1"));
    // "Version" is matched case-sensitively.
    EXPECT_EQ(GetStringValue(QVariantList{1, 0}, QStringLiteral("version")),
              QStringLiteral("1, 0"));
}

// Binary data, dictionaries and invalid variants must give no result rather than an empty string,
// so that a caller can tell the two apart.
TEST(GetStringValueTest, ValuesWithoutTextFormGiveNothing)
{
    const QString key = QStringLiteral("MakerNote");
    EXPECT_FALSE(GetStringValue(QByteArray("\x01\x02", 2), key));
    EXPECT_FALSE(GetStringValue(QVariantMap{{QStringLiteral("a"), 1}}, key));
    // One element without a text form voids the whole list; the 1 before it is not returned on its
    // own.
    EXPECT_FALSE(GetStringValue(QVariantList{1, QByteArray("x")}, key));
    EXPECT_FALSE(GetStringValue(QVariant(), key));
}

// The search goes down through dictionaries held as values, to more than one level: Model sits one
// level below the top and Lens two.
TEST(GetValueFromDictionaryTest, SearchesNestedDictionaries)
{
    const QVariantMap deeper{{QStringLiteral("Lens"), QStringLiteral("50mm")}};
    const QVariantMap tiff{{QStringLiteral("Model"), QStringLiteral("EOS")},
                           {QStringLiteral("{Deeper}"), deeper}};
    // FNumber sits at the top beside the nested dictionary, so the same call must serve direct and
    // nested keys.
    const QVariantMap exif{{QStringLiteral("FNumber"), 2.8}, {QStringLiteral("{TIFF}"), tiff}};

    EXPECT_EQ(GetValueFromDictionary(exif, QStringLiteral("Model")).toString(),
              QStringLiteral("EOS"));
    EXPECT_EQ(GetValueFromDictionary(exif, QStringLiteral("Lens")).toString(),
              QStringLiteral("50mm"));
    // The value comes back as the stored number; turning it into text is left to GetStringValue.
    EXPECT_EQ(GetValueFromDictionary(exif, QStringLiteral("FNumber")).toDouble(), 2.8);
    const QVariant missing = GetValueFromDictionary(exif, QStringLiteral("NoSuchKey"));
    // A key that is not found gives an empty string, not an invalid variant. The type has to be
    // checked because an invalid variant also converts to empty text, yet GetStringValue gives no
    // result for it.
    EXPECT_EQ(missing.metaType().id(), QMetaType::QString);
    EXPECT_TRUE(missing.toString().isEmpty());
    EXPECT_TRUE(
        GetValueFromDictionary(QVariantMap(), QStringLiteral("Model")).toString().isEmpty());
}

} // namespace

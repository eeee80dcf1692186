/*
 * Looks up the printed name of an enumerated EXIF or TIFF value. Tables holds the data as one
 * list, and TablesByKey builds a hash from each key to its table on first use. ExifNamedValue
 * finds the table through that hash, scans its ranges for the value and then falls back to the
 * table's name for unlisted values, if it has one. Both structures are built once and only read
 * afterwards, and the hash points into the list, so the list must stay unchanged.
 */
#include "macros/exifnamedvalues.h"

#include <QHash>
#include <vector>

namespace {

// An inclusive span of values sharing one name, so first must not exceed last or the row can never
// match. The name is a bare pointer that is not owned; string literals suit it because they live
// as long as the program.
struct NamedRange {
    uint64_t first;
    uint64_t last;
    const char *name;
};

// One set of names together with the keys that use it. The rows in Tables are brace-initialised by
// position, so the order of these fields matters: keys, names, then the optional fallback.
struct NamedValueTable {
    // Several keys may share a table: "Contrast" and "Sharpness" do, as do "ImageDataDiscard" and
    // "AlphaDataDiscard". A key belongs in one table only, since a second insert into the hash
    // would replace the first.
    std::vector<const char *> keys;
    // Scanned from the front and the first match wins, so order matters only if ranges overlap.
    // Sorting is not required: the Flash rows list 8 after 16.
    std::vector<NamedRange> names;
    // Stays null when a row leaves out its third part, and then an unlisted value has no name at
    // all.
    const char *otherName = nullptr; // for every integer not listed, if any
};

// Builds the range for a single value, so One(4, "Flash") matches 4 and nothing else. A row that
// should cover a span can be written as a NamedRange with different ends.
NamedRange One(uint64_t value, const char *name)
{
    return {value, value, name};
}

// Names are printed exactly as listed, odd capitals included.
const std::vector<NamedValueTable> &Tables()
{
    // A function-local static is built on the first call, and the language guarantees that this
    // happens once even when several threads arrive together. To add a key, append a row here; the
    // hash picks it up without further changes. Names must stay within Latin-1, because the lookup
    // decodes them byte by byte with fromLatin1.
    static const std::vector<NamedValueTable> tables = {
        {{"LightSource"},
         {One(0, "unknown"),
          One(1, "DayLight"),
          One(2, "Fluorescent"),
          One(3, "Tungsten"),
          One(4, "Flash"),
          One(9, "Fine Weather"),
          One(10, "Cloudy"),
          One(11, "Shade"),
          One(12, "Daylight Fluorescent"),
          One(13, "Day White Fluorescent"),
          One(14, "Cool White Fluorescent"),
          One(15, "White Fluorescent"),
          One(16, "Warm White Fluorescent"),
          One(17, "Standard Light A"),
          One(18, "Standard Light B"),
          One(19, "Standard Light C"),
          One(20, "D55"),
          One(21, "D65"),
          One(22, "D75"),
          One(23, "D50"),
          One(24, "ISO Studio Tungsten"),
          One(255, "Other")},
         "Reserved"},
        {{"MeteringMode"},
         {One(0, "unknown"), One(1, "Average"), One(2, "CenterWeightedAverage"), One(3, "Spot"),
          One(4, "MultiSpot"), One(5, "Pattern"), One(6, "Partial"), One(255, "Other")},
         "reserved"},
        {{"Flash"},
         {One(0, "Flash did not fire"), One(1, "Flash Fired"),
          One(5, "Strobe return light not detected"), One(7, "Strobe return light detected"),
          One(9, "Flash fired, compulsory flash mode"),
          One(13, "Flash fired, compulsory flash mode, return light not detected"),
          One(15, "Flash fired, compulsory flash mode, return light detected"),
          One(16, "Flash did not fire, compulsory flash mode"),
          // The rest of the values the EXIF standard defines, named as cameras
          // and exiftool print them.
          One(8, "On, Did not fire"), One(20, "Off, Did not fire, Return not detected"),
          One(24, "Auto, Did not fire"), One(25, "Auto, Fired"),
          One(29, "Auto, Fired, Return not detected"), One(31, "Auto, Fired, Return detected"),
          One(32, "No flash function"), One(48, "Off, No flash function"),
          One(65, "Fired, Red-eye reduction"),
          One(69, "Fired, Red-eye reduction, Return not detected"),
          One(71, "Fired, Red-eye reduction, Return detected"), One(73, "On, Red-eye reduction"),
          One(77, "On, Red-eye reduction, Return not detected"),
          One(79, "On, Red-eye reduction, Return detected"), One(80, "Off, Red-eye reduction"),
          One(88, "Auto, Did not fire, Red-eye reduction"),
          One(89, "Auto, Fired, Red-eye reduction"),
          One(93, "Auto, Fired, Red-eye reduction, Return not detected"),
          One(95, "Auto, Fired, Red-eye reduction, Return detected")},
         "reserved"},
        {{"SensingMethod"},
         {One(1, "Not defined"), One(2, "One-chip color area sensor"),
          One(3, "Two-chip color area sensor"), One(4, "Three-chip color area sensor"),
          One(5, "Color sequential area sensor"), One(7, "Trilinear sensor"),
          One(8, "Color sequential linear sensor")},
         "reserved"},
        {{"SceneType"},
         {One(1, "A directly photographed image")},
         "Not a directly photographed image"},
        {{"SceneCaptureType"},
         {One(0, "Standard"), One(1, "Landscape"), One(2, "Portrait"), One(3, "Night scene")}},
        {{"CFAPattern"},
         {One(0, "Red"), One(1, "Green"), One(2, "Blue"), One(3, "Cyan"), One(4, "Magenta"),
          One(5, "Yellow"), One(6, "White")}},
        {{"CustomRendered"}, {One(0, "Normal process"), One(1, "Custom process")}},
        {{"ExposureMode"},
         {One(0, "Auto exposure"), One(1, "Manual exposure"), One(2, "Auto bracket")}},
        {{"WhiteBalance"}, {One(0, "Auto white balance"), One(1, "Manual white balance")}},
        {{"GainControl"},
         {One(0, "None"), One(1, "Low gain up"), One(2, "High gain up"), One(3, "Low gain down"),
          One(4, "High gain down")}},
        {{"Contrast", "Sharpness"}, {One(0, "Normal"), One(1, "Soft"), One(2, "Hard")}},
        {{"Saturation"}, {One(0, "Normal"), One(1, "Low saturation"), One(2, "High saturation")}},
        {{"SubjectDistanceRange"},
         {One(0, "Unknown"), One(1, "Macro"), One(2, "Close view"), One(3, "Distant view")}},
        {{"OldSubfileType"},
         {One(1, "Full-resolution image data"), One(2, "Reduced-resolution image data"),
          One(3, "A single page of a multi-page image")}},
        {{"Thresholding"},
         {One(1, "No dithering or halftoning has been applied to the image data."),
          One(2, "An ordered dither or halftone technique has been applied to the image data."),
          One(3, "A randomized process such as error diffusion has been applied to the image "
                 "data.")}},
        {{"Orientation"},
         {One(1, "Top Left"), One(2, "Top RIght"), One(3, "Bottom Right"), One(4, "Bottom Left"),
          One(5, "Left Top"), One(6, "Right Top"), One(7, "Right Bottom"), One(8, "Left Bottom")}},
        {{"PlanarConfiguration"}, {One(1, "Chunky format"), One(2, "Planar format")}},
        {{"ResolutionUnit"}, {One(1, "No-Unit"), One(2, "Inch"), One(3, "Centimeter")}},
        {{"Predictor"}, {One(1, "None"), One(2, "Horizontal differencing")}},
        {{"CleanFaxData"}, {One(0, "Clean"), One(1, "Regenerated"), One(2, "Unclean")}},
        {{"InkSet"}, {One(1, "CMYK"), One(2, "Not CMYK")}},
        {{"ExtraSamples"},
         {One(0, "Unspecified data"), One(1, "Associated alpha data"),
          One(2, "Unassociated alpha data")}},
        {{"SampleFormat"},
         {One(1, "Unsigned"), One(2, "Signed"), One(3, "Float"), One(4, "Undefined"),
          One(5, "Complex int"), One(6, "Complex float")}},
        {{"Indexed"}, {One(0, "Not Indexed"), One(1, "Indexed")}},
        {{"OPIProxy"},
         {One(0, "Higher resolution image does not exist"),
          One(1, "Higher resolution image exists")}},
        {{"ProfileType"}, {One(0, "Unspecified"), One(1, "Group 3 fax")}},
        {{"FaxProfile"},
         {One(0, "Unknown"), One(1, "Minimal Black & White lossless, Profile S"),
          One(2, "Extended Black & White lossless, Profile F"),
          One(3, "Lossless JBIG Black & White, Profile J"),
          One(4, "Lossy Color and Grayscale, Profile C"),
          One(5, "Lossless Color and Grayscale, Profile L"),
          One(6, "Mixed Raster Content, Profile M"), One(7, "Profile T"),
          One(255, "Multi Profiles")}},
        {{"CodingMethods"},
         {One(0, "Unspecified compression"), One(1, "Modified Huffman"), One(2, "Modified Read"),
          One(3, "Modified MR"), One(4, "JBIG"), One(5, "Baseline JPEG"), One(6, "JBIG color")}},
        {{"JPEGProc"},
         {One(1, "Baseline Sequential Process"), One(14, "Lossless Process with Huffman coding")}},
        {{"YCbCrPositioning"}, {One(1, "Centered"), One(2, "Co-sited")}},
        {{"MDFileTag"}, {One(2, "Squary root data format"), One(128, "Linear data format")}},
        {{"RasterPadding"},
         {One(0, "Byte"), One(1, "Word"), One(2, "Long Word"), One(9, "Sector"),
          One(10, "Long Sector")}},
        {{"ImageColorIndicator"},
         {One(0, "Unspecified Image Color"), One(1, "Specified Image Color")}},
        {{"BackgroundColorIndicator"},
         {One(0, "Unspecified Background Color"), One(1, "Specified Background Color")}},
        {{"HCUsage"}, {One(0, "CT"), One(1, "Line Art"), One(2, "Trap")}},
        {{"ExposureProgram"},
         {One(0, "Not Defined"), One(1, "Manual"), One(2, "Program AE"),
          One(3, "Aperture-priority AE"), One(4, "Shutter speed priority AE"),
          One(5, "Creative (Slow speed)"), One(6, "Action (High speed)"), One(7, "Portrait"),
          One(8, "Landscape"), One(9, "Bulb")}},
        {{"SensitivityType"},
         {One(0, "Unknown"), One(1, "Standard Output Sensitivity"),
          One(2, "Recommended Exposure Index"), One(3, "ISO Speed"),
          One(4, "Standard Output Sensitivity and Recommended Exposure Index"),
          One(5, "Standard Output Sensitivity and ISO Speed"),
          One(6, "Recommended Exposure Index and ISO Speed"),
          One(7, "Standard Output Sensitivity, Recommended Exposure Index and ISO Speed")}},
        {{"FocalPlaneResolutionUnit"},
         {One(1, "None"), One(2, "Inches"), One(3, "Centimeter"), One(4, "Millimeter"),
          One(5, "um")}},
        {{"Transformation"},
         {One(0, "Horizontal"), One(1, "Mirror vertical"), One(2, "Mirror horizontal"),
          One(3, "Rotate 180"), One(4, "Rotate 90 CW"),
          One(5, "Mirror horizontal and rotate 90 CW"),
          One(6, "Mirror horizontal and rotate 270 CW"), One(7, "Rotate 270 CW")}},
        {{"Uncompressed"}, {One(0, "No"), One(1, "Yes")}},
        {{"ImageDataDiscard", "AlphaDataDiscard"},
         {One(0, "Full Resolution"), One(1, "Flexbits Discarded"),
          One(2, "HighPass Frequency Data Discarded"),
          One(3, "Highpass and LowPass Frequency Data Discarded")}},
        {{"CFALayout"},
         {One(1, "Rectangular"), One(2, "Even columns offset down 1/2 row"),
          One(3, "Even columns offset up 1/2 row"), One(4, "Even rows offset right 1/2 column"),
          One(5, "Even rows offset left 1/2 column"),
          One(6, "Even rows offset up by 1/2 row, even columns offset left by 1/2 column"),
          One(7, "Even rows offset up by 1/2 row, even columns offset right by 1/2 column"),
          One(8, "Even rows offset down by 1/2 row, even columns offset left by 1/2 column"),
          One(9, "Even rows offset down by 1/2 row, even columns offset right by 1/2 column")}},
        {{"MakerNoteSafety"}, {One(0, "Unsafe"), One(1, "Safe")}},
        {{"ProfileEmbedPolicy"},
         {One(0, "Allow Copying"), One(1, "Embed if Used"), One(2, "Never Embed"),
          One(3, "No Restrictions")}},
        {{"PreviewColorSpace"},
         {One(0, "Unknown"), One(1, "Gray Gamma 2.2"), One(2, "sRGB"), One(3, "Adobe RGB"),
          One(4, "ProPhoto RGB")}},
    };
    // Returned by reference, not as a copy: TablesByKey keeps the addresses of these elements, and
    // a temporary copy would leave them dangling.
    return tables;
}

// The index from key to table. It stores pointers, so keys that share a table lead to the same
// object and the names are not duplicated.
const QHash<QString, const NamedValueTable *> &TablesByKey()
{
    // The lambda lets a const hash be filled in a loop during its one-time initialisation. It
    // calls Tables() while it runs, so the list is complete before the hash is, and static
    // destruction in reverse order removes the hash first.
    static const QHash<QString, const NamedValueTable *> byKey = [] {
        QHash<QString, const NamedValueTable *> map;
        // The loop variable has to be a reference. With a copy, &table would be the address of a
        // local that is gone after each pass.
        for (const NamedValueTable &table : Tables()) {
            // Each key gets its own entry, so the row for "Contrast" and "Sharpness" adds two
            // entries with one pointer.
            for (const char *key : table.keys)
                map.insert(QString::fromLatin1(key), &table);
        }
        // Handing the hash out does not disturb its pointers, since they refer to elements of the
        // list and not to anything inside the hash.
        return map;
    }();
    return byKey;
}

} // namespace

// Tells only that a table exists, not that a given value has a name: "WhiteBalance" gives true
// here, yet ExifNamedValue finds nothing for its value 2. The comparison is case-sensitive, so
// "flash" is not "Flash".
bool HasExifNamedValues(const QString &key)
{
    return TablesByKey().contains(key);
}

// Resolves in three steps: the table for the key, a range holding the value, then the table's
// fallback. Flash 1 gives "Flash Fired", Flash 2 is unlisted and gives "reserved", and
// WhiteBalance 2 gives nothing because that table has no fallback. The value is unsigned, so a
// negative number converted by the caller arrives as a very large one and is treated as unlisted.
std::optional<QString> ExifNamedValue(const QString &key, uint64_t value)
{
    // value() with a default returns null for an unknown key and adds no entry, so a miss leaves
    // the shared hash as it was.
    const NamedValueTable *table = TablesByKey().value(key, nullptr);
    if (!table)
        return std::nullopt;
    for (const NamedRange &range : table->names) {
        // Both ends are included, which the single-value rows from One depend on, since their
        // first and last are equal.
        if (value >= range.first && value <= range.last)
            return QString::fromLatin1(range.name);
    }
    // Reached only after every range has failed, so a listed name takes precedence over the
    // fallback. SceneType 1 is listed, while SceneType 0 ends here with "Not a directly
    // photographed image".
    if (table->otherName)
        return QString::fromLatin1(table->otherName);
    // An empty optional, unlike an empty string, lets the caller tell "no name known" apart from a
    // name and choose its own way to print the number.
    return std::nullopt;
}

/*
 * Turns the bytes of a settings file into a WatermarkDocument. The bytes are first parsed into an
 * element tree, and the name of the root decides which layout the values follow. A record starts
 * with the defaults of its kind, and a table keyed by element name then overwrites single fields
 * in document order. Fonts, size references and effects are handled apart, because position or
 * repetition carries meaning there. A bad value does not stop the reading; a failed parse does.
 */
#include "document/watermarksettingsreader.h"

#include "document/base64.h"
#include "document/colortext.h"
#include "document/valuetext.h"
#include "document/xmltree.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringList>
#include <functional>

namespace {

// Facts about the whole file that a single value may need. It is filled once from the root and
// handed to every field reader, though only Transparency looks at it.
struct ReadContext {
    bool earlierLayout = false;
};

using FieldReader = std::function<void(Watermark &, const QString &, const ReadContext &)>;

// Text without a number reads as 0, and 0, like any other unlisted code, gives nothing, which lets
// the caller leave the field at its default.
std::optional<QString> sizeReferenceName(const QString &code)
{
    switch (readInt32(code)) {
    case 1:
        return QStringLiteral("Width");
    case 2:
        return QStringLiteral("Height");
    case 3:
        return QStringLiteral("Longer Side");
    default:
        return std::nullopt;
    }
}

// This factory and the ones after it capture a pointer to member, so one lambda serves every field
// of a type and the table needs just a name and a field per entry.
template <typename Field> FieldReader flag(Field Watermark::*field)
{
    return [field](Watermark &w, const QString &v, const ReadContext &) { w.*field = readFlag(v); };
}

// The value saturates at 32 bits even when the field is wider: "3000000000" becomes 2147483647 in
// a 64-bit padding.
template <typename Field> FieldReader int32Field(Field Watermark::*field)
{
    return [field](Watermark &w, const QString &v, const ReadContext &) {
        w.*field = static_cast<Field>(readInt32(v));
    };
}

FieldReader int64Field(int64_t Watermark::*field)
{
    return
        [field](Watermark &w, const QString &v, const ReadContext &) { w.*field = readInt64(v); };
}

FieldReader floatField(float Watermark::*field)
{
    return
        [field](Watermark &w, const QString &v, const ReadContext &) { w.*field = readFloat(v); };
}

FieldReader colorField(QColor Watermark::*field)
{
    return [field](Watermark &w, const QString &v, const ReadContext &) {
        w.*field = readColorText(v);
    };
}

// Element names of a `Watermark` child and the field each one sets. The reader
// does not check that an element belongs to the record's kind.
const QHash<QString, FieldReader> &fieldReaders()
{
    // Built on the first call and shared afterwards. Initialisation of a local static is
    // thread-safe, and the map is const, so lookups need no lock.
    static const QHash<QString, FieldReader> readers = [] {
        QHash<QString, FieldReader> r;
        r[QStringLiteral("Text")] = [](Watermark &w, const QString &v, const ReadContext &) {
            w.Text = repairStoredText(v);
        };
        // An element that is present but empty still gives ImagePath a value; a missing element
        // leaves it absent.
        r[QStringLiteral("LogoPath")] = [](Watermark &w, const QString &v, const ReadContext &) {
            w.ImagePath = v;
        };
        // Text that cannot be decoded gives an empty reference instead of an error, so the rest of
        // the record still loads.
        r[QStringLiteral("ImageData")] = [](Watermark &w, const QString &v, const ReadContext &) {
            w.ImageData = decodeBase64(v).value_or(QByteArray());
        };
        // In the earlier layout 30 becomes (100 - 30) / 100 = 0.7, while the current layout stores
        // 0.7 directly. The result is not clamped to 0 to 1.
        r[QStringLiteral("Transparency")] = [](Watermark &w, const QString &v,
                                               const ReadContext &c) {
            // The earlier layout stored a transparency percentage, not an opacity.
            w.Transparency = c.earlierLayout ? (100.0f - readFloat(v)) / 100.0f : readFloat(v);
        };
        // The inverse of SolidBackground, which also has an element of its own. When a record
        // holds both, the later one decides.
        r[QStringLiteral("IsGradient")] = [](Watermark &w, const QString &v, const ReadContext &) {
            w.SolidBackground = !readFlag(v);
        };
        r[QStringLiteral("Shadow")] = flag(&Watermark::Shadow);
        r[QStringLiteral("IsTransparent")] = flag(&Watermark::IsTransparent);
        r[QStringLiteral("CreateBW")] = flag(&Watermark::CreateBW);
        r[QStringLiteral("Resize")] = flag(&Watermark::Resize);
        // A second name for the same field. UseTransparentColor, Alignment and GradeintType have
        // two names as well; if a file uses both, the later element wins.
        r[QStringLiteral("ResizeImage")] = flag(&Watermark::Resize);
        r[QStringLiteral("ResizebyWidth")] = flag(&Watermark::ResizebyWidth);
        r[QStringLiteral("PreserverAspectRatio")] = flag(&Watermark::PreserverAspectRatio);
        r[QStringLiteral("IsEnabled")] = flag(&Watermark::IsEnabled);
        r[QStringLiteral("HTiling")] = flag(&Watermark::HorizontalTiling);
        r[QStringLiteral("VTiling")] = flag(&Watermark::VerticalTiling);
        r[QStringLiteral("SolidBackground")] = flag(&Watermark::SolidBackground);
        r[QStringLiteral("ResizeWidthByPercent")] = flag(&Watermark::ResizeWidthByPercent);
        r[QStringLiteral("ResizeHeightByPercent")] = flag(&Watermark::ResizeHeightByPercent);
        r[QStringLiteral("UseTransparentColor")] = flag(&Watermark::UseTransparentColor);
        r[QStringLiteral("UseTransParentColor")] = flag(&Watermark::UseTransparentColor);
        r[QStringLiteral("ResizeFormat")] = int64Field(&Watermark::ResizeFormat);
        r[QStringLiteral("Sides")] = int64Field(&Watermark::Sides);
        r[QStringLiteral("ResizeHeight")] = floatField(&Watermark::ResizeHeight);
        r[QStringLiteral("ResizeWidth")] = floatField(&Watermark::ResizeWidth);
        r[QStringLiteral("Width")] = floatField(&Watermark::Width);
        r[QStringLiteral("Height")] = floatField(&Watermark::Height);
        // Relies on w.Type, which is set from the attribute before any child is read.
        r[QStringLiteral("ShadowColor")] = [](Watermark &w, const QString &v, const ReadContext &) {
            // A QR code's background was once written as an empty colour for
            // "Transparent"; read as a colour it would turn the square black.
            if (w.Type == WatermarkTypeQRCode && v.trimmed().isEmpty())
                w.ShadowColor = QColor(Qt::transparent);
            else
                w.ShadowColor = readColorText(v);
        };
        r[QStringLiteral("Color")] = colorField(&Watermark::TextColor);
        r[QStringLiteral("SolidColor")] = colorField(&Watermark::SolidColor);
        r[QStringLiteral("FirstColor")] = colorField(&Watermark::FirstColor);
        r[QStringLiteral("SecondColor")] = colorField(&Watermark::SecondColor);
        r[QStringLiteral("TransparentColor")] = colorField(&Watermark::TransparentColor);
        r[QStringLiteral("Rotation")] = int32Field(&Watermark::Rotation);
        r[QStringLiteral("Position")] = int32Field(&Watermark::Position);
        r[QStringLiteral("Alignment")] = int32Field(&Watermark::Alignment);
        r[QStringLiteral("TextAlign")] = int32Field(&Watermark::Alignment);
        r[QStringLiteral("PaddingTop")] = int32Field(&Watermark::PaddingTop);
        r[QStringLiteral("PaddingBottom")] = int32Field(&Watermark::PaddingBottom);
        r[QStringLiteral("PaddingLeft")] = int32Field(&Watermark::PaddingLeft);
        r[QStringLiteral("PaddingRight")] = int32Field(&Watermark::PaddingRight);
        r[QStringLiteral("CustomPositionLeft")] = int32Field(&Watermark::CustomPositionLeft);
        r[QStringLiteral("CustomPositionTop")] = int32Field(&Watermark::CustomPositionTop);
        r[QStringLiteral("HorizontalSpacing")] = int32Field(&Watermark::HorizontalSpacing);
        r[QStringLiteral("VerticalSpacing")] = int32Field(&Watermark::VerticalSpacing);
        r[QStringLiteral("ShapeType")] = int32Field(&Watermark::ShapeType);
        r[QStringLiteral("GradeintType")] = int32Field(&Watermark::GradeintType);
        r[QStringLiteral("GradientType")] = int32Field(&Watermark::GradeintType);
        r[QStringLiteral("TextEffect")] = int32Field(&Watermark::TextEffect);
        return r;
    }();
    return readers;
}

// The names of the children are not looked at, so an element inserted in the middle would shift
// every value after it. Fields beyond the end of the group keep the defaults of the kind.
void readFont(Watermark &w, const XmlElement &font)
{
    // Positional: name, bold, italic, underline, strike, size, relative. A
    // shorter group sets what it has.
    const auto &c = font.children;
    const size_t n = c.size();
    if (n > 0)
        w.FontFamily = c[0].text;
    if (n > 1)
        w.FontBold = readFlag(c[1].text);
    if (n > 2)
        w.FontItalic = readFlag(c[2].text);
    if (n > 3)
        w.FontUnderline = readFlag(c[3].text);
    if (n > 4)
        w.FontStrikethrough = readFlag(c[4].text);
    if (n > 5)
        w.FontSize = readInt32(c[5].text);
    if (n > 6)
        w.IsRelative = readFlag(c[6].text);
}

Watermark readWatermark(const XmlElement &element, const ReadContext &context)
{
    // "Type" wins over "type". With neither, the code is 0, an image record, and an attribute that
    // holds no number gives the same.
    const QString typeText =
        element.attribute(QStringLiteral("Type"))
            .value_or(element.attribute(QStringLiteral("type")).value_or(QStringLiteral("0")));
    // The kind must be known before the children are read: constructing the record later would
    // wipe out what they had set.
    Watermark w(readInt32(typeText));

    // A text watermark carries two size references: the first is the font's
    // (`FontRelativeSize`), the last the logo's (`ImageProportionalResize`).
    // Every other kind writes only the logo's.
    std::vector<const XmlElement *> sizeReferences;
    const auto &readers = fieldReaders();
    // Font and ProportionalResize are caught before the table lookup because they need more than
    // one text value or one occurrence. Names missing from the table are skipped without an error.
    for (const XmlElement &child : element.children) {
        if (child.name == QLatin1String("Font")) {
            readFont(w, child);
        } else if (child.name == QLatin1String("ProportionalResize")) {
            sizeReferences.push_back(&child);
        } else if (auto it = readers.find(child.name); it != readers.end()) {
            it.value()(w, child.text, context);
        }
    }
    // In a text record, codes 2 and then 1 give FontRelativeSize "Height" and
    // ImageProportionalResize "Width". With a single reference, front and back are the same
    // element, so it sets both fields.
    if (!sizeReferences.empty()) {
        if (w.Type == WatermarkTypeText) {
            if (auto name = sizeReferenceName(sizeReferences.front()->text))
                w.FontRelativeSize = *name;
        }
        if (auto name = sizeReferenceName(sizeReferences.back()->text))
            w.ImageProportionalResize = *name;
    }
    return w;
}

// Groups are found by position, whatever their names: the first child holds the border and the
// second the shadow. A missing group or element leaves the PhotoEffects default in place.
PhotoEffects readEffects(const XmlElement &element)
{
    PhotoEffects e;
    const auto &groups = element.children;
    if (!groups.empty()) {
        for (const XmlElement &c : groups[0].children) {
            if (c.name == QLatin1String("BorderColor"))
                e.BorderColor = readColorText(c.text);
            else if (c.name == QLatin1String("TopBorderThickness"))
                e.TopThickness = readInt64(c.text);
            else if (c.name == QLatin1String("LeftBorderThickness"))
                e.LeftThickness = readInt64(c.text);
            else if (c.name == QLatin1String("BottomBorderThickness"))
                e.BottomThickness = readInt64(c.text);
            else if (c.name == QLatin1String("RightBorderThickness"))
                e.RightThickness = readInt64(c.text);
            else if (c.name == QLatin1String("ApplyWatermarkOnBorder"))
                e.ApplyWatermarkOnBorder = readFlag(c.text);
        }
    }
    if (groups.size() > 1) {
        // Files whose shadow colour is hexadecimal come from the earlier layout,
        // which stored distance and blur radius the other way round.
        bool legacyShadow = false;
        // The colour has to come before ShadowSpread and ShadowSize, since legacyShadow affects
        // only what is read after it. With a hexadecimal colour, spread 5 and size 8 give Distance
        // 5 and BlurRadius 8; otherwise they give BlurRadius 5 and Distance 8.
        for (const XmlElement &c : groups[1].children) {
            if (c.name == QLatin1String("ShadowColor")) {
                bool fromHex = false;
                e.ShadowColor = readColorText(c.text, &fromHex);
                // The form of the colour alone decides here; the layout found from the root
                // element is not consulted.
                legacyShadow = fromHex;
            } else if (c.name == QLatin1String("ShadowDirection")) {
                e.Direction = readInt64(c.text);
            } else if (c.name == QLatin1String("ShadowSpread")) {
                (legacyShadow ? e.Distance : e.BlurRadius) = readInt64(c.text);
            } else if (c.name == QLatin1String("ShadowSize")) {
                (legacyShadow ? e.BlurRadius : e.Distance) = readInt64(c.text);
            } else if (c.name == QLatin1String("EnableShadow")) {
                e.EnableShadow = readFlag(c.text);
            }
        }
    }
    return e;
}

} // namespace

// Restores '#' and the closing ">>" of AUTO markers from their escaped forms. "<<auto:3&gt;&gt;"
// becomes "<<AUTO:3>>", so a repaired marker also gets its prefix in upper case.
QString repairStoredText(const QString &text)
{
    QString result = text;
    // Done before the markers, which are cut at their first '&'. "<<AUTO:&hash;1&gt;&gt;"
    // therefore keeps "#1" instead of losing it.
    result.replace(QStringLiteral("&hash;"), QStringLiteral("#"));

    // The lazy group ends at the nearest "&gt;&gt;", so two markers in one text match separately.
    // The dot does not match a line feed, so a marker split over two lines stays as it is.
    static const QRegularExpression autoNumber(QStringLiteral("<<AUTO:(.*?)&gt;&gt;"),
                                               QRegularExpression::CaseInsensitiveOption);
    if (!autoNumber.isValid())
        return result;
    const QString prefix = QStringLiteral("<<AUTO:");
    // Collected first, so that the search is finished before result is edited. A marker that
    // occurs twice is listed twice: the first replace changes both copies and the second finds
    // nothing.
    QStringList matches;
    for (auto it = autoNumber.globalMatch(result); it.hasNext();)
        matches.append(it.next().captured(0));
    for (const QString &match : std::as_const(matches)) {
        // The match starts with the prefix in whatever case it was typed.
        const QString inner = match.mid(prefix.size());
        // The pattern guarantees an '&' after the prefix, so indexOf cannot return -1. For
        // "3&gt;&gt;" this keeps "3".
        const QString kept = inner.left(inner.indexOf(QLatin1Char('&')));
        result.replace(match, prefix + kept + QStringLiteral(">>"));
    }
    return result;
}

// Returns nothing only when parsing fails, with `error` passed on to parseXmlTree. The root's name
// is not checked for validity: an unknown one is read as the current layout, and without known
// children the result is an empty document.
std::optional<WatermarkDocument> readWatermarkSettings(const QByteArray &bytes, QString *error)
{
    const std::optional<XmlElement> root = parseXmlTree(bytes, error);
    if (!root)
        return std::nullopt;

    WatermarkDocument document;
    ReadContext context;
    // Settled before the loop, because each record converts its Transparency according to it.
    context.earlierLayout = root->name == QLatin1String("Watermarklist");
    document.earlierLayout = context.earlierLayout;
    // Records are appended in file order, which the document keeps as drawing order. A second
    // Effects element replaces the first as a whole. Metadata stays on once an element reads as
    // exactly 1, so "2" or "true" does not set it and a later 0 does not clear it.
    for (const XmlElement &child : root->children) {
        if (child.name == QLatin1String("Watermark"))
            document.watermarks.append(readWatermark(child, context));
        else if (child.name == QLatin1String("Effects"))
            document.effect = readEffects(child);
        else if (child.name == QLatin1String("SelectedFilter"))
            // Filter 0 leaves the current filter alone, so it never undoes an
            // earlier element either.
            document.selectedFilter =
                readInt32(child.text) != 0 ? readInt32(child.text) : document.selectedFilter;
        else if (child.name == QLatin1String("Metadata"))
            document.metadata = document.metadata || readInt32(child.text) == 1;
    }
    return document;
}

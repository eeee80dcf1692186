/*
 * Maps the stored elements of a settings file to members of Watermark and PhotoEffects, in static
 * lists that the reader and the writer share. The writer picks one kind's list by type, writes it
 * in list order and follows it with the common list. The reader merges the watermark lists into
 * one lookup by element name where the first entry wins, so a name used by several kinds has to
 * read the same way in each. The functions ahead of the lists convert values whose stored form
 * differs from the member.
 */
#include "document/watermarkfields.h"

#include "document/watermarksettingsreader.h"

namespace {

using namespace settingsfields;

// Works on the text after XML unescaping: "&hash;5" becomes "#5", and a macro left as
// "<<AUTO:1&gt;&gt;" is closed as "<<AUTO:1>>".
void readStoredText(Watermark &w, const QString &v, const SettingsReadContext &)
{
    w.Text = repairStoredText(v);
}

// For "#5" this returns "&hash;5", which readStoredText turns back into "#5". A record without a
// text gives an empty string here.
QString writeHashedText(const Watermark &w)
{
    // Only text watermarks protect "#"; the reader turns it back for every kind.
    QString text = w.Text.value_or(QString());
    text.replace(QLatin1Char('#'), QStringLiteral("&hash;"));
    return text;
}

// A stored 30 from the earlier layout becomes an opacity of 0.7; a current file holds 0.7 itself,
// which is taken unchanged.
void readTransparency(Watermark &w, const QString &v, const SettingsReadContext &c)
{
    // The earlier layout stored a transparency percentage, not an opacity.
    w.Transparency = c.earlierLayout ? (100.0f - readFloat(v)) / 100.0f : readFloat(v);
}

// The reader finds the text kind's entry for this name even in a QR code record, so the kind has
// to be tested here. That needs the record's type to be set before its children are read.
void readShadowColor(Watermark &w, const QString &v, const SettingsReadContext &)
{
    // A QR code's background was once written as an empty colour for
    // "Transparent"; read as a colour it would turn the square black.
    if (w.Type == WatermarkTypeQRCode && v.trimmed().isEmpty())
        w.ShadowColor = QColor(Qt::transparent);
    else
        w.ShadowColor = readColorText(v);
}

QString writeQRCodeBackground(const Watermark &w)
{
    // No background is written as a colour with alpha 0, which every reader
    // takes for transparent, never as an empty colour.
    return writeColorText(w.ShadowColor.isValid() ? w.ShadowColor : QColor(Qt::transparent));
}

// "IsGradient" true gives SolidBackground false. Children are applied in file order, so if a
// record also holds "SolidBackground", the later of the two decides.
void readGradientFlag(Watermark &w, const QString &v, const SettingsReadContext &)
{
    w.SolidBackground = !readFlag(v);
}

// Order is the format here: the reader pairs the first child with the first entry and so on, so an
// entry inserted in the middle would send older files' values to the wrong members. A group of
// five children sets the first five and leaves FontSize and IsRelative untouched.
WatermarkFields fontFields()
{
    // Read by position, whatever the children are called.
    static const WatermarkField fields[] = {
        text("Name", &Watermark::FontFamily),          flag("Bold", &Watermark::FontBold),
        flag("Italic", &Watermark::FontItalic),        flag("Underline", &Watermark::FontUnderline),
        flag("Strike", &Watermark::FontStrikethrough), int64ReadAs32("Size", &Watermark::FontSize),
        flag("IsRelative", &Watermark::IsRelative),
    };
    return fields;
}

// "ProportionalResize" is the font's size reference here, and the common list ends with the logo's
// under the same name. The reader tells them apart by order, first element to the font and last to
// the logo; a text record with a single such element sets both from it.
WatermarkFields textFields()
{
    static const WatermarkField fields[] = {
        text("Text", &Watermark::Text).readWith(readStoredText).writeWith(writeHashedText),
        group("Font", fontFields()),
        flag("Shadow", &Watermark::Shadow),
        colour("ShadowColor", &Watermark::ShadowColor).readWith(readShadowColor),
        colour("Color", &Watermark::TextColor),
        uint64ReadAs32("Alignment", &Watermark::Alignment),
        int32("TextEffect", &Watermark::TextEffect),
        flag("UseTransparentColor", &Watermark::UseTransparentColor),
        sizeReference("ProportionalResize", &Watermark::FontRelativeSize),
    };
    return fields;
}

// "GradeintType" is the name used in the file, so respelling it here would stop the reader from
// finding the value in files already written this way.
WatermarkFields shapeFields()
{
    static const WatermarkField fields[] = {
        int32("ShapeType", &Watermark::ShapeType),
        int64("Sides", &Watermark::Sides),
        real("ResizeHeight", &Watermark::ResizeHeight),
        real("ResizeWidth", &Watermark::ResizeWidth),
        real("Width", &Watermark::Width),
        real("Height", &Watermark::Height),
        colour("SolidColor", &Watermark::SolidColor).onlyWhenSet(),
        colour("FirstColor", &Watermark::FirstColor).onlyWhenSet(),
        colour("SecondColor", &Watermark::SecondColor).onlyWhenSet(),
        flag("SolidBackground", &Watermark::SolidBackground),
        flag("ResizeWidthByPercent", &Watermark::ResizeWidthByPercent),
        flag("ResizeHeightByPercent", &Watermark::ResizeHeightByPercent),
        int64ReadAs32("GradeintType", &Watermark::GradeintType),
    };
    return fields;
}

WatermarkFields qrCodeFields()
{
    static const WatermarkField fields[] = {
        text("Text", &Watermark::Text).readWith(readStoredText),
        real("ResizeWidth", &Watermark::ResizeWidth),
        int64("ResizeFormat", &Watermark::ResizeFormat),
        colour("ShadowColor", &Watermark::ShadowColor)
            .readWith(readShadowColor)
            .writeWith(writeQRCodeBackground),
    };
    return fields;
}

WatermarkFields imageFields()
{
    static const WatermarkField fields[] = {
        text("LogoPath", &Watermark::ImagePath),
        bytes("ImageData", &Watermark::ImageData),
        flag("Resize", &Watermark::Resize),
        flag("ResizebyWidth", &Watermark::ResizebyWidth),
        flag("PreserverAspectRatio", &Watermark::PreserverAspectRatio),
        int64("ResizeFormat", &Watermark::ResizeFormat),
        real("ResizeHeight", &Watermark::ResizeHeight),
        real("ResizeWidth", &Watermark::ResizeWidth),
        real("Width", &Watermark::Width),
        real("Height", &Watermark::Height),
        flag("IsTransparent", &Watermark::IsTransparent),
        flag("CreateBW", &Watermark::CreateBW),
        colour("TransparentColor", &Watermark::TransparentColor).onlyWhenSet(),
    };
    return fields;
}

} // namespace

// The writer uses this both for the "Type" attribute and, through watermarkKindFields, for the
// elements, so the two cannot disagree.
int32_t storedWatermarkKind(int32_t type)
{
    switch (type) {
    case WatermarkTypeText:
    case WatermarkTypeShape:
    case WatermarkTypeQRCode:
        return type;
    default:
        return WatermarkTypeImage;
    }
}

WatermarkFields watermarkKindFields(int32_t type)
{
    switch (storedWatermarkKind(type)) {
    case WatermarkTypeText:
        return textFields();
    case WatermarkTypeShape:
        return shapeFields();
    case WatermarkTypeQRCode:
        return qrCodeFields();
    default:
        return imageFields();
    }
}

WatermarkFields commonWatermarkFields()
{
    static const WatermarkField fields[] = {
        flag("IsEnabled", &Watermark::IsEnabled),
        real("Transparency", &Watermark::Transparency).readWith(readTransparency),
        int64ReadAs32("Rotation", &Watermark::Rotation),
        int32("Position", &Watermark::Position),
        int64ReadAs32("PaddingTop", &Watermark::PaddingTop),
        int64ReadAs32("PaddingRight", &Watermark::PaddingRight),
        int64ReadAs32("PaddingBottom", &Watermark::PaddingBottom),
        int64ReadAs32("PaddingLeft", &Watermark::PaddingLeft),
        int64ReadAs32("CustomPositionLeft", &Watermark::CustomPositionLeft),
        int64ReadAs32("CustomPositionTop", &Watermark::CustomPositionTop),
        flag("HTiling", &Watermark::HorizontalTiling),
        flag("VTiling", &Watermark::VerticalTiling),
        int64ReadAs32("HorizontalSpacing", &Watermark::HorizontalSpacing),
        int64ReadAs32("VerticalSpacing", &Watermark::VerticalSpacing),
        sizeReference("ProportionalResize", &Watermark::ImageProportionalResize),
    };
    return fields;
}

WatermarkFields earlierWatermarkNames()
{
    static const WatermarkField fields[] = {
        flag("ResizeImage", &Watermark::Resize),
        uint64ReadAs32("TextAlign", &Watermark::Alignment),
        int64ReadAs32("GradientType", &Watermark::GradeintType),
        flag("UseTransParentColor", &Watermark::UseTransparentColor),
        // The inverse of `SolidBackground`.
        flag("IsGradient", &Watermark::SolidBackground).readWith(readGradientFlag),
    };
    return fields;
}

EffectsFields borderFields()
{
    static const EffectsField fields[] = {
        colour("BorderColor", &PhotoEffects::BorderColor),
        int64("TopBorderThickness", &PhotoEffects::TopThickness),
        int64("LeftBorderThickness", &PhotoEffects::LeftThickness),
        int64("BottomBorderThickness", &PhotoEffects::BottomThickness),
        int64("RightBorderThickness", &PhotoEffects::RightThickness),
        flag("ApplyWatermarkOnBorder", &PhotoEffects::ApplyWatermarkOnBorder),
    };
    return fields;
}

// Spread is the blur radius and size the distance, as in current files. After a shadow colour of
// the earlier layout the reader swaps the two names before it looks here.
EffectsFields shadowFields()
{
    static const EffectsField fields[] = {
        colour("ShadowColor", &PhotoEffects::ShadowColor),
        int64("ShadowDirection", &PhotoEffects::Direction),
        int64("ShadowSpread", &PhotoEffects::BlurRadius),
        int64("ShadowSize", &PhotoEffects::Distance),
        flag("EnableShadow", &PhotoEffects::EnableShadow),
    };
    return fields;
}

// The order settles conflicts, as the reader keeps the first entry it meets for a name. It also
// keeps pointers to the entries after this vector is gone, which works because each list is backed
// by a static array.
std::vector<WatermarkFields> everyWatermarkFieldList()
{
    return {watermarkKindFields(WatermarkTypeText),
            watermarkKindFields(WatermarkTypeShape),
            watermarkKindFields(WatermarkTypeQRCode),
            watermarkKindFields(WatermarkTypeImage),
            commonWatermarkFields(),
            earlierWatermarkNames()};
}

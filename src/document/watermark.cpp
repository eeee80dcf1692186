/*
 * Builds watermark records with defaults for their kind, gives them a title for the list and
 * compares them. The constructor sets what a kind needs on top of the member initialisers in the
 * class, and the new...Watermark functions start from it and add the values for a record the user
 * is about to edit. Whether ImagePath and Text are left absent or set to empty is deliberate
 * throughout, because isEmptied tells the two apart.
 */
#include "document/watermark.h"

#include <tuple>

// A type outside the four kinds is accepted and keeps just the common defaults. Text records leave
// Text absent here, so isEmptied is false for them until something sets it; shapes leave both Text
// and ImagePath absent and so never start out as emptied.
Watermark::Watermark(int32_t type) : Type(type)
{
    Position = PositionTopLeft;
    IsEnabled = true;
    switch (type) {
    case WatermarkTypeImage:
        TypeImage = QStringLiteral("png-file-icon");
        // Empty, not absent: a logo record that never names its file is
        // dropped by the list rather than drawn as nothing.
        ImagePath = QString();
        Resize = false;
        ResizebyWidth = true;
        ResizeFormat = 1;
        PreserverAspectRatio = true;
        Width = 0;
        Height = 0;
        TransparentColor = QColor::fromRgbF(0, 0, 0, 1);
        IsTransparent = false;
        ImageProportionalResize = QStringLiteral("Width");
        break;
    case WatermarkTypeText:
        TypeImage = QStringLiteral("Normal");
        TextEffect = 0;
        UseTransparentColor = false;
        break;
    case WatermarkTypeShape:
        TypeImage = QStringLiteral("addShape");
        Width = 200;
        Height = 200;
        SolidColor = QColor::fromRgbF(1, 1, 1, 1);
        FirstColor = QColor::fromRgbF(1, 1, 1, 1);
        SecondColor = QColor::fromRgbF(0, 0, 0, 1);
        ShapeType = ShapeRectangle;
        SolidBackground = true;
        break;
    case WatermarkTypeQRCode:
        TypeImage = QStringLiteral("qr_icon");
        ResizeFormat = 0;
        ResizeWidth = 0.2f;
        ResizebyWidth = true;
        // Present but empty, so a QR code without content counts as emptied, like a logo without a
        // path.
        Text = QString();
        ShadowColor = QColor::fromRgbF(1, 1, 1, 1);
        break;
    default:
        break;
    }
}

Watermark Watermark::newTextWatermark()
{
    Watermark w(WatermarkTypeText);
    w.Alignment = AlignmentLeft;
    // The member default is 0, which is fully transparent, so a new record needs an opacity of its
    // own; 0.5 is half opaque.
    w.Transparency = 0.5f;
    // Turns the absent text into an empty one: until the editor fills it in, isEmptied is true.
    w.Text = QString();
    w.FontFamily = QStringLiteral("Arial");
    w.FontSize = 7;
    w.IsRelative = true;
    w.FontRelativeSize = QStringLiteral("Height");
    w.FontBold = true;
    w.FontItalic = false;
    w.FontUnderline = false;
    w.FontStrikethrough = false;
    w.TextColor = QColor::fromRgbF(1, 1, 1, 1);
    w.ShadowColor = QColor::fromRgbF(0, 0, 0, 1);
    w.Shadow = true;
    w.Position = PositionTopLeft;
    return w;
}

Watermark Watermark::newImageWatermark()
{
    Watermark w(WatermarkTypeImage);
    w.Transparency = 0.5f;
    w.ImagePath = QString();
    w.Position = PositionTopLeft;
    return w;
}

Watermark Watermark::newShapeWatermark()
{
    Watermark w(WatermarkTypeShape);
    w.Transparency = 0.5f;
    w.Position = PositionTopLeft;
    return w;
}

Watermark Watermark::newQRCodeWatermark()
{
    return Watermark(WatermarkTypeQRCode);
}

QString shapeName(int32_t shapeType)
{
    switch (shapeType) {
    case ShapeRectangle:
        return QStringLiteral("Rectangle");
    case ShapeEllipse:
        return QStringLiteral("Ellipse");
    case ShapePolygon:
        return QStringLiteral("Polygon");
    case ShapeLine:
        return QStringLiteral("Line");
    // Covers 0 too, the value ShapeType has in records that are not shapes.
    default:
        return QString();
    }
}

static QString oneLine(const std::optional<QString> &text)
{
    QString s = text.value_or(QString());
    // The pair must go first: "A\r\nB" becomes "A B", whereas replacing single characters first
    // would leave two spaces.
    s.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    s.replace(QLatin1Char('\n'), QLatin1Char(' '));
    s.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return s;
}

// Chooses by Type alone, so leftover values in fields of another kind do not show. A shape with an
// unknown code is titled "Shape - " with nothing after it.
QString Watermark::listTitle() const
{
    switch (Type) {
    case WatermarkTypeImage:
        return ImagePath.value_or(QString());
    case WatermarkTypeShape:
        return QStringLiteral("Shape - ") + shapeName(ShapeType);
    case WatermarkTypeText:
    case WatermarkTypeQRCode:
        return oneLine(Text);
    default:
        return QString();
    }
}

// Ties references rather than copies, so the tuple must not outlive the record. A field added to
// the struct has to be added here as well, or operator== will not notice a change in it.
static auto fields(const Watermark &w)
{
    return std::tie(w.Type, w.ImagePath, w.TypeImage, w.Text, w.FontFamily, w.FontSize, w.FontBold,
                    w.FontItalic, w.FontUnderline, w.FontStrikethrough, w.Shadow, w.TextColor,
                    w.ShadowColor, w.Transparency, w.Rotation, w.Position, w.CustomPositionLeft,
                    w.CustomPositionTop, w.HorizontalTiling, w.HorizontalSpacing, w.VerticalTiling,
                    w.VerticalSpacing, w.PaddingLeft, w.PaddingTop, w.PaddingRight, w.PaddingBottom,
                    w.IsRelative, w.FontRelativeSize, w.IsEnabled, w.Alignment, w.Resize,
                    w.PreserverAspectRatio, w.Height, w.Width, w.ResizeHeight, w.ResizeWidth,
                    w.ResizeFormat, w.Sides, w.ResizebyWidth, w.ImageProportionalResize,
                    w.ImageData, w.ResizeHeightByPercent, w.ResizeWidthByPercent, w.SolidBackground,
                    w.IsTransparent, w.CreateBW, w.UseTransparentColor, w.ShapeType, w.TextEffect,
                    w.GradeintType, w.SolidColor, w.FirstColor, w.SecondColor, w.TransparentColor);
}

bool Watermark::operator==(const Watermark &other) const
{
    // Floats are compared exactly, and an absent text or path differs from an empty one.
    return fields(*this) == fields(other);
}

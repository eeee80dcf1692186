#pragma once
// One entry of the ordered watermark list. One plain record serves the four
// kinds (logo, text, shape, QR code); the kind decides which fields matter.
// Fields are public and named as they are stored in settings files. Writing a
// field never validates: consumers clamp where they need to.

#include <QByteArray>
#include <QColor>
#include <QString>
#include <cstdint>
#include <optional>

enum WatermarkType : int32_t {
    WatermarkTypeImage = 0,
    WatermarkTypeText = 1,
    WatermarkTypeShape = 2,
    WatermarkTypeQRCode = 3,
};

enum WatermarkPosition : int32_t {
    PositionTopLeft = 1,
    PositionTopCenter = 2,
    PositionTopRight = 3,
    PositionMiddleLeft = 4,
    PositionCenter = 5,
    PositionMiddleRight = 6,
    PositionBottomLeft = 7,
    PositionBottomCenter = 8,
    PositionBottomRight = 9,
    PositionCustom = 10,
};

enum ShapeKind : int32_t {
    ShapeRectangle = 1,
    ShapeEllipse = 2,
    ShapePolygon = 3,
    ShapeLine = 4,
};

// Text alignment codes as stored in files: 0 left, 1 right, 2 centre.
enum TextAlignmentCode : uint64_t {
    AlignmentLeft = 0,
    AlignmentRight = 1,
    AlignmentCenter = 2,
};

struct Watermark {
    // Makes a record of the given kind with that kind's defaults.
    explicit Watermark(int32_t type = WatermarkTypeText);

    int32_t Type = WatermarkTypeText;
    // Absent and empty differ: an absent text (shapes, logos) is not "empty".
    std::optional<QString> ImagePath;
    QString TypeImage; // resource name of the list icon, never stored
    std::optional<QString> Text;
    QString FontFamily;
    int64_t FontSize = 0;
    bool FontBold = false;
    bool FontItalic = false;
    bool FontUnderline = false;
    bool FontStrikethrough = false;
    bool Shadow = false;
    QColor TextColor;          // invalid = not set
    QColor ShadowColor;        // text: shadow colour; QR code: background colour
    float Transparency = 0.0f; // an opacity: 1.0 is opaque
    int64_t Rotation = 0;      // whole degrees, positive turns clockwise
    int32_t Position = PositionTopLeft;
    int64_t CustomPositionLeft = 0;
    int64_t CustomPositionTop = 0;
    bool HorizontalTiling = false;
    int64_t HorizontalSpacing = 0;
    bool VerticalTiling = false;
    int64_t VerticalSpacing = 0;
    int64_t PaddingLeft = 0;
    int64_t PaddingTop = 0;
    int64_t PaddingRight = 0;
    int64_t PaddingBottom = 0;
    bool IsRelative = false;
    QString FontRelativeSize;
    bool IsEnabled = true;
    uint64_t Alignment = AlignmentLeft;
    bool Resize = false;
    bool PreserverAspectRatio = false;
    float Height = 0.0f;
    float Width = 0.0f;
    float ResizeHeight = 0.0f;
    float ResizeWidth = 0.0f;
    int64_t ResizeFormat = 0;
    int64_t Sides = 0;
    bool ResizebyWidth = false;
    QString ImageProportionalResize;
    QByteArray ImageData; // persistent reference to the logo file
    bool ResizeHeightByPercent = false;
    bool ResizeWidthByPercent = false;
    bool SolidBackground = false;
    bool IsTransparent = false;
    bool CreateBW = false;
    bool UseTransparentColor = false;
    int32_t ShapeType = 0;
    int32_t TextEffect = 0; // 0 none, any other value embossed (3 is written)
    int64_t GradeintType = 0;
    QColor SolidColor;
    QColor FirstColor;
    QColor SecondColor;
    QColor TransparentColor;

    // Settings the add commands put on a new record before its editor opens.
    static Watermark newTextWatermark();
    static Watermark newImageWatermark();
    static Watermark newShapeWatermark();
    static Watermark newQRCodeWatermark();

    // The text the watermark list shows for this record.
    QString listTitle() const;

    // A record whose text or logo path is the empty string (not absent, as
    // in shapes): the watermark list drops it when it is loaded or added and
    // removes it when an edit empties it. Both front ends load by this rule.
    bool isEmptied() const
    {
        return (ImagePath && ImagePath->isEmpty()) || (Text && Text->isEmpty());
    }

    bool operator==(const Watermark &other) const;
    bool operator!=(const Watermark &other) const { return !(*this == other); }
};

// "Rectangle", "Ellipse", "Polygon", "Line", or empty for any other code.
QString shapeName(int32_t shapeType);

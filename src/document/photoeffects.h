#pragma once
// The photo effect of a watermark list: a coloured border with its own
// thickness per side and a drop shadow cast by the bordered photo.

#include <QColor>
#include <cstdint>

struct PhotoEffects {
    int64_t TopThickness = 10;
    int64_t LeftThickness = 10;
    int64_t RightThickness = 10;
    int64_t BottomThickness = 10;
    QColor BorderColor = QColor::fromRgbF(0, 0, 0, 1);
    QColor ShadowColor = QColor::fromRgbF(0, 0, 0, 1); // drawn with its own alpha
    int64_t BlurRadius = 0;
    int64_t Distance = 0;
    // Where the shadow falls, counter-clockwise from rightward with y up:
    // 0 all around; 45 up-right ... 315 down-right; 360 right.
    int64_t Direction = 0;
    bool SameBorder = false; // stored with the record, read by nothing
    bool ApplyWatermarkOnBorder = false;
    bool EnableShadow = true;

    bool operator==(const PhotoEffects &o) const
    {
        return TopThickness == o.TopThickness && LeftThickness == o.LeftThickness &&
               RightThickness == o.RightThickness && BottomThickness == o.BottomThickness &&
               BorderColor == o.BorderColor && ShadowColor == o.ShadowColor &&
               BlurRadius == o.BlurRadius && Distance == o.Distance && Direction == o.Direction &&
               SameBorder == o.SameBorder && ApplyWatermarkOnBorder == o.ApplyWatermarkOnBorder &&
               EnableShadow == o.EnableShadow;
    }
    bool operator!=(const PhotoEffects &o) const { return !(*this == o); }
};

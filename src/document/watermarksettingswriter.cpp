#include "document/watermarksettingswriter.h"

#include "document/base64.h"
#include "document/colortext.h"
#include "document/valuetext.h"
#include "document/xmltree.h"

#include <QXmlStreamWriter>

namespace {

QString sizeReferenceCode(const QString &name)
{
    if (name == QLatin1String("Height"))
        return QStringLiteral("2");
    if (name == QLatin1String("Longer Side"))
        return QStringLiteral("3");
    return QStringLiteral("1");
}

class Writer {
public:
    explicit Writer(QByteArray *out) : xml(out) {}

    void element(const char *name, const QString &value)
    {
        const QString safe = xmlSafeText(value);
        if (!safe.contains(QLatin1Char('\r'))) {
            xml.writeTextElement(QLatin1String(name), safe);
            return;
        }
        // A raw CR is read back by every XML parser as a line feed (line-end
        // normalisation); only a character reference keeps it.
        xml.writeStartElement(QLatin1String(name));
        const QStringList parts = safe.split(QLatin1Char('\r'));
        for (qsizetype i = 0; i < parts.size(); ++i) {
            if (i > 0)
                xml.writeEntityReference(QStringLiteral("#13"));
            if (!parts.at(i).isEmpty())
                xml.writeCharacters(parts.at(i));
        }
        xml.writeEndElement();
    }
    void flag(const char *name, bool value) { element(name, formatFlag(value)); }
    void integer(const char *name, int64_t value) { element(name, formatInt(value)); }
    void real(const char *name, double value) { element(name, formatFloat(value)); }
    void color(const char *name, const QColor &value) { element(name, writeColorText(value)); }
    void colorWhenSet(const char *name, const QColor &value)
    {
        if (value.isValid())
            color(name, value);
    }
    void start(const char *name) { xml.writeStartElement(QLatin1String(name)); }
    void end() { xml.writeEndElement(); }

    QXmlStreamWriter xml;
};

void writeTextBlock(Writer &x, const Watermark &w)
{
    QString text = w.Text.value_or(QString());
    text.replace(QLatin1Char('#'), QStringLiteral("&hash;"));
    x.element("Text", text);
    x.start("Font");
    x.element("Name", w.FontFamily);
    x.flag("Bold", w.FontBold);
    x.flag("Italic", w.FontItalic);
    x.flag("Underline", w.FontUnderline);
    x.flag("Strike", w.FontStrikethrough);
    x.integer("Size", w.FontSize);
    x.flag("IsRelative", w.IsRelative);
    x.end();
    x.flag("Shadow", w.Shadow);
    x.color("ShadowColor", w.ShadowColor);
    x.color("Color", w.TextColor);
    x.element("Alignment", formatUInt(w.Alignment));
    x.integer("TextEffect", w.TextEffect);
    x.flag("UseTransparentColor", w.UseTransparentColor);
    x.element("ProportionalResize", sizeReferenceCode(w.FontRelativeSize));
}

void writeShapeBlock(Writer &x, const Watermark &w)
{
    x.integer("ShapeType", w.ShapeType);
    x.integer("Sides", w.Sides);
    x.real("ResizeHeight", w.ResizeHeight);
    x.real("ResizeWidth", w.ResizeWidth);
    x.real("Width", w.Width);
    x.real("Height", w.Height);
    x.colorWhenSet("SolidColor", w.SolidColor);
    x.colorWhenSet("FirstColor", w.FirstColor);
    x.colorWhenSet("SecondColor", w.SecondColor);
    x.flag("SolidBackground", w.SolidBackground);
    x.flag("ResizeWidthByPercent", w.ResizeWidthByPercent);
    x.flag("ResizeHeightByPercent", w.ResizeHeightByPercent);
    x.integer("GradeintType", w.GradeintType);
}

void writeQRCodeBlock(Writer &x, const Watermark &w)
{
    x.element("Text", w.Text.value_or(QString()));
    x.real("ResizeWidth", w.ResizeWidth);
    x.integer("ResizeFormat", w.ResizeFormat);
    // No background is written as a colour with alpha 0, which every reader
    // takes for transparent, never as an empty colour.
    x.color("ShadowColor", w.ShadowColor.isValid() ? w.ShadowColor : QColor(Qt::transparent));
}

void writeImageBlock(Writer &x, const Watermark &w)
{
    x.element("LogoPath", w.ImagePath.value_or(QString()));
    x.element("ImageData", encodeBase64(w.ImageData));
    x.flag("Resize", w.Resize);
    x.flag("ResizebyWidth", w.ResizebyWidth);
    x.flag("PreserverAspectRatio", w.PreserverAspectRatio);
    x.integer("ResizeFormat", w.ResizeFormat);
    x.real("ResizeHeight", w.ResizeHeight);
    x.real("ResizeWidth", w.ResizeWidth);
    x.real("Width", w.Width);
    x.real("Height", w.Height);
    x.flag("IsTransparent", w.IsTransparent);
    x.flag("CreateBW", w.CreateBW);
    x.colorWhenSet("TransparentColor", w.TransparentColor);
}

void writeCommonBlock(Writer &x, const Watermark &w)
{
    x.flag("IsEnabled", w.IsEnabled);
    x.real("Transparency", w.Transparency);
    x.integer("Rotation", w.Rotation);
    x.integer("Position", w.Position);
    x.integer("PaddingTop", w.PaddingTop);
    x.integer("PaddingRight", w.PaddingRight);
    x.integer("PaddingBottom", w.PaddingBottom);
    x.integer("PaddingLeft", w.PaddingLeft);
    x.integer("CustomPositionLeft", w.CustomPositionLeft);
    x.integer("CustomPositionTop", w.CustomPositionTop);
    x.flag("HTiling", w.HorizontalTiling);
    x.flag("VTiling", w.VerticalTiling);
    x.integer("HorizontalSpacing", w.HorizontalSpacing);
    x.integer("VerticalSpacing", w.VerticalSpacing);
    x.element("ProportionalResize", sizeReferenceCode(w.ImageProportionalResize));
}

void writeWatermark(Writer &x, const Watermark &w)
{
    x.start("Watermark");
    switch (w.Type) {
    case WatermarkTypeText:
        x.xml.writeAttribute(QStringLiteral("Type"), QStringLiteral("1"));
        writeTextBlock(x, w);
        break;
    case WatermarkTypeShape:
        x.xml.writeAttribute(QStringLiteral("Type"), QStringLiteral("2"));
        writeShapeBlock(x, w);
        break;
    case WatermarkTypeQRCode:
        x.xml.writeAttribute(QStringLiteral("Type"), QStringLiteral("3"));
        writeQRCodeBlock(x, w);
        break;
    default:
        x.xml.writeAttribute(QStringLiteral("Type"), QStringLiteral("0"));
        writeImageBlock(x, w);
        break;
    }
    writeCommonBlock(x, w);
    x.end();
}

void writeEffects(Writer &x, const PhotoEffects &e)
{
    x.start("Effects");
    x.start("Border");
    x.color("BorderColor", e.BorderColor);
    x.integer("TopBorderThickness", e.TopThickness);
    x.integer("LeftBorderThickness", e.LeftThickness);
    x.integer("BottomBorderThickness", e.BottomThickness);
    x.integer("RightBorderThickness", e.RightThickness);
    x.flag("ApplyWatermarkOnBorder", e.ApplyWatermarkOnBorder);
    x.end();
    x.start("Shadow");
    x.color("ShadowColor", e.ShadowColor);
    x.integer("ShadowDirection", e.Direction);
    x.integer("ShadowSpread", e.BlurRadius);
    x.integer("ShadowSize", e.Distance);
    x.flag("EnableShadow", e.EnableShadow);
    x.end();
    x.end();
}

} // namespace

QByteArray writeWatermarkSettings(const WatermarkDocument &document)
{
    QByteArray out;
    Writer x(&out);
    x.xml.setAutoFormatting(false);
    x.xml.writeStartDocument();
    x.start("WatermarkList");
    for (const Watermark &w : document.watermarks)
        writeWatermark(x, w);
    if (document.effect)
        writeEffects(x, *document.effect);
    x.integer("SelectedFilter", document.selectedFilter);
    if (document.metadata)
        x.element("Metadata", QStringLiteral("1"));
    x.end();
    x.xml.writeEndDocument();
    // One line: drop the line break the stream writer ends the document with.
    if (out.endsWith('\n'))
        out.chop(1);
    return out;
}

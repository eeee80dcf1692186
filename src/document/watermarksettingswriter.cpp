/*
 * Turns a document into XML by walking the shared field lists, so the names, order and conversions
 * of the fields come from there and only the outer elements are named here. writeWatermarkSettings
 * writes the watermarks, the effect, the filter and the metadata flag in turn. Element values pass
 * through Writer::element, which drops characters XML cannot carry.
 */
#include "document/watermarksettingswriter.h"

#include "document/valuetext.h"
#include "document/watermarkfields.h"
#include "document/xmltree.h"

#include <QXmlStreamWriter>

namespace {

class Writer {
public:
    explicit Writer(QByteArray *out) : xml(out) {}

    void element(const char *name, const QString &value)
    {
        writeTextElementKeepingCR(xml, QLatin1String(name), value);
    }
    void start(const char *name) { xml.writeStartElement(QLatin1String(name)); }
    void end() { xml.writeEndElement(); }

    QXmlStreamWriter xml;
};

// A group becomes an element whose children are written from the same record, even when none of
// them yields a value. A field for which storedText returns nothing is left out.
template <typename Record>
void writeFields(Writer &x, SettingsFieldList<Record> fields, const Record &record)
{
    for (const SettingsField<Record> &field : fields) {
        if (field.kind == FieldKind::Group) {
            x.start(field.element);
            writeFields(x, field.children, record);
            x.end();
        } else if (const std::optional<QString> text = storedText(field, record)) {
            x.element(field.element, *text);
        }
    }
}

void writeWatermark(Writer &x, const Watermark &w)
{
    x.start("Watermark");
    x.xml.writeAttribute(QStringLiteral("Type"), QString::number(storedWatermarkKind(w.Type)));
    writeFields(x, watermarkKindFields(w.Type), w);
    writeFields(x, commonWatermarkFields(), w);
    x.end();
}

// Border has to come before Shadow, since the reader takes these two groups by position.
void writeEffects(Writer &x, const PhotoEffects &e)
{
    x.start("Effects");
    x.start("Border");
    writeFields(x, borderFields(), e);
    x.end();
    x.start("Shadow");
    writeFields(x, shadowFields(), e);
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
    // The capital L matters: the reader takes "Watermarklist" for the earlier layout and would
    // convert the transparency as a percentage.
    x.start("WatermarkList");
    for (const Watermark &w : document.watermarks)
        writeWatermark(x, w);
    if (document.effect)
        writeEffects(x, *document.effect);
    x.element("SelectedFilter", formatInt(document.selectedFilter));
    if (document.metadata)
        x.element("Metadata", QStringLiteral("1"));
    x.end();
    x.xml.writeEndDocument();
    // One line: drop the line break the stream writer ends the document with.
    if (out.endsWith('\n'))
        out.chop(1);
    return out;
}

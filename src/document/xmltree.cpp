/*
 * Builds a tree of elements from XML bytes and, for the writing side, filters text down to what
 * XML can carry and writes it with its carriage returns preserved. parseXmlTree keeps a stack of
 * the open elements, whose last entry receives new children; the two writing functions work on
 * strings and need no tree.
 */
#include "document/xmltree.h"

#include <QXmlStreamReader>

namespace {

// Settings files nest four levels at most; the bound keeps hostile input from
// exhausting the stack when the tree is destroyed.
constexpr size_t maximumDepth = 64;

} // namespace

std::optional<QString> XmlElement::attribute(const QString &attributeName) const
{
    if (!attributes.hasAttribute(attributeName))
        return std::nullopt;
    return attributes.value(attributeName).toString();
}

std::optional<XmlElement> parseXmlTree(const QByteArray &bytes, QString *error)
{
    QXmlStreamReader reader(bytes);
    std::optional<XmlElement> root;
    std::vector<XmlElement *> open;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            if (open.size() >= maximumDepth) {
                if (error)
                    *error = QStringLiteral("elements nested too deeply");
                return std::nullopt;
            }
            XmlElement element;
            element.name = reader.name().toString();
            element.attributes = reader.attributes();
            if (open.empty()) {
                root = std::move(element);
                open.push_back(&*root);
            } else {
                auto &siblings = open.back()->children;
                siblings.push_back(std::move(element));
                // The pointer stays valid while it is on the stack: this vector can grow, and move
                // its elements, only after the child has been closed and popped.
                open.push_back(&siblings.back());
            }
            break;
        }
        case QXmlStreamReader::EndElement:
            if (!open.empty())
                open.pop_back();
            break;
        case QXmlStreamReader::Characters:
            // An element holding "x" and then a child holding "y" ends up with "xy", the child
            // with "y".
            for (XmlElement *element : open)
                element->text += reader.text();
            break;
        default:
            break;
        }
    }
    // Input cut off inside an element ends the loop with an error, so a partial tree is not
    // returned.
    if (reader.hasError() || !root) {
        if (error)
            *error = reader.hasError() ? reader.errorString() : QStringLiteral("no root element");
        return std::nullopt;
    }
    return root;
}

QString xmlSafeText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A valid pair is copied whole; the test below would drop both halves.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            out += c;
            out += text.at(++i);
            continue;
        }
        const char16_t u = c.unicode();
        if (u == 0x9 || u == 0xA || u == 0xD || (u >= 0x20 && u <= 0xFFFD && !c.isSurrogate()))
            out += c;
    }
    return out;
}

void writeTextElementKeepingCR(QXmlStreamWriter &xml, const QString &name, const QString &value)
{
    const QString safe = xmlSafeText(value);
    if (!safe.contains(QLatin1Char('\r'))) {
        xml.writeTextElement(name, safe);
        return;
    }
    xml.writeStartElement(name);
    // For "a", CR, "b" the parts are "a" and "b" with one reference between them. A CR at the end
    // leaves an empty last part, so its reference is still written.
    const QStringList parts = safe.split(QLatin1Char('\r'));
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (i > 0)
            xml.writeEntityReference(QStringLiteral("#13"));
        if (!parts.at(i).isEmpty())
            xml.writeCharacters(parts.at(i));
    }
    xml.writeEndElement();
}

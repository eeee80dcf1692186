#include "document/watermarksettingsreader.h"

#include "document/colortext.h"
#include "document/valuetext.h"
#include "document/watermarkfields.h"
#include "document/xmltree.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <vector>

namespace {

// Every name a `Watermark` child may have, with the field it sets. The reader
// does not check that an element belongs to the record's kind; a name that
// several kinds write reads the same way in all of them.
const QHash<QString, const WatermarkField *> &watermarkFieldsByName()
{
    static const QHash<QString, const WatermarkField *> byName = [] {
        QHash<QString, const WatermarkField *> names;
        for (const WatermarkFields &list : everyWatermarkFieldList()) {
            for (const WatermarkField &field : list) {
                const QString name = QString::fromLatin1(field.element);
                if (!names.contains(name))
                    names.insert(name, &field);
            }
        }
        return names;
    }();
    return byName;
}

void readGroupByPosition(Watermark &w, const WatermarkField &group, const XmlElement &element,
                         const SettingsReadContext &context)
{
    // A shorter group sets what it has.
    const size_t n = std::min(element.children.size(), group.children.size());
    for (size_t i = 0; i < n; ++i)
        applyStoredText(group.children[i], w, element.children[i].text, context);
}

// Size references share one element name. A record's blocks hold one (the
// logo's, among the common elements) or, for text, two (the font's first):
// the first element read restores the first and the last element the last.
void readSizeReferences(Watermark &w, const std::vector<const XmlElement *> &elements,
                        const SettingsReadContext &context)
{
    std::vector<const WatermarkField *> fields;
    for (const WatermarkFields &list : {watermarkKindFields(w.Type), commonWatermarkFields()}) {
        for (const WatermarkField &field : list) {
            if (field.kind == FieldKind::SizeReference)
                fields.push_back(&field);
        }
    }
    if (elements.empty() || fields.empty())
        return;
    if (fields.size() > 1)
        applyStoredText(*fields.front(), w, elements.front()->text, context);
    applyStoredText(*fields.back(), w, elements.back()->text, context);
}

Watermark readWatermark(const XmlElement &element, const SettingsReadContext &context)
{
    const QString typeText =
        element.attribute(QStringLiteral("Type"))
            .value_or(element.attribute(QStringLiteral("type")).value_or(QStringLiteral("0")));
    Watermark w(readInt32(typeText));

    std::vector<const XmlElement *> sizeReferences;
    const auto &byName = watermarkFieldsByName();
    for (const XmlElement &child : element.children) {
        const auto it = byName.find(child.name);
        if (it == byName.end())
            continue;
        const WatermarkField &field = *it.value();
        if (field.kind == FieldKind::Group)
            readGroupByPosition(w, field, child, context);
        else if (field.kind == FieldKind::SizeReference)
            sizeReferences.push_back(&child);
        else
            applyStoredText(field, w, child.text, context);
    }
    readSizeReferences(w, sizeReferences, context);
    return w;
}

// Files whose shadow colour is hexadecimal come from the earlier layout,
// which stored distance and blur radius under each other's names.
QString currentShadowName(const QString &name, bool earlierLayout)
{
    if (earlierLayout && name == QLatin1String("ShadowSpread"))
        return QStringLiteral("ShadowSize");
    if (earlierLayout && name == QLatin1String("ShadowSize"))
        return QStringLiteral("ShadowSpread");
    return name;
}

PhotoEffects readEffects(const XmlElement &element)
{
    // The groups are taken by position, whatever their names; their children
    // by name.
    PhotoEffects e;
    const SettingsReadContext context;
    const auto &groups = element.children;
    if (!groups.empty()) {
        for (const XmlElement &c : groups[0].children) {
            if (const EffectsField *field = fieldNamed(borderFields(), c.name))
                applyStoredText(*field, e, c.text, context);
        }
    }
    if (groups.size() > 1) {
        bool legacyShadow = false;
        for (const XmlElement &c : groups[1].children) {
            if (c.name == QLatin1String("ShadowColor")) {
                e.ShadowColor = readColorText(c.text, &legacyShadow);
            } else if (const EffectsField *field =
                           fieldNamed(shadowFields(), currentShadowName(c.name, legacyShadow))) {
                applyStoredText(*field, e, c.text, context);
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

std::optional<WatermarkDocument> readWatermarkSettings(const QByteArray &bytes, QString *error)
{
    const std::optional<XmlElement> root = parseXmlTree(bytes, error);
    if (!root)
        return std::nullopt;

    WatermarkDocument document;
    SettingsReadContext context;
    context.earlierLayout = root->name == QLatin1String("Watermarklist");
    document.earlierLayout = context.earlierLayout;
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

#pragma once
// A minimal element tree read with QXmlStreamReader, for the small settings
// files. Only elements count as children (white space between elements never
// shifts a positional child); each element keeps its text content, that is
// all character data inside it, descendants included. No DTD entity is ever
// fetched from outside the document.

#include <QString>
#include <QXmlStreamAttributes>
#include <QXmlStreamWriter>
#include <optional>
#include <vector>

struct XmlElement {
    QString name;
    QXmlStreamAttributes attributes;
    QString text;
    std::vector<XmlElement> children;

    // The value of the attribute, or nothing when absent.
    std::optional<QString> attribute(const QString &attributeName) const;
};

// The root element, or nothing when the bytes are not well-formed XML or nest
// deeper than any settings file does.
std::optional<XmlElement> parseXmlTree(const QByteArray &bytes, QString *error = nullptr);

// The text without the characters XML 1.0 cannot carry, not even escaped
// (most control characters, lone surrogates): one of them would make the
// whole file unreadable.
QString xmlSafeText(const QString &text);

// Writes `value` as the text of element `name`, through xmlSafeText, with
// each carriage return as a character reference: a raw CR is read back by
// every XML parser as a line feed (line-end normalisation).
void writeTextElementKeepingCR(QXmlStreamWriter &xml, const QString &name, const QString &value);

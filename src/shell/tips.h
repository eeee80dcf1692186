#pragma once
// The tips and the order they are shown in. A tips file has any root element;
// each child element is one tip, its `ID` attribute the key ("0", "1", ...)
// and its text the tip. The order is drawn once per reading, and the position
// carries on from one opening of the tips window to the next.

#include <QList>
#include <QMap>
#include <QString>
#include <cstdint>
#include <functional>

class Tips {
public:
    // Replaces the tips with those of `tipsXml` and draws the display order
    // with `random`. Bytes that do not parse change nothing and return false.
    bool read(const QByteArray &tipsXml, const std::function<uint32_t()> &random);

    // Position i shows the tip with ID i + (r mod (n - i)) for the next random
    // r: a tip may come at several positions and some at none.
    void shuffle(int64_t count, const std::function<uint32_t()> &random);
    // Advances to the next position (wrapping to 0) and returns its tip, so
    // the first tip shown after reading is the one at position 1.
    QString next();

    bool isEmpty() const { return m_texts.isEmpty(); }
    int64_t size() const { return m_texts.size(); }
    QString text(const QString &id) const { return m_texts.value(id); }
    // The ID shown at `position`; empty past the end.
    QString idAt(int64_t position) const { return m_order.value(position); }
    int64_t position() const { return m_position; }
    void clear();

private:
    QMap<QString, QString> m_texts; // tip text by ID
    QList<QString> m_order;         // tip ID by display position
    int64_t m_position = 0;
};

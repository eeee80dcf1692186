/*
 * Parses the tips into a map by ID and draws an order of IDs that next() walks through in a
 * circle. A repeated ID replaces the earlier text, so the order is as long as the number of
 * distinct IDs.
 */
#include "tips.h"

#include "document/xmltree.h"

bool Tips::read(const QByteArray &tipsXml, const std::function<uint32_t()> &random)
{
    const auto root = parseXmlTree(tipsXml);
    if (!root)
        return false;
    m_texts.clear();
    for (const XmlElement &tip : root->children) {
        if (auto id = tip.attribute(QStringLiteral("ID")))
            m_texts.insert(*id, tip.text.trimmed());
    }
    shuffle(m_texts.size(), random);
    m_position = 0;
    return true;
}

void Tips::shuffle(int64_t count, const std::function<uint32_t()> &random)
{
    m_order.clear();
    for (int64_t i = 0; i < count; ++i) {
        const uint32_t r = random();
        // With three tips, i = 1 and r = 5 give 1 + 5 % 2 = 2, the last ID.
        m_order.append(QString::number(i + int64_t(r % uint64_t(count - i))));
    }
}

QString Tips::next()
{
    if (m_texts.isEmpty())
        return QString();
    ++m_position;
    if (m_position >= m_texts.size())
        m_position = 0;
    return m_texts.value(idAt(m_position));
}

void Tips::clear()
{
    m_texts.clear();
    m_order.clear();
    m_position = 0;
}

/*
 * Walks the marker segments by reading the device forward, so the caller must not move it between
 * calls. next() reads a marker and its length and stops at the payload, which payload() reads or
 * the following next() skips. Once m_open is false, the walk cannot resume.
 */
#include "macros/jpegsegments.h"

JpegSegments::JpegSegments(QIODevice &file) : m_file(file)
{
    m_isJpeg = m_open = file.read(2) == QByteArray("\xff\xd8", 2);
}

bool JpegSegments::next()
{
    if (!m_open)
        return false;
    if (!m_read && !m_file.seek(m_file.pos() + m_size))
        return m_open = false;
    // Stays true for a stand-alone marker, so payload() returns nothing and the following next()
    // skips nothing.
    m_read = true;
    QByteArray marker = m_file.read(2);
    // Fill bytes may stand before a marker.
    while (marker.size() == 2 && uchar(marker[0]) == 0xff && uchar(marker[1]) == 0xff)
        marker = marker.mid(1) + m_file.read(1);
    if (marker.size() != 2 || uchar(marker[0]) != 0xff)
        return m_open = false;
    m_code = uchar(marker[1]);
    if (m_code == 0xd9 || m_code == 0xda)
        return m_open = false;
    m_standsAlone = m_code == 0x01 || (m_code >= 0xd0 && m_code <= 0xd7);
    m_size = 0;
    if (m_standsAlone)
        return true;
    const QByteArray length = m_file.read(2);
    if (length.size() != 2)
        return m_open = false;
    // The stored length counts its own two bytes: 0x00 0x10 leaves 14 payload bytes, and a value
    // below 2 ends the walk.
    m_size = (uchar(length[0]) << 8 | uchar(length[1])) - 2;
    if (m_size < 0)
        return m_open = false;
    m_read = false;
    return true;
}

QByteArray JpegSegments::payload()
{
    if (m_read)
        return QByteArray();
    m_read = true;
    QByteArray data = m_file.read(m_size);
    if (data.size() != m_size) {
        m_open = false;
        m_endedInside = true;
        return QByteArray();
    }
    return data;
}

QByteArray JpegSegments::markerBytes() const
{
    QByteArray bytes("\xff", 1);
    bytes += char(m_code);
    if (!m_standsAlone) {
        bytes += char((m_size + 2) >> 8);
        bytes += char((m_size + 2) & 0xff);
    }
    return bytes;
}

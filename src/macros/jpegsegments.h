#pragma once
// Walks the segments of a JPEG file that come before its image data.

#include <QByteArray>
#include <QIODevice>

class JpegSegments {
public:
    // `file` open for reading at its start; nothing is walked when it does
    // not begin as a JPEG.
    explicit JpegSegments(QIODevice &file);
    bool isJpeg() const { return m_isJpeg; }

    // Moves to the next segment; false at the image data, the end of the
    // image, or where the structure breaks off. The previous segment's
    // payload is skipped when it was not read.
    bool next();

    uchar code() const { return m_code; }
    // A marker without a length or payload (TEM, RSTn).
    bool standsAlone() const { return m_standsAlone; }
    // The payload, read once. When the file ends inside it, empty, and the
    // walk ends there.
    QByteArray payload();
    bool endedInside() const { return m_endedInside; }
    // The marker and length bytes as they stand before the payload.
    QByteArray markerBytes() const;

private:
    QIODevice &m_file;
    bool m_isJpeg = false;
    bool m_open = false;
    bool m_endedInside = false;
    uchar m_code = 0;
    bool m_standsAlone = false;
    int m_size = 0;
    bool m_read = true;
};

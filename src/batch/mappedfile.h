#pragma once
// A photo file mapped whole into memory, for decoders that want all of it at
// once: mapping spares the copy, and the pages are only touched as the
// decoder reads them.

#include <QFile>
#include <QString>
#include <cstddef>
#include <cstdint>

class MappedFile {
public:
    explicit MappedFile(const QString &path) : m_file(path)
    {
        if (m_file.open(QIODevice::ReadOnly) && m_file.size() > 0)
            m_data = m_file.map(0, m_file.size());
    }
    const uint8_t *data() const { return m_data; }
    size_t size() const { return m_data ? size_t(m_file.size()) : 0; }

private:
    QFile m_file;
    uchar *m_data = nullptr;
};

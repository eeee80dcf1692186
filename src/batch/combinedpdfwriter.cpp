#include "batch/combinedpdfwriter.h"

#include "batch/pdfencoder.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryFile>

CombinedPdfWriter::CombinedPdfWriter(const QString &outputFolder) : m_folder(outputFolder) {}

CombinedPdfWriter::~CombinedPdfWriter()
{
    discard();
}

bool CombinedPdfWriter::open(QString *error)
{
    m_file = std::make_unique<QTemporaryFile>(
        QDir(m_folder).filePath(QStringLiteral(".WatermarkedPhotos-XXXXXX.pdf.part")));
    if (!m_file->open()) {
        m_failure = QStringLiteral("The combined PDF cannot be created in %1: %2")
                        .arg(m_folder, m_file->errorString());
        m_file.reset();
        if (error)
            *error = m_failure;
        return false;
    }
    m_writer = std::make_unique<QPdfWriter>(m_file.get());
    m_writer->setResolution(72);
    m_writer->setCreator(QStringLiteral("Orlisk"));
    return true;
}

bool CombinedPdfWriter::addPage(const QImage &image, QString *error)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_failure.isEmpty()) {
        if (error)
            *error = m_failure;
        return false;
    }
    if (image.isNull()) {
        if (error)
            *error = QStringLiteral("Watermarking failed.");
        return false;
    }
    if (!m_writer && !open(error))
        return false;
    setPdfPageSize(m_writer.get(), image);
    if (!m_painter) {
        m_painter = std::make_unique<QPainter>();
        if (!m_painter->begin(m_writer.get())) {
            m_failure = QStringLiteral("The combined PDF could not be started.");
            if (error)
                *error = m_failure;
            return false;
        }
    } else if (!m_writer->newPage()) {
        m_failure = QStringLiteral("The combined PDF could not take another page.");
        if (error)
            *error = m_failure;
        return false;
    }
    drawPdfPage(m_painter.get(), image);
    ++m_pages;
    return true;
}

int CombinedPdfWriter::pageCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_pages;
}

void CombinedPdfWriter::close()
{
    if (m_painter && m_painter->isActive())
        m_painter->end();
    m_painter.reset();
    m_writer.reset();
}

QString CombinedPdfWriter::finish(QString *error)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto fail = [&](const QString &text) {
        if (error)
            *error = text;
        close();
        m_file.reset();
        return QString();
    };
    if (!m_failure.isEmpty())
        return fail(m_failure);
    if (m_pages == 0 || !m_file)
        return fail(QStringLiteral("The combined PDF has no pages."));
    close();
    if (!m_file->flush() || m_file->error() != QFileDevice::NoError)
        return fail(
            QStringLiteral("The combined PDF could not be written: %1").arg(m_file->errorString()));
    m_file->close();
    // rename() never replaces an existing file, so a name taken meanwhile is
    // skipped rather than overwritten.
    for (int counter = 0; counter < 100000; ++counter) {
        const QString name = counter == 0 ? QStringLiteral("WatermarkedPhotos.pdf")
                                          : QStringLiteral("WatermarkedPhotos%1.pdf").arg(counter);
        const QString target = QDir(m_folder).filePath(name);
        if (QFile::exists(target))
            continue;
        if (m_file->rename(target)) {
            m_file->setAutoRemove(false);
            // Temporary files are private; the document is an ordinary output.
            QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                              QFile::ReadOther);
            m_file.reset();
            m_pages = 0;
            return target;
        }
    }
    return fail(
        QStringLiteral("The combined PDF could not be named: %1").arg(m_file->errorString()));
}

void CombinedPdfWriter::discard()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    close();
    m_file.reset(); // QTemporaryFile removes the file
    m_pages = 0;
}

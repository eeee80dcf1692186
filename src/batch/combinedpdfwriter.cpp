/*
 * Photos become pages of one PDF that is written as they arrive and gets its public name only in
 * finish(). The first addPage() call builds a chain in which the painter draws into the writer and
 * the writer into the OutputFile; close() ends the first two and leaves the file. addPage(),
 * pageCount(), finish() and discard() hold m_mutex, while open() and close() rely on their caller
 * holding it, as it is not recursive. m_failure keeps the first fatal error, and later pages and
 * finish() are then refused with that text.
 */
#include "batch/combinedpdfwriter.h"

#include "batch/outputfile.h"
#include "batch/pdfencoder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>

CombinedPdfWriter::CombinedPdfWriter(const QString &outputFolder) : m_folder(outputFolder) {}

CombinedPdfWriter::~CombinedPdfWriter()
{
    // After a successful finish() m_file is already empty, so the named PDF stays.
    discard();
}

// Called for the first page, so a run without pages creates no file.
bool CombinedPdfWriter::open(QString *error)
{
    m_file = std::make_unique<OutputFile>(
        QDir(m_folder).filePath(QStringLiteral("WatermarkedPhotos.pdf")));
    QString reason;
    if (!m_file->open(&reason)) {
        m_failure = QCoreApplication::translate("CombinedPdfWriter",
                                                "The combined PDF cannot be created in %1: %2")
                        .arg(m_folder, m_file->reason());
        m_file.reset();
        if (error)
            *error = m_failure;
        return false;
    }
    m_writer = std::make_unique<QPdfWriter>(m_file->device());
    // At 72 dots per inch one painter unit is one point, so a 3000 by 2000 photo maps 1:1 onto
    // 3000 by 2000 points.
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
    // An empty photo fails alone: m_failure stays unset and other pages can still follow.
    if (image.isNull()) {
        if (error)
            *error = QCoreApplication::translate(
                "CombinedPdfWriter", "Watermarking failed: the photo's page has no pixels.");
        return false;
    }
    if (!m_writer && !open(error))
        return false;
    // A page takes its size when it starts, so this comes before both begin() and newPage().
    setPdfPageSize(m_writer.get(), image);
    // begin() starts the first page itself; newPage() is needed from the second one on.
    if (!m_painter) {
        m_painter = std::make_unique<QPainter>();
        if (!m_painter->begin(m_writer.get())) {
            m_failure = QCoreApplication::translate("CombinedPdfWriter",
                                                    "The combined PDF could not be started.");
            if (error)
                *error = m_failure;
            return false;
        }
    } else if (!m_writer->newPage()) {
        const QString reason = m_file->writeError();
        m_failure = reason.isEmpty()
                        ? QCoreApplication::translate(
                              "CombinedPdfWriter", "The combined PDF could not take another page.")
                        : QCoreApplication::translate("CombinedPdfWriter",
                                                      "The combined PDF could not be written: %1")
                              .arg(reason);
        if (error)
            *error = m_failure;
        return false;
    }
    drawPdfPage(m_painter.get(), image);
    // A disk that is full is said at once, not after every later page.
    const QString reason = m_file->writeError();
    if (!reason.isEmpty()) {
        m_failure = QCoreApplication::translate("CombinedPdfWriter",
                                                "The combined PDF could not be written: %1")
                        .arg(reason);
        if (error)
            *error = m_failure;
        return false;
    }
    ++m_pages;
    return true;
}

int CombinedPdfWriter::pageCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_pages;
}

// The painter ends before its writer goes, and it is inactive if begin() failed.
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
        return fail(
            QCoreApplication::translate("CombinedPdfWriter", "The combined PDF has no pages."));
    // Ending the painter writes the closing part of the PDF, so it has to happen before
    // finishWriting().
    close();
    QString reason;
    if (!m_file->finishWriting(&reason))
        return fail(QCoreApplication::translate("CombinedPdfWriter",
                                                "The combined PDF could not be written: %1")
                        .arg(m_file->reason()));
    // The name is only taken if no file has it, so a name taken meanwhile
    // (by another run into the same folder) is skipped rather than replaced.
    for (int counter = 0; counter < 100000; ++counter) {
        // With WatermarkedPhotos.pdf and WatermarkedPhotos1.pdf present, counter 2 gives
        // WatermarkedPhotos2.pdf.
        const QString name = counter == 0 ? QStringLiteral("WatermarkedPhotos.pdf")
                                          : QStringLiteral("WatermarkedPhotos%1.pdf").arg(counter);
        const QString target = QDir(m_folder).filePath(name);
        if (QFile::exists(target))
            continue;
        // Separates a name lost since the check above, which moves on to the next number, from a
        // failure that ends the search.
        bool taken = false;
        if (m_file->commitWithoutReplacing(target, &taken, &reason)) {
            // With no file, no writer and a zero count, another addPage() would begin a new
            // document.
            m_file.reset();
            m_pages = 0;
            return target;
        }
        if (!taken)
            return fail(QCoreApplication::translate("CombinedPdfWriter",
                                                    "The combined PDF could not be named: %1")
                            .arg(m_file->reason()));
    }
    return fail(QCoreApplication::translate(
        "CombinedPdfWriter", "The combined PDF could not be named: every name is taken."));
}

// m_failure is kept, so a writer that has failed still refuses pages afterwards.
void CombinedPdfWriter::discard()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    close();
    m_file.reset(); // removes the private file
    m_pages = 0;
}

#pragma once
// The single PDF of a run with CombineToSinglePDF: pages are written one by
// one into a private file in the output folder (see OutputFile), so the
// document is never held whole in memory and its name only ever holds a
// complete document. finish() names it "WatermarkedPhotos.pdf", or
// "WatermarkedPhotos1.pdf" and so on when that name is taken; discard() (or
// destruction before finish) removes the temporary file. Thread-safe; pages
// appear in the order addPage is called.

#include <QImage>
#include <QString>
#include <memory>
#include <mutex>

class QPainter;
class QPdfWriter;
class OutputFile;

class CombinedPdfWriter {
public:
    explicit CombinedPdfWriter(const QString &outputFolder);
    ~CombinedPdfWriter();

    CombinedPdfWriter(const CombinedPdfWriter &) = delete;
    CombinedPdfWriter &operator=(const CombinedPdfWriter &) = delete;

    // Adds a page of image.width() x image.height() points filled by `image`.
    bool addPage(const QImage &image, QString *error = nullptr);
    int pageCount() const;
    // Closes the document and moves it to its final name; returns that path,
    // or an empty string (with `error`) when there are no pages or it fails.
    QString finish(QString *error = nullptr);
    void discard();

private:
    bool open(QString *error);
    void close();

    QString m_folder;
    mutable std::mutex m_mutex;
    std::unique_ptr<OutputFile> m_file;
    std::unique_ptr<QPdfWriter> m_writer;
    std::unique_ptr<QPainter> m_painter;
    int m_pages = 0;
    QString m_failure;
};

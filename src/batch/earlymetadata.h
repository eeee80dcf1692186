#pragma once
// Metadata for a JPEG output whose markers are known before its coded data:
// a file of the markers alone goes to the metadata writer (ExifTool) while
// the coded data is still being made, and the output then takes the markers
// that file comes back with. The writer's time so overlaps the photo's own
// work instead of following it.

#include <QByteArray>
#include <QString>
#include <functional>
#include <future>
#include <memory>
#include <vector>

class OutputFile;

class EarlyMetadata {
public:
    // Starts `finish` on a file beside `finalPath`, under a private name,
    // holding `header` (a JPEG's markers up to and including its scan
    // header) and the end of image, on a thread of its own.
    EarlyMetadata(const QString &finalPath, const std::vector<unsigned char> &header,
                  const std::function<void(const QString &path)> &finish);
    ~EarlyMetadata(); // waits for `finish`, then removes the file

    EarlyMetadata(const EarlyMetadata &) = delete;
    EarlyMetadata &operator=(const EarlyMetadata &) = delete;

    // Waits for `finish`; then the markers the file came back with, those
    // before its scan header, which stand for the first `replaced()` bytes
    // of the header given. Empty when the file could not be written or read
    // back, or came back with another scan header.
    QByteArray markers();
    size_t replaced() const { return scanHeaderAt; }

private:
    std::vector<unsigned char> scanHeader; // the SOS segment
    size_t scanHeaderAt = 0;               // where it starts in the header
    std::unique_ptr<OutputFile> file;
    std::future<void> finished;
};

// Where the scan header (SOS) of the JPEG markers `data` starts, or 0 when
// the markers before it are not well formed.
size_t scanHeaderOffset(const unsigned char *data, size_t size);

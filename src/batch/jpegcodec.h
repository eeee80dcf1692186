#pragma once
// Direct libjpeg-turbo decoding into, and encoding from, 32-bit QImage pixels,
// whole or a few rows at a time. Qt's own JPEG plugin goes through 24-bit
// scanlines and converts every row; for the common colour photo that copy
// costs more than the rest of the I/O. Every path gives exactly what Qt's
// plugin gives with its default settings, and declines whatever it does not
// reproduce, so callers use Qt for that.

#include <QColorSpace>
#include <QImage>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>

class QIODevice;

// The pixels of an 8-bit, three-channel JPEG in Format_RGB32 as stored (no
// orientation applied), with the resolution and colour space Qt would record.
// A null image when the file is anything else, carries comments, or is
// damaged; then `damage`, when given, gets the decoder's reason for damage
// and stays empty otherwise. Warnings that change no pixel are logged. With
// a `reduction` of 2, 4 or 8 the DCT itself scales the photo down by that
// factor, each side rounded up.
QImage decodeJpegDirect(const QString &path, QString *damage = nullptr, int reduction = 1);

// The ink values of a four-channel (CMYK or YCCK) JPEG, one C, M, Y, K byte
// quadruple a pixel in the 32-bit words of a Format_RGB32 image; `inverted`
// tells whether 0 means full ink, as Adobe's writers store it. A null image
// for any other or a damaged file; `damage` as for decodeJpegDirect.
QImage decodeJpegCmyk(const QString &path, bool *inverted, QString *damage = nullptr);

// The decoder's reason when the JPEG at `path` cannot be decoded whole: data
// missing or corrupt, so that pixels would be filled in. Empty for a sound
// file (or one that cannot be opened).
QString jpegDamage(const QString &path);

// Decodes a JPEG a few rows at a time, exactly as decodeJpegDirect decodes
// it whole, for callers that use each row as soon as it exists.
class JpegRowDecoder {
public:
    enum Output {
        Rgb32,
        // One byte of luminance a pixel, as stored (without the colour
        // planes' transforms, so much faster): only for files whose stored
        // luminance is the brightness of their sRGB pixels, and not to be
        // turned by an orientation tag.
        Luminance,
    };
    explicit JpegRowDecoder(const QString &path, int reduction = 1, Output output = Rgb32);
    ~JpegRowDecoder();
    JpegRowDecoder(const JpegRowDecoder &) = delete;
    JpegRowDecoder &operator=(const JpegRowDecoder &) = delete;

    // Reads the header; false for a file decodeJpegDirect declines from it
    // (for Luminance, one that is not as that describes).
    bool start();
    QSize size() const;
    QColorSpace colorSpace() const; // of the embedded profile; invalid without one
    // Decodes the next `count` rows, in the 32-bit layout of Format_RGB32
    // (of Format_Grayscale8 for Luminance); false when the data cannot be
    // decoded.
    bool read(uchar *const *rows, int count);
    // After the last row: whether the file decoded without damage, which is
    // when decodeJpegDirect gives these pixels.
    bool finish();
    // The decoder's reason when the data turned out damaged, else empty.
    QString damage() const;
    // The resolution the file states, as Qt's reader records it.
    void recordDensity(QImage *image) const;

private:
    struct State;
    std::unique_ptr<State> m;
};

// Whether encodeJpegDirect writes what Qt's JPEG writer would for `image`.
bool canEncodeJpegDirect(const QImage &image);

// Encodes `image` (see canEncodeJpegDirect) at `quality` (0-100).
bool encodeJpegDirect(const QImage &image, int quality, QIODevice *device, QString *error);

// What encodeJpegRows writes: an image without its pixels.
struct JpegFrame {
    QSize size;
    int dotsPerMeterX = 0;
    int dotsPerMeterY = 0;
    QColorSpace colorSpace; // recorded as an ICC profile when valid
};

// Where encodeJpegRows takes the rows of a frame from, as they become final.
struct JpegRowGate {
    // Called with the number of rows the encoder needs: returns how many are
    // final (at least that many), or -1 to stop.
    std::function<int(int rows)> rowsReady;
    // Where a final row is, in the stored 32-bit layout of Format_RGB32.
    std::function<const uchar *(int row)> row;
};

// The bytes encodeJpegDirect writes for an image of that frame and those
// rows. When the gate stops it, false is returned with `error` as it was.
bool encodeJpegRows(const JpegFrame &frame, int quality, QIODevice *device, QString *error,
                    const JpegRowGate &gate);

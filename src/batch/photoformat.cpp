/*
 * Works out a photo's format from its leading bytes and maps each format to file extensions and a
 * display name. Detection on bytes runs a fixed sequence of signature tests in which the first
 * match wins, so the order of the tests is part of the result. Detection on a path feeds the start
 * of the file through that sequence, then looks again at a TIFF answer with the whole file at
 * hand. Nothing is kept between calls.
 */
#include "batch/photoformat.h"

#include "batch/tiffrawcheck.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>

namespace {

// The length is passed explicitly because several signatures contain NUL bytes, at which a C
// string would end. It must not exceed the literal's size. A head too short to hold the signature
// simply does not match.
bool startsWith(const QByteArray &head, int offset, const char *magic, int length)
{
    return head.size() >= offset + length && head.mid(offset, length) == QByteArray(magic, length);
}

// Does no bounds check: the caller must have made sure that four bytes exist at `offset`. Reading
// through unsigned char keeps bytes from 0x80 up from being sign-extended.
uint32_t bigEndian32(const QByteArray &bytes, int offset)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData() + offset);
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

// The brands of an ISO BMFF file's leading `ftyp` box: the major brand first,
// then the compatible ones.
QList<QByteArray> fileTypeBrands(const QByteArray &head)
{
    QList<QByteArray> brands;
    if (!startsWith(head, 4, "ftyp", 4) || head.size() < 16)
        return brands;
    const uint32_t boxSize = bigEndian32(head, 0);
    // Box sizes below 16 cannot hold the fields read here, so they give no brands.
    if (boxSize < 16)
        return brands;
    // The box may claim more than was read. Taking the minimum while still unsigned keeps a huge
    // declared size from turning negative as an int.
    const int end = int(std::min<uint32_t>(boxSize, uint32_t(head.size())));
    brands.append(head.mid(8, 4));
    // Bytes 12 to 15 hold the minor version, not a brand, and are skipped. A box of 24 bytes thus
    // gives the brands at 8, 16 and 20.
    for (int offset = 16; offset + 4 <= end; offset += 4)
        brands.append(head.mid(offset, 4));
    return brands;
}

// A brand counts wherever it stands in the list, so the specific ones are tested before the
// generic: major brand "mif1" with a compatible "heic" gives Heic, and Heif is left for files with
// no more specific brand.
PhotoFormat isoMediaFormat(const QList<QByteArray> &brands)
{
    if (brands.isEmpty())
        return PhotoFormat::Unknown;
    const auto has = [&brands](std::initializer_list<const char *> names) {
        for (const char *name : names)
            if (brands.contains(QByteArray(name)))
                return true;
        return false;
    };
    if (has({"crx "}))
        return PhotoFormat::Raw; // Canon CR3
    if (has({"jxl "}))
        return PhotoFormat::Jxl;
    if (has({"avif", "avis"}))
        return PhotoFormat::Avif;
    if (has({"heic", "heix", "heim", "heis", "hevc", "hevx"}))
        return PhotoFormat::Heic;
    if (has({"mif1", "msf1", "miaf"}))
        return PhotoFormat::Heif;
    return PhotoFormat::Unknown;
}

// Raw formats whose first bytes say so. Raw files laid out as plain TIFF
// (DNG, NEF, ARW, PEF, ...) need their directories read: see the raw decoder.
bool hasRawMagic(const QByteArray &head)
{
    // These files also begin with the plain TIFF signature, so this has to be tested before the
    // TIFF branch of the caller.
    if (startsWith(head, 0, "II*\0", 4) && startsWith(head, 8, "CR", 2))
        return true;                                  // Canon CR2
    for (const char *magic : {"IIRO", "IIRS", "MMOR", // Olympus ORF
                              "IIU\0",                // Panasonic RW2
                              "FOVb",                 // Sigma X3F
                              "IIII", "MMMM",         // Phase One IIQ
                              "\0MRM"})               // Minolta MRW
        if (startsWith(head, 0, magic, 4))
            return true;
    if (startsWith(head, 0, "II", 2) && startsWith(head, 6, "HEAPCCDR", 8))
        return true; // Canon CRW
    return startsWith(head, 0, "FUJIFILMCCD-RAW", 15);
}

} // namespace

// Raw signatures come before TIFF because some raw files share its first four bytes. The brand
// test comes last and supplies Unknown when nothing matched.
PhotoFormat detectPhotoFormat(const QByteArray &head)
{
    if (startsWith(head, 0, "\xFF\xD8\xFF", 3))
        return PhotoFormat::Jpeg;
    if (startsWith(head, 0, "\x89PNG\r\n\x1A\n", 8))
        return PhotoFormat::Png;
    if (startsWith(head, 0, "GIF87a", 6) || startsWith(head, 0, "GIF89a", 6))
        return PhotoFormat::Gif;
    // RIFF is a container for other content too, so the type at byte 8 decides; the size in
    // between is ignored.
    if (startsWith(head, 0, "RIFF", 4) && startsWith(head, 8, "WEBP", 4))
        return PhotoFormat::Webp;
    // Either a bare codestream or the container's signature box. That box precedes `ftyp`, so the
    // brand test would not find this file.
    if (startsWith(head, 0, "\xFF\x0A", 2) || startsWith(head, 0, "\0\0\0\x0CJXL \r\n\x87\n", 12))
        return PhotoFormat::Jxl;
    if (hasRawMagic(head))
        return PhotoFormat::Raw;
    if (startsWith(head, 0, "II*\0", 4) || startsWith(head, 0, "MM\0*", 4)) {
        // The directory check reads from a device, so the head is wrapped in one. A Tiff answer is
        // provisional when `head` is only part of the file.
        QBuffer buffer;
        buffer.setData(head);
        buffer.open(QIODevice::ReadOnly);
        return tiffHoldsCameraRaw(buffer) ? PhotoFormat::Raw : PhotoFormat::Tiff;
    }
    // Two letters are weak evidence, so a minimum length is required as well; a shorter head goes
    // on to the brand test.
    if (startsWith(head, 0, "BM", 2) && head.size() >= 26)
        return PhotoFormat::Bmp;
    return isoMediaFormat(fileTypeBrands(head));
}

PhotoFormat detectPhotoFormat(const QString &path)
{
    // Must come before the open, which on a FIFO could block waiting for a writer.
    if (!QFileInfo(path).isFile())
        return PhotoFormat::Unknown;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return PhotoFormat::Unknown;
    // A short file gives a shorter head, and an empty one ends as Unknown.
    const PhotoFormat format = detectPhotoFormat(file.read(kPhotoFormatHeadBytes));
    // The head may end before the directory that holds the sensor data.
    if (format == PhotoFormat::Tiff && tiffHoldsCameraRaw(file))
        return PhotoFormat::Raw;
    return format;
}

QString canonicalExtension(PhotoFormat format)
{
    // The first entry of the list is the one used for new files, so reordering a list in
    // formatExtensions changes output names: Tiff gives "tiff", not "tif".
    const QStringList extensions = formatExtensions(format);
    return format == PhotoFormat::Raw || extensions.isEmpty() ? QString() : extensions.first();
}

QStringList formatExtensions(PhotoFormat format)
{
    switch (format) {
    case PhotoFormat::Jpeg:
        return {QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("jpe"),
                QStringLiteral("jfif")};
    case PhotoFormat::Png:
        return {QStringLiteral("png")};
    case PhotoFormat::Gif:
        return {QStringLiteral("gif")};
    case PhotoFormat::Bmp:
        return {QStringLiteral("bmp"), QStringLiteral("dib")};
    case PhotoFormat::Tiff:
        return {QStringLiteral("tiff"), QStringLiteral("tif")};
    case PhotoFormat::Webp:
        return {QStringLiteral("webp")};
    case PhotoFormat::Heic:
        // Heic and Heif share the same three extensions and differ only in which comes first.
        return {QStringLiteral("heic"), QStringLiteral("heif"), QStringLiteral("hif")};
    case PhotoFormat::Heif:
        return {QStringLiteral("heif"), QStringLiteral("heic"), QStringLiteral("hif")};
    case PhotoFormat::Avif:
        return {QStringLiteral("avif")};
    case PhotoFormat::Jxl:
        return {QStringLiteral("jxl")};
    case PhotoFormat::Raw:
        // The order has no effect on canonicalExtension, which returns an empty string for Raw.
        return {QStringLiteral("dng"), QStringLiteral("cr2"), QStringLiteral("cr3"),
                QStringLiteral("crw"), QStringLiteral("nef"), QStringLiteral("nrw"),
                QStringLiteral("arw"), QStringLiteral("srf"), QStringLiteral("sr2"),
                QStringLiteral("raf"), QStringLiteral("orf"), QStringLiteral("rw2"),
                QStringLiteral("raw"), QStringLiteral("pef"), QStringLiteral("srw"),
                QStringLiteral("x3f"), QStringLiteral("mrw"), QStringLiteral("3fr"),
                QStringLiteral("iiq"), QStringLiteral("cap"), QStringLiteral("ori"),
                QStringLiteral("kdc"), QStringLiteral("dcr"), QStringLiteral("erf"),
                QStringLiteral("mef"), QStringLiteral("mos"), QStringLiteral("rwl")};
    // With no default label, compilers can warn when a new format is not handled here.
    case PhotoFormat::Unknown:
        break;
    }
    return {};
}

QString formatName(PhotoFormat format)
{
    switch (format) {
    case PhotoFormat::Jpeg:
        return QStringLiteral("JPEG");
    case PhotoFormat::Png:
        return QStringLiteral("PNG");
    case PhotoFormat::Gif:
        return QStringLiteral("GIF");
    case PhotoFormat::Bmp:
        return QStringLiteral("BMP");
    case PhotoFormat::Tiff:
        return QStringLiteral("TIFF");
    case PhotoFormat::Webp:
        return QStringLiteral("WebP");
    case PhotoFormat::Heic:
        return QStringLiteral("HEIC");
    case PhotoFormat::Heif:
        return QStringLiteral("HEIF");
    case PhotoFormat::Avif:
        return QStringLiteral("AVIF");
    case PhotoFormat::Jxl:
        return QStringLiteral("JPEG XL");
    case PhotoFormat::Raw:
        return QStringLiteral("camera raw");
    case PhotoFormat::Unknown:
        break;
    }
    return QStringLiteral("unknown");
}

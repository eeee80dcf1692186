/*
 * Reads a photo's EXIF and IPTC data through exiv2 and turns it into nested maps of Qt values,
 * together with a pixel size and a resolution. ReadPhotoProperties opens the file, and its
 * readFrom step hands the exiv2 data to ExifTree, IptcTree and ExifResolution. The two tree
 * builders convert each datum by its stored type and drop those with nothing to show, so one bad
 * value does not cost the rest. All exiv2 work in ReadPhotoProperties happens under one
 * process-wide mutex. If EXIF states no usable resolution, the file header is asked, and 72 dpi is
 * the last resort.
 */
#include "macros/photometadatareader.h"

#include "macros/exiv2compat.h"
#include "macros/exiv2setup.h"
#include "macros/headerresolution.h"
#include "macros/jpegmetadatahead.h"
#include "macros/photoproperties.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSet>
#include <QStringDecoder>
#include <QVariantList>
#include <QtDebug>
#include <cmath>
#include <optional>

namespace {

// Lists longer than this are blobs (thumbnails, tables), not values a
// watermark could show; they are kept as raw bytes.
constexpr long kMaxListLength = 64;
// Stricter than the limit for other numbers, since longer byte arrays are rarely readable values.
// Raw bytes have no text form in GetStringValue, so a macro naming such a tag expands to nothing.
constexpr long kMaxByteListLength = 16;

QString Latin1(const char *text)
{
    return QString::fromLatin1(text);
}

// exiv2 keeps global state (the XMP toolkit, tag tables set up on first use)
// that is not safe to touch from several threads at once. Reading metadata
// takes a millisecond or so and the result is cached, so reads take turns.
QMutex &Exiv2Mutex()
{
    // A function-local static is created on the first call, and the language makes that creation
    // safe when several threads arrive together.
    static QMutex mutex;
    return mutex;
}

// Text stored in a tag: up to the first NUL, UTF-8 when it is valid UTF-8,
// otherwise Latin-1 (what older cameras and editors wrote).
QString DecodeText(const QByteArray &stored)
{
    // Fields are often padded with NULs, and an editor may leave remains of a longer text behind
    // the first one. Cutting there keeps both out of the watermark.
    const qsizetype nul = stored.indexOf('\0');
    const QByteArray bytes = nul < 0 ? stored : stored.left(nul);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoder works lazily: conversion happens when its result is assigned to a QString. The
    // type must stay spelled out here, because with auto the hasError check would run before
    // anything had been decoded.
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        text = QString::fromLatin1(bytes);
    return text.trimmed();
}

QString DecodeText(const std::string &stored)
{
    return DecodeText(QByteArray::fromStdString(stored));
}

QByteArray RawBytes(const Exiv2::Value &value)
{
    // The buffer is sized in bytes by size(), not in elements by count(), because copy writes all
    // bytes without checking the room. The fixed byte order makes multi-byte elements come out
    // alike whatever order the file uses.
    QByteArray bytes(value.size(), Qt::Uninitialized);
    if (!bytes.isEmpty())
        value.copy(reinterpret_cast<Exiv2::byte *>(bytes.data()), Exiv2::littleEndian);
    return bytes;
}

// "0231" is stored as four digit characters and means version 2.3.1; a last
// digit 0 is left out ("0220" is 2.2, "0100" is 1.0).
QVariant VersionDigits(const QByteArray &digits)
{
    // An invalid QVariant tells ByteSequence that this is no version text, and it goes on to its
    // other readings.
    if (digits.size() != 4)
        return QVariant();
    for (const char c : digits) {
        if (c < '0' || c > '9')
            return QVariant();
    }
    // The first two digits form one number, so "02" becomes 2. "0231" gives the list 2, 3, 1,
    // which GetStringValue joins to "2.3.1" because the key contains "Version".
    QVariantList parts{qlonglong(digits.left(2).toInt()), qlonglong(digits.at(2) - '0')};
    if (digits.at(3) != '0')
        parts.append(qlonglong(digits.at(3) - '0'));
    return parts;
}

// A single element becomes a plain number and several become a list, so callers must be ready for
// both shapes. The callers have already limited the count.
QVariant IntegerValue(const Exiv2::Value &value, long count)
{
    if (count == 1)
        return qlonglong(exiv2Integer(value, 0));
    QVariantList list;
    for (long i = 0; i < count; ++i)
        list.append(qlonglong(exiv2Integer(value, i)));
    return list;
}

std::optional<double> RealAt(const Exiv2::Value &value, long i)
{
    double real = 0.0;
    if (const auto *unsignedValue = dynamic_cast<const Exiv2::URationalValue *>(&value)) {
        const Exiv2::URational &r = unsignedValue->value_.at(i);
        if (r.second == 0)
            return std::nullopt;
        // Both parts are converted before dividing; as integers, an exposure of 1/60 would become
        // 0.
        real = double(r.first) / double(r.second);
    } else if (const auto *signedValue = dynamic_cast<const Exiv2::RationalValue *>(&value)) {
        const Exiv2::Rational &r = signedValue->value_.at(i);
        if (r.second == 0)
            return std::nullopt;
        real = double(r.first) / double(r.second);
    } else {
        real = value.toFloat(i);
    }
    if (!std::isfinite(real))
        return std::nullopt;
    return real;
}

// One element without a value discards the whole list. A latitude of 48/1, 51/1, 0/0 is left out
// entirely, since showing only its first two parts would misstate it.
QVariant RealValue(const Exiv2::Value &value, long count)
{
    QVariantList list;
    for (long i = 0; i < count; ++i) {
        const std::optional<double> real = RealAt(value, i);
        // A zero denominator has no value; the tag is left out rather than
        // shown as "inf" or "nan".
        if (!real)
            return QVariant();
        list.append(*real);
    }
    if (count == 1)
        return list.first();
    return list;
}

// Windows' XP tags hold UTF-16LE text in a BYTE array.
QVariant Utf16Text(const Exiv2::Value &value)
{
    // Half the byte count is the number of UTF-16 units; a stray odd byte at the end is ignored.
    const QByteArray bytes = RawBytes(value);
    QString text =
        QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData()), bytes.size() / 2);
    const qsizetype nul = text.indexOf(QChar(0));
    if (nul >= 0)
        text.truncate(nul);
    return text.trimmed();
}

// Tries the special readings by tag name before the general one, as all these tags share the same
// few byte types. A reading that fails falls through to the list of numbers or the raw bytes.
QVariant ByteSequence(const Exiv2::Value &value, const QString &name, long count)
{
    if (value.typeId() == Exiv2::unsignedByte && name.startsWith(QLatin1String("XP")))
        return Utf16Text(value);
    if (name.contains(QLatin1String("Version")) && value.typeId() == Exiv2::undefined) {
        const QVariant version = VersionDigits(RawBytes(value));
        if (version.isValid())
            return version;
    }
    if (name == QLatin1String("UserComment")) {
        Exiv2::CommentValue comment;
        const QByteArray bytes = RawBytes(value);
        if (comment.read(reinterpret_cast<const Exiv2::byte *>(bytes.constData()),
                         static_cast<long>(bytes.size()), Exiv2::littleEndian) == 0)
            return DecodeText(comment.comment());
    }
    if (count <= kMaxByteListLength)
        return IntegerValue(value, count);
    return RawBytes(value);
}

// Picks the conversion from the stored type, with the name needed only for byte data. An invalid
// QVariant means there is nothing to show, and ExifTree then omits the tag.
QVariant ExifValue(const Exiv2::Value &value, const QString &name)
{
    const long count = value.count();
    if (count <= 0)
        return QVariant();
    switch (value.typeId()) {
    case Exiv2::asciiString:
        return DecodeText(value.toString());
    case Exiv2::comment:
        if (const auto *comment = dynamic_cast<const Exiv2::CommentValue *>(&value))
            return DecodeText(comment->comment());
        return QVariant();
    case Exiv2::unsignedByte:
    case Exiv2::signedByte:
    case Exiv2::undefined:
        return ByteSequence(value, name, count);
    case Exiv2::unsignedShort:
    case Exiv2::unsignedLong:
    case Exiv2::signedShort:
    case Exiv2::signedLong:
    case Exiv2::tiffIfd:
        // Up to 64 elements become numbers; from 65 on the value stays raw bytes.
        return count <= kMaxListLength ? IntegerValue(value, count) : RawBytes(value);
    case Exiv2::unsignedRational:
    case Exiv2::signedRational:
    case Exiv2::tiffFloat:
    case Exiv2::tiffDouble:
        return count <= kMaxListLength ? RealValue(value, count) : RawBytes(value);
    default:
        return QVariant();
    }
}

// Where the names differ from exiv2's tag names.
const QHash<QString, QString> &RenamedExifTags()
{
    static const QHash<QString, QString> renamed = {
        {Latin1("Exif.Image.DateTime"), Latin1("ModifyDate")},
    };
    return renamed;
}

// Structure of the file rather than facts about the photo.
const QSet<QString> &SkippedExifTags()
{
    static const QSet<QString> skipped = {
        Latin1("Exif.Image.ExifTag"),
        Latin1("Exif.Image.GPSTag"),
        Latin1("Exif.Image.SubIFDs"),
        Latin1("Exif.Image.XMLPacket"),
        Latin1("Exif.Image.IPTCNAA"),
        Latin1("Exif.Image.InterColorProfile"),
        Latin1("Exif.Image.ImageResources"),
        Latin1("Exif.Image.PrintImageMatching"),
        Latin1("Exif.Image.DNGPrivateData"),
        Latin1("Exif.Image.StripOffsets"),
        Latin1("Exif.Image.StripByteCounts"),
        Latin1("Exif.Image.TileOffsets"),
        Latin1("Exif.Image.TileByteCounts"),
        Latin1("Exif.Image.JPEGInterchangeFormat"),
        Latin1("Exif.Image.JPEGInterchangeFormatLength"),
        Latin1("Exif.Photo.InteroperabilityTag"),
        Latin1("Exif.Photo.MakerNote"),
    };
    return skipped;
}

// Blank texts (an unset Artist, a comment of spaces) would only add empty
// entries to the catalogue.
bool IsWorthListing(const QVariant &value)
{
    // Text was trimmed when decoded, so one made only of spaces arrives here empty. Numbers, lists
    // and raw bytes pass, including the number 0.
    if (!value.isValid())
        return false;
    return value.metaType().id() != QMetaType::QString || !value.toString().isEmpty();
}

// Photo tags form the top level, with the TIFF and GPS maps nested inside under their own keys.
// GetValueFromDictionary searches nested maps, so a macro needs only the tag name.
QVariantMap ExifTree(const Exiv2::ExifData &exif)
{
    QVariantMap photo;
    QVariantMap tiff;
    QVariantMap gps;
    for (const Exiv2::Exifdatum &datum : exif) {
        try {
            const std::string group = datum.groupName();
            QVariantMap *target = group == "Photo"     ? &photo
                                  : group == "Image"   ? &tiff
                                  : group == "GPSInfo" ? &gps
                                                       : nullptr;
            if (!target)
                continue; // thumbnail, interoperability and maker-note directories
            const QString exivKey = QString::fromStdString(datum.key());
            QString name = QString::fromStdString(datum.tagName());
            // exiv2 names a tag it does not know by its hexadecimal number, which would mean
            // nothing in the catalogue. The skip list holds full exiv2 keys, so it is checked with
            // exivKey and not with the short name.
            if (name.startsWith(QLatin1String("0x")) || SkippedExifTags().contains(exivKey))
                continue;
            name = RenamedExifTags().value(exivKey, name);
            // The first value under a name is kept. The test follows the renaming, so it compares
            // the names that are really stored.
            if (target->contains(name))
                continue;
            const QVariant value = ExifValue(datum.value(), name);
            if (IsWorthListing(value))
                target->insert(name, value);
        } catch (const std::exception &error) {
            qWarning("Skipping an unreadable EXIF value: %s", error.what());
        }
    }
    // Nested maps are added only when filled, so a photo without GPS data has no empty GPS
    // dictionary.
    if (!tiff.isEmpty())
        photo.insert(kTiffDictionary, tiff);
    if (!gps.isEmpty())
        photo.insert(kGpsDictionary, gps);
    return photo;
}

QVariant IptcValue(const Exiv2::Value &value)
{
    switch (value.typeId()) {
    case Exiv2::date:
        if (const auto *date = dynamic_cast<const Exiv2::DateValue *>(&value)) {
            const Exiv2::DateValue::Date &d = date->getDate();
            // Written without separators and padded with zeros: 7 March 2021 becomes "20210307".
            return QString::asprintf("%04d%02d%02d", d.year, d.month, d.day);
        }
        return QVariant();
    case Exiv2::unsignedShort:
        return qlonglong(exiv2Integer(value, 0));
    case Exiv2::time:
        return QString::fromStdString(value.toString());
    default:
        return DecodeText(value.toString());
    }
}

// IPTC macros use the IPTC dataset names the catalogue offers; where exiv2
// names a dataset otherwise, this table gives the macro's name for it.
QString IptcKeyName(const std::string &exiv2Name)
{
    static const std::pair<const char *, const char *> renamed[] = {
        {"DigitizationDate", "DigitalCreationDate"},
        {"DigitizationTime", "DigitalCreationTime"},
    };
    for (const auto &[exiv2, macro] : renamed) {
        if (exiv2Name == exiv2)
            return QString::fromLatin1(macro);
    }
    return QString::fromStdString(exiv2Name);
}

QVariantMap IptcTree(const Exiv2::IptcData &iptc)
{
    constexpr uint16_t kCharacterSet = 90; // envelope record: encoding, not content
    QVariantMap tree;
    for (const Exiv2::Iptcdatum &datum : iptc) {
        try {
            const uint16_t record = datum.record();
            // Only the envelope and application records are listed; other records are passed over.
            if (record != Exiv2::IptcDataSets::envelope &&
                record != Exiv2::IptcDataSets::application2)
                continue;
            if (record == Exiv2::IptcDataSets::envelope && datum.tag() == kCharacterSet)
                continue;
            const QString name = IptcKeyName(datum.tagName());
            if (name.startsWith(QLatin1String("0x")))
                continue;
            const QVariant value = IptcValue(datum.value());
            if (!IsWorthListing(value))
                continue;
            // Repeatable datasets such as keywords are collected in a list, even when there is
            // just one, in file order. Others keep their first value. Reading a name not yet in
            // the tree gives an empty list, so the first value needs no special case.
            if (Exiv2::IptcDataSets::dataSetRepeatable(datum.tag(), record)) {
                QVariantList list = tree.value(name).toList();
                list.append(value);
                tree.insert(name, list);
            } else if (!tree.contains(name)) {
                tree.insert(name, value);
            }
        } catch (const std::exception &error) {
            qWarning("Skipping an unreadable IPTC value: %s", error.what());
        }
    }
    return tree;
}

// Gives nothing for an absent tag, an empty one or a zero denominator, so callers handle a single
// "no value" case.
std::optional<double> ExifReal(const Exiv2::ExifData &exif, const char *key)
{
    const auto it = exif.findKey(Exiv2::ExifKey(key));
    if (it == exif.end() || it->count() < 1)
        return std::nullopt;
    return RealAt(it->value(), 0);
}

std::optional<QSizeF> ExifResolution(const Exiv2::ExifData &exif)
{
    const std::optional<double> x = ExifReal(exif, "Exif.Image.XResolution");
    if (!x || *x <= 0.0)
        return std::nullopt;
    double y = ExifReal(exif, "Exif.Image.YResolution").value_or(*x);
    // A missing or unusable vertical resolution is taken to equal the horizontal one; without a
    // horizontal one the function has already returned.
    if (y <= 0.0)
        y = *x;
    const auto unitIt = exif.findKey(Exiv2::ExifKey("Exif.Image.ResolutionUnit"));
    // 2 is inches, 3 is centimetres. An absent unit counts as inches, the default in the EXIF
    // standard. With any other unit the numbers are only a ratio, so no resolution is returned and
    // the file header decides.
    const long unit = unitIt != exif.end() && unitIt->count() > 0 ? exiv2Integer(*unitIt, 0) : 2;
    if (unit == 2)
        return QSizeF(*x, y);
    if (unit == 3)
        return QSizeF(DotsPerInch(*x, DensityUnit::Centimetre),
                      DotsPerInch(y, DensityUnit::Centimetre));
    return std::nullopt;
}

std::optional<QSizeF> FileHeaderResolution(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return HeaderResolution(file);
}

} // namespace

// The result contains both dictionaries and both resolution entries whatever happens. A missing or
// unreadable file gives empty dictionaries and 72 dpi, and failures are logged instead of thrown.
QVariantMap ReadPhotoProperties(const QString &path)
{
    QVariantMap exifTree;
    QVariantMap iptcTree;
    std::optional<QSizeF> resolution;
    QVariantMap properties;
    // Fills the values above from an opened file; `joinedExif`, when not
    // empty, stands for the file's own EXIF block.
    const auto readFrom = [&](Exiv2::Image &image, const QByteArray &joinedExif) {
        // Has to come first, as exiv2 fills the EXIF and IPTC data only here. If it throws, none
        // of the captured values has been changed yet.
        image.readMetadata();
        Exiv2::ExifData exif = image.exifData();
        if (!joinedExif.isEmpty()) {
            Exiv2::ExifData joined;
            Exiv2::ExifParser::decode(joined,
                                      reinterpret_cast<const Exiv2::byte *>(joinedExif.constData()),
                                      uint32_t(joinedExif.size()));
            // A joined block that decodes to nothing is ignored, and the EXIF data exiv2 found
            // itself stays in use.
            if (!joined.empty())
                exif = joined;
        }
        exifTree = ExifTree(exif);
        iptcTree = IptcTree(image.iptcData());
        resolution = ExifResolution(exif);
        // The two entries are added together or not at all, so whoever finds one can rely on the
        // other.
        if (image.pixelWidth() > 0 && image.pixelHeight() > 0) {
            properties.insert(Latin1("PixelWidth"), qlonglong(image.pixelWidth()));
            properties.insert(Latin1("PixelHeight"), qlonglong(image.pixelHeight()));
        }
    };
    // Only regular files: reading a pipe or a device could block for ever.
    if (QFileInfo(path).isFile()) {
        // Done before taking the lock, so other threads do not wait for this file access. The
        // result also has to outlive the second attempt below, which reads from its buffer.
        const JpegMetadataHead jpeg = readJpegMetadataHead(path);
        QMutexLocker lock(&Exiv2Mutex());
        // Called under the lock and before any other exiv2 call here, since it sets up state
        // shared by all threads.
        initializeExiv2();
        QString failure;
        try {
            Exiv2ImagePtr image = Exiv2::ImageFactory::open(QFile::encodeName(path).toStdString());
            if (image.get())
                readFrom(*image, jpeg.joinedExif);
        } catch (const std::exception &error) {
            failure = QString::fromLocal8Bit(error.what());
        } catch (...) {
            failure = QStringLiteral("unknown error");
        }
        // A JPEG whose ICC profile exiv2 refused, or read nothing past, is
        // read again without it.
        if (jpeg.hadIccProfile && (!failure.isEmpty() || exifTree.isEmpty())) {
            try {
                Exiv2ImagePtr image = Exiv2::ImageFactory::open(
                    reinterpret_cast<const Exiv2::byte *>(jpeg.head.constData()), jpeg.head.size());
                if (image.get()) {
                    readFrom(*image, jpeg.joinedExif);
                    // Clears the first attempt's message once the second has worked. If the second
                    // fails too, the message of the first remains and is the one logged.
                    failure.clear();
                }
            } catch (...) {
            }
        }
        if (!failure.isEmpty())
            qWarning("Cannot read the metadata of %s: %s", qUtf8Printable(path),
                     qUtf8Printable(failure));
    }
    // Reached after the exiv2 lock is released, as reading the header needs no exiv2. The file
    // check is repeated so that a pipe or device is not opened here either.
    if (!resolution && QFileInfo(path).isFile())
        resolution = FileHeaderResolution(path);
    const QSizeF dpi = resolution.value_or(QSizeF(72.0, 72.0));
    properties.insert(kExifDictionary, exifTree);
    properties.insert(kIptcDictionary, iptcTree);
    properties.insert(kDpiWidth, dpi.width());
    properties.insert(kDpiHeight, dpi.height());
    return properties;
}

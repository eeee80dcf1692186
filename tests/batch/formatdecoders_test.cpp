// The HEIF, AVIF, WebP and JPEG XL decoders against the formats' own
// command-line decoders, on files made at test time by the formats' own
// encoders, and on real phone photos.

#include "batch/photodecoder.h"
#include "batch/photoformat.h"
#include "batchtestsupport.h"

#include <QColorSpace>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

// A small picture with smooth gradients and hard edges, as photos have.
QImage photoLike(bool alpha)
{
    QImage image(96, 64, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgba(40 + x * 2, 30 + y * 3, 200 - x, alpha ? 60 + y * 3 : 255));
    QPainter painter(&image);
    painter.fillRect(QRect(20, 16, 30, 20), QColor(250, 240, 30, alpha ? 200 : 255));
    return image;
}

bool run(const QString &program, const QStringList &arguments)
{
    const ProgramRun result = runProgram(program, arguments);
    return result.exitCode == 0;
}

struct Made {
    QString path;      // the file in the format
    QString reference; // what the format's own decoder makes of it, as PNG
};

struct FormatCase {
    const char *name;
    const char *ext;
    bool alpha;
    bool deep; // made from a 16-bit source
    PhotoFormat format;
    // Encodes IN to OUT; then decodes OUT to REF with the format's own tool.
    QStringList encode;
    QStringList decode;
    int tolerance; // mean difference per channel, in 8-bit steps
};

// Fills IN, OUT and REF into a tool's arguments.
QStringList filled(const QStringList &arguments, const QString &in, const QString &out,
                   const QString &ref)
{
    QStringList result;
    for (QString argument : arguments)
        result.append(argument.replace(QStringLiteral("IN"), in)
                          .replace(QStringLiteral("OUT"), out)
                          .replace(QStringLiteral("REF"), ref));
    return result;
}

std::vector<FormatCase> formatCases()
{
    const auto args = [](const char *text) {
        return QString::fromLatin1(text).split(QLatin1Char(' '));
    };
    return {
        {"heic", "heic", false, false, PhotoFormat::Heic, args("heif-enc -q 92 IN -o OUT"),
         args("heif-convert OUT REF"), 2},
        {"heic-alpha", "heic", true, false, PhotoFormat::Heic, args("heif-enc -q 92 IN -o OUT"),
         args("heif-convert OUT REF"), 2},
        {"heic-10bit", "heic", false, true, PhotoFormat::Heic,
         args("heif-enc -b 10 -q 92 IN -o OUT"), args("heif-convert OUT REF"), 2},
        {"avif", "avif", false, false, PhotoFormat::Avif, args("heif-enc -A -q 92 IN -o OUT"),
         args("heif-convert OUT REF"), 2},
        {"avif-alpha", "avif", true, false, PhotoFormat::Avif, args("heif-enc -A -q 92 IN -o OUT"),
         args("heif-convert OUT REF"), 2},
        {"avif-12bit", "avif", false, true, PhotoFormat::Avif,
         args("heif-enc -A -b 12 -q 92 IN -o OUT"), args("heif-convert OUT REF"), 2},
        {"webp", "webp", false, false, PhotoFormat::Webp, args("cwebp -quiet -q 90 IN -o OUT"),
         args("dwebp -quiet OUT -o REF"), 1},
        {"webp-alpha-lossless", "webp", true, false, PhotoFormat::Webp,
         args("cwebp -quiet -lossless IN -o OUT"), args("dwebp -quiet OUT -o REF"), 1},
        {"jxl", "jxl", false, false, PhotoFormat::Jxl, args("cjxl --quiet -d 1 IN OUT"),
         args("djxl OUT REF"), 2},
        {"jxl-alpha-container", "jxl", true, false, PhotoFormat::Jxl,
         args("cjxl --quiet --container=1 -d 0 IN OUT"), args("djxl OUT REF"), 1},
        {"jxl-16bit", "jxl", false, true, PhotoFormat::Jxl, args("cjxl --quiet -d 0 IN OUT"),
         args("djxl OUT REF"), 1},
    };
}

class FormatDecoders : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    QString source(bool alpha, bool deep)
    {
        const QString path =
            dir.filePath(QStringLiteral("source-%1-%2.png").arg(int(alpha)).arg(int(deep)));
        QImage image = photoLike(alpha);
        if (deep)
            image.convertTo(QImage::Format_RGBX64);
        EXPECT_TRUE(image.save(path));
        return path;
    }

    Made make(const FormatCase &c)
    {
        Made made;
        made.path = dir.filePath(QString::fromLatin1(c.name) + QLatin1Char('.') +
                                 QString::fromLatin1(c.ext));
        made.reference = dir.filePath(QString::fromLatin1(c.name) + QStringLiteral("-ref.png"));
        const QString in = source(c.alpha, c.deep);
        QStringList encode = filled(c.encode, in, made.path, made.reference);
        QStringList decode = filled(c.decode, in, made.path, made.reference);
        const QString encoder = encode.takeFirst();
        const QString decoder = decode.takeFirst();
        EXPECT_TRUE(run(encoder, encode)) << c.name;
        EXPECT_TRUE(run(decoder, decode)) << c.name;
        return made;
    }

    QString cut(const QString &path, double fraction)
    {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        const QString target = path + QStringLiteral(".cut");
        QFile out(target);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes.left(qsizetype(bytes.size() * fraction)));
        return target;
    }

    QTemporaryDir dir;
};

// Mean difference per channel of the colours (unpremultiplied), and of alpha.
struct Difference {
    double colour = 0;
    double alpha = 0;
};

Difference compare(const QImage &a, const QImage &b)
{
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    Difference d;
    qint64 colourSamples = 0;
    for (int row = 0; row < x.height(); ++row) {
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = x.pixel(col, row);
            const QRgb q = y.pixel(col, row);
            d.alpha += std::abs(qAlpha(p) - qAlpha(q));
            if (qAlpha(q) < 128)
                continue; // colours under thin alpha are rounded away by premultiplying
            d.colour += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                        std::abs(qBlue(p) - qBlue(q));
            colourSamples += 3;
        }
    }
    d.alpha /= double(x.width()) * x.height();
    d.colour /= double(std::max<qint64>(colourSamples, 1));
    return d;
}

TEST_F(FormatDecoders, DecodeAsTheFormatsOwnDecodersDo)
{
    for (const FormatCase &c : formatCases()) {
        SCOPED_TRACE(c.name);
        const Made made = make(c);
        EXPECT_EQ(detectPhotoFormat(made.path), c.format);
        EXPECT_EQ(photoPixelSize(made.path), QSize(96, 64));
        const DecodedPhoto decoded = decodePhoto(made.path);
        ASSERT_TRUE(decoded.error.isEmpty()) << decoded.error.toStdString();
        EXPECT_TRUE(decoded.warning.isEmpty());
        ASSERT_EQ(decoded.image.size(), QSize(96, 64));
        EXPECT_EQ(decoded.fullSize, QSize(96, 64));
        EXPECT_EQ(decoded.image.hasAlphaChannel(), c.alpha);
        const QImage reference(made.reference);
        ASSERT_EQ(reference.size(), QSize(96, 64));
        const Difference d = compare(decoded.image, reference);
        EXPECT_LE(d.colour, c.tolerance);
        EXPECT_LE(d.alpha, 1.0);
        // And not merely like the reference: like the photo that was encoded.
        EXPECT_LE(compare(decoded.image, photoLike(c.alpha)).colour, 6.0);
    }
}

TEST_F(FormatDecoders, DamagedFilesFailWithTheDecodersReason)
{
    for (const FormatCase &c : formatCases()) {
        if (c.alpha || c.deep)
            continue; // one file per format is enough
        SCOPED_TRACE(c.name);
        const Made made = make(c);
        for (double fraction : {0.6, 0.05}) {
            const DecodedPhoto decoded = decodePhoto(cut(made.path, fraction));
            EXPECT_TRUE(decoded.image.isNull());
            // The general text, then the decoder's own reason in brackets.
            EXPECT_TRUE(decoded.error.startsWith(
                QStringLiteral("Image may be damaged or use a file format not supported")))
                << decoded.error.toStdString();
            EXPECT_TRUE(decoded.error.endsWith(QLatin1Char(')'))) << decoded.error.toStdString();
        }
    }
}

// Patches the first 'ispe' box (the primary image's size, in a file with
// one image) to claim `width` x `height`.
QByteArray withDeclaredSize(QByteArray heif, quint32 width, quint32 height)
{
    const qsizetype at = heif.indexOf("ispe");
    if (at < 0)
        return {};
    const qsizetype sizes = at + 4 + 4; // box type, then version and flags
    for (int i = 0; i < 4; ++i) {
        heif[sizes + i] = char(width >> (24 - 8 * i));
        heif[sizes + 4 + i] = char(height >> (24 - 8 * i));
    }
    return heif;
}

TEST_F(FormatDecoders, HeifDeclaringTooManyPixelsIsRefusedBeforeDecoding)
{
    const Made made = make(formatCases().front());
    QFile file(made.path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bomb = withDeclaredSize(file.readAll(), 100000, 100000);
    ASSERT_FALSE(bomb.isEmpty());
    const QString path = dir.filePath(QStringLiteral("bomb.heic"));
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bomb);
    out.close();

    EXPECT_EQ(photoPixelSize(path), QSize(100000, 100000));
    const DecodedPhoto decoded = decodePhoto(path);
    EXPECT_TRUE(decoded.image.isNull());
    EXPECT_EQ(decoded.error, tooLargePhotoError(QSize(100000, 100000)));
}

TEST_F(FormatDecoders, AnimatedWebpGivesItsFirstFrameWithAWarning)
{
    QImage first = photoLike(false);
    QImage second(first.size(), QImage::Format_RGB32);
    second.fill(Qt::black);
    const QString one = dir.filePath(QStringLiteral("one.png"));
    const QString two = dir.filePath(QStringLiteral("two.png"));
    ASSERT_TRUE(first.save(one));
    ASSERT_TRUE(second.save(two));
    const QString animation = dir.filePath(QStringLiteral("animation.webp"));
    ASSERT_TRUE(run(QStringLiteral("img2webp"),
                    {QStringLiteral("-lossless"), one, two, QStringLiteral("-o"), animation}));

    const DecodedPhoto decoded = decodePhoto(animation);
    ASSERT_TRUE(decoded.error.isEmpty()) << decoded.error.toStdString();
    EXPECT_FALSE(decoded.warning.isEmpty());
    EXPECT_LE(compare(decoded.image, first).colour, 1.0);
}

TEST_F(FormatDecoders, AJpegNamedHeicIsReadAsTheJpegItIs)
{
    const QString path = dir.filePath(QStringLiteral("photo.heic"));
    ASSERT_TRUE(QFile::copy(photoFixture("Canon_40D.jpg"), path));
    EXPECT_EQ(detectPhotoFormat(path), PhotoFormat::Jpeg);
    const DecodedPhoto decoded = decodePhoto(path);
    ASSERT_TRUE(decoded.error.isEmpty()) << decoded.error.toStdString();
    EXPECT_EQ(
        decoded.image.convertToFormat(QImage::Format_RGB32),
        decodePhoto(photoFixture("Canon_40D.jpg")).image.convertToFormat(QImage::Format_RGB32));
}

TEST_F(FormatDecoders, PhonePhotosComeOutUprightAtFullSize)
{
    struct Phone {
        const char *name;
        QSize size;
    };
    // The iPhone photo states both a HEIF rotation and EXIF orientation 6;
    // applying both would turn it sideways.
    for (const Phone &phone : {Phone{"iphone_13_pro_max.HEIC", QSize(3024, 4032)},
                               Phone{"HMD_Nokia_8.3_5G_hdr.heif", QSize(4608, 3456)}}) {
        SCOPED_TRACE(phone.name);
        const QString path = photoFixture(phone.name);
        EXPECT_EQ(photoPixelSize(path), phone.size);
        const DecodedPhoto decoded = decodePhoto(path);
        ASSERT_TRUE(decoded.error.isEmpty()) << decoded.error.toStdString();
        EXPECT_EQ(decoded.image.size(), phone.size);
        EXPECT_FALSE(decoded.image.hasAlphaChannel());
    }
}

} // namespace

namespace {

// A photo tagged with another colour space comes out in sRGB: the HEIF
// encoder keeps the PNG's Display P3 profile, and Qt's own colour transform
// of the same pixels is the reference.
TEST_F(FormatDecoders, ProfiledHeifIsConvertedToSrgb)
{
    QImage p3 = photoLike(false);
    p3.setColorSpace(QColorSpace(QColorSpace::DisplayP3));
    const QString png = dir.filePath(QStringLiteral("p3.png"));
    ASSERT_TRUE(p3.save(png));
    for (const char *ext : {"heic", "avif"}) {
        SCOPED_TRACE(ext);
        const QString path = dir.filePath(QStringLiteral("p3.") + QLatin1String(ext));
        QStringList arguments = {QStringLiteral("-q"), QStringLiteral("95"), png,
                                 QStringLiteral("-o"), path};
        ASSERT_TRUE(run(QStringLiteral("heif-enc"), arguments));
        const DecodedPhoto decoded = decodePhoto(path);
        ASSERT_TRUE(decoded.error.isEmpty()) << decoded.error.toStdString();
        const QImage expected = p3.convertedToColorSpace(QColorSpace(QColorSpace::SRgb));
        EXPECT_LE(compare(decoded.image, expected).colour, 3.0);
        // Not the stored values: P3's saturated colours move visibly.
        EXPECT_GT(compare(decoded.image, photoLike(false)).colour, 3.0);
    }
}

} // namespace

namespace {

// Damage anywhere in a file, not only at its end: every decode either gives
// the photo's size or fails with a reason, and never reads out of bounds
// (the sanitizer build runs this too).
TEST_F(FormatDecoders, FilesWithFlippedBytesDecodeOrFailWithAReason)
{
    uint32_t state = 20;
    const auto next = [&state] { return state = state * 1103515245u + 12345u; };
    for (const FormatCase &c : formatCases()) {
        if (c.deep)
            continue;
        SCOPED_TRACE(c.name);
        const Made made = make(c);
        QFile file(made.path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray original = file.readAll();
        const QString damaged = made.path + QStringLiteral(".flipped");
        for (int round = 0; round < 24; ++round) {
            QByteArray bytes = original;
            for (int flip = 0; flip < 1 + round % 4; ++flip)
                bytes[qsizetype(next() % uint32_t(bytes.size()))] ^= char(1 << (next() % 8));
            QFile out(damaged);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            out.write(bytes);
            out.close();
            (void)photoPixelSize(damaged);
            const DecodedPhoto decoded = decodePhoto(damaged);
            if (decoded.image.isNull())
                EXPECT_FALSE(decoded.error.isEmpty()) << round;
            else
                EXPECT_EQ(decoded.image.size(), decoded.fullSize) << round;
        }
    }
}

} // namespace

namespace {

// An animation's canvas is allocated whole for its first frame: one that
// claims 16384 x 16384 is refused before that.
TEST_F(FormatDecoders, AnimatedWebpWithAHugeCanvasIsRefusedBeforeDecoding)
{
    QImage frame(40, 30, QImage::Format_RGB32);
    frame.fill(Qt::red);
    const QString one = dir.filePath(QStringLiteral("red.png"));
    ASSERT_TRUE(frame.save(one));
    frame.fill(Qt::blue);
    const QString two = dir.filePath(QStringLiteral("blue.png"));
    ASSERT_TRUE(frame.save(two));
    const QString path = dir.filePath(QStringLiteral("huge.webp"));
    ASSERT_TRUE(run(QStringLiteral("img2webp"),
                    {QStringLiteral("-lossless"), one, two, QStringLiteral("-o"), path}));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    ASSERT_EQ(bytes.mid(12, 4), QByteArray("VP8X"));
    // The canvas width and height less one, 24 bits each, little-endian.
    for (int at : {24, 27}) {
        bytes[at] = char(0xff);
        bytes[at + 1] = char(0x3f);
        bytes[at + 2] = 0;
    }
    file.seek(0);
    file.write(bytes);
    file.close();

    EXPECT_EQ(photoPixelSize(path), QSize(16384, 16384));
    const DecodedPhoto decoded = decodePhoto(path);
    EXPECT_TRUE(decoded.image.isNull());
    EXPECT_EQ(decoded.error, tooLargePhotoError(QSize(16384, 16384)));
}

} // namespace

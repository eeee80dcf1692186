#include "batch/memorybudget.h"
#include "batch/photodecoder.h"
#include "batch/photoformat.h"
#include "batch/rawdecoder.h"
#include "batchtestsupport.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The fixture: 240 x 160 sensor samples stored with Orientation 6 and a
// 48 x 32 preview in IFD0 (scripts/make-dng-fixture.py).
const QSize kUpright(160, 240);

QString dngFixture()
{
    return photoFixture("colour-chart.dng");
}

QByteArray fixtureBytes()
{
    QFile file(dngFixture());
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// A LONG directory entry of `tag` whose value is `value`, little-endian.
QByteArray longEntry(uint16_t tag, uint32_t value)
{
    QByteArray entry(12, '\0');
    auto put = [&entry](int at, uint32_t v, int size) {
        for (int i = 0; i < size; ++i)
            entry[at + i] = char((v >> (8 * i)) & 0xFF);
    };
    put(0, tag, 2);
    put(2, 4, 2);
    put(4, 1, 4);
    put(8, value, 4);
    return entry;
}

// The fixture with the sensor directory's width and height replaced.
QByteArray withDeclaredSensorSize(uint32_t width, uint32_t height)
{
    QByteArray bytes = fixtureBytes();
    const qsizetype w = bytes.indexOf(longEntry(256, 240));
    const qsizetype h = bytes.indexOf(longEntry(257, 160));
    if (w < 0 || h < 0)
        return QByteArray();
    bytes.replace(w, 12, longEntry(256, width));
    bytes.replace(h, 12, longEntry(257, height));
    return bytes;
}

// The fixture with its Orientation (a SHORT in IFD0, stored as 6) replaced.
QByteArray withOrientation(uint16_t orientation)
{
    QByteArray bytes = fixtureBytes();
    const QByteArray stored("\x12\x01\x03\x00\x01\x00\x00\x00\x06\x00", 10);
    const qsizetype at = bytes.indexOf(stored);
    if (at < 0)
        return QByteArray();
    bytes[at + 8] = char(orientation);
    return bytes;
}

// The pixel of the stored (w x h) image that EXIF `orientation` shows at
// upright position (x, y).
QPoint storedPixel(int orientation, int x, int y, int w, int h)
{
    switch (orientation) {
    case 2:
        return {w - 1 - x, y};
    case 3:
        return {w - 1 - x, h - 1 - y};
    case 4:
        return {x, h - 1 - y};
    case 5:
        return {y, x};
    case 6:
        return {y, h - 1 - x};
    case 7:
        return {w - 1 - y, h - 1 - x};
    case 8:
        return {w - 1 - y, x};
    default:
        return {x, y};
    }
}

class RawDecoderTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return path;
    }

    // LibRaw's own command-line developer with the options the decoder
    // uses: camera white balance, sRGB, sRGB curve, no brightening, the
    // stated white level, 16 bits.
    QImage developedByDcrawEmu(const QString &path)
    {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("dcraw_emu"));
        if (program.isEmpty())
            return QImage();
        const QString copy = dir.filePath(QStringLiteral("emu.dng"));
        QFile::remove(copy);
        QFile::copy(path, copy);
        QProcess process;
        process.start(program,
                      {QStringLiteral("-w"), QStringLiteral("-W"), QStringLiteral("-c"),
                       QStringLiteral("0"), QStringLiteral("-o"), QStringLiteral("1"),
                       QStringLiteral("-g"), QStringLiteral("2.4"), QStringLiteral("12.92"),
                       QStringLiteral("-6"), QStringLiteral("-T"), copy});
        if (!process.waitForFinished(60000) || process.exitCode() != 0)
            return QImage();
        return QImage(copy + QStringLiteral(".tiff")).convertToFormat(QImage::Format_RGB32);
    }

    QTemporaryDir dir;
};

int largestDifference(const QImage &a, const QImage &b)
{
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)),
                                std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
        }
    return largest;
}

TEST_F(RawDecoderTest, DevelopsTheSensorDataUprightNotThePreview)
{
    // Qt reads the DNG's first directory, the small preview, as the photo.
    ASSERT_EQ(QImageReader(dngFixture()).size(), QSize(48, 32));
    EXPECT_EQ(detectPhotoFormat(dngFixture()), PhotoFormat::Raw);
    EXPECT_EQ(photoPixelSize(dngFixture()), kUpright);

    const DecodedPhoto decoded = decodePhoto(dngFixture());
    ASSERT_TRUE(decoded.error.isEmpty()) << decoded.error.toStdString();
    EXPECT_EQ(decoded.image.size(), kUpright);
    EXPECT_EQ(decoded.fullSize, kUpright);
    EXPECT_EQ(decoded.image.format(), QImage::Format_RGB32);
    // The white square of the stored top-left corner is at the top right
    // once the photo is turned upright; the grey ramp runs down the left.
    EXPECT_GT(qGray(decoded.image.pixel(kUpright.width() - 5, 5)), 230);
    EXPECT_LT(qGray(decoded.image.pixel(5, 5)), 60);
    EXPECT_GT(qGray(decoded.image.pixel(5, kUpright.height() - 5)), 150);
}

TEST_F(RawDecoderTest, OpensPathsOutsideAscii)
{
    const QString path = dir.filePath(QStringLiteral("Größe 日本.dng"));
    ASSERT_TRUE(QFile::copy(dngFixture(), path));
    EXPECT_EQ(photoPixelSize(path), kUpright);
    EXPECT_EQ(decodePhoto(path).image.size(), kUpright);
}

TEST_F(RawDecoderTest, EveryOrientationComesOutUpright)
{
    const DecodedPhoto stored = decodePhoto(write(QStringLiteral("o1.dng"), withOrientation(1)));
    ASSERT_EQ(stored.image.size(), QSize(240, 160));
    for (int orientation = 2; orientation <= 8; ++orientation) {
        SCOPED_TRACE(orientation);
        const QByteArray bytes = withOrientation(uint16_t(orientation));
        ASSERT_FALSE(bytes.isEmpty());
        const QString path = write(QStringLiteral("o.dng"), bytes);
        const DecodedPhoto upright = decodePhoto(path);
        const QSize expected = orientation >= 5 ? QSize(160, 240) : QSize(240, 160);
        ASSERT_EQ(upright.image.size(), expected);
        EXPECT_EQ(photoPixelSize(path), expected);
        int wrong = 0;
        for (int y = 0; y < expected.height(); ++y)
            for (int x = 0; x < expected.width(); ++x)
                wrong += upright.image.pixel(x, y) !=
                         stored.image.pixel(storedPixel(orientation, x, y, 240, 160));
        EXPECT_EQ(wrong, 0);
    }
}

TEST_F(RawDecoderTest, TheMemoryBudgetCountsTheDevelopedPhotoNotThePreview)
{
    // At least what the rest of the pipeline holds for a photo of that size.
    EXPECT_GE(MemoryBudget::estimatePhotoBytes(dngFixture()), int64_t(160) * 240 * 12);
}

TEST_F(RawDecoderTest, ColoursMatchLibRawsOwnDeveloper)
{
    const QImage reference = developedByDcrawEmu(dngFixture());
    ASSERT_FALSE(reference.isNull()) << "dcraw_emu (libraw-bin) is needed";
    const DecodedPhoto decoded = decodePhoto(dngFixture());
    ASSERT_EQ(reference.size(), decoded.image.size());
    EXPECT_LE(largestDifference(decoded.image, reference), 1);

    // Camera white balance and matrix: the red patch is red and a grey of
    // the chart neutral (it is strongly tinted in the sensor data).
    const QRgb red = decoded.image.pixel(130, 30);
    EXPECT_GT(qRed(red), qGreen(red) + 60);
    const QRgb grey = decoded.image.pixel(5, 200);
    EXPECT_LE(std::abs(qRed(grey) - qGreen(grey)), 2);
    EXPECT_LE(std::abs(qBlue(grey) - qGreen(grey)), 2);
}

TEST_F(RawDecoderTest, HalfSizeHasTheSameColoursAndTheFullSize)
{
    const DecodedPhoto full = decodePhoto(dngFixture());
    const DecodedPhoto half = decodeRawPhoto(dngFixture(), true);
    ASSERT_TRUE(half.error.isEmpty()) << half.error.toStdString();
    EXPECT_EQ(half.image.size(), kUpright / 2);
    EXPECT_EQ(half.fullSize, kUpright);
    // Compared inside the patches, away from edges the two sample
    // differently.
    for (const QPoint at : {QPoint(129, 40), QPoint(69, 120), QPoint(129, 200), QPoint(20, 100)}) {
        const QRgb a = full.image.pixel(at);
        const QRgb b = half.image.pixel(at / 2);
        EXPECT_LE(std::abs(qRed(a) - qRed(b)), 3) << at.x() << "," << at.y();
        EXPECT_LE(std::abs(qGreen(a) - qGreen(b)), 3) << at.x() << "," << at.y();
        EXPECT_LE(std::abs(qBlue(a) - qBlue(b)), 3) << at.x() << "," << at.y();
    }
}

struct BrokenRaw {
    const char *name;
    std::function<QByteArray()> bytes;
    const char *reason; // part of the error text
};

class BrokenRawTest : public RawDecoderTest, public ::testing::WithParamInterface<BrokenRaw> {};

TEST_P(BrokenRawTest, FailsWithTheReason)
{
    const QByteArray bytes = GetParam().bytes();
    ASSERT_FALSE(bytes.isEmpty());
    const QString path = write(QStringLiteral("broken.dng"), bytes);
    const DecodedPhoto decoded = decodePhoto(path);
    EXPECT_TRUE(decoded.image.isNull());
    EXPECT_TRUE(decoded.error.contains(QLatin1String(GetParam().reason)))
        << decoded.error.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenRawTest,
    ::testing::Values(
        BrokenRaw{"SensorDataCutShort", [] { return fixtureBytes().left(40000); },
                  "Image may be damaged"},
        BrokenRaw{"HeaderClaimsHugeSensor", [] { return withDeclaredSensorSize(60000, 60000); },
                  "too large"},
        BrokenRaw{"HeaderClaimsMoreThanTheFileHolds",
                  [] { return withDeclaredSensorSize(4000, 3000); }, "Image may be damaged"},
        BrokenRaw{"RawMagicOverNothing",
                  [] { return QByteArray("IIRO\x08\0\0\0", 8) + QByteArray(4000, '\x5A'); },
                  "not RAW file"}),
    [](const auto &info) { return std::string(info.param.name); });

// Bytes of the directories (the first 700 bytes) changed at random:
// every copy either develops or fails with a reason, and nothing crashes.
TEST_F(RawDecoderTest, DamagedDirectoriesNeverCrash)
{
    const QByteArray original = fixtureBytes();
    QRandomGenerator random(20);
    for (int round = 0; round < 60; ++round) {
        QByteArray bytes = original;
        const int changes = 1 + int(random.bounded(8));
        for (int i = 0; i < changes; ++i)
            bytes[int(random.bounded(700))] = char(random.bounded(256));
        const QString path = write(QStringLiteral("mutated.dng"), bytes);
        const DecodedPhoto decoded = decodePhoto(path);
        EXPECT_EQ(decoded.image.isNull(), !decoded.error.isEmpty()) << "round " << round;
        if (!decoded.image.isNull()) {
            EXPECT_LE(int64_t(decoded.image.width()) * decoded.image.height(), kMaxPhotoPixels);
        }
    }
}

TEST_F(RawDecoderTest, OrdinaryTiffsStayTiff)
{
    QStringList tiffs{photoFixture("Arbitro.tiff")};
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    const QString qtTiff = dir.filePath(QStringLiteral("qt.tif"));
    ASSERT_TRUE(image.save(qtTiff, "TIFF"));
    tiffs << qtTiff;
    for (const QString &path : tiffs) {
        EXPECT_EQ(detectPhotoFormat(path), PhotoFormat::Tiff) << path.toStdString();
        const DecodedPhoto decoded = decodePhoto(path);
        EXPECT_EQ(decoded.image.size(), QImageReader(path).size()) << path.toStdString();
    }
}

} // namespace

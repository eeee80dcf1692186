// Figures for macro expansion and metadata reading: expanding a text with ten
// macros for a photo whose metadata is cached, and reading the metadata of a
// 24-megapixel JPEG (which must cost far less than decoding it).
#include "macros/macroexpansion.h"
#include "macros/photometadatareader.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

const QString kPhoto =
    QStringLiteral(ORLISK_SOURCE_DIR "/tests/fixtures/macros/canon_40d_iptc.jpg");

// The APP1 (EXIF) and APP13 (IPTC) segments of a real photo, to give a
// synthetic large JPEG a camera's metadata.
QByteArray MetadataSegments(const QByteArray &jpeg)
{
    QByteArray segments;
    int pos = 2;
    while (pos + 4 <= jpeg.size() && uchar(jpeg.at(pos)) == 0xFF) {
        const uchar marker = uchar(jpeg.at(pos + 1));
        const int length = (uchar(jpeg.at(pos + 2)) << 8) | uchar(jpeg.at(pos + 3));
        if (marker == 0xDA)
            break;
        if (marker == 0xE1 || marker == 0xED)
            segments += jpeg.mid(pos, length + 2);
        pos += length + 2;
    }
    return segments;
}

// A 6000 x 4000 JPEG carrying the fixture's metadata, written once.
const QString &LargePhoto()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        QImage image(6000, 4000, QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                line[x] = qRgb(x & 255, y & 255, (x ^ y) & 255);
        }
        QByteArray encoded;
        QBuffer buffer(&encoded);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPEG", 90);
        QFile source(kPhoto);
        source.open(QIODevice::ReadOnly);
        encoded.insert(2, MetadataSegments(source.readAll()));
        const QString target = dir.filePath(QStringLiteral("large.jpg"));
        QFile out(target);
        out.open(QIODevice::WriteOnly);
        out.write(encoded);
        return target;
    }();
    return path;
}

void BM_ExpandTenMacrosCached(benchmark::State &state)
{
    const QString text = QStringLiteral(
        "<<IMGNAME>> #<<AUTO:###1+1>> <<TODAYDATE[Y-M-D]>> <<PHOTOWIDTH>>x<<PHOTOHEIGHT>> "
        "<<EXIF:Model>> <<EXIF:ExposureTime>> f/<<EXIF:FNumber>> <<EXIF:Flash>> "
        "<<EXIF:DateTimeOriginal[D.M.Y]>> <<IPTC:Keywords>>");
    MacroContext context;
    context.photoPath = kPhoto;
    context.pixelSize = QSize(100, 68);
    context.pointSize = QSizeF(100, 68);
    context.listIndex = 3;
    context.listCount = 10;
    context.now = QDateTime(QDate(2026, 12, 17), QTime(9, 30));
    ParseMacros(text, context); // fills the metadata cache
    for (auto _ : state)
        benchmark::DoNotOptimize(ParseMacros(text, context));
}
BENCHMARK(BM_ExpandTenMacrosCached)->Unit(benchmark::kMicrosecond);

void BM_ReadMetadata24MegapixelJpeg(benchmark::State &state)
{
    const QString path = LargePhoto();
    state.counters["file_MB"] = double(QFile(path).size()) / 1e6;
    state.counters["exif_keys"] =
        double(ReadPhotoProperties(path).value(QStringLiteral("{Exif}")).toMap().size());
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadPhotoProperties(path));
}
BENCHMARK(BM_ReadMetadata24MegapixelJpeg)->Unit(benchmark::kMillisecond);

// For comparison: what reading the metadata would cost if it decoded pixels.
void BM_DecodePixels24MegapixelJpeg(benchmark::State &state)
{
    const QString path = LargePhoto();
    for (auto _ : state) {
        QImageReader reader(path);
        reader.setAllocationLimit(0);
        benchmark::DoNotOptimize(reader.read());
    }
}
BENCHMARK(BM_DecodePixels24MegapixelJpeg)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

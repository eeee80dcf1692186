// Per-photo costs of keeping a JPEG's coded data: reading the scan of a
// 24 MP photo of the benchmark set (BENCH_DATA, default /tmp/bench-data),
// keeping the coefficients of a band at its foot, and writing it again with
// that band's MCUs coded anew, the rest copied.

#include "batch/codedscan.h"
#include "batch/jpegerrors.h"

#include <QFile>
#include <QRect>
#include <benchmark/benchmark.h>
#include <vector>

namespace {

QByteArray benchPhoto()
{
    const QByteArray folder = qEnvironmentVariableIsSet("BENCH_DATA")
                                  ? qgetenv("BENCH_DATA")
                                  : QByteArray("/tmp/bench-data");
    QFile file(QString::fromLocal8Bit(folder) + QStringLiteral("/p24/p24_01.jpg"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Reads the header of `photo` into `info`; the size of the header in bytes.
size_t readHeader(jpeg_decompress_struct *info, const QByteArray &photo)
{
    jpeg_mem_src(info, reinterpret_cast<const unsigned char *>(photo.constData()),
                 static_cast<unsigned long>(photo.size()));
    jpeg_read_header(info, TRUE);
    return size_t(photo.size()) - info->src->bytes_in_buffer;
}

// `band` rows at the foot, from x 70 % across, as a watermark there takes.
QRect footBand(const jpeg_decompress_struct &info, int band)
{
    const int w = int(info.image_width);
    const int h = int(info.image_height);
    return QRect(w * 7 / 10, h - band, w - w * 7 / 10, band);
}

void BM_CodedScanRead(benchmark::State &state)
{
    const QByteArray photo = benchPhoto();
    if (photo.isEmpty()) {
        state.SkipWithError("no benchmark photos (make-data.sh)");
        return;
    }
    for (auto _ : state) {
        jpeg_decompress_struct info{};
        jpegdirect::ErrorManager errors;
        info.err = &jpegdirect::quietErrors(&errors)->base;
        jpeg_create_decompress(&info);
        readHeader(&info, photo);
        CodedScan scan;
        benchmark::DoNotOptimize(scan.read(&info, photo, {footBand(info, 256)}));
        jpeg_destroy_decompress(&info);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * photo.size());
}
BENCHMARK(BM_CodedScanRead)->Unit(benchmark::kMillisecond);

void BM_CodedScanWrite(benchmark::State &state)
{
    const QByteArray photo = benchPhoto();
    if (photo.isEmpty()) {
        state.SkipWithError("no benchmark photos (make-data.sh)");
        return;
    }
    jpeg_decompress_struct info{};
    jpegdirect::ErrorManager errors;
    info.err = &jpegdirect::quietErrors(&errors)->base;
    jpeg_create_decompress(&info);
    const size_t header = readHeader(&info, photo);
    const QRect band = footBand(info, 256);
    std::vector<unsigned char> out;
    out.reserve(size_t(photo.size()) * 2);
    for (auto _ : state) {
        state.PauseTiming();
        CodedScan scan;
        scan.read(&info, photo, {band});
        // Coefficients as a drawing leaves them: larger than any the source's
        // tables were made for, so that the tables must grow.
        for (int y = band.top() / 8; y < int(info.comp_info[1].height_in_blocks); ++y) {
            JBLOCKROW row = scan.blockRow(1, JDIMENSION(y));
            for (JDIMENSION x = info.comp_info[1].width_in_blocks * 7 / 10;
                 row && x < info.comp_info[1].width_in_blocks; x += 3)
                row[x][1] = JCOEF(row[x][1] + 300);
        }
        scan.markChanged(band);
        scan.allowNewCodes();
        out.assign(photo.constData(), photo.constData() + header);
        state.ResumeTiming();
        if (!scan.write(&out))
            state.SkipWithError("the scan could not be written");
        state.counters["grown tables"] = scan.grownTables();
        state.counters["MCUs coded again"] = scan.recodedMcus();
    }
    jpeg_destroy_decompress(&info);
}
BENCHMARK(BM_CodedScanWrite)->Unit(benchmark::kMillisecond);

} // namespace

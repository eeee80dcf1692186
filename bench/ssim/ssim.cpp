// Prints the SSIM of two pictures of the same size: the mean over 8 x 8
// windows, 4 pixels apart, of the luma (BT.601 weights), with the usual
// constants (K1 0.01, K2 0.03, L 255). For the benchmark's quality figures.
//
//   orlisk_ssim A B

#include <QImage>
#include <QImageReader>
#include <cstdio>
#include <vector>

namespace {

// Gives the luma plane row after row without padding, so pixel (x, row) sits at row * width + x;
// main indexes both planes that way.
std::vector<double> luma(const QImage &image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    std::vector<double> y(size_t(rgb.width()) * size_t(rgb.height()));
    for (int row = 0; row < rgb.height(); ++row) {
        const auto *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(row));
        for (int x = 0; x < rgb.width(); ++x)
            y[size_t(row) * size_t(rgb.width()) + size_t(x)] =
                0.299 * qRed(line[x]) + 0.587 * qGreen(line[x]) + 0.114 * qBlue(line[x]);
    }
    return y;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: orlisk_ssim A B\n");
        return 2;
    }
    QImageReader::setAllocationLimit(1024); // MB: whole 24 MP pictures
    const QImage a = QImageReader(QString::fromLocal8Bit(argv[1])).read();
    const QImage b = QImageReader(QString::fromLocal8Bit(argv[2])).read();
    // One width serves to index both planes below, so unequal sizes have to end here.
    if (a.isNull() || b.isNull() || a.size() != b.size()) {
        std::fprintf(stderr, "orlisk_ssim: unreadable pictures or different sizes\n");
        return 1;
    }
    const std::vector<double> x = luma(a);
    const std::vector<double> y = luma(b);
    const int width = a.width();
    const double c1 = (0.01 * 255) * (0.01 * 255);
    const double c2 = (0.03 * 255) * (0.03 * 255);
    double sum = 0;
    long windows = 0;
    // Windows that would cross an edge are left out: a 16 x 12 picture gives left 0, 4, 8 and top
    // 0, 4, so 6 windows.
    for (int top = 0; top + 8 <= a.height(); top += 4) {
        for (int left = 0; left + 8 <= width; left += 4) {
            double sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0;
            for (int r = top; r < top + 8; ++r) {
                for (int c = left; c < left + 8; ++c) {
                    const double p = x[size_t(r) * size_t(width) + size_t(c)];
                    const double q = y[size_t(r) * size_t(width) + size_t(c)];
                    sx += p;
                    sy += q;
                    sxx += p * p;
                    syy += q * q;
                    sxy += p * q;
                }
            }
            const double n = 64;
            const double mx = sx / n, my = sy / n;
            // Variance and covariance come from the sums of squares and products, divided by 64
            // rather than 63.
            const double vx = sxx / n - mx * mx, vy = syy / n - my * my;
            const double cov = sxy / n - mx * my;
            // c1 and c2 keep the divisor above zero for black or flat windows; two identical
            // windows give exactly 1 in theory, since then cov equals vx and vy.
            sum +=
                ((2 * mx * my + c1) * (2 * cov + c2)) / ((mx * mx + my * my + c1) * (vx + vy + c2));
            ++windows;
        }
    }
    // A side under 8 pixels yields no window, and the fixed 1.0 avoids dividing by zero.
    std::printf("%.4f\n", windows ? sum / double(windows) : 1.0);
    return 0;
}

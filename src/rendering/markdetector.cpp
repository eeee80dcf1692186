#include "rendering/markdetector.h"

#include "rendering/markcode.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <unordered_map>
#include <vector>

namespace {

// Aim for chips of at least this many pixels in the reduced brightness.
constexpr double kWorkingChip = 3.0;
// The chip size of a second reading, when the first finds no text: the
// texture of a busy photo, averaged over fewer pixels per chip, drowns many
// of the coded bits, while a larger chip keeps more of the mark's smooth
// chips apart from that texture. Slower, so only tried when needed.
constexpr double kLargeWorkingChip = 4.5;
// Sub-chip steps of the fold.
constexpr int kBinsPerChip = 8;
constexpr int kFold = kTileChips * kBinsPerChip;
// Below this the synchronisation is taken as chance.
constexpr double kMinimumSyncScore = 4.0;
// From this on the tiles are taken as found, so that a reading that gives
// no text is worth making again at the larger chip. The best of the many
// shifts of a photo without a mark scores about 4 to 5.7; a busy photo whose
// bits read wrong still scores 7 or more.
constexpr double kFoundSyncScore = 6.0;
// Payloads of the code checked against the CRC per read: the likeliest from
// each of as many starting states, which at the edge of the code's reach
// reads a few more photos than the likeliest payload alone.
constexpr int kCodedCandidates = 16;
// Bits flipped in the reads of the repeated format.
constexpr int kDoubtfulBits = 8;
// Autocorrelation peaks taken as possible tile periods.
constexpr int kPeakCandidates = 4;
// Broad peaks tried when those find no tiles; each costs a photo without a
// mark one more alignment.
constexpr int kBroadCandidates = 2;

struct Plane {
    int width = 0;
    int height = 0;
    std::vector<float> v;
    float at(int x, int y) const { return v[size_t(y) * width + x]; }
};

// Brightness averaged over factor x factor blocks.
Plane reducedBrightness(const QImage &source, int factor)
{
    QImage image = source;
    const bool grey = image.format() == QImage::Format_Grayscale8;
    if (!grey && image.format() != QImage::Format_RGB32 &&
        image.format() != QImage::Format_ARGB32 &&
        image.format() != QImage::Format_ARGB32_Premultiplied)
        image = image.convertToFormat(QImage::Format_RGB32);
    Plane p;
    p.width = image.width() / factor;
    p.height = image.height() / factor;
    p.v.assign(size_t(p.width) * p.height, 0.0f);
    const float norm = 1.0f / float(factor * factor);
    if (grey) {
        // A decoder's luminance as it stands: the weights below sum to one.
        for (int y = 0; y < p.height * factor; ++y) {
            const uchar *line = image.constScanLine(y);
            float *row = p.v.data() + size_t(y / factor) * p.width;
            for (int x = 0; x < p.width * factor; ++x)
                row[x / factor] += norm * float(line[x]);
        }
        return p;
    }
    for (int y = 0; y < p.height * factor; ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        float *row = p.v.data() + size_t(y / factor) * p.width;
        for (int x = 0; x < p.width * factor; ++x) {
            const QRgb c = line[x];
            row[x / factor] += norm * (0.299f * qRed(c) + 0.587f * qGreen(c) + 0.114f * qBlue(c));
        }
    }
    return p;
}

// The plane minus its mean over a (2r+1)^2 box, clipped so that strong edges
// do not outweigh the many small values that carry the mark.
void keepResidual(Plane &p, int r)
{
    const int w = p.width, h = p.height;
    std::vector<double> sat(size_t(w + 1) * (h + 1), 0.0);
    for (int y = 0; y < h; ++y) {
        double rowSum = 0;
        for (int x = 0; x < w; ++x) {
            rowSum += p.at(x, y);
            sat[size_t(y + 1) * (w + 1) + x + 1] = sat[size_t(y) * (w + 1) + x + 1] + rowSum;
        }
    }
    double absSum = 0;
    for (int y = 0; y < h; ++y) {
        const int y0 = std::max(0, y - r), y1 = std::min(h, y + r + 1);
        for (int x = 0; x < w; ++x) {
            const int x0 = std::max(0, x - r), x1 = std::min(w, x + r + 1);
            const double s = sat[size_t(y1) * (w + 1) + x1] - sat[size_t(y0) * (w + 1) + x1] -
                             sat[size_t(y1) * (w + 1) + x0] + sat[size_t(y0) * (w + 1) + x0];
            float &v = p.v[size_t(y) * w + x];
            v -= float(s / double((x1 - x0) * (y1 - y0)));
            absSum += std::abs(v);
        }
    }
    // Busy areas carry a stronger mark but far more noise. Each value is
    // weighed by the inverse square of the local size of the residual, as
    // one combines readings of known noise: the texture of a busy photo
    // then no longer drowns the quieter areas, which hold the mark more
    // clearly. The floor keeps flat areas from amplifying rounding noise.
    const float floor = float(0.3 * absSum / double(std::max<size_t>(1, p.v.size())));
    const int R = 2 * r + 1;
    std::fill(sat.begin(), sat.end(), 0.0);
    for (int y = 0; y < h; ++y) {
        double rowSum = 0;
        for (int x = 0; x < w; ++x) {
            rowSum += std::abs(p.at(x, y));
            sat[size_t(y + 1) * (w + 1) + x + 1] = sat[size_t(y) * (w + 1) + x + 1] + rowSum;
        }
    }
    for (int y = 0; y < h; ++y) {
        const int y0 = std::max(0, y - R), y1 = std::min(h, y + R + 1);
        for (int x = 0; x < w; ++x) {
            const int x0 = std::max(0, x - R), x1 = std::min(w, x + R + 1);
            const double s = sat[size_t(y1) * (w + 1) + x1] - sat[size_t(y0) * (w + 1) + x1] -
                             sat[size_t(y1) * (w + 1) + x0] + sat[size_t(y0) * (w + 1) + x0];
            float &v = p.v[size_t(y) * w + x];
            const float spread = float(s / double((x1 - x0) * (y1 - y0))) + floor;
            v = std::clamp(v * floor / (spread * spread), -3.0f, 3.0f);
        }
    }
}

// Sum of a[i] * b[i]: eight running sums, which the compiler can keep in one
// vector register (a single sum would have to be added in order).
float dot(const float *a, const float *b, int n)
{
    float s[8] = {};
    int i = 0;
    for (; i + 8 <= n; i += 8)
        for (int k = 0; k < 8; ++k)
            s[k] += a[i + k] * b[i + k];
    float total = 0;
    for (; i < n; ++i)
        total += a[i] * b[i];
    for (float v : s)
        total += v;
    return total;
}

// Mean product of the residual with itself shifted by `lag` along rows and
// along columns.
double autocorrelation(const Plane &p, int lag)
{
    double sum = 0;
    size_t n = 0;
    if (lag < p.width) {
        for (int y = 0; y < p.height; ++y) {
            const float *row = p.v.data() + size_t(y) * p.width;
            sum += dot(row, row + lag, p.width - lag);
        }
        n += size_t(p.width - lag) * p.height;
    }
    if (lag < p.height) {
        for (int y = 0; y + lag < p.height; ++y) {
            const float *a = p.v.data() + size_t(y) * p.width;
            const float *b = a + size_t(lag) * p.width;
            sum += dot(a, b, p.width);
        }
        n += size_t(p.height - lag) * p.width;
    }
    return n ? sum / double(n) : 0.0;
}

// The vertex of the parabola through three samples around the middle one.
double parabolicPeak(double left, double middle, double right)
{
    const double d = left - 2 * middle + right;
    return d < 0 ? std::clamp(0.5 * (left - right) / d, -0.5, 0.5) : 0.0;
}

// Candidate tile periods in reduced pixels, from the peaks of the
// residual's autocorrelation near the expected period. The correlations
// computed are kept, so that a second look at the same peaks costs only the
// lags its refinements add.
class PeriodSearch {
public:
    PeriodSearch(const Plane &p, double expected) : p_(p), expected_(expected)
    {
        const int shortSide = std::min(p.width, p.height);
        first_ = std::max(8, int(expected * 0.85));
        const int last = std::min(int(std::ceil(expected * 1.6)), shortSide - 2);
        if (last <= first_ + 2)
            return;
        r_.resize(size_t(last - first_ + 1));
        for (int lag = first_; lag <= last; ++lag)
            r_[size_t(lag - first_)] = correlation(lag);
        // Natural images correlate less and less with distance; compare each
        // lag with its surroundings only.
        halfWindow_ = std::max(3, int(expected / kTileChips * 2));
        detrended_.resize(r_.size());
        for (size_t i = 0; i < r_.size(); ++i)
            detrended_[i] = r_[i] - localMean(i);
        for (size_t i = 1; i + 1 < r_.size(); ++i)
            if (detrended_[i] > 0 && detrended_[i] >= detrended_[i - 1] &&
                detrended_[i] > detrended_[i + 1])
                peaks_.push_back({i, detrended_[i]});
        std::sort(peaks_.begin(), peaks_.end(),
                  [](const Peak &a, const Peak &b) { return a.height > b.height; });
    }

    // The periods of the highest peaks, best first.
    std::vector<double> strongest()
    {
        std::vector<double> periods;
        for (size_t k = 0; k < peaks_.size() && k < size_t(kPeakCandidates); ++k)
            estimates(peaks_[k].index, periods);
        return periods;
    }

    // The periods of the broadest peaks that strongest() left out. The
    // mark's peak is about a chip wide, since its chips are smooth; in a
    // busy photo the texture makes narrow peaks of its own that outrank it,
    // and the noise may split it in two. Averaged over a chip's width, the
    // mark's peak stands out again.
    std::vector<double> broadest()
    {
        const int h = std::max(1, int(std::lround(0.5 * expected_ / kTileChips)));
        if (r_.size() <= size_t(2 * h + 2))
            return {};
        std::vector<double> wide(r_.size(), 0.0);
        for (size_t i = size_t(h); i + size_t(h) < r_.size(); ++i) {
            for (size_t j = i - size_t(h); j <= i + size_t(h); ++j)
                wide[i] += detrended_[j];
            wide[i] /= double(2 * h + 1);
        }
        std::vector<size_t> broad;
        for (size_t i = 1; i + 1 < wide.size(); ++i)
            if (wide[i] > 0 && wide[i] >= wide[i - 1] && wide[i] > wide[i + 1])
                broad.push_back(i);
        std::sort(broad.begin(), broad.end(),
                  [&](size_t x, size_t y) { return wide[x] > wide[y]; });
        const size_t taken = std::min(peaks_.size(), size_t(kPeakCandidates));
        std::vector<double> periods;
        int added = 0;
        for (size_t i : broad) {
            if (added == kBroadCandidates)
                break;
            // A broad peak over one already tried adds nothing.
            if (std::any_of(peaks_.begin(), peaks_.begin() + long(taken),
                            [&](const Peak &q) { return std::abs(long(q.index) - long(i)) <= h; }))
                continue;
            // The broad peak's vertex: no refinement at multiples, which
            // would cost every unmarked photo many more lags.
            periods.push_back(first_ + double(i) +
                              parabolicPeak(wide[i - 1], wide[i], wide[i + 1]));
            ++added;
        }
        return periods;
    }

private:
    struct Peak {
        size_t index;
        double height;
    };

    double correlation(int lag)
    {
        const auto found = known_.find(lag);
        if (found != known_.end())
            return found->second;
        return known_[lag] = autocorrelation(p_, lag);
    }

    double localMean(size_t i) const
    {
        const size_t a = i >= size_t(halfWindow_) ? i - size_t(halfWindow_) : 0;
        const size_t b = std::min(r_.size(), i + size_t(halfWindow_) + 1);
        return std::accumulate(r_.begin() + long(a), r_.begin() + long(b), 0.0) / double(b - a);
    }

    // The autocorrelation of a whole photo is noisy at long lags, so each
    // peak gives several estimates (as found, and refined at its multiples
    // with a narrow and with a wide search); the synchronisation decides
    // between them.
    void estimates(size_t i, std::vector<double> &periods)
    {
        const int chipReach = std::max(2, int(std::ceil(expected_ / kTileChips)));
        const double coarse = first_ + double(i) + parabolicPeak(r_[i - 1], r_[i], r_[i + 1]);
        periods.push_back(coarse);
        for (int firstReach : {2, 2 * chipReach + 1}) {
            double period = coarse;
            int reach = firstReach;
            for (int multiple = 2; multiple <= 4; ++multiple) {
                const int centre = int(std::lround(period * multiple));
                if (centre + reach + 1 > std::max(p_.width, p_.height) * 2 / 3)
                    break;
                std::vector<double> values(size_t(2 * reach + 3));
                for (int d = -reach - 1; d <= reach + 1; ++d)
                    values[size_t(d + reach + 1)] = correlation(centre + d);
                size_t best = 1;
                for (size_t j = 1; j + 1 < values.size(); ++j)
                    if (values[j] > values[best])
                        best = j;
                const double lag = centre + double(best) - double(reach + 1) +
                                   parabolicPeak(values[best - 1], values[best], values[best + 1]);
                period = lag / multiple;
                reach = std::max(2, reach / 2);
            }
            if (std::abs(period - periods.back()) > 0.05)
                periods.push_back(period);
        }
    }

    const Plane &p_;
    double expected_;
    int first_ = 0;
    int halfWindow_ = 3;
    std::vector<double> r_;
    std::vector<double> detrended_;
    std::vector<Peak> peaks_;
    std::unordered_map<int, double> known_;
};

struct Fold {
    std::vector<float> chipValue; // kFold x kFold, chip-sized reads at each bin
    std::vector<float> withLines; // the same before removeLines
};

// A straight edge that runs through many tiles (a border, a horizon, a
// wall) adds up in the fold like the mark does, along one row or column of
// it, where it outweighs the mark's chips and inflates the spread the
// synchronisation is measured against. The mark's own rows and columns sum
// to little, so taking out each row's and each column's mean removes the
// edges and keeps the mark.
void removeLines(std::vector<float> &fold, const std::vector<int> &count)
{
    // Bins no pixel fell in stay empty; the means are over the others.
    const auto remove = [&](size_t first, size_t step) {
        float sum = 0;
        int n = 0;
        for (int k = 0; k < kFold; ++k)
            if (count[first + size_t(k) * step]) {
                sum += fold[first + size_t(k) * step];
                ++n;
            }
        if (n == 0)
            return;
        for (int k = 0; k < kFold; ++k)
            if (count[first + size_t(k) * step])
                fold[first + size_t(k) * step] -= sum / float(n);
    };
    for (int y = 0; y < kFold; ++y)
        remove(size_t(y) * kFold, 1);
    for (int x = 0; x < kFold; ++x)
        remove(size_t(x), kFold);
}

// A chip read at bin b weighs the bins around it by the tent that the
// embedder's interpolation gives each chip: a filter matched to one chip.
// Each value is the sum of its taps in order, taken from a copy of its row
// or column padded with the wrapped bins, so that whole rows go at once.
std::vector<float> matchedToChips(const std::vector<float> &mean)
{
    constexpr int reach = kBinsPerChip - 1;
    const auto tent = [](int d) { return 1.0f - float(std::abs(d)) / float(kBinsPerChip); };
    std::vector<float> padded(static_cast<size_t>(kFold + 2 * reach));
    const auto filterLine = [&](float *__restrict out) {
        std::fill(out, out + kFold, 0.0f);
        for (int d = -reach; d <= reach; ++d) {
            const float weight = tent(d);
            const float *__restrict in = padded.data() + reach + d;
            for (int x = 0; x < kFold; ++x)
                out[x] += weight * in[x];
        }
    };
    const auto pad = [&](const float *line, size_t step) {
        for (int k = -reach; k < kFold + reach; ++k)
            padded[size_t(k + reach)] = line[size_t((k + kFold) % kFold) * step];
    };
    std::vector<float> across(mean.size());
    for (int y = 0; y < kFold; ++y) {
        pad(mean.data() + size_t(y) * kFold, 1);
        filterLine(across.data() + size_t(y) * kFold);
    }
    // Down the columns through a transposed copy, then back.
    std::vector<float> column(static_cast<size_t>(kFold));
    std::vector<float> value(mean.size(), 0.0f);
    for (int x = 0; x < kFold; ++x) {
        pad(across.data() + x, kFold);
        filterLine(column.data());
        for (int y = 0; y < kFold; ++y)
            value[size_t(y) * kFold + x] = column[size_t(y)];
    }
    return value;
}

Fold foldResidual(const Plane &p, double period)
{
    std::vector<double> sum(size_t(kFold) * kFold, 0.0);
    std::vector<int> count(sum.size(), 0);
    std::vector<int> binX(size_t(p.width)), binY(size_t(p.height));
    for (int x = 0; x < p.width; ++x) {
        const double u = (x + 0.5) / period;
        binX[size_t(x)] = std::min(kFold - 1, int((u - std::floor(u)) * kFold));
    }
    for (int y = 0; y < p.height; ++y) {
        const double v = (y + 0.5) / period;
        binY[size_t(y)] = std::min(kFold - 1, int((v - std::floor(v)) * kFold));
    }
    for (int y = 0; y < p.height; ++y) {
        const float *row = p.v.data() + size_t(y) * p.width;
        double *s = sum.data() + size_t(binY[size_t(y)]) * kFold;
        int *c = count.data() + size_t(binY[size_t(y)]) * kFold;
        for (int x = 0; x < p.width; ++x) {
            s[binX[size_t(x)]] += row[x];
            ++c[binX[size_t(x)]];
        }
    }
    std::vector<float> mean(sum.size());
    for (size_t i = 0; i < sum.size(); ++i)
        mean[i] = count[i] ? float(sum[i] / count[i]) : 0.0f;
    Fold f;
    f.withLines = matchedToChips(mean);
    removeLines(mean, count);
    f.chipValue = matchedToChips(mean);
    return f;
}

// The text of the likeliest payloads of the code that pass the check.
std::optional<QString> decodeCoded(const MarkCode::Soft &soft)
{
    for (const MarkPayload::Bits &bits : MarkCode::decode(soft, kCodedCandidates))
        if (std::optional<QString> text = MarkPayload::decode(bits))
            return text;
    return std::nullopt;
}

// The text of the most likely payload bits of the repeated format that pass
// the check, trying the hard decisions with every combination of the
// kDoubtfulBits least reliable bits flipped (Chase decoding): a read with a
// few weak bits wrong still comes back whole, while each read gets at most
// 2^kDoubtfulBits tries.
std::optional<QString> decodeRepeated(const std::array<double, MarkPayload::kBits> &soft)
{
    std::array<int, MarkPayload::kBits> order;
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(),
              [&](int a, int b) { return std::abs(soft[size_t(a)]) < std::abs(soft[size_t(b)]); });
    MarkPayload::Bits hard{};
    for (int i = 0; i < MarkPayload::kBits; ++i)
        hard[size_t(i)] = soft[size_t(i)] > 0 ? 1 : 0;
    // Patterns by increasing number of flips, so that the likeliest comes
    // first.
    std::vector<unsigned> patterns(1u << kDoubtfulBits);
    std::iota(patterns.begin(), patterns.end(), 0u);
    std::stable_sort(patterns.begin(), patterns.end(), [](unsigned a, unsigned b) {
        return __builtin_popcount(a) < __builtin_popcount(b);
    });
    for (unsigned pattern : patterns) {
        MarkPayload::Bits bits = hard;
        for (int k = 0; k < kDoubtfulBits; ++k)
            if (pattern & (1u << k))
                bits[size_t(order[size_t(k)])] ^= 1;
        if (std::optional<QString> text = MarkPayload::decode(bits))
            return text;
    }
    return std::nullopt;
}

} // namespace

int markReadingReduction(const QSize &size)
{
    const double chip = std::min(size.width(), size.height()) / double(kFineChipsPerShortSide);
    return std::max(1, int(chip / kWorkingChip));
}

namespace {

// The reduction factor that makes a chip of `chipsAcross` about
// `workingChip` pixels.
int readingFactor(const QSize &whole, int chipsAcross, double workingChip)
{
    const double imageChip = std::min(whole.width(), whole.height()) / double(chipsAcross);
    return std::max(1, int(imageChip / workingChip));
}

// With `searchScale` false the photo is read only at the period of the grid
// as marked, for a photo known not to have been resized or cut since.
// `whole` is the size of the photo whose top rows `image` holds, which sets
// the grid.
MarkReading readWithGrid(const QImage &image, const QByteArray &key, int chipsAcross,
                         bool searchScale = true, double workingChip = kWorkingChip,
                         QSize whole = QSize())
{
    MarkReading reading;
    if (whole.isEmpty())
        whole = image.size();
    const int factor = readingFactor(whole, chipsAcross, workingChip);
    Plane p = reducedBrightness(image, factor);
    const double chip =
        std::min(whole.width() / factor, whole.height() / factor) / double(chipsAcross);
    // A box a little smaller than a chip takes out more of the photo than
    // of the smooth chips.
    keepResidual(p, std::max(1, int(std::lround(0.7 * chip))));

    const MarkTile tile(key);
    const MarkTile repeated(key, MarkFormat::Repeated);
    std::vector<int> syncChips, dataChips;
    for (int c = 0; c < kTileChipCount; ++c)
        (tile.bitOfChip[size_t(c)] < 0 ? syncChips : dataChips).push_back(c);

    struct Alignment {
        double period = 0;
        double z = 0;
        int x = 0, y = 0;
        Fold fold;
    };
    const auto align = [&](double period) {
        Alignment a;
        a.period = period;
        a.fold = foldResidual(p, period);
        const std::vector<float> &v = a.fold.chipValue;
        // The fold repeated twice in each direction, so that shifted reads
        // need no wrapping, and the scores of all shifts summed chip by chip
        // along contiguous rows.
        constexpr int wide = 2 * kFold;
        std::vector<float> doubled(size_t(wide) * wide);
        for (int y = 0; y < wide; ++y)
            for (int x = 0; x < wide; ++x)
                doubled[size_t(y) * wide + x] = v[size_t(y % kFold) * kFold + size_t(x % kFold)];
        std::vector<float> scores(size_t(kFold) * kFold, 0.0f);
        for (int c : syncChips) {
            const float sign = tile.sign[size_t(c)];
            const int bx = (c % kTileChips) * kBinsPerChip;
            const int by = (c / kTileChips) * kBinsPerChip;
            for (int sy = 0; sy < kFold; ++sy) {
                // Distinct arrays: the compiler may then add eight at a time.
                const float *__restrict from = doubled.data() + size_t(by + sy) * wide + bx;
                float *__restrict to = scores.data() + size_t(sy) * kFold;
                for (int sx = 0; sx < kFold; ++sx)
                    to[sx] += sign * from[sx];
            }
        }
        const auto best = std::max_element(scores.begin(), scores.end());
        const double bestScore = *best;
        a.x = int((best - scores.begin()) % kFold);
        a.y = int((best - scores.begin()) / kFold);
        double squares = 0;
        for (float x : v)
            squares += double(x) * x;
        const double deviation = std::sqrt(squares / double(v.size()));
        a.z = deviation > 0 ? bestScore / (deviation * std::sqrt(double(syncChips.size()))) : 0;
        return a;
    };
    std::vector<Alignment> alignments;
    // The period of the photo as it was marked, exact when it has not been
    // cut since, and the periods its autocorrelation suggests.
    alignments.push_back(align(chip * kTileChips));
    if (searchScale) {
        PeriodSearch search(p, chip * kTileChips);
        for (double period : search.strongest())
            alignments.push_back(align(period));
        // A cut busy photo may hide its period among the texture's peaks.
        // Only then are more peaks looked at; the attempts below stay the
        // best kMarkAttempts of all alignments.
        const auto found = [](const Alignment &a) { return a.z >= kFoundSyncScore; };
        if (std::none_of(alignments.begin(), alignments.end(), found))
            for (double period : search.broadest())
                alignments.push_back(align(period));
    }
    std::sort(alignments.begin(), alignments.end(),
              [](const Alignment &a, const Alignment &b) { return a.z > b.z; });
    if (alignments.size() > size_t(kMarkAttempts))
        alignments.resize(size_t(kMarkAttempts));
    // The best alignment, nudged: a period a little off blurs the far tiles.
    // A climb in halving steps, each step kept while it helps.
    if (searchScale && !alignments.empty()) {
        Alignment &best = alignments.front();
        for (double step : {0.004, 0.002, 0.001, 0.0005, 0.00025}) {
            for (double sign : {-1.0, 1.0}) {
                bool moved = false;
                for (int k = 0; k < 4; ++k) {
                    Alignment nudged = align(best.period * (1 + sign * step));
                    if (nudged.z <= best.z)
                        break;
                    best = std::move(nudged);
                    moved = true;
                }
                if (moved)
                    break;
            }
        }
    }
    for (const Alignment &a : alignments) {
        if (a.z > reading.syncScore) {
            reading.syncScore = a.z;
            reading.tilePeriod = a.period * factor;
        }
        if (a.z < kMinimumSyncScore)
            continue;
        // Taking the lines out costs a little of the mark: a small photo,
        // with few tiles to average its edges away, may read better without.
        for (const std::vector<float> *v : {&a.fold.chipValue, &a.fold.withLines}) {
            MarkCode::Soft coded{};
            std::array<double, MarkPayload::kBits> soft{};
            for (int c : dataChips) {
                const int x = ((c % kTileChips) * kBinsPerChip + a.x) % kFold;
                const int y = ((c / kTileChips) * kBinsPerChip + a.y) % kFold;
                const float value = tile.sign[size_t(c)] * (*v)[size_t(y) * kFold + x];
                coded[size_t(tile.bitOfChip[size_t(c)])] += value;
                soft[size_t(repeated.bitOfChip[size_t(c)])] += value;
            }
            // Marks made before the code are read only when the code finds
            // nothing.
            std::optional<QString> text = decodeCoded(coded);
            if (!text)
                text = decodeRepeated(soft);
            if (text) {
                reading.text = text;
                reading.tilePeriod = a.period * factor;
                reading.syncScore = a.z;
                return reading;
            }
        }
    }
    return reading;
}

} // namespace

MarkReading readInvisibleMark(const QImage &image, const QByteArray &key)
{
    const int shortSide = image.isNull() ? 0 : std::min(image.width(), image.height());
    if (shortSide < kChipsPerShortSide)
        return MarkReading();
    // The photo may have been reduced or cut since it was marked, so either
    // grid may be the one it carries. Each is read at the usual chip size
    // first. Only when neither gives the text is a grid whose tiles were
    // found read again at the larger chip, where that reduces the photo
    // less: a photo without a mark seldom gets that far.
    std::vector<int> grids{kChipsPerShortSide};
    if (shortSide >= 2 * kFineChipsPerShortSide)
        grids.push_back(kFineChipsPerShortSide);
    std::vector<MarkReading> readings;
    for (int chips : grids) {
        readings.push_back(readWithGrid(image, key, chips));
        if (readings.back().text)
            return readings.back();
    }
    for (size_t g = 0; g < grids.size(); ++g) {
        const int chips = grids[g];
        if (readings[g].syncScore < kFoundSyncScore ||
            readingFactor(image.size(), chips, kLargeWorkingChip) ==
                readingFactor(image.size(), chips, kWorkingChip))
            continue;
        readings.push_back(readWithGrid(image, key, chips, true, kLargeWorkingChip));
        if (readings.back().text)
            return readings.back();
    }
    return *std::max_element(
        readings.begin(), readings.end(),
        [](const MarkReading &a, const MarkReading &b) { return a.syncScore < b.syncScore; });
}

bool invisibleMarkReadsBack(const QImage &image, const QSize &markedSize, const QString &text,
                            const QByteArray &key)
{
    const int shortSide = image.isNull() ? 0 : std::min(image.width(), image.height());
    if (shortSide < kChipsPerShortSide || markedSize.isEmpty())
        return false;
    const int chips = chipsPerShortSide(std::min(markedSize.width(), markedSize.height()));
    // The exact period almost always does; when it does not, the searches
    // readInvisibleMark would make on this grid (a slightly different
    // period, then the larger chip), rather than telling a mark unreadable
    // that a reading finds.
    if (readWithGrid(image, key, chips, false).text == text)
        return true;
    const MarkReading searched = readWithGrid(image, key, chips, true);
    if (searched.text == text)
        return true;
    return searched.syncScore >= kFoundSyncScore &&
           readingFactor(image.size(), chips, kLargeWorkingChip) !=
               readingFactor(image.size(), chips, kWorkingChip) &&
           readWithGrid(image, key, chips, true, kLargeWorkingChip).text == text;
}

bool invisibleMarkReadsFromTop(const QImage &rows, const QSize &whole, const QSize &markedSize,
                               const QString &text, const QByteArray &key)
{
    if (rows.isNull() || whole.isEmpty() || markedSize.isEmpty() ||
        std::min(whole.width(), whole.height()) < kChipsPerShortSide ||
        rows.width() != whole.width() || rows.height() > whole.height())
        return false;
    const int chips = chipsPerShortSide(std::min(markedSize.width(), markedSize.height()));
    return readWithGrid(rows, key, chips, false, kWorkingChip, whole).text == text;
}

// Writing a coded scan again: the MCUs marked coded anew from their kept
// coefficients, those holding lengthened codes coded again symbol for symbol,
// and the bits of all others copied.

#include "batch/codedscan.h"

#include "batch/codedscanbits.h"
#include "batch/huffmangrowth.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

using namespace codedscan;

namespace {

// How many quantisation steps a new coefficient may move so that the
// source's tables code it: one step is what rounding could have given;
// more would show in the drawing, which then takes tables made for it.
constexpr int kMostFitError = 1;

// The DC difference nearest to `diff` that `dc` has a code for.
template <typename Table> int nearestCodableDifference(const Table &dc, int diff)
{
    int best = 0;
    bool found = dc.size[0] != 0;
    for (int size = 1; size <= 11; ++size) {
        if (dc.size[size] == 0)
            continue;
        const int low = 1 << (size - 1);
        const int high = (1 << size) - 1;
        const int magnitude = std::clamp(std::abs(diff), low, high);
        const int candidate = diff < 0 ? -magnitude : magnitude;
        if (!found || std::abs(candidate - diff) < std::abs(best - diff)) {
            best = candidate;
            found = true;
        }
    }
    return best;
}

// Codes one block after a block whose DC value is `predictor`. A symbol the
// tables lack fails the block, unless `fit`: then the block is new and a
// coefficient may move by a step to a value the tables code (another size,
// or a 1 among the zeros before it that splits its run), which touches only
// coefficients the drawing has just made.
template <typename Table>
bool writeBlock(BitWriter &w, const Table &dc, const Table &ac, int predictor, JCOEF *block,
                bool fit, int *fitted)
{
    int diff = block[0] - predictor;
    int dcSize = bitLength(std::abs(diff));
    if (dcSize > 11)
        return false;
    if (dc.size[dcSize] == 0) {
        if (!fit)
            return false;
        const int nearest = nearestCodableDifference(dc, diff);
        if (std::abs(nearest - diff) > kMostFitError)
            return false;
        diff = nearest;
        dcSize = bitLength(std::abs(diff));
        if (dc.size[dcSize] == 0)
            return false;
        block[0] = JCOEF(predictor + diff);
        ++*fitted;
    }
    w.put(dc.code[dcSize], dc.size[dcSize]);
    if (dcSize > 0)
        w.put(uint32_t(diff < 0 ? diff - 1 : diff) & ((1u << dcSize) - 1), dcSize);
    int run = 0;
    for (int k = 1; k < DCTSIZE2; ++k) {
        JCOEF &v = block[kNatural[k]];
        if (v == 0) {
            ++run;
            continue;
        }
        const int zeroRuns = run / 16;
        const int rest = run % 16;
        int size = bitLength(std::abs(v));
        if (size > 10)
            return false;
        if (zeroRuns > 0 && ac.size[0xF0] == 0)
            return false;
        if (ac.size[rest << 4 | size] == 0) {
            if (!fit)
                return false;
            ++*fitted;
            // The nearest value another size codes, a 1 among the zeros
            // before it that splits the run into two the tables code, or
            // nothing, whichever is off by the fewest steps.
            const int magnitude = std::abs(v);
            int error = magnitude;
            int bestSize = 0;
            for (int other = 1; other <= 10; ++other) {
                const int nearest = std::clamp(magnitude, 1 << (other - 1), (1 << other) - 1);
                if (ac.size[rest << 4 | other] != 0 && std::abs(nearest - magnitude) < error) {
                    error = std::abs(nearest - magnitude);
                    bestSize = other;
                }
            }
            int split = -1;
            for (int after = 0; error > 1 && after < rest; ++after) {
                if (ac.size[(rest - 1 - after) << 4 | 1] != 0 && ac.size[after << 4 | size] != 0) {
                    split = after;
                    error = 1;
                }
            }
            if (split >= 0) {
                for (int i = 0; i < zeroRuns; ++i)
                    w.put(ac.code[0xF0], ac.size[0xF0]);
                const int first = (rest - 1 - split) << 4 | 1;
                w.put(ac.code[first], ac.size[first]);
                w.put(1, 1);
                block[kNatural[k - split - 1]] = 1;
                run = split;
                --k; // codes `v` again, after the new 1
                continue;
            }
            if (error > kMostFitError)
                return false;
            if (bestSize == 0) {
                v = 0;
                ++run;
                continue;
            }
            const int nearest = std::clamp(magnitude, 1 << (bestSize - 1), (1 << bestSize) - 1);
            v = JCOEF(v < 0 ? -nearest : nearest);
            size = bestSize;
        }
        for (int i = 0; i < zeroRuns; ++i)
            w.put(ac.code[0xF0], ac.size[0xF0]);
        const int symbol = rest << 4 | size;
        w.put(ac.code[symbol], ac.size[symbol]);
        w.put(uint32_t(v < 0 ? v - 1 : v) & ((1u << size) - 1), size);
        run = 0;
    }
    if (run > 0) {
        if (ac.size[0] == 0)
            return false;
        w.put(ac.code[0], ac.size[0]);
    }
    return true;
}

} // namespace

int16_t CodedScan::lastDc(int mcu, int c) const
{
    const Component &s = components[size_t(c)];
    const JCOEF *block = keptBlock(mcu, c, s.h - 1, s.v - 1);
    return block ? block[0] : 0;
}

bool CodedScan::encodeMcu(int mcu, BitWriter &w)
{
    const bool fit = changed[size_t(mcu)] != 0;
    const bool first = restartInterval > 0 ? mcu % restartInterval == 0 : mcu == 0;
    for (int c = 0; c < componentCount; ++c) {
        const Component &s = components[size_t(c)];
        if (!first && !keptBlock(mcu - 1, c, 0, 0))
            return false;
        int predictor = first ? 0 : lastDc(mcu - 1, c);
        for (int by = 0; by < s.v; ++by) {
            for (int bx = 0; bx < s.h; ++bx) {
                auto *block = const_cast<JCOEF *>(keptBlock(mcu, c, bx, by));
                if (!block ||
                    !writeBlock(w, dcTables[size_t(s.dcTable)], acTables[size_t(s.acTable)],
                                predictor, block, fit, &fittedCoefficients))
                    return false;
                predictor = block[0];
            }
        }
    }
    return true;
}

bool CodedScan::coded(int mcu) const
{
    // A changed MCU changes the prediction of the DC values after it, so
    // the MCU that follows one in its interval is coded anew too.
    const bool first = restartInterval > 0 ? mcu % restartInterval == 0 : mcu == 0;
    return changed[size_t(mcu)] != 0 || (!first && changed[size_t(mcu) - 1] != 0);
}

void CodedScan::noteSymbols(int mcu, bool needed[2][NUM_HUFF_TBLS][256]) const
{
    const bool first = restartInterval > 0 ? mcu % restartInterval == 0 : mcu == 0;
    for (int c = 0; c < componentCount; ++c) {
        const Component &s = components[size_t(c)];
        if (!first && !keptBlock(mcu - 1, c, 0, 0))
            return; // not codable at all: `write` fails
        int predictor = first ? 0 : lastDc(mcu - 1, c);
        for (int by = 0; by < s.v; ++by) {
            for (int bx = 0; bx < s.h; ++bx) {
                const JCOEF *block = keptBlock(mcu, c, bx, by);
                if (!block)
                    return;
                const int dcSize = bitLength(std::abs(block[0] - predictor));
                if (dcSize <= 11)
                    needed[0][s.dcTable][dcSize] = true;
                predictor = block[0];
                int run = 0;
                for (int k = 1; k < DCTSIZE2; ++k) {
                    const int v = block[kNatural[k]];
                    if (v == 0) {
                        ++run;
                        continue;
                    }
                    for (; run >= 16; run -= 16)
                        needed[1][s.acTable][0xF0] = true;
                    const int size = bitLength(std::abs(v));
                    if (size <= 10)
                        needed[1][s.acTable][run << 4 | size] = true;
                    run = 0;
                }
                if (run > 0)
                    needed[1][s.acTable][0] = true;
            }
        }
    }
}

void CodedScan::growTables(std::vector<unsigned char> *out)
{
    const int mcus = mcusPerRow * mcuRows;
    bool needed[2][NUM_HUFF_TBLS][256] = {};
    for (int m = 0; m < mcus; ++m) {
        if (coded(m))
            noteSymbols(m, needed);
    }
    struct Grown {
        Table *table;
        uint16_t code[256];
        uint8_t size[256];
    };
    std::vector<Grown> grown;
    std::vector<unsigned char> segment; // the DHT segment's tables
    for (int cls = 0; cls < 2; ++cls) {
        for (int i = 0; i < NUM_HUFF_TBLS; ++i) {
            Table &t = cls == 0 ? dcTables[size_t(i)] : acTables[size_t(i)];
            std::vector<uint8_t> missing;
            for (int symbol = 0; symbol < 256; ++symbol) {
                if (needed[cls][i][symbol] && t.size[symbol] == 0)
                    missing.push_back(uint8_t(symbol));
            }
            if (!t.defined || missing.empty())
                continue;
            HuffmanLengths lengths = HuffmanLengths::fromCounts(t.counts, t.values);
            Grown g{&t, {}, {}};
            // Any failure leaves every table as it was, for the moves by a step.
            if (!growHuffmanTable(&lengths, missing, t.slowFrom) ||
                !canonicalCodes(lengths, g.code, g.size))
                return;
            for (int symbol = 0; symbol < 256; ++symbol) {
                const bool moved = t.size[symbol] != 0 && (g.size[symbol] != t.size[symbol] ||
                                                           g.code[symbol] != t.code[symbol]);
                if (moved && t.rank[symbol] == kUnwatched)
                    return; // its MCUs are not known
            }
            grown.push_back(g);
            segment.push_back(static_cast<unsigned char>(cls << 4 | i));
            for (int length = 1; length <= 16; ++length)
                segment.push_back(
                    static_cast<unsigned char>(lengths.symbols[size_t(length)].size()));
            for (int length = 1; length <= 16; ++length) {
                const std::vector<uint8_t> &symbols = lengths.symbols[size_t(length)];
                segment.insert(segment.end(), symbols.begin(), symbols.end());
            }
        }
    }
    // The new tables are stated just before the scan header `out` ends with.
    const size_t sos = 8 + 2 * size_t(componentCount);
    if (grown.empty() || out->size() < sos || (*out)[out->size() - sos] != 0xFF ||
        (*out)[out->size() - sos + 1] != 0xDA ||
        (size_t((*out)[out->size() - sos + 2]) << 8 | (*out)[out->size() - sos + 3]) != sos - 2)
        return;
    const size_t length = segment.size() + 2;
    segment.insert(segment.begin(), {0xFF, 0xC4, static_cast<unsigned char>(length >> 8),
                                     static_cast<unsigned char>(length & 0xFF)});
    out->insert(out->end() - std::ptrdiff_t(sos), segment.begin(), segment.end());
    for (const Grown &g : grown) {
        // The MCUs to code again hold a code lengthened here: one watched
        // from before the first of those not lengthened.
        uint8_t lengthened = 0;
        for (int symbol = 0; symbol < 256; ++symbol) {
            const bool moved =
                g.table->size[symbol] != 0 && (g.size[symbol] != g.table->size[symbol] ||
                                               g.code[symbol] != g.table->code[symbol]);
            if (moved)
                lengthened = std::max<uint8_t>(lengthened, uint8_t(g.table->rank[symbol] + 1));
        }
        recodeBelow[g.table->slot] = lengthened;
        std::memcpy(g.table->code, g.code, sizeof g.code);
        std::memcpy(g.table->size, g.size, sizeof g.size);
        ++grownTableCount;
    }
}

bool CodedScan::recodeMcu(int mcu, BitWriter &w)
{
    // Read with the source's codes, which the reading tables still hold,
    // and written with the grown ones; the values' bits are the same.
    SymbolReader r(data.data());
    r.seek(mcuStart[size_t(mcu)]);
    const auto putValue = [&w](int value, int size) {
        if (size > 0)
            w.put(uint32_t(value < 0 ? value - 1 : value) & ((1u << size) - 1), size);
    };
    for (int c = 0; c < componentCount; ++c) {
        const Component &s = components[size_t(c)];
        const Table &dc = dcTables[size_t(s.dcTable)];
        const Table &ac = acTables[size_t(s.acTable)];
        for (int block = 0; block < s.h * s.v; ++block) {
            int value = 0;
            const int size = r.symbol<true>(dc, &value);
            if (size < 0 || size > 11 || dc.size[size] == 0)
                return false;
            w.put(dc.code[size], dc.size[size]);
            putValue(value, size);
            for (int k = 1; k < DCTSIZE2;) {
                const int symbol = r.symbol<true>(ac, &value);
                if (symbol < 0 || ac.size[symbol] == 0)
                    return false;
                w.put(ac.code[symbol], ac.size[symbol]);
                const int bits = symbol & 15;
                if (bits == 0 && symbol != 0xF0)
                    break;
                putValue(value, bits);
                k += bits == 0 ? 16 : (symbol >> 4) + 1;
            }
        }
    }
    return r.position() == mcuEnd[size_t(mcu)];
}

bool CodedScan::write(std::vector<unsigned char> *out)
{
    const int mcus = mcusPerRow * mcuRows;
    if (newCodesAllowed)
        growTables(out);
    BitWriter w(out);
    int m = 0;
    for (size_t k = 0; k < intervals.size(); ++k) {
        const int end = restartInterval > 0 ? std::min(mcus, m + restartInterval) : mcus;
        const auto recoded = [&](int i) {
            const uint8_t *ranks = &watchedRanks[size_t(i) * kTableSlots];
            for (int slot = 0; slot < kTableSlots; ++slot) {
                if (ranks[slot] < recodeBelow[slot])
                    return true;
            }
            return false;
        };
        while (m < end) {
            if (coded(m)) {
                if (!encodeMcu(m, w))
                    return false;
                ++m;
                continue;
            }
            if (recoded(m)) {
                if (!recodeMcu(m, w))
                    return false;
                ++recodedMcuCount;
                ++m;
                continue;
            }
            const int from = m;
            while (m < end && !coded(m) && !recoded(m))
                ++m;
            w.copy(data.data(), mcuStart[size_t(from)], mcuEnd[size_t(m - 1)]);
        }
        w.align();
        if (k + 1 < intervals.size()) {
            out->push_back(0xFF);
            out->push_back(static_cast<unsigned char>(JPEG_RST0 + k % 8));
        }
    }
    out->push_back(0xFF);
    out->push_back(JPEG_EOI);
    return true;
}

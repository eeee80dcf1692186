#include "batch/codedscan.h"

#include "batch/huffmangrowth.h"

#include <algorithm>
#include <cstring>

namespace {

// The zig-zag order of a block's coefficients in the coded data.
constexpr int kNatural[64] = {0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,
                              12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6,  7,  14, 21, 28,
                              35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51,
                              58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

// How many quantisation steps a new coefficient may move so that the
// source's tables code it: one step is what rounding could have given;
// more would show in the drawing, which then takes tables made for it.
constexpr int kMostFitError = 1;

// Zero bytes after the scan, so that reads run past its end without checks
// and a damaged MCU stops at the check after it: more than the longest MCU.
constexpr size_t kTail = 8192;

// New symbols a table may be given room for; more take the moves by a step.
constexpr int kMostNewCodes = 24;

// The Huffman tables a scan may use, DC then AC, and the rank of a code
// that growing its table never lengthens.
constexpr int kTableSlots = 2 * NUM_HUFF_TBLS;
constexpr uint8_t kUnwatched = 255;

// The next bits of `data` from bit `pos`, first bit highest; 57 of them are
// valid.
inline uint64_t peek(const unsigned char *data, uint64_t pos)
{
    uint64_t word;
    std::memcpy(&word, data + (pos >> 3), sizeof word);
    return __builtin_bswap64(word) << (pos & 7);
}

inline int bitLength(int value)
{
    return value == 0 ? 0 : 32 - __builtin_clz(unsigned(value));
}

// Sign-extends the `size` bits read for a coefficient.
inline int extend(uint64_t bits, int size)
{
    const int v = int(bits);
    return v < (1 << (size - 1)) ? v - (1 << size) + 1 : v;
}

} // namespace

// Writes bits with the byte stuffing of coded data, 32 bits at a time into a
// buffer of its own that goes to `out` when full and at every `align`.
class BitWriter {
public:
    explicit BitWriter(std::vector<unsigned char> *out) : out(out), chunk(kChunk + 8) {}
    BitWriter(const BitWriter &) = delete;
    BitWriter &operator=(const BitWriter &) = delete;

    // At most 32 bits.
    void put(uint32_t bits, int length)
    {
        buffer = (buffer << length) | bits;
        count += length;
        if (count >= 32) {
            count -= 32;
            putWord(uint32_t(buffer >> count));
        }
    }
    // Pads the last byte with ones, as the standard asks, and hands every
    // byte to `out`.
    void align()
    {
        if (count % 8 != 0)
            put((1u << (8 - count % 8)) - 1, 8 - count % 8);
        for (; count > 0; count -= 8)
            putByte(static_cast<unsigned char>(buffer >> (count - 8)));
        flush();
    }
    // Copies bits `from` to `to` of unstuffed data.
    void copy(const unsigned char *data, uint64_t from, uint64_t to)
    {
        if (count == 0 && from % 8 == 0) {
            // Whole bytes, stuffed as they go out.
            flush();
            const unsigned char *p = data + from / 8;
            const unsigned char *end = data + to / 8;
            while (p < end) {
                const void *ff = std::memchr(p, 0xFF, size_t(end - p));
                const unsigned char *stop = ff ? static_cast<const unsigned char *>(ff) + 1 : end;
                out->insert(out->end(), p, stop);
                if (ff)
                    out->push_back(0);
                p = stop;
            }
            from = to / 8 * 8;
        }
        for (; to - from >= 32; from += 32)
            put(uint32_t(peek(data, from) >> 32), 32);
        if (to > from)
            put(uint32_t(peek(data, from) >> (64 - (to - from))), int(to - from));
    }

private:
    static constexpr int kChunk = 1 << 16;

    void putByte(unsigned char byte)
    {
        chunk[used++] = byte;
        if (byte == 0xFF)
            chunk[used++] = 0;
    }
    void putWord(uint32_t word)
    {
        // No byte of 0xFF, as nearly every word: stored as it is.
        const uint32_t inverse = ~word;
        if (((inverse - 0x01010101u) & ~inverse & 0x80808080u) == 0) {
            const uint32_t big = __builtin_bswap32(word);
            std::memcpy(chunk.data() + used, &big, 4);
            used += 4;
        } else {
            for (int shift = 24; shift >= 0; shift -= 8)
                putByte(static_cast<unsigned char>(word >> shift));
        }
        if (used >= kChunk)
            flush();
    }
    void flush()
    {
        out->insert(out->end(), chunk.begin(), chunk.begin() + std::ptrdiff_t(used));
        used = 0;
    }

    std::vector<unsigned char> *out;
    uint64_t buffer = 0;
    int count = 0; // bits in `buffer` not yet stored, fewer than 32
    std::vector<unsigned char> chunk;
    size_t used = 0;
};

bool CodedScan::makeTable(const JHUFF_TBL *from, int slot, Table *to)
{
    if (!from)
        return false;
    int total = 0;
    int longest = 0; // below 16, the most a code can be lengthened
    for (int length = 1; length <= 16; ++length) {
        total += from->bits[length];
        to->counts[length] = from->bits[length];
        if (length < 16 && from->bits[length] > 0)
            longest = length;
    }
    if (total > 256)
        return false;
    // The longest codes are the rarest: reading them the slow way costs
    // little, and the MCUs holding them are known should one be lengthened.
    to->slowFrom = longest == 0 ? Table::kFastBits + 1 : std::min(longest, Table::kFastBits + 1);
    to->slot = slot;
    std::memcpy(to->values, from->huffval, sizeof to->values);
    int32_t code = 0;
    int k = 0;
    for (int length = 1; length <= 16; ++length) {
        const int n = from->bits[length];
        to->valueOffset[length] = k - code;
        for (int i = 0; i < n; ++i, ++k, ++code) {
            const uint8_t symbol = from->huffval[k];
            if (to->size[symbol] != 0)
                return false; // coded twice: no encoder makes this
            to->code[symbol] = uint16_t(code);
            to->size[symbol] = uint8_t(length);
            if (length < to->slowFrom) {
                const int shift = Table::kFastBits - length;
                for (int fill = 0; fill < (1 << shift); ++fill)
                    to->fast[(code << shift) | fill] = uint16_t(length << 8 | symbol);
            }
        }
        to->maxCode[length] = n > 0 ? code - 1 : -1;
        if (code > (1 << length))
            return false; // more codes than the length holds
        code <<= 1;
    }
    to->maxCode[17] = INT32_MAX; // ends the search for a code too long
    to->defined = true;
    watchLengthened(to);
    return true;
}

void CodedScan::watchLengthened(Table *t)
{
    // Growing a table lengthens the same codes in the same order whatever
    // the symbols added, so the codes that room for a few new ones would
    // lengthen are known now: the MCUs holding them are the ones to note.
    std::vector<uint8_t> absent;
    for (int symbol = 0; symbol < 256 && absent.size() < size_t(kMostNewCodes); ++symbol) {
        if (t->size[symbol] == 0)
            absent.push_back(uint8_t(symbol));
    }
    std::memset(t->rank, kUnwatched, sizeof t->rank);
    const HuffmanLengths before = HuffmanLengths::fromCounts(t->counts, t->values);
    for (size_t n = 1; n <= absent.size(); ++n) {
        HuffmanLengths grown = before;
        uint16_t code[256];
        uint8_t size[256];
        if (!growHuffmanTable(&grown, {absent.begin(), absent.begin() + std::ptrdiff_t(n)},
                              t->slowFrom) ||
            !canonicalCodes(grown, code, size))
            return;
        for (int symbol = 0; symbol < 256; ++symbol) {
            const bool moved = t->size[symbol] != 0 &&
                               (size[symbol] != t->size[symbol] || code[symbol] != t->code[symbol]);
            if (moved && t->rank[symbol] == kUnwatched)
                t->rank[symbol] = uint8_t(n - 1);
        }
    }
}

void CodedScan::makeRuns(Table *t)
{
    constexpr int bits = Table::kRunBits;
    for (uint32_t window = 0; window < (1u << bits); ++window) {
        int used = 0;
        int steps = 0;
        bool ends = false;
        while (!ends) {
            const uint16_t hit =
                t->fast[(window << used & ((1u << bits) - 1)) >> (bits - Table::kFastBits)];
            const int length = hit >> 8;
            const int symbol = hit & 0xFF;
            const int size = symbol & 15;
            const int run = symbol >> 4;
            if (hit == 0 || used + length + size > bits)
                break;
            if (size == 0 && run != 0 && run != 15)
                break; // not baseline data: left to the checks symbol by symbol
            used += length + size;
            if (size == 0 && run == 0)
                ends = true;
            else
                steps += size == 0 ? 16 : run + 1;
            if (steps > DCTSIZE2)
                break;
        }
        if (steps <= DCTSIZE2 && used > 0)
            t->runs[window] = uint16_t(used | steps << 5 | (ends ? 1 << 12 : 0));
    }
}

bool CodedScan::mayCopy(j_decompress_ptr header)
{
    return !header->progressive_mode && !header->arith_code && header->data_precision == 8 &&
           header->Ss == 0 && header->Se == DCTSIZE2 - 1 && header->Ah == 0 && header->Al == 0 &&
           header->comps_in_scan == header->num_components && header->src;
}

bool CodedScan::read(j_decompress_ptr header, const QByteArray &file, const QList<QRect> &keep)
{
    if (!mayCopy(header))
        return false;
    componentCount = header->comps_in_scan;
    dcTables.assign(NUM_HUFF_TBLS, Table());
    acTables.assign(NUM_HUFF_TBLS, Table());
    components.assign(size_t(componentCount), Component());
    scanComponentOf.assign(size_t(header->num_components), -1);
    const bool interleaved = componentCount > 1;
    if (interleaved) {
        mcuWidth = header->max_h_samp_factor * DCTSIZE;
        mcuHeight = header->max_v_samp_factor * DCTSIZE;
        mcusPerRow = int((header->image_width + JDIMENSION(mcuWidth) - 1) / JDIMENSION(mcuWidth));
        mcuRows = int((header->image_height + JDIMENSION(mcuHeight) - 1) / JDIMENSION(mcuHeight));
    } else {
        const jpeg_component_info &c = *header->cur_comp_info[0];
        mcuWidth = DCTSIZE * header->max_h_samp_factor / c.h_samp_factor;
        mcuHeight = DCTSIZE * header->max_v_samp_factor / c.v_samp_factor;
        mcusPerRow = int(c.width_in_blocks);
        mcuRows = int(c.height_in_blocks);
    }
    int blocksPerMcu = 0;
    size_t rowBlocks = 0;
    componentOffset.assign(size_t(componentCount), 0);
    for (int i = 0; i < componentCount; ++i) {
        const jpeg_component_info *c = header->cur_comp_info[i];
        if (!c || c->component_index < 0 || c->component_index >= header->num_components ||
            c->dc_tbl_no < 0 || c->dc_tbl_no >= NUM_HUFF_TBLS || c->ac_tbl_no < 0 ||
            c->ac_tbl_no >= NUM_HUFF_TBLS)
            return false;
        Component &s = components[size_t(i)];
        s.index = c->component_index;
        s.h = interleaved ? c->h_samp_factor : 1;
        s.v = interleaved ? c->v_samp_factor : 1;
        s.blocksPerRow = mcusPerRow * s.h;
        s.dcTable = c->dc_tbl_no;
        s.acTable = c->ac_tbl_no;
        scanComponentOf[size_t(s.index)] = i;
        componentOffset[size_t(i)] = rowBlocks;
        rowBlocks += size_t(s.blocksPerRow) * size_t(s.v);
        blocksPerMcu += s.h * s.v;
        Table &dc = dcTables[size_t(s.dcTable)];
        Table &ac = acTables[size_t(s.acTable)];
        if ((!dc.defined && !makeTable(header->dc_huff_tbl_ptrs[s.dcTable], s.dcTable, &dc)) ||
            (!ac.defined &&
             !makeTable(header->ac_huff_tbl_ptrs[s.acTable], NUM_HUFF_TBLS + s.acTable, &ac)))
            return false;
        if (ac.runs[0] == 0 && ac.runs[(1 << Table::kRunBits) - 1] == 0)
            makeRuns(&ac);
    }
    if (blocksPerMcu > D_MAX_BLOCKS_IN_MCU || mcusPerRow <= 0 || mcuRows <= 0)
        return false;
    restartInterval = int(header->restart_interval);

    // The coded data without its stuffing, and where each restart interval
    // starts; the scan must be the file's last.
    const auto *bytes = reinterpret_cast<const unsigned char *>(file.constData());
    const size_t size = size_t(file.size());
    size_t i = size - header->src->bytes_in_buffer;
    data.clear();
    data.reserve(size - i + kTail);
    intervals.assign(1, Interval());
    for (bool ended = false; !ended;) {
        const void *mark = std::memchr(bytes + i, 0xFF, size - i);
        if (!mark)
            return false;
        const size_t at = size_t(static_cast<const unsigned char *>(mark) - bytes);
        data.insert(data.end(), bytes + i, bytes + at);
        size_t next = at + 1;
        while (next < size && bytes[next] == 0xFF)
            ++next;
        if (next >= size)
            return false;
        const unsigned char code = bytes[next];
        i = next + 1;
        if (code == 0 && next == at + 1) {
            data.push_back(0xFF);
        } else if (code >= JPEG_RST0 && code <= JPEG_RST0 + 7 && restartInterval > 0 &&
                   code - JPEG_RST0 == int((intervals.size() - 1) % 8)) {
            intervals.back().endBit = uint64_t(data.size()) * 8;
            intervals.push_back({uint64_t(data.size()) * 8, 0});
        } else if (code == JPEG_EOI) {
            intervals.back().endBit = uint64_t(data.size()) * 8;
            ended = true;
        } else {
            return false;
        }
    }
    data.resize(data.size() + kTail, 0);
    const int64_t mcus = int64_t(mcusPerRow) * mcuRows;
    const int64_t expected =
        restartInterval > 0 ? (mcus + restartInterval - 1) / restartInterval : 1;
    if (int64_t(intervals.size()) != expected)
        return false;

    kept.assign(size_t(mcuRows), {});
    for (const QRect &r : keep) {
        if (r.isEmpty())
            continue;
        const int first = std::max(0, r.top() / mcuHeight);
        const int last = std::min(mcuRows - 1, r.bottom() / mcuHeight + 1);
        for (int y = first; y <= last; ++y)
            kept[size_t(y)].resize(rowBlocks * DCTSIZE2);
    }
    changed.assign(size_t(mcus), 0);
    return decodeScan();
}

namespace {

// Reads Huffman-coded symbols with the bits of their values, from a buffer
// of the next bits kept in a register and topped up before each symbol.
class SymbolReader {
public:
    explicit SymbolReader(const unsigned char *data) : data(data)
    {
        std::memset(least, kUnwatched, sizeof least);
    }

    void seek(uint64_t bit)
    {
        next = data + (bit >> 3);
        buffer = 0;
        count = 0;
        refill();
        buffer <<= bit & 7;
        count -= int(bit & 7);
    }
    uint64_t position() const { return uint64_t(next - data) * 8 - uint64_t(count); }

    // The slow bits of the tables whose long codes were read since the last
    // call.
    void takeRanks(uint8_t *to)
    {
        std::memcpy(to, least, sizeof least);
        std::memset(least, kUnwatched, sizeof least);
    }

    template <typename Table> uint16_t runs(const Table &t)
    {
        if (count < 27)
            refill();
        return t.runs[buffer >> (64 - Table::kRunBits)];
    }
    void skip(int bits)
    {
        buffer <<= bits;
        count -= bits;
    }

    // The symbol, with the sign-extended value of its bits in `value` when
    // it has any; -1 for a code the table lacks.
    template <bool WithValue, typename Table> int symbol(const Table &t, int *value)
    {
        if (count < 27)
            refill();
        int length;
        int symbol;
        const uint16_t hit = t.fast[buffer >> (64 - Table::kFastBits)];
        if (hit != 0) {
            length = hit >> 8;
            symbol = hit & 0xFF;
        } else {
            length = t.slowFrom;
            while (int32_t(buffer >> (64 - length)) > t.maxCode[length])
                ++length;
            if (length > 16)
                return -1;
            symbol = t.values[(t.valueOffset[length] + int32_t(buffer >> (64 - length))) & 0xFF];
            least[t.slot] = std::min(least[t.slot], t.rank[symbol]);
        }
        const int size = symbol & 15;
        if (WithValue && size != 0)
            *value = extend((buffer << length) >> (64 - size), size);
        buffer <<= length + size;
        count -= length + size;
        return symbol;
    }

private:
    // At least 56 bits at hand afterwards; a code with its value has 27 at
    // most.
    void refill()
    {
        uint64_t word;
        std::memcpy(&word, next, sizeof word);
        buffer |= __builtin_bswap64(word) >> count;
        next += (63 - count) >> 3;
        count |= 56;
    }

    const unsigned char *data;
    const unsigned char *next = nullptr;
    uint64_t buffer = 0; // first bit highest
    int count = 0;
    uint8_t least[kTableSlots];
};

// Reads one block; into `block` (zeroed) when it is not null. False for data
// no encoder writes.
template <bool Keep, typename Table>
bool readBlock(SymbolReader &r, const Table &dc, const Table &ac, int *predictor, JCOEF *block)
{
    int value = 0;
    const int size = r.symbol<true>(dc, &value);
    if (size < 0 || size > 11)
        return false;
    if (size > 0)
        *predictor += value;
    if (Keep)
        block[0] = JCOEF(*predictor);
    for (int k = 1; k < DCTSIZE2;) {
        if (!Keep) {
            // Several short symbols at a time, while they stay in the block.
            const uint16_t run = r.runs(ac);
            const int steps = run >> 5 & 127;
            if (run != 0 && k + steps < DCTSIZE2) {
                r.skip(run & 31);
                k += steps;
                if (run & (1 << 12))
                    break;
                continue;
            }
        }
        const int symbol = r.symbol<Keep>(ac, &value);
        if (symbol < 0)
            return false;
        const int run = symbol >> 4;
        const int bits = symbol & 15;
        if (bits == 0) {
            if (run == 15) {
                k += 16;
                if (k > DCTSIZE2)
                    return false;
                continue;
            }
            if (run != 0)
                return false;
            break;
        }
        k += run;
        if (k >= DCTSIZE2 || bits > 10)
            return false;
        if (Keep)
            block[kNatural[k]] = JCOEF(value);
        ++k;
    }
    return true;
}

} // namespace

bool CodedScan::decodeScan()
{
    const int64_t mcus = int64_t(mcusPerRow) * mcuRows;
    mcuStart.resize(size_t(mcus));
    mcuEnd.resize(size_t(mcus));
    watchedRanks.assign(size_t(mcus) * kTableSlots, kUnwatched);
    SymbolReader r(data.data());
    int predictor[MAX_COMPS_IN_SCAN] = {};
    int64_t m = 0;
    for (const Interval &interval : intervals) {
        r.seek(interval.startBit);
        std::fill(std::begin(predictor), std::end(predictor), 0);
        const int64_t end = restartInterval > 0 ? std::min(mcus, m + restartInterval) : mcus;
        for (; m < end; ++m) {
            mcuStart[size_t(m)] = r.position();
            const int y = int(m / mcusPerRow);
            const int x = int(m % mcusPerRow);
            std::vector<JCOEF> &row = kept[size_t(y)];
            for (int c = 0; c < componentCount; ++c) {
                const Component &s = components[size_t(c)];
                const Table &dc = dcTables[size_t(s.dcTable)];
                const Table &ac = acTables[size_t(s.acTable)];
                for (int by = 0; by < s.v; ++by) {
                    for (int bx = 0; bx < s.h; ++bx) {
                        if (row.empty()) {
                            if (!readBlock<false>(r, dc, ac, &predictor[c], nullptr))
                                return false;
                            continue;
                        }
                        JCOEF *block =
                            &row[(componentOffset[size_t(c)] + size_t(by) * size_t(s.blocksPerRow) +
                                  size_t(x * s.h + bx)) *
                                 DCTSIZE2];
                        if (!readBlock<true>(r, dc, ac, &predictor[c], block))
                            return false;
                    }
                }
            }
            mcuEnd[size_t(m)] = r.position();
            r.takeRanks(&watchedRanks[size_t(m) * kTableSlots]);
            if (mcuEnd[size_t(m)] > interval.endBit)
                return false;
        }
        // Only the padding of the last byte may follow the interval's MCUs.
        if ((r.position() + 7) / 8 * 8 != interval.endBit)
            return false;
    }
    return true;
}

JBLOCKROW CodedScan::blockRow(int ci, JDIMENSION y)
{
    if (ci < 0 || size_t(ci) >= scanComponentOf.size() || scanComponentOf[size_t(ci)] < 0)
        return nullptr;
    const int c = scanComponentOf[size_t(ci)];
    const Component &s = components[size_t(c)];
    const size_t row = y / JDIMENSION(s.v);
    if (row >= kept.size() || kept[row].empty())
        return nullptr;
    const size_t first =
        componentOffset[size_t(c)] + (y % JDIMENSION(s.v)) * size_t(s.blocksPerRow);
    return reinterpret_cast<JBLOCKROW>(&kept[row][first * DCTSIZE2]);
}

void CodedScan::markChanged(const QRect &rect)
{
    if (rect.isEmpty())
        return;
    const int x0 = std::max(0, rect.left() / mcuWidth);
    const int x1 = std::min(mcusPerRow - 1, rect.right() / mcuWidth);
    const int y0 = std::max(0, rect.top() / mcuHeight);
    const int y1 = std::min(mcuRows - 1, rect.bottom() / mcuHeight);
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x)
            changed[size_t(mcuIndex(x, y))] = 1;
    }
}

const JCOEF *CodedScan::keptBlock(int mcu, int c, int bx, int by) const
{
    const std::vector<JCOEF> &row = kept[size_t(mcu / mcusPerRow)];
    if (row.empty())
        return nullptr;
    const Component &s = components[size_t(c)];
    return &row[(componentOffset[size_t(c)] + size_t(by) * size_t(s.blocksPerRow) +
                 size_t((mcu % mcusPerRow) * s.h + bx)) *
                DCTSIZE2];
}

namespace {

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

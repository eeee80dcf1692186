/*
 * Loads the Huffman-coded scan of a baseline JPEG and finds the bit position where each MCU starts
 * and ends, without keeping the coefficients of the whole image. read() must succeed first: it
 * builds the code tables, removes the byte stuffing, notes the restart intervals and has
 * decodeScan() walk the MCUs. Coefficients are stored just for the MCU rows near the rectangles to
 * keep; blockRow() and keptBlock() hand out pointers into them, and markChanged() flags MCUs by
 * image area. The tables also rank the codes that would move if symbols were added, so that the
 * MCUs holding them can be noted on the way.
 */
#include "batch/codedscan.h"

#include "batch/codedscanbits.h"
#include "batch/huffmangrowth.h"

#include <algorithm>
#include <cstring>

using namespace codedscan;

namespace {

// Zero bytes after the scan, so that reads run past its end without checks
// and a damaged MCU stops at the check after it: more than the longest MCU.
constexpr size_t kTail = 8192;

// New symbols a table may be given room for; more take the moves by a step.
constexpr int kMostNewCodes = 24;

} // namespace

// `to` must be a fresh Table: a size left from earlier use would look like a symbol coded twice.
// False means the scan cannot be handled with this table.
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
    // The loops below read as many entries of huffval as the counts add up to, and it has 256.
    if (total > 256)
        return false;
    // The longest codes are the rarest: reading them the slow way costs
    // little, and the MCUs holding them are known should one be lengthened.
    to->slowFrom = longest == 0 ? Table::kFastBits + 1 : std::min(longest, Table::kFastBits + 1);
    to->slot = slot;
    std::memcpy(to->values, from->huffval, sizeof to->values);
    // Codes of one length count upwards, and the next length goes on from twice the next code.
    // With one code of length 2 and two of length 3 they are 00, 010 and 011; valueOffset[3] is
    // then 1 - 2 = -1, so code 2 finds values[1].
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
                // A short code is entered under each window that starts with it, whatever bits
                // follow. An entry is never 0, since the length in its high byte is at least 1; 0
                // therefore means that the code has to be read the slow way.
                const int shift = Table::kFastBits - length;
                for (int fill = 0; fill < (1 << shift); ++fill)
                    to->fast[(code << shift) | fill] = uint16_t(length << 8 | symbol);
            }
        }
        // -1 lies below any code, so a length without codes matches nothing.
        to->maxCode[length] = n > 0 ? code - 1 : -1;
        if (code > (1 << length))
            return false; // more codes than the length holds
        code <<= 1;
    }
    to->maxCode[17] = INT32_MAX; // ends the search for a code too long
    to->defined = true;
    // Comes last, as it compares against the sizes, codes, counts and slowFrom set above.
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
    // Each round grows the original table afresh by n symbols, and a code gets the rank of the
    // first round that moves it: one that stays for 1 and 2 new symbols but moves for 3 has rank
    // 2. When growing fails, the ranks found so far stand and the other codes stay unwatched.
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
            // Keeps the lowest rank, since a code moved in one round usually moves in later ones
            // too.
            if (moved && t->rank[symbol] == kUnwatched)
                t->rank[symbol] = uint8_t(n - 1);
        }
    }
}

void CodedScan::makeRuns(Table *t)
{
    // For each window of coming bits, works out how many whole AC symbols it holds, value bits
    // included, so that readBlock() can pass them in one step.
    constexpr int bits = Table::kRunBits;
    for (uint32_t window = 0; window < (1u << bits); ++window) {
        int used = 0;
        int steps = 0;
        bool ends = false;
        while (!ends) {
            // Shifting moves zeros in from the right. A code that would reach into them is turned
            // down by the length check below.
            const uint16_t hit =
                t->fast[(window << used & ((1u << bits) - 1)) >> (bits - Table::kFastBits)];
            const int length = hit >> 8;
            const int symbol = hit & 0xFF;
            const int size = symbol & 15;
            const int run = symbol >> 4;
            // Symbols already counted still make an entry; the one that does not fit is left for
            // the next read.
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
        // Bits 0 to 4 hold the bits used, 5 to 11 the coefficients passed and 12 the end of the
        // block. Symbol 0x21 with a 4-bit code uses 5 bits and passes 3 coefficients. Windows
        // passing more than a block keep 0.
        if (steps <= DCTSIZE2 && used > 0)
            t->runs[window] = uint16_t(used | steps << 5 | (ends ? 1 << 12 : 0));
    }
}

bool CodedScan::mayCopy(j_decompress_ptr header)
{
    // One sequential Huffman scan of 8-bit samples must hold all components, as there is no second
    // scan to merge with. The source is needed by read() to find where the coded data begins.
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
    // A scan of one component has single blocks as its MCUs, whatever the sampling factors say, so
    // h and v are then taken as 1.
    const bool interleaved = componentCount > 1;
    if (interleaved) {
        mcuWidth = header->max_h_samp_factor * DCTSIZE;
        mcuHeight = header->max_v_samp_factor * DCTSIZE;
        // Rounded up, as the last MCU is coded whole: 100 pixels in MCUs of 16 make 7.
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
        // A kept row holds the blocks of one component after the other. With 7 MCUs a row and 2x2,
        // 1x1 and 1x1 sampling, the components start at blocks 0, 28 and 35, of 42.
        componentOffset[size_t(i)] = rowBlocks;
        rowBlocks += size_t(s.blocksPerRow) * size_t(s.v);
        blocksPerMcu += s.h * s.v;
        Table &dc = dcTables[size_t(s.dcTable)];
        Table &ac = acTables[size_t(s.acTable)];
        // Components may share a table, which is made once. AC tables take the slots after the DC
        // ones, so that the two kinds do not mix.
        if ((!dc.defined && !makeTable(header->dc_huff_tbl_ptrs[s.dcTable], s.dcTable, &dc)) ||
            (!ac.defined &&
             !makeTable(header->ac_huff_tbl_ptrs[s.acTable], NUM_HUFF_TBLS + s.acTable, &ac)))
            return false;
        if (ac.runs[0] == 0 && ac.runs[(1 << Table::kRunBits) - 1] == 0)
            makeRuns(&ac);
    }
    // Also bounds how far one MCU can read: 10 blocks of 64 symbols, each with a code of up to 16
    // bits and up to 15 more, come to 2480 bytes, less than kTail.
    if (blocksPerMcu > D_MAX_BLOCKS_IN_MCU || mcusPerRow <= 0 || mcuRows <= 0)
        return false;
    restartInterval = int(header->restart_interval);

    // The coded data without its stuffing, and where each restart interval
    // starts; the scan must be the file's last.
    const auto *bytes = reinterpret_cast<const unsigned char *>(file.constData());
    const size_t size = size_t(file.size());
    // The source's remaining bytes must be the end of `file`, with the header read up to the start
    // of the coded data.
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
        // A marker may be preceded by several FF bytes. A stuffed zero must follow its FF
        // directly, which is why the zero is tested together with `next`.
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
            // Restart markers count from 0 to 7 and around again, so a lost or repeated one is
            // noticed. The next interval starts where this one ends, as the marker itself is not
            // copied.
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
    // Rounded up for a shorter last interval: 100 MCUs with a restart after each 30 need 4.
    const int64_t expected =
        restartInterval > 0 ? (mcus + restartInterval - 1) / restartInterval : 1;
    if (int64_t(intervals.size()) != expected)
        return false;

    kept.assign(size_t(mcuRows), {});
    for (const QRect &r : keep) {
        if (r.isEmpty())
            continue;
        // Takes one MCU row more below the rectangle: with rows of 16, pixels 20 to 50 keep rows 1
        // to 4. A row left empty is how the other methods tell that it was not kept. resize() also
        // zeroes the new coefficients, which readBlock() relies on.
        const int first = std::max(0, r.top() / mcuHeight);
        const int last = std::min(mcuRows - 1, r.bottom() / mcuHeight + 1);
        for (int y = first; y <= last; ++y)
            kept[size_t(y)].resize(rowBlocks * DCTSIZE2);
    }
    changed.assign(size_t(mcus), 0);
    return decodeScan();
}

namespace {

// Reads one block; into `block` (zeroed) when it is not null. False for data
// no encoder writes.
template <bool Keep, typename Table>
bool readBlock(SymbolReader &r, const Table &dc, const Table &ac, int *predictor, JCOEF *block)
{
    int value = 0;
    // The DC value is coded as the difference from the component's previous block. It is read even
    // when nothing is kept, so that the predictor is right once a kept row follows.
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
            // Reaching 64 exactly is left to the single reads: a full block has no end-of-block
            // symbol, so from k = 60 an entry of 4 steps might already count bits of the next
            // block.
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
            // Sixteen zeros. From k = 48 this fills the block exactly, which is allowed.
            if (run == 15) {
                k += 16;
                if (k > DCTSIZE2)
                    return false;
                continue;
            }
            // Size 0 with a run of 1 to 14 has no meaning in baseline data.
            if (run != 0)
                return false;
            break;
        }
        k += run;
        if (k >= DCTSIZE2 || bits > 10)
            return false;
        // The file has the coefficients in zigzag order. Zero ones are not written, so the block
        // must come zeroed.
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
        // A restart begins on a whole byte, with the DC predictions back at 0.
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
                        // The blocks of a component lie in rows across the whole image, not MCU by
                        // MCU, so that blockRow() can hand out a row in one piece.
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
            // Reads are not checked one by one. One running past the interval meets the next
            // interval's data or the zero tail, and is noticed here.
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
    // `ci` is the component's number in the image, not its place in the scan, and y counts its
    // rows of blocks. With v = 2, y = 5 is the second row of blocks in MCU row 2. The pointer
    // leads into `kept`, so it lasts until the next read().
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
    // Right and bottom are inclusive, so an MCU touched by a single pixel counts: with a width of
    // 16, pixels 10 to 40 mark columns 0 to 2. A rectangle beyond the image marks nothing. Marks
    // add up until read() clears them.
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
    // Unlike in blockRow(), `c` is the place in the scan. The arguments are not checked: mcu must
    // lie in the image, and bx and by below the component's h and v. With 7 MCUs a row, mcu 9 is
    // row 1, column 2; with h = 2 and bx = 1 that is block column 5.
    const std::vector<JCOEF> &row = kept[size_t(mcu / mcusPerRow)];
    if (row.empty())
        return nullptr;
    const Component &s = components[size_t(c)];
    return &row[(componentOffset[size_t(c)] + size_t(by) * size_t(s.blocksPerRow) +
                 size_t((mcu % mcusPerRow) * s.h + bx)) *
                DCTSIZE2];
}

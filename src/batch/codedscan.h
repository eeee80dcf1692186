#pragma once
// The one Huffman-coded scan of a sequential JPEG, read MCU by MCU so that
// it can be written again with a few MCUs coded anew and the bits of every
// other MCU copied as they are. Reading a photo this way keeps the
// coefficients of only the MCU rows asked for, and writing it codes only the
// MCUs marked, with the source's own Huffman tables (grown where they lack a
// code, see allowNewCodes), so the cost of both is close to that of moving
// the file's bytes. Reading is in codedscan.cpp, writing in
// codedscanwriter.cpp.

#include <QList>
#include <QRect>
#include <cstdint>
#include <cstdio>
#include <jpeglib.h>
#include <vector>

namespace codedscan {
class BitWriter;
}

class CodedScan {
public:
    // Reads the scan of `file`, whose header `header` has read (so that it
    // describes the first scan), keeping the coefficients of the MCU rows
    // that meet one of `keep` (stored pixels) or follow one that does. False
    // when the scan is not one this can copy bit for bit: progressive or
    // arithmetic coding, more than one scan, or data a strict reading finds
    // fault with. Then the photo needs the usual coefficient path.
    bool read(j_decompress_ptr header, const QByteArray &file, const QList<QRect> &keep);
    // Whether the header `header` has read names a scan `read` may take:
    // false for the codings it never takes.
    static bool mayCopy(j_decompress_ptr header);

    // Row `y` of component `ci`'s blocks, as libjpeg's coefficient arrays
    // number them; null when that row was not kept.
    JBLOCKROW blockRow(int ci, JDIMENSION y);

    // The MCUs covering the stored pixels of `rect` are to be coded anew.
    void markChanged(const QRect &rect);

    // Appends the scan, with the marked MCUs coded from the kept
    // coefficients and the others copied, and the end of image marker. A
    // coefficient of a marked MCU that needs a Huffman code the source's
    // tables lack moves by a step to one they code (see `fitted`). False,
    // leaving `out` unfinished, when that is not enough or an MCU to code
    // lies outside the kept rows.
    bool write(std::vector<unsigned char> *out);

    // Coefficients of marked MCUs that `write` changed to fit the tables.
    int fitted() const { return fittedCoefficients; }

    // Lets `write` give the tables codes for new symbols they lack instead
    // of moving coefficients: a rare code is split to make room, and the
    // MCUs holding one of the codes so lengthened are coded again, symbol
    // for symbol. `out` must then end with the scan header, before which
    // the tables so grown are stated again.
    void allowNewCodes() { newCodesAllowed = true; }
    // Tables `write` gave new codes, and the MCUs it coded again for them.
    int grownTables() const { return grownTableCount; }
    int recodedMcus() const { return recodedMcuCount; }

private:
    // One Huffman table, for reading (a lookup of the short codes, then the
    // canonical limits) and for writing (each symbol's code).
    struct Table {
        static constexpr int kFastBits = 11;
        uint16_t fast[1 << kFastBits] = {}; // length << 8 | symbol, 0 for a longer code
        // For skipping AC coefficients: what the whole symbols with their
        // values in the next kRunBits bits add up to, as bits | steps << 5 |
        // (ends the block) << 12, where steps is how far they move along the
        // zig-zag; 0 when the first does not fit.
        static constexpr int kRunBits = 14;
        uint16_t runs[1 << kRunBits] = {};
        int32_t maxCode[18] = {};
        int32_t valueOffset[18] = {};
        uint8_t values[256] = {};
        uint16_t code[256] = {};
        uint8_t size[256] = {};  // 0: the table has no code for the symbol
        uint8_t counts[17] = {}; // codes of each length, as the table states them
        // Codes this long or longer are read the slow way, which notes the
        // least `rank` of those an MCU holds: the order in which growing the
        // table would lengthen them (kUnwatched for the others).
        int slowFrom = kFastBits + 1;
        int slot = 0; // DC tables first, then AC
        uint8_t rank[256] = {};
        bool defined = false;
    };
    struct Component {
        int index = 0;        // into the header's comp_info
        int h = 1, v = 1;     // blocks per MCU across and down
        int blocksPerRow = 0; // of the kept rows
        int dcTable = 0, acTable = 0;
    };
    struct Interval {
        uint64_t startBit = 0; // in `data`
        uint64_t endBit = 0;   // where its padding starts
    };
    int mcuIndex(int x, int y) const { return y * mcusPerRow + x; }
    const JCOEF *keptBlock(int mcu, int component, int bx, int by) const;
    int16_t lastDc(int mcu, int component) const;
    bool decodeScan();
    bool encodeMcu(int mcu, codedscan::BitWriter &w);
    bool recodeMcu(int mcu, codedscan::BitWriter &w);
    void growTables(std::vector<unsigned char> *out);
    bool coded(int mcu) const;
    void noteSymbols(int mcu, bool needed[2][NUM_HUFF_TBLS][256]) const;
    static bool makeTable(const JHUFF_TBL *from, int slot, Table *to);
    static void watchLengthened(Table *t);
    static void makeRuns(Table *t);

    std::vector<unsigned char> data; // the scan without stuffing or markers
    std::vector<Table> dcTables, acTables;
    std::vector<Component> components; // in scan order
    int mcusPerRow = 0, mcuRows = 0;
    int mcuWidth = 8, mcuHeight = 8; // in stored pixels
    int restartInterval = 0;         // MCUs, 0 for none
    std::vector<Interval> intervals;
    std::vector<uint64_t> mcuStart, mcuEnd; // bits into `data`
    // Per MCU and table slot, the least rank of the table's watched codes it
    // holds.
    std::vector<uint8_t> watchedRanks;
    // The kept coefficients, per MCU row (empty when not kept): for each
    // component in scan order, its block rows of that MCU row one after
    // another, DCTSIZE2 coefficients a block.
    std::vector<std::vector<JCOEF>> kept;
    std::vector<size_t> componentOffset; // into a kept row, per scan component
    std::vector<uint8_t> changed;        // per MCU
    int componentCount = 0;
    std::vector<int> scanComponentOf; // by comp_info index
    int fittedCoefficients = 0;
    bool newCodesAllowed = false;
    // Per table slot, the MCUs holding a watched code of a lesser rank are
    // coded again.
    uint8_t recodeBelow[2 * NUM_HUFF_TBLS] = {};
    int grownTableCount = 0;
    int recodedMcuCount = 0;
};

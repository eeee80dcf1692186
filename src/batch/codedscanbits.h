#pragma once
// The bit-level pieces the coded-scan reader and writer share: the zig-zag
// order, reading Huffman-coded symbols, and writing bits with the byte
// stuffing of coded data. For codedscan*.cpp only.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <jpeglib.h>
#include <vector>

namespace codedscan {

// The zig-zag order of a block's coefficients in the coded data.
constexpr int kNatural[64] = {0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,
                              12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6,  7,  14, 21, 28,
                              35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51,
                              58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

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

} // namespace codedscan

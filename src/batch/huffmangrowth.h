#pragma once
// Room in a JPEG Huffman table for symbols it lacks, made so that every code
// it has keeps its bits except those of a few rare symbols allowed to change.
// The last code of a length is split into two codes one bit longer, the old
// symbol taking the first and the new one the second, both listed first
// among the longer codes: the canonical numbering of the codes after them
// then starts where it did, so none of them moves. Splitting the newest
// symbol again costs nothing, since no coded data holds it yet.

#include <array>
#include <cstdint>
#include <vector>

// A table as a DHT segment states it: the symbols of each code length 1 to
// 16, in the order listed.
struct HuffmanLengths {
    std::array<std::vector<uint8_t>, 17> symbols;

    static HuffmanLengths fromCounts(const uint8_t counts[17], const uint8_t *values);
    int total() const;
};

// Adds each symbol of `missing` to `table`. Only old symbols whose code is
// at least `changeableFrom` bits long may take a longer code. False, with
// `table` as it was, when that leaves no room for them all.
bool growHuffmanTable(HuffmanLengths *table, const std::vector<uint8_t> &missing,
                      int changeableFrom);

// Each symbol's canonical code and length (0 for a symbol the table lacks).
// False for lengths that do not form a prefix code, or that use the code of
// all ones, which the standard reserves.
bool canonicalCodes(const HuffmanLengths &table, uint16_t code[256], uint8_t size[256]);

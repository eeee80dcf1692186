#include "batch/jpegtables.h"

#include <algorithm>

// libjpeg's own builder of length-limited Huffman codes from symbol counts
// (exported by libjpeg and libjpeg-turbo alike, but declared only in a header
// they do not install).
extern "C" void jpeg_gen_optimal_table(j_compress_ptr cinfo, JHUFF_TBL *htbl, long freq[]);

namespace {

// Every symbol 8-bit data can need: the DC sizes 0 to 11, or every AC run
// and size with the end of block and the run of sixteen zeros.
bool isNeededSymbol(int symbol, bool dc)
{
    if (dc)
        return symbol <= 11;
    const int size = symbol & 15;
    return symbol == 0x00 || symbol == 0xF0 || (size >= 1 && size <= 10);
}

// A table coding every symbol `from` codes with about its code length, and
// every other symbol the new blocks may need with long codes, so that the
// kept blocks cost what they cost in the source and no statistics pass over
// the whole photo is needed. libjpeg-turbo does not check for a missing
// code when it encodes, so a table without one would corrupt the data.
void completeTable(j_compress_ptr info, const JHUFF_TBL &from, bool dc, JHUFF_TBL *to)
{
    // Code lengths as frequencies: a code of length L stands for a share of
    // 2^-L of the symbols.
    long frequency[257] = {};
    int k = 0;
    for (int length = 1; length <= 16; ++length) {
        for (int i = 0; i < from.bits[length] && k < 256; ++i, ++k)
            frequency[from.huffval[k]] = 1L << (17 - length);
    }
    for (int symbol = 0; symbol < 256; ++symbol) {
        if (frequency[symbol] == 0 && isNeededSymbol(symbol, dc))
            frequency[symbol] = 1;
    }
    jpeg_gen_optimal_table(info, to, frequency);
}

} // namespace

// A baseline source keeps its Huffman tables, completed where they lack
// codes, which spares the pass that gathers statistics for new ones.
bool keepHuffmanTables(j_decompress_ptr source, j_compress_ptr info)
{
    if (source->progressive_mode)
        return false;
    for (int ci = 0; ci < source->num_components; ++ci) {
        const jpeg_component_info &c = source->comp_info[ci];
        if (c.dc_tbl_no < 0 || c.dc_tbl_no >= NUM_HUFF_TBLS || c.ac_tbl_no < 0 ||
            c.ac_tbl_no >= NUM_HUFF_TBLS || !source->dc_huff_tbl_ptrs[c.dc_tbl_no] ||
            !source->ac_huff_tbl_ptrs[c.ac_tbl_no])
            return false;
    }
    const auto copy = [info](const JHUFF_TBL *from, bool dc, JHUFF_TBL *&to) {
        if (!from)
            return;
        if (!to)
            to = jpeg_alloc_huff_table(reinterpret_cast<j_common_ptr>(info));
        completeTable(info, *from, dc, to);
        to->sent_table = FALSE;
    };
    for (int i = 0; i < NUM_HUFF_TBLS; ++i) {
        copy(source->dc_huff_tbl_ptrs[i], true, info->dc_huff_tbl_ptrs[i]);
        copy(source->ac_huff_tbl_ptrs[i], false, info->ac_huff_tbl_ptrs[i]);
    }
    for (int ci = 0; ci < source->num_components; ++ci) {
        info->comp_info[ci].dc_tbl_no = source->comp_info[ci].dc_tbl_no;
        info->comp_info[ci].ac_tbl_no = source->comp_info[ci].ac_tbl_no;
    }
    return true;
}

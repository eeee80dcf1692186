#pragma once
// Huffman tables for JPEG data rewritten from a source's coefficients.

#include <cstdio>
#include <jpeglib.h>

// Gives `info` the Huffman tables of a baseline `source`, completed with long
// codes for the symbols they lack, so that new blocks can be coded without
// the pass that gathers statistics for new tables and kept blocks cost what
// they cost in the source. False, changing nothing, for a progressive source
// or one whose components name missing tables.
bool keepHuffmanTables(j_decompress_ptr source, j_compress_ptr info);

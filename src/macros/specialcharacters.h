#pragma once
// The special characters offered by the text editor: the characters of the
// 8-bit codes 161 to 255 (the grid) and 128 to 255 (the separate window), read
// in Windows-1252, the 8-bit set whose upper half is all printable.

#include <QStringList>

// Codes 161 to 255, spaces left out; starts with "¡".
QStringList SpecialCharacterGrid();

// Codes 128 to 255; the five codes Windows-1252 leaves unassigned give
// nothing and are left out.
QStringList SpecialCharacterWindowItems();

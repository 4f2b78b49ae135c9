#pragma once
// The six hatch brushes: 8 x 8 cells, laid from the picture's top-left
// corner (cell row 0 on picture rows 0, 8, 16, ...). The canvas and the
// metafile player both draw them from this one table.
#include <cstdint>

// Hatch numbers as metafiles store them.
enum : int { HS_HORIZONTAL = 0, HS_VERTICAL, HS_FDIAGONAL, HS_BDIAGONAL, HS_CROSS, HS_DIAGCROSS };
constexpr int kHatchCount = 6;

// One byte a cell row, the leftmost pixel in the high bit. The lines lie on
// row 3 and column 4 of a cell, where the system's own hatch brushes have them.
inline constexpr uint8_t kHatchCells[kHatchCount][8] = {
    {0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0x00},  // horizontal
    {0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08},  // vertical
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},  // forward diagonal, top-left to bottom-right
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},  // backward diagonal
    {0x08, 0x08, 0x08, 0xFF, 0x08, 0x08, 0x08, 0x08},  // cross
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},  // diagonal cross
};

// Whether hatch `hatch` (0 .. 5) paints picture point (x, y).
constexpr bool HatchPaints(int hatch, int x, int y) { return (kHatchCells[hatch][y & 7] >> (7 - (x & 7))) & 1; }

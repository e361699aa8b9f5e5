#include "IM_UtilPixel.h"

// Both tables are computed by the compiler: i / 255 and i / 65535 are
// divisions of exactly representable values, so each entry is the
// single-precision value nearest the true quotient.
constexpr IM_LevelTable<256> IMuint8LevelTable;
constexpr IM_LevelTable<65536> IMuint16LevelTable;

static_assert(IMuint8LevelTable[255] == 1.0f, "top 8-bit level");
static_assert(IMuint8LevelTable[0] == 0.0f, "bottom 8-bit level");
static_assert(IMuint16LevelTable[65535] == 1.0f, "top 16-bit level");

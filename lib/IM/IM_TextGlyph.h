#ifndef IM_TextGlyph_h
#define IM_TextGlyph_h

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_MODULE_H

// One laid-out character of a text operation: its origin in text space
// (1/64 pixel), its pixel box once placed (inclusive bounds, image
// coordinates), its outline glyph (owned) and its coverage bitmap (owned,
// null until rendered). The text operation owns and frees both glyphs; the
// line workers only read the bitmap.
struct IM_TextGlyph
{
    FT_Pos myPenX = 0;
    FT_Pos myPenY = 0;
    int myXMin = 0;
    int myYMin = 0;
    int myXMax = 0;
    int myYMax = 0;
    FT_Glyph myGlyph = nullptr;
    FT_BitmapGlyph myBitmap = nullptr;
};

#endif

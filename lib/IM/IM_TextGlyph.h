#ifndef IM_TextGlyph_h
#define IM_TextGlyph_h

#include <cstdint>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_MODULE_H

// One laid-out character of a text operation: its character, its origin
// in text space (1/64 pixel), once placed its origin in the image (1/64
// pixel) and its pixel box (inclusive bounds, image coordinates), its
// character's outline under the text's transform and its coverage bitmap
// (owned, null until rendered). Every character of one code shares the
// outline the operation keeps once for that code, so a long text holds one
// outline per distinct character and bitmaps only for the characters a
// result shows. The text operation frees the bitmaps; the line workers only
// read them.
struct IM_TextGlyph
{
    uint32_t myCode = 0;
    FT_Pos myPenX = 0;
    FT_Pos myPenY = 0;
    FT_Vector myPlacedPen = {0, 0};
    int myXMin = 0;
    int myYMin = 0;
    int myXMax = 0;
    int myYMax = 0;
    FT_Glyph myGlyph = nullptr;
    FT_BitmapGlyph myBitmap = nullptr;
};

#endif

#ifndef IM_Text_h
#define IM_Text_h

#include "IM_Region.h"
#include "IM_TextGlyph.h"
#include "IM_UnaryMaskOp.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class IM_FontStream;

// Draws lines of text over its source image. The font is read with
// FreeType through the file layer: the face path is the file manager's
// name, "|", and the font file. The lines are laid out with kerning and
// letter and line spacing, transformed about a pivot by a scale, a
// rotation and a position, rendered into 8-bit coverage bitmaps (only the
// glyphs that touch the result window, each once) and composited in the
// text colour at the opacity by the text line workers; a mask and the
// channel mask limit the effect as in every masked operation.
//
// Text space has its origin on the baseline of the last line, at its left
// end, with y growing upward. Text is UTF-8; a byte that does not start a
// valid UTF-8 sequence stands for itself as a Latin-1 character.
//
// FreeType work (layout, placing, rendering) happens on the building or
// executing thread, under the operation's lock; the workers only read the
// glyph records and their bitmaps.
class IM_Text : public IM_UnaryMaskOp
{
public:
    IM_Text();
    ~IM_Text() override;

    void setText(const char *text);
    void setFont(const char *fontFile, const char *fileManager);
    void setPixelSize(int width, int height);
    // Whole pixels, stored in 1/64 pixel.
    void setLetterSpacing(int pixels);
    void setLineSpacing(int pixels);
    void setPosition(float x, float y);
    void setPivot(float x, float y);
    void setScale(float x, float y);
    // Radians, counter-clockwise with y up.
    void setRotation(float radians);
    // The image's frame (its full size at the origin): the text widens the
    // result's window only to the source's window and this frame, grown by
    // a quarter on each side. Empty (the default): the source's window.
    void setFrame(const IM_Region &frame) { myFrame = frame; }
    void setOpacity(float opacity);
    void setColor(const std::vector<float> &color);

    const std::vector<std::string> &getLines() const { return myLines; }
    const std::string &getFontFile() const { return myFontFile; }
    const std::string &getFileManager() const { return myFileManager; }
    int getPixelWidth() const { return myPixelWidth; }
    int getPixelHeight() const { return myPixelHeight; }
    // In 1/64 pixel.
    long getLetterSpacing() const { return long(myLetterSpacing); }
    long getLineSpacing() const { return long(myLineSpacing); }
    float getPositionX() const { return myPositionX; }
    float getPositionY() const { return myPositionY; }
    float getPivotX() const { return myPivotX; }
    float getPivotY() const { return myPivotY; }
    float getScaleX() const { return myScaleX; }
    float getScaleY() const { return myScaleY; }
    float getRotation() const { return myRotation; }
    float getOpacity() const { return myOpacity; }
    const std::vector<float> &getColor() const { return myColor; }

    // Loads the face when needed and lays out the lines; true on success.
    bool layout();
    // The widest line and the text height in pixels, after a layout.
    bool getSize(int &width, int &height);
    // Transforms the laid-out glyphs, once; false when a transformed value
    // does not fit the pixel or fixed-point range.
    bool place();

    bool prepare() override;
    bool computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result) override;
    bool execute(IM_Img *result, const std::vector<IM_Img *> &inputs) override;
    IM_MaskOpLine *createLine(int resultDepth, int sourceDepth, int maskDepth, int maskMode,
                              int lastLine, int firstLine) override;
    // The parts of the result beyond the source's (and mask's) data are
    // drawn over the backing colour instead of only filled with it: the
    // window grows to hold the text.
    unsigned refineMode(unsigned mode, const std::vector<float> &sourceBacking,
                        const std::vector<float> &maskBacking) override;

    // Frees every glyph and bitmap, the face and the library.
    void releaseGlyphs();
    static bool glyphOverlaps(const IM_TextGlyph &glyph, const IM_Region &region);

    const std::vector<IM_TextGlyph> &getGlyphs() const { return myGlyphs; }
    const IM_Region &getBoundingBox() const { return myBoundingBox; }
    FT_Face getFace() const { return myFace; }
    // Calls of the C-heap memory record handed to FreeType: allocations
    // made and blocks still held.
    int64_t getFreeTypeAllocations() const { return myMemoryUse.myAllocations; }
    int64_t getFreeTypeBlocksHeld() const { return myMemoryUse.myHeld; }

protected:
    // A source of the result's depth and channel count, of three channels
    // at least.
    void getMaskRules(IM_UnaryLines::Rules &rules) const override;
    // A colour to draw with.
    bool checkMaskRun(const IM_Img &result, const IM_Img &source, const IM_Img *mask) override;

private:
    struct CacheEntry
    {
        FT_UInt myIndex = 0;
        FT_Glyph myGlyph = nullptr;
        // The outline under the text's scale, rotation and pivot, shared
        // by every character of this code; made when the text is placed.
        FT_Glyph myPlaced = nullptr;
        FT_Pos myAdvanceX = 0;
        FT_Pos myAdvanceY = 0;
    };
    struct MemoryUse
    {
        int64_t myAllocations = 0;
        int64_t myHeld = 0;
    };

    bool loadFace();
    bool prepareLocked();
    void freeRecords();
    void releaseFace();
    bool openStream();

    static void *ftAlloc(FT_Memory memory, long size);
    static void ftFree(FT_Memory memory, void *block);
    static void *ftRealloc(FT_Memory memory, long curSize, long newSize, void *block);

    std::recursive_mutex myLock;
    FT_MemoryRec_ myMemory;
    MemoryUse myMemoryUse;
    std::unique_ptr<IM_FontStream> myStream;
    FT_Library myLibrary = nullptr;
    FT_Face myFace = nullptr;
    bool myFaceLoaded = false;
    bool myPlaced = false;
    int myTextHeight = 0;
    int myWidestLine = 0;
    IM_Region myBoundingBox;
    std::map<uint32_t, CacheEntry> myGlyphCache;
    std::vector<std::string> myLines;
    std::vector<IM_TextGlyph> myGlyphs;
    std::string myFontFile;
    std::string myFileManager;
    int myPixelWidth = 24;
    int myPixelHeight = 24;
    FT_Pos myLetterSpacing = 0;
    FT_Pos myLineSpacing = 0;
    float myPositionX = 0.0f, myPositionY = 0.0f;
    float myScaleX = 1.0f, myScaleY = 1.0f;
    float myPivotX = 0.0f, myPivotY = 0.0f;
    float myRotation = 0.0f;
    IM_Region myFrame;
    std::vector<float> myColor;
    float myOpacity = 1.0f;
};

#endif

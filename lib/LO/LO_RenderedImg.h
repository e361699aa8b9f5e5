#ifndef LO_RenderedImg_h
#define LO_RenderedImg_h

#include "LO_Look.h"

#include <cstddef>
#include <vector>

class LO_ColorTransform;
class RE_DisplayImg;

// A look that shows a field computed pixel by pixel (a hue circle, a
// saturation-value square, a gradient) as a display image on the window's
// screen. The image is recomputed only when the look is dirty or the
// interior's size or screen changed; otherwise drawing only puts the cached
// image. Subclasses supply the colours a row at a time (renderLine) or for
// the whole image (renderImage).
//
// Image rows count from the bottom: row 0 is the lowest on the screen, so v
// grows upward. Column 0 has u = u origin and the last column u origin + u
// extent; row 0 has v = v origin and the last row v origin + v extent.
class LO_RenderedImg : public LO_Look
{
public:
    LO_RenderedImg(LO_Attributes *attributes, unsigned kind);
    // Deletes the image and every transform.
    ~LO_RenderedImg() override;

    void draw(RE_Render *r, int x, int y, int width, int height, void *data) override;

    // Fills the whole image of the look (width by height, placed at x, y);
    // false when it could not, which keeps the look dirty. The base asks
    // renderLine for every row.
    virtual bool renderImage(RE_Render *r, int x, int y, int width, int height, void *data);
    // Fills count RGB triples of one row: pixel i at u start + i * u step.
    // Subclasses that use the base renderImage must supply it.
    virtual void renderLine(float *rgb, float uStart, float uStep, float v, int count);

    // Stored, and the look marked dirty unless all four values are within
    // 0.00001 of the stored ones.
    void setParameterRect(float uOrigin, float vOrigin, float uExtent, float vExtent);
    void setParameterRect(const float rect[4]);
    void getParameterRect(float rect[4]) const;
    void setDirty() { myDirty = true; }
    bool isDirty() const { return myDirty; }
    // Replaces the transforms by clones of those of the list, in order.
    void setTransforms(const std::vector<LO_ColorTransform *> &list);
    int getNumTransforms() const { return int(myTransforms.size()); }

    // The cached image; null before the first drawing with an interior.
    RE_DisplayImg *getImage() const { return myImage; }

    // The step between neighbouring samples over an extent of n samples: 0
    // for a single sample.
    static float stepOf(float extent, int n) { return n > 1 ? extent / float(n - 1) : 0.0f; }

    // Test hook: replaces the allocation of row buffers (null restores
    // malloc). The memory is released with free.
    typedef void *(*BufferAllocator)(size_t bytes);
    static void setBufferAllocator(BufferAllocator allocator);

protected:
    // A buffer of n RGB triples, freed with freeBuffer; null when none
    // could be had.
    static float *allocBuffer(int n);
    static void freeBuffer(float *buffer);

    // Stores n triples at column c of image row r, through the transforms
    // first (which change the triples in place) or as they are.
    void storeRow(int row, int column, float *rgb, int n);
    void storePlain(int row, int column, const float *rgb, int n);
    // Copies image row from onto row to.
    void copyRow(int from, int to);
    void applyTransforms(float *rgb, int n) const;

    // A colour wheel over the whole image: hue by angle plus an offset
    // (the inner offset within the inner radius ratio, the outer beyond
    // it), saturation by radius or full, the background colour outside the
    // unit circle. Both axes take the step of the smaller side, so the
    // circle stays round. False when no row buffer could be had.
    struct HueRings
    {
        float innerOffset;
        float outerOffset;
        float innerRatio;
        bool radialSaturation;
    };
    bool renderHueRings(int width, int height, const HueRings &rings);

    // A field of that many pixels inside the bevel borders.
    void fieldSize(int fieldWidth, int fieldHeight, int &width, int &height) const;

    float getUOrigin() const { return myRect[0]; }
    float getVOrigin() const { return myRect[1]; }
    float getUExtent() const { return myRect[2]; }
    float getVExtent() const { return myRect[3]; }

    // Stored and marks the look dirty when new differs from old by 0.00001
    // or more.
    void setTracked(float &field, float value);

private:
    RE_DisplayImg *myImage = nullptr;
    // The screen the image was made for.
    int myImageScreen = -1;
    float myRect[4] = { 0.0f, 0.0f, 1.0f, 1.0f };
    std::vector<LO_ColorTransform *> myTransforms;
    bool myDirty = true;
};

#endif

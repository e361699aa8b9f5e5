/*
 * Shows a computed picture in the interior of a look: draw keeps a display image of exactly the
 * interior's size, has renderImage fill it while the look is dirty, and then puts it on the
 * window. The base renderImage goes row by row through renderLine and storeRow, while
 * renderHueRings is a ready-made filler for colour wheels. Colours travel as float RGB triples in
 * one row buffer, pass through the transforms in place and become bytes only in storePlain.
 * Because the buffer is reused and changed in place, it has to be filled afresh for every row.
 */
#include "LO_RenderedImg.h"

#include "IM_UtilPixel.h"
#include "LO_Attributes.h"
#include "LO_ColorMath.h"
#include "LO_ColorTransform.h"
#include "RE_BaseWindow.h"
#include "RE_DisplayImg.h"
#include "RE_Render.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <typeinfo>

namespace {

void *
plainAlloc(size_t bytes)
{
    return std::malloc(bytes);
}

// One allocator serves the row buffers of all looks.
LO_RenderedImg::BufferAllocator theAllocator = plainAlloc;

// The 8-bit levels of four floats in the low four bytes, as IMquantize8
// gives them: the product in double precision, truncated, saturated to
// 0..255 (NaN and values not above 0 give 0; from the top threshold on,
// 255).
inline __m128i
quantize4(__m128 v)
{
    // Kept finite and small enough for the integer conversion; a NaN
    // passes and converts to the integer minimum, which saturates to 0.
    __m128 c = _mm_min_ps(_mm_set1_ps(2.0f), v);
    // Adding a half before the truncation rounds to the nearest level: 0.5 gives 128.0 and so 128,
    // 1.0 gives 255.5 and so 255. The cap of 2.0 gives 510, which the packing below saturates to
    // 255.
    const __m128d scale = _mm_set1_pd(255.0), half = _mm_set1_pd(0.5);
    __m128d lo = _mm_add_pd(_mm_mul_pd(_mm_cvtps_pd(c), scale), half);
    __m128d hi = _mm_add_pd(_mm_mul_pd(_mm_cvtps_pd(_mm_movehl_ps(c, c)), scale), half);
    __m128i i4 = _mm_unpacklo_epi64(_mm_cvttpd_epi32(lo), _mm_cvttpd_epi32(hi));
    // Both packs saturate, first to signed 16 bits and then to 0..255, so a negative level ends as
    // 0. The four results are repeated in the upper bytes, and callers use the low four.
    __m128i s16 = _mm_packs_epi32(i4, i4);
    return _mm_packus_epi16(s16, s16);
}

// False when either number is NaN, so setParameterRect takes a NaN for a change.
bool
near(float a, float b)
{
    return std::fabs(a - b) < 0.00001f;
}

} // namespace

LO_RenderedImg::LO_RenderedImg(LO_Attributes *attributes, unsigned kind)
    : LO_Look(attributes, kind)
{
}

LO_RenderedImg::~LO_RenderedImg()
{
    delete myImage;
    // These are the clones made by setTransforms; the caller's transforms are not touched.
    for (LO_ColorTransform *t : myTransforms)
        delete t;
}

void
LO_RenderedImg::setBufferAllocator(BufferAllocator allocator)
{
    theAllocator = allocator ? allocator : plainAlloc;
}

// Takes 12 bytes per triple, multiplied as size_t so that a large n does not overflow an int. A
// count of 0 or less gives null, which the renderers report as failure.
float *
LO_RenderedImg::allocBuffer(int n)
{
    if (n <= 0)
        return nullptr;
    return static_cast<float *>(theAllocator(size_t(n) * 3 * sizeof(float)));
}

void
LO_RenderedImg::freeBuffer(float *buffer)
{
    std::free(buffer);
}

void
LO_RenderedImg::setParameterRect(float uOrigin, float vOrigin, float uExtent, float vExtent)
{
    if (!(near(uOrigin, myRect[0]) && near(vOrigin, myRect[1]) && near(uExtent, myRect[2]) &&
          near(vExtent, myRect[3])))
        myDirty = true;
    myRect[0] = uOrigin;
    myRect[1] = vOrigin;
    myRect[2] = uExtent;
    myRect[3] = vExtent;
}

void
LO_RenderedImg::setParameterRect(const float rect[4])
{
    setParameterRect(rect[0], rect[1], rect[2], rect[3]);
}

void
LO_RenderedImg::getParameterRect(float rect[4]) const
{
    for (int i = 0; i < 4; ++i)
        rect[i] = myRect[i];
}

// Adds the borders to both sides: a field 16 wide between left and right borders of 2 asks for a
// width of 20.
void
LO_RenderedImg::fieldSize(int fieldWidth, int fieldHeight, int &width, int &height) const
{
    int left, bottom, right, top;
    getBorders(left, bottom, right, top);
    width = fieldWidth + left + right;
    height = fieldHeight + top + bottom;
}

void
LO_RenderedImg::setTracked(float &field, float value)
{
    // The comparison has to come before the store. It is negated so that a NaN also marks the look
    // dirty.
    if (!(std::fabs(value - field) < 0.00001f))
        myDirty = true;
    field = value;
}

void
LO_RenderedImg::setTransforms(const std::vector<LO_ColorTransform *> &list)
{
    for (LO_ColorTransform *t : myTransforms)
        delete t;
    myTransforms.clear();
    // Null entries and failed clones are left out, so the look may hold fewer transforms than the
    // list.
    for (const LO_ColorTransform *t : list)
        if (t)
            if (LO_ColorTransform *copy = t->clone())
                myTransforms.push_back(copy);
}

void
LO_RenderedImg::draw(RE_Render *r, int x0, int y0, int width, int height, void *data)
{
    int screen = r->getWindow() ? r->getWindow()->getScreen() : -1;
    int x, y, w, h;
    getInterior(x0, y0, width, height, x, y, w, h);
    if (hasKindFlag(KIND_FILL))
    {
        // The image is put at its own size on its own screen, so a change of either calls for a
        // new one.
        if (myImage && (myImage->getWidth() != w || myImage->getHeight() != h ||
                        myImageScreen != screen))
        {
            delete myImage;
            myImage = nullptr;
        }
        if (!myImage && w > 0 && h > 0)
        {
            myImage = static_cast<RE_DisplayImg *>(RE_BaseDisplayImg::create(w, h, screen));
            myImageScreen = screen;
            // A new image holds no field yet, so it must be computed even if no parameter has
            // changed.
            myDirty = true;
        }
        if (myImage)
        {
            // A field that could not be computed stays dirty, so the next
            // drawing tries again.
            if (myDirty && renderImage(r, x, y, w, h, data))
                myDirty = false;
            r->putImage(myImage, x, y, w, h);
        }
        else
            fillBackground(r, x0, y0, width, height);
    }
    if (hasKindFlag(KIND_BEVEL))
        drawBevel(r, x0, y0, width, height);
}

// The position goes unused because rows and columns count within the image. With a v extent of 1
// and a height of 5 the step is 0.25, and the rows get v origin plus 0, 0.25, 0.5, 0.75 and 1.
bool
LO_RenderedImg::renderImage(RE_Render *, int, int, int width, int height, void *)
{
    float *buffer = allocBuffer(width);
    if (!buffer)
        return false;
    float uStep = stepOf(myRect[2], width);
    float vStep = stepOf(myRect[3], height);
    float v = myRect[1];
    for (int row = 0; row < height; ++row)
    {
        renderLine(buffer, myRect[0], uStep, v, width);
        storeRow(row, 0, buffer, width);
        v += vStep;
    }
    freeBuffer(buffer);
    return true;
}

void
LO_RenderedImg::renderLine(float *, float, float, float, int)
{
    // Common C++ ABIs put the length before a mangled class name, as in 15LO_SatValSquare;
    // skipping the digits leaves the readable name.
    const char *name = typeid(*this).name();
    while (std::isdigit(static_cast<unsigned char>(*name)))
        ++name;
    std::printf("Virtual member: %s::%s must be defined in file %s,line %d\n",
                *name ? name : "NULL CLASS", "renderLine", "lib/LO/LO_RenderedImg", __LINE__);
}

void
LO_RenderedImg::applyTransforms(float *rgb, int n) const
{
    // Each transform works on the result of the one before, so their order matters.
    for (const LO_ColorTransform *t : myTransforms)
        t->apply(rgb, n);
}

void
LO_RenderedImg::storeRow(int row, int column, float *rgb, int n)
{
    applyTransforms(rgb, n);
    storePlain(row, column, rgb, n);
}

void
LO_RenderedImg::storePlain(int row, int column, const float *rgb, int n)
{
    // An empty stretch is allowed: renderHueRings passes one when the wheel touches an edge of the
    // row.
    if (!myImage || n <= 0)
        return;
    unsigned char *p = myImage->getImagePixel(column, row);
    if (!p)
        return;
    const int bpp = myImage->getBytesPerPixel();
    const int ro = myImage->getRedOffset(), go = myImage->getGreenOffset(),
              bo = myImage->getBlueOffset();
    int i = 0;
    if (bpp == 4 && ro == 2 && go == 1 && bo == 0)
    {
        // The usual 24-bit layout, four pixels at a time.
        for (; i + 4 <= n; i += 4, p += 16, rgb += 12)
        {
            __m128 fr, fg, fb;
            LOloadTriples4(rgb, fr, fg, fb);
            __m128i b = quantize4(fb), g = quantize4(fg), r = quantize4(fr);
            // Interleaving gives b g pairs and r 0 pairs, and joining those as 16-bit units yields
            // b g r 0 for each pixel, the byte order tested above.
            __m128i bg = _mm_unpacklo_epi8(b, g);
            __m128i r0 = _mm_unpacklo_epi8(r, _mm_setzero_si128());
            _mm_storeu_si128(reinterpret_cast<__m128i *>(p), _mm_unpacklo_epi16(bg, r0));
        }
    }
    // Takes what the groups of four left over, such as the last 2 of 10 pixels, or the whole row
    // in another layout.
    for (; i < n; ++i, p += bpp, rgb += 3)
    {
        p[ro] = IMquantize8(rgb[0]);
        p[go] = IMquantize8(rgb[1]);
        p[bo] = IMquantize8(rgb[2]);
    }
}

void
LO_RenderedImg::copyRow(int from, int to)
{
    // memcpy must not be given overlapping memory, hence the test for equal rows.
    if (!myImage || from == to)
        return;
    std::memcpy(myImage->getImageRow(to), myImage->getImageRow(from),
                size_t(myImage->getWidth()) * size_t(myImage->getBytesPerPixel()));
}

bool
LO_RenderedImg::renderHueRings(int width, int height, const HueRings &rings)
{
    float *buffer = allocBuffer(width);
    if (!buffer)
        return false;
    // With a width of 101, a height of 51 and extents of 2, m is 50 and both steps are 0.04. Along
    // the longer side the samples therefore run past the origin plus the extent.
    int m = width < height ? width - 1 : height - 1;
    float uStep = m > 0 ? myRect[2] / float(m) : 0.0f;
    float vStep = m > 0 ? myRect[3] / float(m) : 0.0f;
    UT_Color outside;
    if (getAttributes())
        outside = getAttributes()->getBackground();
    outside.setType(UT_Color::RGB);
    const float o0 = outside[0], o1 = outside[1], o2 = outside[2];
    const float toDegrees = 180.0f / 3.1415927f;
    const float ratio = rings.innerRatio;
    for (int row = 0; row < height; ++row)
    {
        const float v = myRect[1] + float(row) * vStep;
        const float vv = v * v;
        // The columns inside the circle form one unbroken run in a row; first is its start and
        // after the column following its end.
        int first = -1, after = -1;
        float *p = buffer;
        int j = 0;
        const __m128 v4 = _mm_set1_ps(v), vv4 = _mm_set1_ps(vv), one = _mm_set1_ps(1.0f);
        const __m128 steps = _mm_set_ps(3.0f, 2.0f, 1.0f, 0.0f);
        for (; j + 4 <= width; j += 4, p += 12)
        {
            __m128 u = _mm_add_ps(_mm_set1_ps(myRect[0]),
                                  _mm_mul_ps(_mm_add_ps(_mm_set1_ps(float(j)), steps),
                                             _mm_set1_ps(uStep)));
            __m128 radius = _mm_sqrt_ps(_mm_add_ps(_mm_mul_ps(u, u), vv4));
            __m128 inside = _mm_cmple_ps(radius, one);
            int bits = _mm_movemask_ps(inside);
            // A group wholly outside needs no angle or hue. If the run was still open, it ended
            // with the column before this group.
            if (bits == 0)
            {
                if (first >= 0 && after < 0)
                    after = j;
                for (int k = 0; k < 4; ++k)
                {
                    p[3 * k] = o0;
                    p[3 * k + 1] = o1;
                    p[3 * k + 2] = o2;
                }
                continue;
            }
            __m128 inner = _mm_cmple_ps(radius, _mm_set1_ps(ratio));
            __m128 offset = _mm_or_ps(_mm_and_ps(inner, _mm_set1_ps(rings.innerOffset)),
                                      _mm_andnot_ps(inner, _mm_set1_ps(rings.outerOffset)));
            __m128 hue = _mm_add_ps(_mm_mul_ps(LOatan24(v4, u), _mm_set1_ps(toDegrees)), offset);
            __m128 r, g, b;
            LOhsvToRgb4(hue, rings.radialSaturation ? radius : one, one, r, g, b);
            // A group can straddle the rim, so lanes outside the circle take the background colour
            // by mask.
            r = _mm_or_ps(_mm_and_ps(inside, r), _mm_andnot_ps(inside, _mm_set1_ps(o0)));
            g = _mm_or_ps(_mm_and_ps(inside, g), _mm_andnot_ps(inside, _mm_set1_ps(o1)));
            b = _mm_or_ps(_mm_and_ps(inside, b), _mm_andnot_ps(inside, _mm_set1_ps(o2)));
            LOstoreTriples4(p, r, g, b);
            // Finds the ends of the run lane by lane: lanes 2 and 3 inside at j = 8 set first to
            // 10, and lanes 0 and 1 inside at j = 12 set after to 14, a run of four columns.
            for (int k = 0; k < 4; ++k)
            {
                bool in = bits & (1 << k);
                if (in && first < 0)
                    first = j + k;
                else if (!in && first >= 0 && after < 0)
                    after = j + k;
            }
        }
        // The last width % 4 columns, by the same formulas one at a time.
        for (; j < width; ++j, p += 3)
        {
            const float u = myRect[0] + float(j) * uStep;
            const float radius = std::sqrt(u * u + vv);
            if (radius <= 1.0f)
            {
                if (first < 0)
                    first = j;
                float offset = radius <= ratio ? rings.innerOffset : rings.outerOffset;
                LOhsvToRgb(std::atan2(v, u) * toDegrees + offset,
                           rings.radialSaturation ? radius : 1.0f, 1.0f, p);
            }
            else
            {
                if (first >= 0 && after < 0)
                    after = j;
                p[0] = o0;
                p[1] = o1;
                p[2] = o2;
            }
        }
        // A row that misses the circle gets a run of one column in the middle, 4 to 5 for a width
        // of 8. A run still open at the end of the row reaches the right edge.
        if (first < 0)
        {
            first = width / 2;
            after = width / 2 + 1;
        }
        else if (after < 0)
            after = width;
        if (after > width)
            after = width;
        // Only the wheel goes through the transforms.
        storePlain(row, 0, buffer, first);
        // The three stretches join without gap or overlap, so each column is stored once.
        storeRow(row, first, buffer + 3 * first, after - first);
        storePlain(row, after, buffer + 3 * after, width - after);
    }
    freeBuffer(buffer);
    return true;
}

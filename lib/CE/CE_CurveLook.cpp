/*
 * Draws one curve in its viewport, and draws it again with pick ids when the render is picking.
 * draw settles the colour, pushes the viewport's projection and then goes through segments, keys
 * and name, so keys lie over the lines; pickKeys runs the key step alone. Segments are drawn by
 * their interpolation type: straight lines, a Bezier primitive, or samples limited by the window's
 * pixel width. Keys and the name are placed in pixels, so they keep their size at any zoom. Each
 * push of viewport, colour or line state is undone in reverse order.
 */
#include "CE_CurveLook.h"

#include "CE_AbsCurve.h"
#include "CE_AttributesList.h"
#include "CE_Viewport.h"
#include "FC_Bezier.h"
#include "FC_Cubic.h"
#include "FC_Interp.h"
#include "FC_Quintic.h"
#include "LO_Attributes.h"
#include "RE_Font.h"
#include "RE_Render.h"
#include "SI_ColorPaletteCurve.h"
#include "UT_Frame.h"
#include "UT_Value.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

const float theTiny = 0.00001f;
const int theBox = 8;

// Floats, integers and booleans count as numbers, with true as 1. Other types return false and
// leave out alone.
bool
numberOf(const UT_Value &value, float &out)
{
    switch (value.getType())
    {
    case UT_Value::FLOAT:
        out = value.getFloat();
        return true;
    case UT_Value::INT:
        out = float(value.getInt());
        return true;
    case UT_Value::BOOL:
        out = value.getBool() ? 1.0f : 0.0f;
        return true;
    default:
        return false;
    }
}

// The segment's value at t between its keys.
bool
valueAt(const FC_Interp *interp, float t, float ta, float va, float tb, float vb, float &out)
{
    UT_Value value;
    if (!interp->evaluate(value, UT_Frame(t), UT_Frame(ta), UT_Value(va), UT_Frame(tb),
                          UT_Value(vb)))
        return false;
    // Infinite and NaN results are refused as well, so none of them reaches the renderer as a
    // vertex.
    return numberOf(value, out) && std::isfinite(out);
}

// Text in pixels, whatever projection is pushed.
void
pixelText(RE_Render *r, int alignment, int x, int y, int w, int h, const char *text)
{
    // The qualified name calls the base class version directly, without virtual dispatch.
    r->RE_BaseRender::drawText(alignment, x, y, w, h, text);
}

} // namespace

CE_CurveLook::CE_CurveLook(CE_AbsCurve *curve, CE_Viewport *viewport, const UT_Color &shade,
                           int colorIndex)
    : LO_Look(CE_AttributesList::getSet(CE_AttributesList::CURVE), 7),
      myCurve(curve),
      myViewport(viewport),
      myColorIndex(colorIndex),
      myColor(UT_Color::RGB, 1, 1, 1),
      myShade(shade)
{
}

CE_CurveLook::~CE_CurveLook() = default;

UT_Color
CE_CurveLook::lookUpColor() const
{
    SI_ColorPaletteCurve *palette = SI_ColorPaletteCurve::get();
    const unsigned n = palette ? palette->getNumColors() : 0;
    if (n == 0)
        return UT_Color(UT_Color::RGB, 1, 1, 1);
    // Indexes wrap round the palette in both directions. With 8 colours, 9 gives 1; -1 leaves a
    // remainder of -1, which becomes 7.
    const int index = myColorIndex % int(n);
    return palette->getColor(unsigned(index < 0 ? index + int(n) : index), false);
}

// Names what is drawn next by the curve's address and a value made from kind and index. When not
// picking it does nothing, so the drawing code can call it freely.
void
CE_CurveLook::pick(RE_Render *r, int kind, int index)
{
    if (r->isPicking() && myCurve)
        r->pushPickId(myCurve->getAddress(), pickValue(kind, index));
}

void
CE_CurveLook::draw(RE_Render *r, int, int, int, int, void *)
{
    if (!r || !myCurve || !myViewport)
        return;
    myColor = lookUpColor();
    // A disabled curve is drawn halfway between its own colour and the shade. The colour is looked
    // up anew on each draw, so the blend does not build up.
    if (!isEnabled())
        myColor.lerp(myShade, 0.5f);
    if (RE_Font *font = getFont())
        r->setFont(font);
    mySamples = 0;
    myViewport->pushOnto(r);
    r->pushColor(myColor);
    drawSegments(r);
    drawKeys(r);
    // The name is left out of picking, so a click on the text does not hit the curve.
    if (!r->isPicking())
        drawName(r);
    r->popColor();
    myViewport->popFrom(r);
}

void
CE_CurveLook::pickKeys(RE_Render *r)
{
    if (!r || !r->isPicking() || !myCurve || !myViewport)
        return;
    myViewport->pushOnto(r);
    drawKeys(r);
    myViewport->popFrom(r);
}

void
CE_CurveLook::drawSegments(RE_Render *r)
{
    const bool picking = r->isPicking();
    float start, end, top, bottom;
    myViewport->getTimeRange(start, end);
    myViewport->getValueRange(top, bottom);
    // Wider lines while picking make a thin curve easier to hit. This width stays on for all the
    // segments, while line style 1 below covers only the parts outside the keys.
    if (picking)
        r->pushLineWidth(3);
    else
        r->pushLineStyle(1);

    const int n = myCurve->getNumKeys();
    float ta = 0.0f, va = myCurve->getConstantValue();
    if (n > 0)
        myCurve->getKey(0, ta, va);
    else
        ta = end;
    // Before the first key its value is held, and after the last key that key's value, each as a
    // flat line to the window's edge.
    if (start < ta)
    {
        pick(r, PICK_OUTSIDE, 0);
        r->drawLine(start, va, ta, va);
    }
    float tn = start, vn = va;
    if (n > 0)
        myCurve->getKey(n - 1, tn, vn);
    if (tn < end)
    {
        pick(r, PICK_OUTSIDE, 1);
        r->drawLine(tn, vn, end, vn);
    }
    if (!picking)
        r->popLineStyle();

    // The segments are evaluated between this push and the pop after the loop, so the loop must
    // not return early.
    myCurve->pushEvalContext();
    for (int i = 0; i + 1 < n; ++i)
    {
        float sa, sva, sb, svb;
        myCurve->getKey(i, sa, sva);
        myCurve->getKey(i + 1, sb, svb);
        pick(r, PICK_SEGMENT, i);
        // Keys at practically the same time are joined by a line in style 3 instead of an
        // interpolation over almost no time. While picking they go on to the usual path.
        if (std::fabs(sa - sb) < theTiny && !picking)
        {
            r->pushLineStyle(3);
            r->drawLine(sa, sva, sb, svb);
            r->popLineStyle();
            continue;
        }
        // Segments wholly outside the visible times are skipped.
        if (sb >= start && sa <= end)
            drawSegment(r, i, myCurve->getSegmentInterp(i), sa, sva, sb, svb);
    }
    myCurve->popEvalContext();
    if (picking)
        r->popLineWidth();
}

void
CE_CurveLook::drawHandle(RE_Render *r, int kind, int index, float x1, float y1, float x2,
                         float y2)
{
    pick(r, kind, index);
    r->pushColor(UT_Color(UT_Color::RGB, 1, 1, 1));
    r->drawLine(x1, y1, x2, y2);
    r->popColor();
}

void
CE_CurveLook::drawSegment(RE_Render *r, int i, const FC_Interp *interp, float ta, float va,
                          float tb, float vb)
{
    if (!interp)
        return;
    float start, end;
    myViewport->getTimeRange(start, end);
    // a and b are the segment's ends cut to the window; d stays the full length, because handle
    // positions are fractions of the whole segment.
    const float a = std::max(start, ta);
    const float b = std::min(end, tb);
    const float d = tb - ta;
    switch (interp->getType())
    {
    case FC_INTERP_CONSTANT:
        r->drawLine(a, va, b, va);
        // The value holds until the next key and jumps there; the upright line shows the jump.
        if (vb != va && tb < end)
        {
            r->pushLineStyle(3);
            r->drawLine(tb, va, tb, vb);
            r->popLineStyle();
        }
        break;
    case FC_INTERP_LINEAR:
        r->drawLine(ta, va, tb, vb);
        break;
    case FC_INTERP_GAMMA:
    case FC_INTERP_EASE:
    case FC_INTERP_EASEIN:
    case FC_INTERP_EASEOUT:
        // Normally one sample a frame. A window of less than 3 frames is cut into 100 steps
        // instead, so 2 frames give a step of 0.02 and the curve stays smooth when zoomed in.
        drawSampled(r, interp, end - start < 3.0f ? (end - start) / 100.0f : 1.0f, ta, va, tb,
                    vb);
        break;
    case FC_INTERP_CUBIC:
    {
        const auto *cubic = static_cast<const FC_Cubic *>(interp);
        drawSampled(r, interp, d / 20.0f, ta, va, tb, vb);
        // The handle reaches a fifth of the way into the segment. On one of 20 frames with a start
        // slope of 2 it ends 4 frames after the key and 10 above it. CEdragHandle relies on the
        // same 0.2. The outgoing handle carries the index of the segment's first key, the incoming
        // one that of its second.
        drawHandle(r, PICK_OUT_HANDLE, i, ta, va, ta + 0.2f * d,
                   va + cubic->getStartSlope() / 0.2f);
        drawHandle(r, PICK_IN_HANDLE, i + 1, tb - 0.2f * d, vb + cubic->getEndSlope() / 0.2f,
                   tb, vb);
        break;
    }
    case FC_INTERP_BEZIER:
    {
        const auto *bezier = static_cast<const FC_Bezier *>(interp);
        const float x1 = ta + d * bezier->getHandle1X(), y1 = va + bezier->getHandle1Y();
        // Both x fractions are measured from the first key, but the second handle's height is
        // measured from the second key's value.
        const float x2 = ta + d * bezier->getHandle2X(), y2 = vb + bezier->getHandle2Y();
        r->beginBezier();
        r->bezierVertex(ta, va);
        r->bezierVertex(x1, y1);
        r->bezierVertex(x2, y2);
        r->bezierVertex(tb, vb);
        r->endBezier();
        drawHandle(r, PICK_OUT_HANDLE, i, ta, va, x1, y1);
        drawHandle(r, PICK_IN_HANDLE, i + 1, x2, y2, tb, vb);
        break;
    }
    case FC_INTERP_QUINTIC:
    {
        const auto *quintic = static_cast<const FC_Quintic *>(interp);
        drawSampled(r, interp, d / 20.0f, ta, va, tb, vb);
        drawHandle(r, PICK_OUT_HANDLE, i, ta, va, ta + quintic->getStartCurvature() * d,
                   va + quintic->getStartSlope());
        drawHandle(r, PICK_IN_HANDLE, i + 1, ta + quintic->getEndCurvature() * d,
                   vb + quintic->getEndSlope(), tb, vb);
        break;
    }
    case FC_INTERP_EXPRESSION:
        drawExpression(r, interp, ta, va, tb, vb);
        break;
    default:
        // An unknown kind shows nothing and stops nothing.
        break;
    }
}

void
CE_CurveLook::drawSampled(RE_Render *r, const FC_Interp *interp, float step, float ta,
                          float va, float tb, float vb)
{
    float start, end;
    myViewport->getTimeRange(start, end);
    const int pixels = std::max(1, myViewport->getPixelWidth());
    // Never finer than a pixel column of the window: a segment a million
    // frames long costs what the canvas is wide.
    const float pixelStep = (end - start) / float(pixels);
    // With 8000 frames over 800 pixels a step of 1 is raised to 10.
    if (step < pixelStep)
        step = pixelStep;
    // Written as a negation so that a NaN step is turned away together with zero and negative
    // ones.
    if (!(step > 0.0f))
        return;
    const float a = std::max(start, ta);
    const float b = std::min(end, tb);
    // The cap ends the loop even when the step is too small to change t at large frame numbers.
    const int limit = pixels + 2;
    r->beginLine();
    float v;
    for (int k = 0; k < limit; ++k)
    {
        const float t = a + float(k) * step;
        if (!(t < b))
            break;
        if (valueAt(interp, t, ta, va, tb, vb, v))
        {
            r->vertex(t, v);
            ++mySamples;
        }
    }
    // The loop stops short of b, so the end key's time is sampled by itself to make the line reach
    // it. Samples that fail are left out and the line goes on without them.
    if (tb < end && valueAt(interp, tb, ta, va, tb, vb, v))
    {
        r->vertex(tb, v);
        ++mySamples;
    }
    r->endLine();
}

// Samples an expression, whose result need not meet the values of the keys around it. Where the
// two differ, upright lines at the segment's ends join the key's value to the expression's.
void
CE_CurveLook::drawExpression(RE_Render *r, const FC_Interp *interp, float ta, float va,
                             float tb, float vb)
{
    float start, end;
    myViewport->getTimeRange(start, end);
    const int pixels = std::max(1, myViewport->getPixelWidth());
    float step = 1.0f;
    const float pixelStep = (end - start) / float(pixels);
    if (step < pixelStep)
        step = pixelStep;
    float v;
    if (start < ta && ta < end && valueAt(interp, ta, ta, va, tb, vb, v))
    {
        r->pushLineStyle(1);
        r->drawLine(ta, va, ta, v);
        r->popLineStyle();
    }
    const float a = std::max(start, ta);
    const float b = std::min(end, tb);
    const int limit = pixels + 2;
    bool broken = false;
    r->beginLine();
    for (int k = 0; k < limit; ++k)
    {
        const float t = a + float(k) * step;
        if (!(t < b))
            break;
        // The first failure ends the line here, unlike in drawSampled, so nothing is drawn across
        // a stretch that has no value.
        if (!valueAt(interp, t, ta, va, tb, vb, v))
        {
            broken = true;
            break;
        }
        r->vertex(t, v);
        ++mySamples;
    }
    const bool endInside = start < tb && tb < end;
    float vEnd = 0.0f;
    const bool endGood = endInside && valueAt(interp, tb, ta, va, tb, vb, vEnd);
    // After a break the end point is not added, since it would be joined to the last good sample.
    // The upright line at the end needs only a good value there.
    if (!broken && endGood)
    {
        r->vertex(tb, vEnd);
        ++mySamples;
    }
    r->endLine();
    if (endGood)
    {
        r->pushLineStyle(1);
        r->drawLine(tb, vEnd, tb, vb);
        r->popLineStyle();
    }
}

// Boxes are centred on the key's pixel: a key at x 100 starts its box at 96. While picking the box
// is filled, so that its inside can be hit too, and neither selection nor text matters.
void
CE_CurveLook::drawKeys(RE_Render *r)
{
    const bool picking = r->isPicking();
    RE_Font *font = getFont();
    const int textHeight = font ? font->getAscent() + font->getDescent() : 0;
    const int n = myCurve->getNumKeys();
    for (int i = 0; i < n; ++i)
    {
        float t, v;
        myCurve->getKey(i, t, v);
        int px, py;
        r->toPixel(t, v, px, py);
        const int bx = px - theBox / 2, by = py - theBox / 2;
        if (picking)
        {
            pick(r, PICK_KEY, i);
            r->fillRectI(bx, by, theBox, theBox);
            continue;
        }
        if (!myCurve->isKeySelected(i))
        {
            r->drawRectI(bx, by, theBox, theBox);
            continue;
        }
        if (font)
        {
            char text[64];
            std::snprintf(text, sizeof(text), "%g", double(t));
            int tw = font->getStringWidth(text);
            // The time ends 8 pixels left of the key and the value starts 12 pixels right of it,
            // so neither text covers the box.
            pixelText(r, 1, px - 8 - tw, py + 8, tw, textHeight, text);
            std::snprintf(text, sizeof(text), "%.*f", 3, double(v));
            tw = font->getStringWidth(text);
            pixelText(r, 1, px + 12, py + 8, tw, textHeight, text);
        }
        r->fillRectI(bx, by, theBox, theBox);
    }
}

// Spreads the names of several curves across the window by colour index. If "o" is 7 pixels wide,
// a slot is 112 and a window of 800 has 7 slots, so index 9 goes to slot 2. Indexes that differ by
// a multiple of the slot count share a slot.
void
CE_CurveLook::drawName(RE_Render *r)
{
    RE_Font *font = getFont();
    const char *name = myCurve->getCurveName();
    if (!font || !name || !*name)
        return;
    float start, end, top, bottom;
    myViewport->getTimeRange(start, end);
    myViewport->getValueRange(top, bottom);
    const int slotPixels = 16 * font->getStringWidth("o");
    float slot, unused;
    myViewport->deltaFromPixels(float(slotPixels), 0.0f, slot, unused);
    const int width = myViewport->getPixelWidth();
    // A window narrower than one slot keeps this frame, half a slot from the left edge. The width
    // test below also keeps slots from being 0 in the remainder.
    float frame = start + slot / 2.0f;
    if (slotPixels > 0 && width >= slotPixels)
    {
        const int slots = width / slotPixels;
        int index = myColorIndex % slots;
        if (index < 0)
            index += slots;
        frame = start + float(index) * slot + slot / 2.0f;
    }
    float value;
    // A curve with no value at that frame gets its name at mid-height of the window.
    if (!myCurve->evaluate(frame, value))
        value = (top + bottom) / 2.0f;
    int px, py;
    r->toPixel(frame, value, px, py);
    const int tw = font->getStringWidth(name);
    const int th = font->getAscent() + font->getDescent();
    int rx, ry, rw, rh;
    myViewport->getPixelRect(rx, ry, rw, rh);
    int x = px - tw / 2;
    // A centred name that would begin left of the viewport is moved right by its own width.
    if (x < rx)
        x += tw;
    pixelText(r, 1, x, py - (th + 6), tw, th, name);
}

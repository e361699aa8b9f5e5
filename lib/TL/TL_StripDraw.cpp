// How a clip strip draws: the clip label on one font line, then one cell
// per frame with the gaps between them; at a segment boundary the gap's
// halves are the end and start handles. In a pick pass every part is drawn
// in its pick value instead (TL_StripPick).

#include "TL_Strip.h"

#include "LO_Attributes.h"
#include "OP_Node.h"
#include "PJ_Project.h"
#include "RE_Font.h"
#include "RE_Render.h"
#include "TL_AttributesList.h"
#include "TL_Geometry.h"
#include "TL_State.h"
#include "TL_StripPick.h"
#include "TL_StripLook.h"
#include "IS_ThumbnailGenerator.h"
#include "RE_BaseWindow.h"
#include "TL_Timeline.h"
#include "COPUI_Environment.h"
#include "UT_CharString.h"
#include "UT_FrameRange.h"
#include "UT_UserTime.h"

#include <algorithm>
#include <string>

namespace {

// Draws an arrowhead as three upright lines centred in the box, reaching 3, 2 and 1 pixels either
// side of cy; s puts the tallest line on the left for a right-pointing head and on the right
// otherwise. With x = 0, w = 6 and right set, cx is 3 and the lines stand at 2, 3 and 4. A box
// narrower than 3 or lower than 7 gets no arrow.
void
triangle(RE_Render &r, int x, int y, int w, int h, bool right)
{
    if (w < 3 || h < 7)
        return;
    const int cx = x + w - w / 2, cy = y + h - h / 2;
    const int s = right ? 1 : -1;
    r.drawLineI(cx - s, cy - 3, cx - s, cy + 3);
    r.drawLineI(cx, cy - 2, cx, cy + 2);
    r.drawLineI(cx + s, cy - 1, cx + s, cy + 1);
}

} // namespace

// One gap of g pixels, split near its middle: the left part belongs to the cell before it
// (inClip), the right part to the cell after it (next). The offset is the column before the gap,
// except at the clip's leading edge, where inClip is false and the start handle takes the offset
// unchanged.
void
TL_Strip::drawGap(RE_Render &r, int x, int y, int g, int h, int offset, bool inClip, bool next,
                  bool boundary, bool picking)
{
    if (g <= 0 || h < 2)
        return;
    // An odd pixel goes to the right half: g = 5 gives 2 and 3, and g = 1 gives 0 and 1, so a
    // one-pixel gap offers only the start handle.
    const int left = g / 2, right = g - left;
    if (picking)
    {
        if (inClip && left > 0)
        {
            r.pushPickId(getAddress(), TL_StripPick::encode(boundary, TL_StripPick::END_HANDLE,
                                                            offset));
            r.fillRectI(x, y, left, h);
        }
        if (next && right > 0)
        {
            r.pushPickId(getAddress(),
                         TL_StripPick::encode(boundary, TL_StripPick::START_HANDLE,
                                              offset + (inClip ? 1 : 0)));
            r.fillRectI(x + left, y, right, h);
        }
        return;
    }
    LO_Attributes *set = TL_StripLook::stripAttributes();
    if (!set)
        return;
    if (g < 2)
    {
        if (boundary)
        {
            r.pushColor(set->getForeground());
            r.drawLineI(x + left, y, x + left, y + h - 1);
            r.popColor();
        }
        return;
    }
    r.pushColor(set->getBackground());
    // At the clip's leading edge only the right half is painted and after its last cell only the
    // left, so the background never spills outside the clip.
    if (next)
    {
        if (inClip)
            r.fillRectI(x, y, g, h);
        else
            r.fillRectI(x + left, y, right, h);
    }
    else if (inClip)
        r.fillRectI(x, y, left, h);
    r.popColor();
    if (!boundary)
        return;
    r.pushColor(set->getForeground());
    if (inClip)
    {
        r.drawLineI(x, y, x, y + h - 1);
        triangle(r, x, y, left, h, true);
    }
    r.drawLineI(x + left, y, x + left, y + h - 1);
    if (next)
    {
        r.drawLineI(x + g - 1, y, x + g - 1, y + h - 1);
        triangle(r, x + left, y, right, h, false);
    }
    r.popColor();
}

void
TL_Strip::draw(RE_Render &r)
{
    // Areas are updated only for an open strip outside a pick pass. TL_StripLook::draw calls
    // drawStrip directly and so does not go through this step.
    if (isOpen() && !r.isPicking())
        updateAreas();
    drawStrip(r);
}

void
TL_Strip::drawStrip(RE_Render &r)
{
    TL_State *state = getState();
    LO_Attributes *set = TL_StripLook::stripAttributes();
    // The first and last keys read below give the clip's start and length, so with fewer than two
    // keys there is nothing to draw.
    if (!state || !set || myEdited.getNumKeys() < 2)
        return;
    const float s = float(myEdited.getKey(0).getTime());
    const float L = float(myEdited.getKey(myEdited.getNumKeys() - 1).getTime()) - s;
    int W = 0, H = 0;
    state->getCellSize(W, H);
    const int G = state->getGap();
    const int P = state->getPitch();
    const int ox = TL_Geometry::round(state->getViewOffsetX());
    const bool picking = r.isPicking();
    int tw = 0, th = 0;
    if (IS_ThumbnailGenerator *generator = getGenerator())
        generator->getThumbnailSize(tw, th);
    // Pick passes never use thumbnails, so each cell then goes through the plain fill that carries
    // its pick value.
    const bool thumbs = !picking && myLook->getDisplayMode() != 2 && tw >= 1 && th >= 1;
    // An odd margin pixel goes before the thumbnail: W = 50 and tw = 45 give mx = 5 - 2 = 3.
    const int mx = (W - tw) - (W - tw) / 2, my = (H - th) - (H - th) / 2;
    if (thumbs)
        myLook->prepareThumbnails(r.getWindow() ? r.getWindow()->getScreen() : 0);
    const int x = getRawPlacedX(), y = getRawPlacedY();
    const int w = getRawPlacedWidth(), h = getRawPlacedHeight();
    const int rs = TL_Geometry::round(s);
    // The last frame's column counted from the clip's start, 9 for a clip of 10 frames; the max
    // keeps a very short clip at 0.
    const int lastOffset = std::max(0, TL_Geometry::round(L) - 1);

    // Columns are laid out from frame 0, not from the clip's start: with P = 20, rs = 5 and ox =
    // 30 the clip begins at x + 70.
    int xs = x + P * rs - ox;
    int xe = xs + int(L * float(P));
    if (picking)
    {
        // Both rectangles are clamped to the strip, so a clip scrolled wholly out of view leaves
        // one of them covering the full width.
        if (xs > x)
        {
            r.pushPickId(getAddress(), TL_StripPick::encode(false, TL_StripPick::OUTSIDE, 0));
            r.fillRectI(x, y, std::min(xs, x + w) - x, h);
        }
        if (xe < x + w)
        {
            r.pushPickId(getAddress(),
                         TL_StripPick::encode(false, TL_StripPick::OUTSIDE, lastOffset));
            r.fillRectI(std::max(xe, x), y, x + w - std::max(xe, x), h);
        }
    }
    int skipped = 0;
    // Drops the whole columns left of the strip but keeps xs on the column grid: x = 0, xs = -50
    // and P = 20 give skipped = 2 and xs = -10. The cell loop starts counting at skipped, so i
    // remains the column within the clip.
    if (xs < x)
    {
        skipped = (x - xs) / P;
        xs += skipped * P;
    }
    xe = std::min(xe, x + w);

    RE_Font *font = set->getFont();
    const int fh = font ? font->getHeight() : 0;
    if (!picking)
    {
        UT_CharString first, last;
        const UT_UserTime *time = nullptr;
        if (COPUI_Environment *env = myCanvas ? myCanvas->getEnvironment() : nullptr)
            if (PJ_Project *project = env->getProject())
                time = &project->getUserTime();
        UT_UserTime::formatFrame(time, UT_Frame(float(rs)), first);
        UT_UserTime::formatFrame(time, UT_Frame(float(rs + lastOffset)), last);
        OP_Node *node = getNode();
        std::string label = node ? node->getName().buffer() : "";
        label += std::string(" ") + (first.buffer() ? first.buffer() : "") + " to " +
                 (last.buffer() ? last.buffer() : "");
        if (font)
            r.setFont(font);
        r.pushColor(set->getForeground());
        const int lw = font ? font->getStringWidth(label.c_str()) : 0;
        // The label starts at the clip only when all of it fits before the strip's right edge; in
        // the other cases it gets the strip's full width.
        if (skipped == 0 && xs >= x && xs + lw <= x + w)
            r.drawText(6, xs, y, x + w - xs, fh, label.c_str());
        else if (skipped == 0 && xs >= x)
            r.drawText(8, x, y, w, fh, label.c_str());
        else
            r.drawText(6, x, y, w, fh, label.c_str());
        r.popColor();
    }

    // The cells get the height the font line leaves, or all of it without a font, when fh is 0. A
    // strip no taller than the font line shows just the label.
    const int by = y + fh, bh = h - fh;
    if (bh <= 0 || xe <= xs)
        return;
    if (!picking)
    {
        r.pushColor(set->getBackground());
        r.fillRectI(xs, by, xe - xs, bh);
        r.popColor();
    }
    // Starting G / 2 before xs puts the boundary line exactly on the clip's start. With G = 4 the
    // gap spans xs - 2 to xs + 2, where the first cell begins.
    if (skipped == 0)
        drawGap(r, xs - G / 2, by, G, bh, 0, false, true, true, picking);

    const int cells = int(L);
    for (int i = skipped, xc = xs + G / 2; xc < xe; ++i, xc += P)
    {
        // A thumbnail without margins would hide this fill, so it is skipped; the background laid
        // over the whole bar above still shows in cells past the look's frame count.
        if (!thumbs || mx >= 1 || my >= 1)
        {
            if (picking)
                r.pushPickId(getAddress(), TL_StripPick::encode(false, TL_StripPick::CELL, i));
            else
                r.pushColor(set->getBackground());
            r.fillRectI(xc, by, W, bh);
            if (!picking)
                r.popColor();
        }
        if (thumbs && i < myLook->getFrameCount())
            myLook->drawThumbnail(r, set->getForeground(), set->getBackground(), i, xc + mx,
                                  by + my, tw, th, myFrameNumbers);
        // Sampling mid-frame keeps the test clear of keys on whole frames. With keys at 0, 10, 10
        // and 20, column 9 compares 9.5 (next key index 1) with 10.5 (index 3), so the gap after
        // it is a boundary.
        const float f = s + float(i) + 0.5f;
        const bool boundary =
            myEdited.getKeyIndexAfter(UT_Frame(f + 1.0f)) != myEdited.getKeyIndexAfter(UT_Frame(f));
        drawGap(r, xc + W, by, G, bh, i, true, i + 1 < cells, boundary, picking);
    }

    if (picking)
        return;
    // Segment labels, with the first and last frames in the corners.
    r.pushColor(set->getForeground());
    for (unsigned k = 0; k < myEdited.getNumSpans(); ++k)
    {
        const float sk = float(myEdited.getSpanStartTime(k));
        const float lk = myEdited.getSpanLength(k);
        // The text area stays clear of the half gaps at both ends: with x = 0, ox = 0, P = 20 and
        // G = 4, a segment from frame 5 lasting 3 frames gives a = 102 and b = 158.
        int a = x + P * TL_Geometry::round(sk) - ox + (G - G / 2);
        int b = x + P * TL_Geometry::round(sk) - ox + int(float(P) * lk) - G / 2;
        if (b <= xs || a >= xe)
            continue;
        a = std::max(a, xs);
        b = std::min(b, xe);
        UT_CharString text;
        // A label appears only when thumbnails are off and it is narrower than the clamped
        // segment, so it is dropped rather than cut.
        if (!myThumbnails && myEdited.getSpanLabel(k, text) && text.buffer() && font &&
            font->getStringWidth(text.buffer()) < b - a)
            r.drawText(1, a, by, b - a, bh, text.buffer());
        const std::string f0 = std::to_string(TL_Geometry::round(sk + 0.5f));
        const std::string f1 = std::to_string(TL_Geometry::round(sk + lk - 0.5f));
        const int w1 = font ? font->getStringWidth(f1.c_str()) : 0;
        // Short segments go without numbers: the last one must begin more than 20 pixels right of
        // a.
        if (b - w1 > a + 20)
        {
            // Each number on a box of the cell colour, two pixels above the
            // bottom.
            const int w0 = font ? font->getStringWidth(f0.c_str()) : 0;
            const int ny = by + bh - 2 - fh;
            r.pushColor(set->getBackground());
            r.fillRectI(a, ny, w0 + 2, fh);
            r.fillRectI(b - w1 - 2, ny, w1 + 2, fh);
            r.popColor();
            r.drawText(3, a + 1, by, b - a - 2, bh - 2, f0.c_str());
            r.drawText(5, a + 1, by, b - a - 2, bh - 2, f1.c_str());
        }
    }
    r.popColor();
}

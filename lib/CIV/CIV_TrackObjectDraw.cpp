// Drawing one track point: its cross, the path and markers over the
// keyed frames, the feature and search boxes, and the labels; in a pick
// pass the editable parts with their pick values.

#include "CIV_TrackObject.h"

#include "COP_Track.h"
#include "IM_Context.h"
#include "IV_State.h"
#include "IV_ViewInfo.h"
#include "RE_Render.h"
#include "UT_Value.h"

#include <algorithm>
#include <cstdio>

namespace {

// A display switch of the viewer's value table; the default while absent.
bool
shown(const IV_State *state, const char *key, bool fallback)
{
    int value = 0;
    // A value other than 0 turns the item on, and a missing state counts like a missing entry.
    if (state && state->getExtraValues().getInt(key, value))
        return value != 0;
    return fallback;
}

} // namespace

void
CIV_TrackObject::draw(RE_Render &r)
{
    paint(r);
}

void
CIV_TrackObject::pickDraw(RE_Render &r)
{
    paint(r);
}

// Does the work for both draw and pickDraw, so handles are hit where they are drawn. It reads the
// copied curves, so a drag shows before it is committed. Each colour, line style and line width
// pushed here is popped again before the method returns, and a new early return must keep to that.
void
CIV_TrackObject::paint(RE_Render &r)
{
    if (!getEntry())
        return;
    const IV_State *state = getState();
    float px, py;
    unitsPerScreenPixel(px, py);
    // Handle sizes are given in screen pixels, so a view without a size leaves nothing to scale
    // them by.
    if (px <= 0 || py <= 0)
        return;
    const bool picking = r.isPicking();
    const UT_Frame t = now();
    const float m = magniFactor();
    const float x = value(POS_X, t), y = value(POS_Y, t);
    // The centres build on each other: position 0.50 with offset 0.10 puts the feature box at
    // 0.60, and a search offset of 0.05 puts the search box at 0.65. Moving the point therefore
    // carries both boxes along.
    const float fx = x + value(OFFSET_X, t), fy = y + value(OFFSET_Y, t);
    const float sx = fx + value(SEARCH_OFFSET_X, t), sy = fy + value(SEARCH_OFFSET_Y, t);
    float fw, fh, sw, sh;
    featureSize(t, fw, fh);
    searchSize(t, sw, sh);
    const bool showFeature = shown(state, "track_feature", true);
    const bool showSearch = shown(state, "track_search", true);

    if (picking)
    {
        // Boxes by their outlines, the point last so that it wins inside
        // the feature box.
        r.pushLineWidth(5);
        // A hidden box, or a part that cannot be edited at this time, gets no pick shape and so
        // cannot be grabbed.
        if (showSearch && isEditable(SEARCH_PART))
        {
            pushPickName(r, SEARCH_PART, 0);
            r.drawRect(sx - 0.5f * sw, sy - 0.5f * sh, sw, sh);
        }
        if (showFeature && isEditable(FEATURE_PART))
        {
            pushPickName(r, FEATURE_PART, 0);
            r.drawRect(fx - 0.5f * fw, fy - 0.5f * fh, fw, fh);
        }
        r.popLineWidth();
        if (isEditable(POINT_PART))
        {
            pushPickName(r, POINT_PART, 0);
            // A filled square of 12 screen pixels around the cross, so a press between its arms
            // counts too.
            r.fillRect(x - 6.0f * px, y - 6.0f * py, 12.0f * px, 12.0f * py);
        }
        // Ends the pick pass here, which keeps the path and the labels from being hit.
        return;
    }

    const bool inside = myHoverPart != NO_PART;
    const UT_Color outline = outlineColor(myColorIndex, false);

    // The point.
    const bool pointEditable = isEditable(POINT_PART);
    r.pushColor(outlineColor(myColorIndex, inside && myHoverPart == POINT_PART));
    // A point that cannot be edited at this time is told apart by its line style.
    if (!pointEditable)
        r.pushLineStyle(3);
    r.drawLine(x - 6.0f * px, y, x + 6.0f * px, y);
    r.drawLine(x, y - 6.0f * py, x, y + 6.0f * py);
    if (!pointEditable)
        r.popLineStyle();
    r.popColor();

    // The path and its markers over the keyed frames.
    const FC_Curve &cx = myCurves[POS_X], &cy = myCurves[POS_Y];
    const bool path = shown(state, "track_path", true);
    const bool points = shown(state, "track_points", true);
    // Both curves need a key, since the first and last key of each are read below.
    if ((path || points) && cx.getNumKeys() > 0 && cy.getNumKeys() > 0)
    {
        // The span covers both curves: x keyed from 10 to 20 and y from 12 to 25 give 10 to 25.
        const float first = std::min(float(cx.getKey(0).getTime()), float(cy.getKey(0).getTime()));
        const float last = std::max(float(cx.getKey(cx.getNumKeys() - 1).getTime()),
                                    float(cy.getKey(cy.getNumKeys() - 1).getTime()));
        r.pushColor(outline);
        float lastX = 0.0f, lastY = 0.0f;
        // Samples one frame apart from the first key, the last included: keys at 10 and 12 give
        // 10, 11 and 12, so the path also passes through frames without a key.
        for (float f = first; f <= last + 0.00001f; f += 1.0f)
        {
            const UT_Frame frame(f);
            const float qx = value(POS_X, frame), qy = value(POS_Y, frame);
            // The first sample has no previous point to draw from.
            if (path && f > first)
                r.drawLine(lastX, lastY, qx, qy);
            if (points)
            {
                const bool reference = hasKeyAt(REF_FRAME, frame);
                if (m > 1.0f)
                    r.drawRect(qx - 1.5f * m * px, qy - 1.5f * m * py, 3.0f * m * px,
                               3.0f * m * py);
                else
                {
                    // A frame with a reference key stands out by a marker twice as wide.
                    const float s = reference ? 6.0f : 3.0f;
                    r.fillRect(qx - 0.5f * s * px, qy - 0.5f * s * py, s * px, s * py);
                }
            }
            lastX = qx;
            lastY = qy;
        }
        r.popColor();
    }

    // The feature box, joined to the point.
    if (showFeature)
    {
        r.pushColor(outline);
        r.pushLineStyle(1);
        r.drawLine(x, y, fx, fy);
        r.popLineStyle();
        r.popColor();
        const bool editable = isEditable(FEATURE_PART);
        r.pushColor(gadgetColor(4, myHoverPart == FEATURE_PART));
        if (!editable)
            r.pushLineStyle(2);
        r.drawRect(fx - 0.5f * fw, fy - 0.5f * fh, fw, fh);
        if (!editable)
            r.popLineStyle();
        r.popColor();
    }
    if (showSearch)
    {
        const bool editable = isEditable(SEARCH_PART);
        r.pushColor(gadgetColor(5, myHoverPart == SEARCH_PART));
        if (!editable)
            r.pushLineStyle(2);
        r.drawRect(sx - 0.5f * sw, sy - 0.5f * sh, sw, sh);
        if (!editable)
            r.popLineStyle();
        r.popColor();
    }

    // Labels in a box the size of the feature box and 4 pixels more.
    const bool name = shown(state, "track_name", false);
    const bool position = shown(state, "track_position", false);
    if (!name && !position)
        return;
    // With the feature box hidden the label sits on the point but keeps the size worked out from
    // that box. The position text uses the same centre, so with the box shown it gives the centre
    // of the box, offset included.
    const float lx = showFeature ? fx : x, ly = showFeature ? fy : y;
    const float lw = fw + 4.0f * px, lh = fh + 4.0f * py;
    r.pushColor(gadgetColor(7, false));
    if (name && myName.buffer())
        drawFrameText(r, 7, lx - 0.5f * lw, ly - 0.5f * lh, lw, lh, myName.buffer());
    if (position)
    {
        int width = 0, height = 0;
        // The text is in pixels, so it needs the output size at this frame: 0.25 of a width of
        // 1920 reads 480.000. With the size unknown both factors are 0.
        if (COP_Track *track = getTrackNode())
        {
            IM_Context context;
            context.setFrame(t);
            if (!track->getFullSize(width, height, context))
                width = height = 0;
        }
        char text[96];
        std::snprintf(text, sizeof(text), "%.*f , %.*f", 3, double(float(width) * lx), 3,
                      double(float(height) * ly));
        drawFrameText(r, 4, lx - 0.5f * lw, ly - 0.5f * lh, lw, lh, text);
    }
    r.popColor();
}

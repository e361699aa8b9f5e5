/*
 * Paints the column grid shared by the timeline's background and its ruler, the labelled flag
 * alone deciding whether frame numbers are written. Each draw reads the pitch, gap and horizontal
 * offset from the state and the time format from the project, so nothing is cached between draws.
 * It first measures how wide a label can get, lets labelSpacing choose a step in whole columns,
 * then walks the interior from left to right at that spacing.
 */
#include "TL_TimelineLook.h"

#include "COPUI_Environment.h"
#include "LO_Attributes.h"
#include "PJ_Project.h"
#include "RE_Font.h"
#include "RE_Render.h"
#include "TL_AttributesList.h"
#include "TL_Geometry.h"
#include "TL_State.h"
#include "UT_CharString.h"
#include "UT_UserTime.h"

#include <algorithm>
#include <cmath>

namespace {

LO_Attributes *
attributes(int set)
{
    TL_AttributesList *list = TL_AttributesList::get();
    return list ? list->getAttributes(set) : nullptr;
}

int
textWidth(RE_Font *font, const UT_CharString &text)
{
    return font && text.buffer() ? font->getStringWidth(text.buffer()) : 0;
}

} // namespace

TL_TimelineLook::TL_TimelineLook(COPUI_Environment *environment, TL_State *state,
                                 bool labelled)
    : LO_Look(attributes(TL_AttributesList::BACKGROUND), 3),
      myEnvironment(environment),
      myState(state),
      myLabelled(labelled)
{
}

TL_TimelineLook::~TL_TimelineLook() = default;

void
TL_TimelineLook::getNaturalSize(int &width, int &height)
{
    int left = 0, bottom = 0, right = 0, top = 0;
    getBorders(left, bottom, right, top);
    RE_Font *font = getFont();
    width = getDigitsWidth(6) + left + right;
    height = (font ? font->getHeight() : 0) + top + bottom;
}

void
TL_TimelineLook::labelSpacing(const UT_UserTime &time, int a, int e, int w, int labelWidth,
                              int pitch, int d, int &step, int &spacing)
{
    // As many labels are asked for as fit side by side, and at least one: w 600, d -15 and label
    // width 60 give 615 / 60 = 10.
    const int labels = std::max(1, (w - d) / std::max(1, labelWidth));
    UT_Frame start{float(a)}, end{float(a + e)}, s{1.0f};
    time.getTickSpacing(start, end, s, labels);
    // The spacing that comes back may be fractional, so it is rounded to whole columns: 9.6
    // becomes step 10, which at pitch 10 is 100 pixels.
    step = std::max(1, int(std::floor(float(s) + 0.5f)));
    spacing = std::max(1, TL_Geometry::round(float(pitch) * float(step)));
}

void
TL_TimelineLook::draw(RE_Render *r, int x, int y, int width, int height, void *data)
{
    PJ_Project *project = myEnvironment ? myEnvironment->getProject() : nullptr;
    if (!r || !project || !myState)
        return;
    int x0 = 0, y0 = 0, w = 0, h = 0;
    getInterior(x, y, width, height, x0, y0, w, h);
    if (w < 1 || h < 1)
    {
        drawBevel(r, x, y, width, height);
        return;
    }
    fillBackground(r, x, y, width, height);
    const int P = myState->getPitch();
    const int ox = TL_Geometry::round(myState->getViewOffsetX());

    if (const int *marked = static_cast<const int *>(data))
        if (LO_Attributes *highlight = attributes(TL_AttributesList::HIGHLIGHT))
        {
            r->pushColor(highlight->getForeground());
            r->fillRectI(P * *marked + x0 - ox, y0, P, h);
            r->popColor();
        }

    const UT_UserTime &time = project->getUserTime();
    RE_Font *font = getFont();
    const int a = ox / P;
    const int e = w / P;
    UT_CharString first, last;
    time.format(UT_Frame(float(a)), first);
    time.format(UT_Frame(float(a + e)), last);
    // The first and last visible frames stand in for all labels when the width is measured, with a
    // floor of the gap plus 50.
    const int G = myState->getGap();
    const int labelWidth =
        std::max({G + 50, textWidth(font, first) + G, textWidth(font, last) + G});
    const int d = ((-ox) % P) - P;
    int step = 1, spacing = P;
    labelSpacing(time, a, e, w, labelWidth, P, d, step, spacing);

    // Starts on the last multiple of the spacing at or before the left edge, so labels keep their
    // frames while scrolling. Offset 250, spacing 100 and step 10 give lx -50 and frame 20.
    int lx = (-ox) % spacing;
    int frame = (ox / spacing) * step;
    if (font)
        r->setFont(font);
    r->pushColor(getAttributes() ? getAttributes()->getForeground() : r->getColor());
    r->pushLineStyle(1);
    for (; lx < w; lx += spacing, frame += step)
    {
        r->drawLineI(x0 + lx, y0, x0 + lx, y0 + h - 1);
        if (myLabelled)
        {
            UT_CharString text;
            time.format(UT_Frame(float(frame)), text);
            if (text.buffer())
                r->drawText(1, x0 + lx, y0, P, h, text.buffer());
        }
    }
    r->popLineStyle();
    r->popColor();
    // The bevel comes last because the first grid line can lie left of the interior when lx is
    // negative.
    drawBevel(r, x, y, width, height);
}

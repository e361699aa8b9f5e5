/*
 * Draws the gradient ramp with markers for its keys and turns mouse input into edits of the
 * state's curve. A press selects the keys near the pointer and grabs the mouse, drags move them
 * between their unselected neighbours, and the release sends the result; with live update the
 * gesture is one change, sent at each step. Pixels and positions are converted by positionAt and
 * markerX, which share span() and the view rectangle. The look renders from myDrawCurve, so an
 * edit has to set that curve again and mark the look dirty before it shows.
 */
#include "GE_Gradient.h"

#include "FC_Curve.h"
#include "GE_State.h"
#include "LO_Attributes.h"
#include "LO_Gradient.h"
#include "RE_Event.h"
#include "RE_Font.h"
#include "RE_Render.h"
#include "SI_Looks.h"
#include "UI_Action.h"
#include "UI_Color.h"
#include "UI_Settings.h"
#include "UI_Value.h"
#include "UT_Color.h"
#include "UT_Value.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{

typedef MSG_Handlers<GE_Gradient> Handlers;

// The cursor shown over a key that can be picked.
const int theKeyCursor = 2;

} // namespace

const MSG_Handlers<GE_Gradient> GE_Gradient::theHandlers = {
    Handlers::on<&GE_Gradient::onDelete>(UI_Action::getTable(), UI_Action::DELETE),
};

GE_Gradient::GE_Gradient() : GE_AbsGradient(nullptr, 128, 60)
{
    LO_Look *look = SI_Looks::lookOf(SI_Looks::GRADIENT_H);
    auto *gradient = dynamic_cast<LO_Gradient *>(look);
    if (gradient)
        gradient->setGradient(&myDrawCurve, false);
    else
    {
        delete look;
        gradient = new LO_Gradient(&myDrawCurve, attributeSet(15), false, 0x07);
    }
    setLook(gradient);
    setHelpTag("gradient_view");
}

GE_Gradient::~GE_Gradient()
{
    // The look outlives nothing of ours: it forgets the ramp first.
    if (auto *gradient = dynamic_cast<LO_Gradient *>(getLook()))
        gradient->setGradient(nullptr, false);
}

MSG_Message *
GE_Gradient::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [&] { return GE_AbsGradient::handleMessage(msg); });
}

void
GE_Gradient::getNaturalSize(int &width, int &height)
{
    width = 128;
    height = 60;
}

int
GE_Gradient::span() const
{
    // The distance from the first pixel between the borders to the last, hence the 1: a width of
    // 128 gives 127 - 2 * BORDER.
    return const_cast<GE_Gradient *>(this)->getPlacedWidth() - 2 * BORDER - 1;
}

float
GE_Gradient::positionAt(int x) const
{
    const Rect &view = getView();
    const int s = span();
    // x = BORDER gives view.x and x = BORDER + s gives view.x + view.w; pixels beyond them give
    // positions beyond the view.
    return s == 0 ? view.x : view.x + view.w * float(x - BORDER) / float(s);
}

float
GE_Gradient::getTolerance() const
{
    int sensitivity = 3;
    if (UI_Settings *settings = UI_Settings::get())
        sensitivity = settings->getMouseSensitivity();
    const int s = span();
    // At sensitivity 3 this is the width of 7 pixels: 0.07 for a view 1 wide over a span of 100.
    return s == 0 ? 0.0f : getView().w * float(2 * sensitivity + 1) / float(s);
}

int
GE_Gradient::markerX(float position) const
{
    const Rect &view = getView();
    const float scale = view.w != 0.0f ? view.w : 1.0f;
    // The inverse of positionAt, rounded to the nearest pixel: position 0.256 in a view from 0 to
    // 1 with a span of 100 gives 25.6, so BORDER + 26.
    return BORDER + int(std::floor((position - view.x) / scale * float(span()) + 0.5f));
}

void
GE_Gradient::draw(RE_Render &r)
{
    if (!isOpen())
        return;
    int ox, oy;
    drawOrigin(ox, oy);
    const int w = getPlacedWidth(), h = getPlacedHeight();
    LO_Look *look = getLook();
    if (!look || w <= 0 || h <= 0)
        return;
    r.pushClip(ox, oy, w, h);
    look->setState(isEnabled(), isLocated(), isSelected(), isPressed(), isLocateSensitive(),
                   isPressSensitive());
    look->draw(&r, ox + BORDER, oy, w - 2 * BORDER, std::max(0, h - STRIP), nullptr);
    const LO_Attributes *attributes = look->getAttributes();
    r.pushColor(attributes ? attributes->getBackground() : UT_Color());
    r.fillRectI(ox, oy + h - STRIP, w, STRIP);
    r.fillRectI(ox, oy, BORDER, h);
    r.fillRectI(ox + w - BORDER, oy, BORDER, h);
    r.popColor();
    GE_State *state = getState();
    const FC_Curve *gradient = state ? state->getGradient() : nullptr;
    if (gradient && isEnabled())
    {
        UT_Color color = attributes ? attributes->getForeground() : UT_Color();
        UT_Color light = color;
        RE_brightenColor(light);
        const int bottom = oy + h;
        // Unselected keys first, the selected ones over them.
        for (int pass = 0; pass < 2; ++pass)
            for (unsigned i = 0; i < gradient->getNumKeys(); ++i)
            {
                // Both ends belong to the selection; first and last equal to the key count, as
                // leftPress sets them for a miss, match no key.
                const bool selected = int(i) >= state->getFirst() && int(i) <= state->getLast();
                if (selected != (pass == 1))
                    continue;
                const int x = ox + markerX(float(gradient->getKey(i).getTime()));
                r.pushColor(selected ? light : color);
                r.beginPolygon(true);
                r.vertexI(x, bottom - 9);
                r.vertexI(x - 4, bottom - 1);
                r.vertexI(x + 4, bottom - 1);
                r.endPolygon();
                r.popColor();
            }
    }
    r.popClip();
}

void
GE_Gradient::updateCursor(RE_Event &event)
{
    GE_State *state = getState();
    const FC_Curve *gradient = state ? state->getGradient() : nullptr;
    bool near = false;
    if (gradient)
    {
        const float p = positionAt(event.getX());
        const int k = gradient->getNearestKeyIndex(UT_Frame(p));
        near = k >= 0 &&
               std::fabs(float(gradient->getKey(unsigned(k)).getTime()) - p) <= getTolerance();
    }
    // myCursor is non-negative while this view's cursor is pushed, so repeated moves neither push
    // nor pop it twice.
    if (near && myCursor < 0)
    {
        pushCursor(theKeyCursor, getAddress());
        myCursor = theKeyCursor;
    }
    else if (!near && myCursor >= 0)
    {
        popCursor();
        myCursor = -1;
    }
}

void
GE_Gradient::enter(RE_Event &event)
{
    GE_AbsGradient::enter(event);
    updateCursor(event);
}

void
GE_Gradient::mouseMove(RE_Event &event)
{
    GE_AbsGradient::mouseMove(event);
    updateCursor(event);
}

void
GE_Gradient::leave(RE_Event &event)
{
    if (myCursor >= 0)
    {
        popCursor();
        myCursor = -1;
    }
    GE_AbsGradient::leave(event);
}

void
GE_Gradient::leftPress(RE_Event &event)
{
    GE_State *state = getState();
    const FC_Curve *gradient = state ? state->getGradient() : nullptr;
    if (!state)
        return;
    const float p = positionAt(event.getX());
    const float tolerance = getTolerance();
    const int n = gradient ? int(gradient->getNumKeys()) : 0;
    int first = n, last = n;
    for (int i = 0; i < n; ++i)
    {
        // Takes the first unbroken run of keys within the tolerance. Keys at 0, 0.48, 0.5 and 1
        // with a press at 0.5 and a tolerance of 0.07 give first 1 and last 2; the key at 1 ends
        // the loop.
        const bool within = std::fabs(float(gradient->getKey(unsigned(i)).getTime()) - p) <=
                            tolerance;
        if (within && first == n)
            first = last = i;
        else if (within && i == last + 1)
            last = i;
        else if (!within && first != n)
            break;
    }
    if (first != state->getFirst() || last != state->getLast())
    {
        state->setSelection(first, last);
        state->notifyChanged();
    }
    myLastPosition = p;
    setGrab(true);
    // Opened here and closed in leftRelease, so that the steps of a live drag form one change.
    if (state->isLiveUpdate())
        state->beginChange();
}

void
GE_Gradient::dragTo(RE_Event &event)
{
    GE_State *state = getState();
    auto *gradient = state ? const_cast<FC_Curve *>(state->getGradient()) : nullptr;
    const float p = positionAt(event.getX());
    float d = p - myLastPosition;
    // Moves on even when the keys cannot follow, so d is the step since the last event and not the
    // distance from the press.
    myLastPosition = p;
    if (!gradient)
        return;
    const int n = int(gradient->getNumKeys());
    const int i = state->getFirst(), j = state->getLast();
    // An empty selection has j equal to n and ends here.
    if (i < 0 || j >= n || i > j || d == 0.0f)
        return;
    const float tolerance = getTolerance();
    auto at = [&](int k) { return float(gradient->getKey(unsigned(k)).getTime()); };
    bool moved = false;
    if (d > 0.0f)
    {
        // Stops the run one tolerance short of the next key: from 0.5 by 0.05 towards a key at 0.6
        // with tolerance 0.07, d shrinks to 0.03. A run already closer than that gets 0 and stays.
        if (j + 1 < n && at(j) + d > at(j + 1) - tolerance)
            d = std::max(0.0f, at(j + 1) - tolerance - at(j));
        // The key in front moves first, so no key passes a selected neighbour that is still
        // waiting to move.
        for (int k = j; k >= i && d != 0.0f; --k)
        {
            // The limit holds for each key alone: 0.9 and 0.98 moved by 0.05 become 0.95 and 1,
            // closer together than before.
            gradient->moveKey(unsigned(k), UT_Frame(std::min(1.0f, at(k) + d)));
            moved = true;
        }
    }
    else
    {
        // The mirror case: the run stops one tolerance above the key before it, and the lowest key
        // moves first.
        if (i > 0 && at(i) + d < at(i - 1) + tolerance)
            d = std::min(0.0f, at(i - 1) + tolerance - at(i));
        for (int k = i; k <= j && d != 0.0f; ++k)
        {
            gradient->moveKey(unsigned(k), UT_Frame(std::max(0.0f, at(k) + d)));
            moved = true;
        }
    }
    if (!moved)
        return;
    // The keys were changed in place without a notice from here, so this view refreshes its own
    // drawing.
    myDrawCurve.setCurve(gradient);
    if (auto *look = dynamic_cast<LO_RenderedImg *>(getLook()))
        look->setDirty();
    refresh(UI_REFRESH_POSTED);
}

void
GE_Gradient::leftDrag(RE_Event &event)
{
    GE_State *state = getState();
    if (getGrabFeel() != this || !state)
        return;
    dragTo(event);
    if (state->isLiveUpdate())
        state->sendGradient();
}

void
GE_Gradient::leftRelease(RE_Event &event)
{
    GE_State *state = getState();
    if (getGrabFeel() != this || !state)
        return;
    dragTo(event);
    setGrab(false);
    // Sent without live update too, and before endChange so that it belongs to the change.
    state->sendGradient();
    if (state->isLiveUpdate())
        state->endChange();
}

UI_Feel *
GE_Gradient::dragOver(const MSG_Address &data, RE_Event &event, UI_DNDDraw *outline)
{
    UI_Object *object = UI_Object::lookup(data);
    if (dynamic_cast<UI_Value *>(object) || dynamic_cast<UI_Color *>(object))
        return this;
    return GE_AbsGradient::dragOver(data, event, outline);
}

void
GE_Gradient::dropped(const MSG_Address &data, RE_Event &event)
{
    UI_Object *object = UI_Object::lookup(data);
    auto *value = dynamic_cast<UI_Value *>(object);
    auto *color = dynamic_cast<UI_Color *>(object);
    GE_State *state = getState();
    if ((!value && !color) || !state)
    {
        GE_AbsGradient::dropped(data, event);
        return;
    }
    UT_Value components;
    if (value)
        components = value->getValue();
    else
    {
        std::vector<float> list;
        color->getComponents(list);
        if (!list.empty())
            components.setFloatVector(list);
    }
    state->addKeyColor(positionAt(event.getX()), components, getTolerance());
}

void
GE_Gradient::gradientChanged()
{
    GE_State *state = getState();
    // With no state, a null curve replaces the old one.
    myDrawCurve.setCurve(state ? state->getGradient() : nullptr);
    if (auto *look = dynamic_cast<LO_RenderedImg *>(getLook()))
        look->setDirty();
    refresh(UI_REFRESH_POSTED);
}

void
GE_Gradient::onDelete(const UI_Action &)
{
    if (GE_State *state = getState())
        state->deleteSelectedKeys();
}

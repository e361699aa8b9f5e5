/*
 * Turns viewer notices and left-button or hover events into calls on the handles of an overlay
 * object. Notices arrive through handleMessage and end in one of three hooks, whose base versions
 * post a refresh. Pointer events carry a pick value; dispatch takes the handle index from it and
 * calls the matching operation in the press or the hover table. The pressed and hovered picks are
 * remembered between events, so that a drag stays with its handle and a handle that is left gets
 * its own value back.
 */
#include "IV_OverlayObject.h"

#include "IV_Notify.h"
#include "IV_State.h"
#include "IV_ViewInfo.h"
#include "RE_Event.h"
#include "RE_Render.h"
#include "SI_ColorPaletteOverlayGadget.h"
#include "SI_ColorPaletteOverlayOutline.h"
#include "SI_Notify.h"

namespace {

// Looks up a colour with the index wrapped into the palette: with 8 colours, index 9 gives entry 1
// and index -1 gives entry 7. An empty palette is answered early because the remainder by zero is
// undefined.
UT_Color
paletteColor(const SI_ColorPaletteCache *palette, int index, bool second)
{
    if (!palette || palette->getNumColors() == 0)
        return UT_Color();
    // The count is made signed first; with an unsigned count a negative index would be converted
    // to a huge number before the remainder is taken.
    int n = int(palette->getNumColors());
    int i = index % n;
    if (i < 0)
        i += n;
    return palette->getColor(unsigned(i), second);
}

} // namespace

const MSG_Handlers<IV_OverlayObject> IV_OverlayObject::theHandlers = {
    MSG_Handlers<IV_OverlayObject>::on<&IV_OverlayObject::onSourceChanged>(
        IV_Notify::getTable(), IV_Notify::SOURCE_CHANGED),
    MSG_Handlers<IV_OverlayObject>::on<&IV_OverlayObject::onNewSource>(IV_Notify::getTable(),
                                                                       IV_Notify::NEW_SOURCE),
    // Where the image lies in the viewer: its pan, the viewer's size and
    // the zoom, scale and pixel ratio.
    MSG_Handlers<IV_OverlayObject>::on<&IV_OverlayObject::onImagePlaceChanged>(
        IV_Notify::getTable(), IV_Notify::IMAGE_PAN, IV_Notify::PIXEL_RATIO_MODE),
    MSG_Handlers<IV_OverlayObject>::on<&IV_OverlayObject::onCurrentTime>(
        IV_Notify::getTable(), IV_Notify::CURRENT_TIME),
    MSG_Handlers<IV_OverlayObject>::on<&IV_OverlayObject::onSINotify>(SI_Notify::getTable(),
                                                                      SI_Notify::STATE_CHANGED),
};

// A state passed here must outlive the object, since the destructor calls it again to remove the
// listener.
IV_OverlayObject::IV_OverlayObject(IV_State *state) : UI_Feel(nullptr, 0, 0), myState(state)
{
    if (myState)
        myState->addListener(getAddress());
}

IV_OverlayObject::~IV_OverlayObject()
{
    if (myState)
        myState->removeListener(getAddress());
}

MSG_Message *
IV_OverlayObject::handleMessage(MSG_Message *msg)
{
    // The lambda hands the message to the base class as the fallback of the table.
    return theHandlers.handle(*this, msg, [&] { return UI_Feel::handleMessage(msg); });
}

void
IV_OverlayObject::onSourceChanged(const IV_Notify &)
{
    viewChanged();
}

void
IV_OverlayObject::onNewSource(const IV_Notify &)
{
    handleChanged();
}

void
IV_OverlayObject::onImagePlaceChanged(const IV_Notify &)
{
    sizeChanged();
}

void
IV_OverlayObject::onCurrentTime(const IV_Notify &)
{
    viewChanged();
}

void
IV_OverlayObject::onSINotify(const SI_Notify &)
{
    viewChanged();
}

void
IV_OverlayObject::handleChanged()
{
    refresh(UI_REFRESH_POSTED);
}

void
IV_OverlayObject::sizeChanged()
{
    refresh(UI_REFRESH_POSTED);
}

void
IV_OverlayObject::viewChanged()
{
    refresh(UI_REFRESH_POSTED);
}

const IV_ViewInfo &
IV_OverlayObject::getViewer() const
{
    // The static empty view gives the returned reference something lasting to refer to when there
    // is no state.
    static const IV_ViewInfo theEmpty;
    return myState ? myState->getViewInfo() : theEmpty;
}

uint32_t
IV_OverlayObject::pickValue(const RE_Event &event)
{
    // A handle index of 128 or more makes the event's int negative; going back to unsigned lets
    // the shift by 24 yield 0 to 255.
    return uint32_t(event.getData());
}

void
IV_OverlayObject::pushPickName(RE_Render &r, int handle, int subId) const
{
    // Handle 2 with sub-id 5 is pushed as 0x02000005, the value that dispatch and pickSubId later
    // take apart.
    if (r.isPicking())
        r.pushPickId(getAddress(), int(makePick(handle, subId)));
}

void
IV_OverlayObject::drawFrameText(RE_Render &r, int alignment, float x, float y, float w, float h,
                                const char *text)
{
    // A box with y 10 and h 20 is passed as y 30 and height -20.
    r.drawText(alignment, x, y + h, w, -h, text);
}

UT_Color
IV_OverlayObject::gadgetColor(int index, bool second)
{
    return paletteColor(SI_ColorPaletteOverlayGadget::get(), index, second);
}

UT_Color
IV_OverlayObject::outlineColor(int index, bool second)
{
    return paletteColor(SI_ColorPaletteOverlayOutline::get(), index, second);
}

void
IV_OverlayObject::setHandlers(std::vector<Entry> &table, int index, Handler a, Handler b,
                              Handler c)
{
    if (index < 0)
        return;
    // Setting index 3 in an empty table grows it to four entries, with 0 to 2 left empty. Setting
    // an index again replaces all three operations.
    if (size_t(index) >= table.size())
        table.resize(size_t(index) + 1);
    table[size_t(index)] = Entry{a, b, c};
}

void
IV_OverlayObject::dispatch(const std::vector<Entry> &table, Slot slot, uint32_t pick,
                           RE_Event &event)
{
    // A pick of 0 selects entry 0, so operations set there would be called for the background as
    // well.
    size_t index = size_t(handleIndex(pick));
    if (index >= table.size())
        return;
    const Entry &entry = table[index];
    Handler h = slot == FIRST ? entry.first : (slot == SECOND ? entry.second : entry.third);
    if (h)
        (this->*h)(event);
}

void
IV_OverlayObject::leftPress(RE_Event &event)
{
    UI_Feel::leftPress(event);
    dispatch(myPressTable, FIRST, pickValue(event), event);
    // The grab is examined after the base class and the press operation have run, as either may
    // change it. Without the grab nothing is remembered and later drags use the pick under the
    // pointer.
    myPressedPick = holdsGrab() ? pickValue(event) : 0;
}

void
IV_OverlayObject::leftDrag(RE_Event &event)
{
    // The pick is replaced in a copy, so the caller's event keeps the value that is really under
    // the pointer.
    RE_Event copy(event);
    if (holdsGrab())
        copy.setData(int(myPressedPick));
    dispatch(myPressTable, SECOND, pickValue(copy), copy);
}

void
IV_OverlayObject::leftRelease(RE_Event &event)
{
    RE_Event copy(event);
    if (holdsGrab())
        copy.setData(int(myPressedPick));
    dispatch(myPressTable, THIRD, pickValue(copy), copy);
    // This has to come before leave and enter, which return at once while the grab is held with a
    // nonzero pressed pick. They get the original event, so the enter goes to whatever handle is
    // now under the pointer.
    myPressedPick = 0;
    leave(event);
    enter(event);
    UI_Feel::leftRelease(event);
}

void
IV_OverlayObject::enter(RE_Event &event)
{
    if (holdsGrab() && myPressedPick != 0)
        return;
    UI_Feel::enter(event);
    myHoverPick = pickValue(event);
    dispatch(myHoverTable, FIRST, myHoverPick, event);
}

void
IV_OverlayObject::mouseMove(RE_Event &event)
{
    // Any grab by this object stops hovering here, even one with a pressed pick of 0, unlike in
    // enter and leave.
    if (holdsGrab())
        return;
    UI_Feel::mouseMove(event);
    uint32_t pick = pickValue(event);
    if (myHoverTable.empty())
    {
        myHoverPick = pick;
        return;
    }
    // Whole pick values are compared, not just handle indices: moving from sub-id 3 to sub-id 4 of
    // the same handle counts as a leave and an enter.
    if (pick == myHoverPick)
    {
        dispatch(myHoverTable, SECOND, pick, event);
        return;
    }
    // A previous pick of 0 gets no leave call, though a new pick of 0 still goes to entry 0 as an
    // enter.
    if (myHoverPick != 0)
    {
        RE_Event old(event);
        old.setData(int(myHoverPick));
        dispatch(myHoverTable, THIRD, myHoverPick, old);
    }
    myHoverPick = pick;
    dispatch(myHoverTable, FIRST, pick, event);
}

void
IV_OverlayObject::leave(RE_Event &event)
{
    if (holdsGrab() && myPressedPick != 0)
        return;
    UI_Feel::leave(event);
    // The handle left is told with its own pick value, as a move off it is.
    RE_Event old(event);
    old.setData(int(myHoverPick));
    dispatch(myHoverTable, THIRD, myHoverPick, old);
    myHoverPick = 0;
}

void
IV_OverlayObject::rightPress(RE_Event &event)
{
    // Right-button events bypass both tables and go to the parent; without a parent they are
    // dropped.
    if (UI_Feel *parent = getParent())
        parent->rightPress(event);
}

void
IV_OverlayObject::rightDrag(RE_Event &event)
{
    if (UI_Feel *parent = getParent())
        parent->rightDrag(event);
}

void
IV_OverlayObject::rightRelease(RE_Event &event)
{
    if (UI_Feel *parent = getParent())
        parent->rightRelease(event);
}

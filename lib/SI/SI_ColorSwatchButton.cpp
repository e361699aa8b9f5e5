/*
 * Shows the colour of a float vector value as a small button and moves that colour in and out by
 * drag, pick and pop-up selector. The value is watched, not owned: its changes come back through
 * colorValueChanged(), which asks for a redraw, and draw() reads the components afresh. A dragged
 * colour travels in one shared UI_Color that exists between start() and stop(). While the right
 * button is held the swatch keeps the grab and passes translated events to the selector's
 * rectangle, until rightRelease() closes the menu and announces the result.
 */
#include "SI_ColorSwatchButton.h"

#include "LO_AttrCache.h"
#include "LO_RenderStyle.h"
#include "RE_Event.h"
#include "RE_Render.h"
#include "SI_HSVRectangle.h"
#include "SI_PopupColorSelector.h"
#include "UI_Color.h"
#include "UI_Event.h"
#include "UI_MenuStrip.h"
#include "UI_Value.h"
#include "UT_Color.h"
#include "si_CSBDragWindow.h"

#include <vector>

namespace {

// Shared by all swatches, so a new drag overwrites the colour of the last one. Null before start()
// and after stop(); leftDrag() then starts no drag.
UI_Color *theDragColor = nullptr;

// The frame's bevel kind.
constexpr int theBevel = 6;
// "EyeDropperFull" over a target that takes the colour, "EyeDropperFullND"
// elsewhere.
constexpr int theAcceptCursor = 8;
constexpr int theRejectCursor = 10;

std::vector<float>
componentsOf(const UI_Value &value)
{
    // The length is whatever the value delivers, so callers must not count on three components;
    // firstThree() does the padding.
    std::vector<float> out;
    value.getFloatVector(out);
    return out;
}

// An event at the same screen position in another feel's coordinates.
RE_Event
eventIn(UI_Feel *from, UI_Feel *to, const RE_Event &event, int type)
{
    RE_Event copy(event);
    int x = event.getX(), y = event.getY();
    // Both calls rewrite x and y in place, so the order matters: out of the sender's coordinates
    // first, then into the receiver's. The result may lie outside the receiver.
    from->toWindow(x, y);
    to->toLocal(x, y);
    copy.setX(x);
    copy.setY(y);
    copy.setType(type);
    return copy;
}

} // namespace

SI_ColorSwatchButton::SI_ColorSwatchButton(UI_Value *colorValue, int type, int size, int inset)
    : UI_Button(type, nullptr, 0, 0), myPopper(this, UI_MenuPopper::AT_POINTER), mySize(size),
      myInset(inset)
{
    setValueSensitive(true);
    setHelpTag("colorpalette.strip.button");
    // Goes through the setter so that the interest is joined as well; myColorValue is still null
    // here, so there is no old value to leave.
    setColorValue(colorValue);
}

SI_ColorSwatchButton::~SI_ColorSwatchButton()
{
    // Leaves the value's interest list, or the value would go on notifying a button that is gone.
    setColorValue(nullptr);
    myPopper.popdown();
}

bool
SI_ColorSwatchButton::start()
{
    // A repeated call keeps the existing colour, so pointers from getDragColor() stay good.
    if (!theDragColor)
        theDragColor = new UI_Color();
    return theDragColor != nullptr;
}

void
SI_ColorSwatchButton::stop()
{
    delete theDragColor;
    theDragColor = nullptr;
}

UI_Color *
SI_ColorSwatchButton::getDragColor()
{
    return theDragColor;
}

void
SI_ColorSwatchButton::setColorValue(UI_Value *value)
{
    // The old interest goes before the new one is added, so setting the same value again does not
    // register the button twice.
    if (myColorValue)
        myColorValue->removeInterest(this);
    myColorValue = value;
    if (myColorValue)
        myColorValue->addInterest(
            this, static_cast<UI_EventMethod>(&SI_ColorSwatchButton::colorValueChanged));
}

void
SI_ColorSwatchButton::colorValueChanged(UI_Event *)
{
    // A closed swatch needs no refresh, since no colour is cached that could go stale.
    if (isOpen())
        refresh(UI_REFRESH_POSTED);
}

void
SI_ColorSwatchButton::interestDeleted(UI_Object *deleted)
{
    // Only the pointer is cleared. With it null, setColorValue() and the destructor no longer
    // touch the dying value.
    if (deleted && deleted == myColorValue)
        myColorValue = nullptr;
    UI_Button::interestDeleted(deleted);
}

void
SI_ColorSwatchButton::getNaturalSize(int &width, int &height)
{
    width = height = mySize;
}

UT_Color
SI_ColorSwatchButton::firstThree(const std::vector<float> &c)
{
    // For example {0.5} gives (0.5, 0.5, 0.5), {0.2, 0.4} gives (0.2, 0.4, 0) and an empty list
    // gives black; a fourth component is ignored.
    if (c.size() == 1)
        return UT_Color(UT_Color::RGB, c[0], c[0], c[0]);
    return UT_Color(UT_Color::RGB, c.size() > 0 ? c[0] : 0.0f, c.size() > 1 ? c[1] : 0.0f,
                    c.size() > 2 ? c[2] : 0.0f);
}

void
SI_ColorSwatchButton::drawSwatch(RE_Render &r, int x, int y, int width, int height, int inset,
                                 const UT_Color *color, bool enabled, bool on, bool located)
{
    LO_RenderStyle *style = LO_RenderStyle::getCurrent();
    // Without a current style there is no frame and the borders stay 0, so the colour fills all
    // but the inset.
    if (style)
    {
        LO_AttrCache *attrs = LO_AttrCache::get();
        UT_Color base = attrs ? attrs->getColor(0) : UT_Color(UT_Color::RGB, 0.5f, 0.5f, 0.5f);
        style->fillBackground(&r, theBevel, x, y, width, height, enabled, on, located, false,
                              base);
        style->drawBevel(&r, theBevel, x, y, width, height, enabled, on, located, false, base);
    }
    if (!color)
        return;
    int left = 0, bottom = 0, right = 0, top = 0;
    if (style)
        style->getBorders(theBevel, left, bottom, right, top);
    // The inset counts on both sides: a width of 20 with borders of 2 and an inset of 1 leaves 20
    // - 2 - 2 - 2 = 14.
    int w = width - left - right - 2 * inset;
    int h = height - top - bottom - 2 * inset;
    if (w <= 0 || h <= 0)
        return;
    r.setColor(*color);
    r.fillRectI(x + left + inset, y + top + inset, w, h);
}

void
SI_ColorSwatchButton::draw(RE_Render &r)
{
    if (!isOpen())
        return;
    place(true);
    // In a window of its own the swatch starts at the origin; otherwise it draws at its placed
    // position in the window it shares.
    int x = getOwnWindow() ? 0 : getRawPlacedX();
    int y = getOwnWindow() ? 0 : getRawPlacedY();
    UT_Color color;
    if (myColorValue)
        color = firstThree(componentsOf(*myColorValue));
    drawSwatch(r, x, y, getRawPlacedWidth(), getRawPlacedHeight(), myInset,
               myColorValue ? &color : nullptr, isEnabled(), isSelected(), isLocated());
}

void
SI_ColorSwatchButton::leftDrag(RE_Event &event)
{
    // A drag is no click: the button must not fire at the release.
    setPressed(false);
    setLocated(false);
    pressCancelled(event);
    refresh(UI_REFRESH_POSTED);
    if (!theDragColor)
        return;
    std::vector<float> components;
    if (myColorValue)
    {
        components = componentsOf(*myColorValue);
        theDragColor->setComponents(components);
    }
    auto *window = new si_CSBDragWindow(getScreen(), myInset, firstThree(components));
    window->setSize(getPlacedWidth(), getPlacedHeight());
    RE_Event copy(event);
    copy.setType(RE_Event::LEFT_PRESS);
    // The drag carries the address of the shared colour, not the colour itself. The target finds
    // it again with UI_Color::lookup(), so the components have to be set before this call.
    beginDrag(copy, theDragColor->getAddress(), nullptr, window, theAcceptCursor,
              theRejectCursor);
}

UI_Feel *
SI_ColorSwatchButton::dragOver(const MSG_Address &data, RE_Event &event, UI_DNDDraw *outline)
{
    // Claims the drag only if there is a value to write and the data resolves to a UI_Color;
    // dropped() tests the same two things again.
    if (myColorValue && UI_Color::lookup(data))
        return this;
    return UI_Button::dragOver(data, event, outline);
}

void
SI_ColorSwatchButton::dropped(const MSG_Address &data, RE_Event &event)
{
    UI_Color *color = UI_Color::lookup(data);
    if (!color || !myColorValue)
    {
        UI_Button::dropped(data, event);
        return;
    }
    std::vector<float> in;
    color->getComponents(in);
    // Bounds the writes: three components dropped on a value of four set elements 0 to 2 and leave
    // element 3 as it was.
    int size = myColorValue->getVectorSize();
    if (in.size() == 1)
    {
        // One component is a grey.
        for (int i = 0; i < 3 && i < size; ++i)
            myColorValue->setFloatElement(in[0], i);
    }
    else if (in.size() == 2)
    {
        myColorValue->setFloatElement(in[0], 0);
        myColorValue->setFloatElement(in[1], 1);
        myColorValue->setFloatElement(0.0f, 2);
    }
    else
    {
        for (int i = 0; i < int(in.size()) && i < size; ++i)
            myColorValue->setFloatElement(in[size_t(i)], i);
    }
    // One announcement after all elements are written, so a listener reads the complete colour.
    myColorValue->changed(this, UI_VALUE_CHANGED);
    if (isOpen())
        refresh(UI_REFRESH_POSTED);
}

UI_Feel *
SI_ColorSwatchButton::pickAccepts(const MSG_Address &data, RE_Event &event)
{
    if (myColorValue && UI_Color::lookup(data))
        return this;
    return UI_Button::pickAccepts(data, event);
}

void
SI_ColorSwatchButton::pickNotify(const MSG_Address &data, int phase, RE_Event &event)
{
    UI_Color *color = UI_Color::lookup(data);
    if (!color || !myColorValue)
    {
        UI_Button::pickNotify(data, phase, event);
        return;
    }
    // The reverse of dropped(): the swatch's colour is written into the picking UI_Color. The
    // phase is not looked at, so each notification writes it.
    color->setComponents(componentsOf(*myColorValue));
}

void
SI_ColorSwatchButton::rightPress(RE_Event &event)
{
    UI_Button::rightPress(event);
    if (!isEnabled() || !myColorValue)
        return;
    setPressed(true);
    setGrab(true);
    SI_PopupColorSelector *selector = SI_PopupColorSelector::get();
    if (selector)
    {
        // The selector comes from get() and is not made here, so it has to be pointed at this
        // swatch's value before it pops up.
        selector->setColorValue(myColorValue);
        if (!myPopper.isOpen())
            myPopper.popup(selector, event);
    }
    refresh(UI_REFRESH_POSTED);
}

void
SI_ColorSwatchButton::rightDrag(RE_Event &event)
{
    UI_MenuStrip *strip = myPopper.isOpen() ? myPopper.getMenu() : nullptr;
    auto *selector = dynamic_cast<SI_PopupColorSelector *>(strip);
    if (!selector || !selector->getRectangle())
        return;
    // The selector's rectangle edits while the right button is held over
    // it; the swatch keeps the grab.
    SI_HSVRectangle *rect = selector->getRectangle();
    RE_Event at = eventIn(this, rect, event, RE_Event::MOTION);
    // The far edges are excluded: a rectangle 100 wide takes x from 0 to 99. Outside it the motion
    // is dropped and the last colour stays.
    if (at.getX() < 0 || at.getY() < 0 || at.getX() >= rect->getPlacedWidth() ||
        at.getY() >= rect->getPlacedHeight())
        return;
    rect->setPressed(true);
    rect->rightDrag(at);
}

UI_Feel *
SI_ColorSwatchButton::findFeel(RE_Event &event, int &detail)
{
    // The button's own area wins; only a miss there is offered to the pop-up menu.
    if (UI_Feel *own = UI_Button::findFeel(event, detail))
        return own;
    return myPopper.forwardEvent(event, detail);
}

void
SI_ColorSwatchButton::rightRelease(RE_Event &)
{
    if (!isEnabled())
        return;
    setSelected(false);
    setPressed(false);
    // Gives the grab up only if it is still this swatch's, so another feel's grab is not ended.
    if (getGrabFeel() == this)
        setGrab(false);
    if (!myPopper.getMenu())
        return;
    if (auto *selector = dynamic_cast<SI_PopupColorSelector *>(myPopper.getMenu()))
        if (SI_HSVRectangle *rect = selector->getRectangle())
            rect->setPressed(false);
    if (myPopper.isOpen())
        myPopper.popdown();
    // Sent even when the drag edited nothing, so listeners must cope with an unchanged value.
    if (myColorValue)
        myColorValue->changed(this, UI_VALUE_CHANGED);
    refresh(UI_REFRESH_POSTED);
}

void
SI_ColorSwatchButton::close()
{
    // The menu goes first, so a swatch closed while the button is held leaves no selector behind.
    myPopper.popdown();
    UI_Button::close();
}

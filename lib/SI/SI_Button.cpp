/*
 * Gives a button its look, an optional shared width and keyboard operation. The constructors build
 * or take a look, then raise the width group from it, and getNaturalSize() applies the group again
 * at layout time. A button that takes the focus is offered by the find methods, handles Tab,
 * Space, Enter and Escape in handleKey(), and shows a mark in draw(). Focus changes post a refresh
 * so that the mark appears and goes.
 */
#include "SI_Button.h"

#include "LO_RenderStyle.h"
#include "LO_Text.h"
#include "RE_Event.h"
#include "RE_Keys.h"
#include "RE_Render.h"
#include "SI_InsetLayout.h"
#include "SI_Looks.h"
#include "UI_Event.h"
#include "UI_TextEdit.h"
#include "UI_Value.h"
#include "UT_Color.h"

namespace {

// An explicit look kind wins; NONE picks the toggle or the plain button look by type.
int
defaultKind(int lookKind, int type)
{
    if (lookKind != SI_Looks::NONE)
        return lookKind;
    return type == UI_Button::TOGGLE ? SI_Looks::TOGGLE : SI_Looks::BUTTON;
}

} // namespace

SI_Button::SI_Button(const char *label, int type, int lookKind, int justification, int width,
                     int height, int marginX, int marginY)
    : UI_Button(type, nullptr, width, height)
{
    makeLook(label, type, lookKind, justification, marginX, marginY);
}

SI_Button::SI_Button(const char *label, UI_Value *widthValue, int type, int lookKind,
                     int justification, int width, int height, int marginX, int marginY)
    : UI_Button(type, nullptr, width, height), myWidthValue(widthValue)
{
    makeLook(label, type, lookKind, justification, marginX, marginY);
    // Has to follow makeLook(), as the width is measured from the look.
    updateWidthValue();
}

SI_Button::SI_Button(UI_Value *widthValue, int type, LO_Look *look, int width, int height)
    : UI_Button(type, look, width, height), myWidthValue(widthValue)
{
    updateWidthValue();
}

SI_Button::~SI_Button() = default;

void
SI_Button::makeLook(const char *label, int type, int lookKind, int justification, int marginX,
                    int marginY)
{
    int kind = defaultKind(lookKind, type);
    LO_Look *look = nullptr;
    // A null label takes the kind's look without text, while an empty string still makes a text
    // look. Without SI_Looks the button has no look at all.
    if (SI_Looks *looks = SI_Looks::get())
        look = label ? looks->createTextLook(kind, label, justification) : looks->getLook(kind);
    setLook(look);
    if (auto *text = dynamic_cast<LO_Text *>(look))
        text->setMargins(marginX, marginY);
}

void
SI_Button::setText(const char *label)
{
    // Does nothing on a look without text. The width group is not raised here; that happens at the
    // next updateWidthValue() or size query.
    if (auto *text = dynamic_cast<LO_Text *>(getLook()))
        text->setText(label);
}

void
SI_Button::updateWidthValue()
{
    // Only text looks raise the group at this point; other looks meet it first in
    // getNaturalSize().
    auto *text = dynamic_cast<LO_Text *>(getLook());
    if (!myWidthValue || !text)
        return;
    int width = 0, height = 0;
    text->getNaturalSize(width, height);
    SI_InsetLayout::raiseWidthGroup(myWidthValue, this, width);
}

void
SI_Button::applyWidthGroup(UI_Value *group, int &width)
{
    SI_InsetLayout::applyWidthGroup(group, this, width);
}

void
SI_Button::getNaturalSize(int &width, int &height)
{
    UI_Button::getNaturalSize(width, height);
    applyWidthGroup(myWidthValue, width);
}

// ---------------------------------------------------------------------------
// The keyboard focus

UI_Feel *
SI_Button::findNextFeel(UI_Feel *)
{
    // The button has no inner stops, so it offers itself or nothing, whatever feel is passed in.
    return myTakesFocus && isOpen() && isEnabled() ? this : nullptr;
}

UI_Feel *
SI_Button::findPreviousFeel(UI_Feel *)
{
    return myTakesFocus && isOpen() && isEnabled() ? this : nullptr;
}

bool
SI_Button::handleKey(RE_Event *event)
{
    // Keys get the special handling below only as presses, and only while this button itself has
    // the focus.
    if (!event || event->getType() != RE_Event::KEY_PRESS || getFocusFeel() != this)
        return UI_Button::handleKey(event);
    const int key = event->getKey();
    if (key == RE_KEY_TAB)
    {
        // The parent picks the neighbour, backwards with Shift. Tab counts as handled even if
        // there is none, so the focus then stays here.
        UI_Feel *parent = getParent();
        UI_Feel *next = !parent ? nullptr
                        : event->isShiftDown() ? parent->findPreviousFeel(this)
                                               : parent->findNextFeel(this);
        if (next && next != this)
        {
            next->setFocus(true);
            // Selects the old text, so that typing replaces it.
            if (auto *edit = dynamic_cast<UI_TextEdit *>(next))
                edit->selectAll();
        }
        return true;
    }
    if (key == RE_KEY_SPACE || key == RE_KEY_ENTER)
    {
        // Pressed as a click on it would: the command may close the dialog.
        if (isEnabled())
        {
            // Carries the current selection, 1 or 0, in a local value. No member is used after the
            // notification, which matters if the command deletes the button. A disabled button
            // still consumes the key.
            UI_Value state(isSelected() ? 1 : 0);
            setValueAndNotify(state, event, UI_VALUE_CHANGED);
        }
        return true;
    }
    if (key == RE_KEY_ESC)
    {
        // The focus goes; the dialog's own use of Escape goes on.
        setFocus(false);
        // Reports the key as not handled, so it can travel on.
        return false;
    }
    return UI_Button::handleKey(event);
}

void
SI_Button::focusIn()
{
    if (isOpen())
        refresh(UI_REFRESH_POSTED);
}

void
SI_Button::focusOut()
{
    if (isOpen())
        refresh(UI_REFRESH_POSTED);
}

void
SI_Button::draw(RE_Render &r)
{
    // The button is drawn first so that the mark lies on top of it. Picking passes skip the mark.
    UI_Button::draw(r);
    if (!isOpen() || getFocusFeel() != this || r.isPicking())
        return;
    const int w = getRawPlacedWidth(), h = getRawPlacedHeight();
    // The mark is inset by 3 on each side, so a smaller button would leave it almost no room.
    if (w <= 8 || h <= 8)
        return;
    // In a window of its own the button starts at 0, 0; otherwise its placed position counts. A 60
    // by 20 button placed at 10, 5 gets a 54 by 14 mark at 13, 8.
    const int x = getOwnWindow() ? 0 : getRawPlacedX();
    const int y = getOwnWindow() ? 0 : getRawPlacedY();
    // A line of the focus colour inside the edge, clear of a default
    // button's frame.
    const UT_Color mark(UT_Color::RGB, 1.0f, 0.8f, 0.2f);
    LO_RenderStyle::drawRect(&r, x + 3, y + 3, w - 6, h - 6, mark);
}

/*
 * Shows one underlay of a network as a text editor that can also be selected, moved, resized,
 * recoloured, restacked and deleted. The network's record holds the data: reload copies it into
 * the fields, layout turns those into pixels, and changes of text or colour go back through
 * setUnderlay. Keyboard focus decides the mode. With it, left-button events and actions belong to
 * the text; without it, they select the item, start drags that the canvas or network carries on,
 * or act on the record.
 */
#include "WS_Underlay.h"

#include "COP_Network.h"
#include "MSG_Handlers.h"
#include "OP_Selection.h"
#include "OP_Underlay.h"
#include "PJ_Project.h"
#include "RE_Event.h"
#include "RE_Render.h"
#include "SI_ColorPaletteCache.h"
#include "SI_ColorPaletteMenuStrip.h"
#include "SI_ColorPaletteUnderlay.h"
#include "SI_Looks.h"
#include "UI_Event.h"
#include "UI_MenuButton.h"
#include "UI_Value.h"
#include "CMD_Manager.h"
#include "SI_MenuStrip.h"
#include "UI_Action.h"
#include "UI_MenuPopper.h"
#include "WS_FeelHelp.h"
#include "WS_Looks.h"
#include "WS_Network.h"
#include "WS_Preferences.h"
#include "WS_ScrollInfinite.h"
#include "WS_State.h"
#include "WS_UnderlayLook.h"

#include <cmath>
#include <string>

namespace {
// Null means no palette was set, and getPalette then falls back to SI_ColorPaletteUnderlay. The
// pointer is not deleted here, so whoever sets it has to keep it alive.
SI_ColorPaletteCache *thePalette = nullptr;
// The width of the border that resizes a selected underlay.
constexpr int EDGE_BAND = 3;

LO_Look *
sharedLook()
{
    WS_Looks *looks = WS_Looks::get();
    return looks ? looks->getLook(WS_Looks::UNDERLAY) : nullptr;
}

// Numbers in the cursor table.
enum
{
    CURSOR_EDGE_TOP = 11,
    CURSOR_EDGE_TOP_LEFT = 12,
    CURSOR_EDGE_LEFT = 13,
    CURSOR_EDGE_BOTTOM_LEFT = 14,
    CURSOR_EDGE_BOTTOM = 15,
    CURSOR_EDGE_BOTTOM_RIGHT = 16,
    CURSOR_EDGE_RIGHT = 17,
    CURSOR_EDGE_TOP_RIGHT = 18,
    CURSOR_IBAR = 21
};
} // namespace

const MSG_Handlers<WS_Underlay> WS_Underlay::theHandlers = {
    MSG_Handlers<WS_Underlay>::on<&WS_Underlay::onDelete>(UI_Action::getTable(),
                                                          UI_Action::DELETE),
    MSG_Handlers<WS_Underlay>::on<&WS_Underlay::onLower>(UI_Action::getTable(),
                                                         UI_Action::LOWER),
    MSG_Handlers<WS_Underlay>::on<&WS_Underlay::onRaise>(UI_Action::getTable(),
                                                         UI_Action::RAISE),
};

WS_Underlay::WS_Underlay(const MSG_Address &address, WS_Network *network)
    : UI_TextEdit(0, true, 0, sharedLook(), 0, 0), myAddress(address), myNetwork(network)
{
    reload();
}

WS_Underlay::~WS_Underlay()
{
    // The popper was opened on the menu, and the menu's colour strip was given myColorValue, so
    // they go in that order: popper, menu, value. The interest is taken back before the value is
    // deleted.
    delete myPopper;
    delete myMenu;
    if (myColorValue)
        myColorValue->removeInterest(this);
    delete myColorValue;
    // Undoes the registration made in layout; otherwise the state would keep a rectangle for an
    // item that is gone.
    if (myNetwork && myNetwork->getState())
        myNetwork->getState()->underlayLocations().removeLocation(myAddress);
}

bool
WS_Underlay::reload()
{
    const OP_Underlay *record = myNetwork ? myNetwork->findUnderlay(myAddress) : nullptr;
    // Without a record the fields keep what they had, and false tells the caller that nothing was
    // read.
    if (!record)
        return false;
    myText = record->getText();
    myX = record->getX();
    myY = record->getY();
    myWidth = record->getWidth();
    myHeight = record->getHeight();
    myColorIndex = record->getColorIndex();
    setText(getText());
    // Position or size may have changed, so the pixel geometry has to be worked out again by
    // layout.
    setLayoutValidUp(false);
    return true;
}

void
WS_Underlay::setPalette(SI_ColorPaletteCache *palette)
{
    thePalette = palette;
}

SI_ColorPaletteCache *
WS_Underlay::getPalette()
{
    return thePalette ? thePalette : SI_ColorPaletteUnderlay::get();
}

int
WS_Underlay::getNumPaletteColors()
{
    SI_ColorPaletteCache *palette = getPalette();
    return palette ? int(palette->getNumColors()) : 0;
}

UT_Color
WS_Underlay::paletteColor(int index, const UT_Color &fallback)
{
    SI_ColorPaletteCache *palette = getPalette();
    // Negative indices must be caught before the cast to unsigned, and an empty palette before the
    // modulo. Larger indices wrap: index 10 in a palette of 8 gives colour 2.
    if (!palette || palette->getNumColors() == 0 || index < 0)
        return fallback;
    return palette->getColor(unsigned(index) % palette->getNumColors(), false);
}

bool
WS_Underlay::isEditing() const
{
    // There is no separate editing flag; the mouse methods, the actions, the help tag and the
    // cursor all ask this.
    return UI_Feel::getFocusFeel() == this;
}

const char *
WS_Underlay::getHelpTag() const
{
    // Its tip follows what a click does now: edit the text or the underlay.
    return findPopupText(isEditing() ? "worksheet.underlay.textedit" : "worksheet.underlay");
}

void
WS_Underlay::setSelected(bool on)
{
    if (mySelected == on)
        return;
    mySelected = on;
    refresh(UI_REFRESH_NOW);
}

int
WS_Underlay::edgeCode(int x, int y, int width, int height, bool selected, bool inTextArea)
{
    // 0 is returned both for an unselected underlay and for a point off the text and the edges, so
    // leftPress checks mySelected before it reads 0 as a move. The text area is tested before the
    // edges and wins where they overlap.
    if (!selected)
        return 0;
    if (inTextArea)
        return EDGE_TEXT;
    int code = 0;
    // Both ends are inclusive: with width 100, x from 0 to 3 is left and from 96 to 99 is right.
    // The left and top tests come first, so they win on an item too small for both bands. A corner
    // is the two codes combined, as at (2, 2) with EDGE_LEFT | EDGE_TOP.
    if (x <= EDGE_BAND)
        code = EDGE_LEFT;
    else if (width - 1 - x <= EDGE_BAND)
        code = EDGE_RIGHT;
    if (y <= EDGE_BAND)
        code |= EDGE_TOP;
    else if (height - 1 - y <= EDGE_BAND)
        code |= EDGE_BOTTOM;
    return code;
}

int
WS_Underlay::cursorFor(int code)
{
    switch (code)
    {
    case EDGE_LEFT: return CURSOR_EDGE_LEFT;
    case EDGE_RIGHT: return CURSOR_EDGE_RIGHT;
    case EDGE_TOP: return CURSOR_EDGE_TOP;
    case EDGE_TOP | EDGE_LEFT: return CURSOR_EDGE_TOP_LEFT;
    case EDGE_TOP | EDGE_RIGHT: return CURSOR_EDGE_TOP_RIGHT;
    case EDGE_BOTTOM: return CURSOR_EDGE_BOTTOM;
    case EDGE_BOTTOM | EDGE_LEFT: return CURSOR_EDGE_BOTTOM_LEFT;
    case EDGE_BOTTOM | EDGE_RIGHT: return CURSOR_EDGE_BOTTOM_RIGHT;
    case EDGE_TEXT: return CURSOR_IBAR;
    // Code 0 ends here; -1 is also what leave passes when the underlay gives up its cursor.
    default: return -1;
    }
}

int
WS_Underlay::edgeAt(int x, int y) const
{
    const int w = getRawPlacedWidth(), h = getRawPlacedHeight();
    bool inText = false;
    if (mySelected)
    {
        int ax, ay, aw, ah;
        // The origin is given as 0, 0 so that the area comes back relative to the item, like x and
        // y. The test is skipped for an unselected underlay, where edgeCode returns 0 anyway.
        const_cast<WS_Underlay *>(this)->getTextArea(0, 0, w, h, ax, ay, aw, ah);
        inText = x >= ax && x < ax + aw && y >= ay && y < ay + ah;
    }
    return edgeCode(x, y, w, h, mySelected, inText);
}

void
WS_Underlay::updateCursor()
{
    // Works from the remembered pointer position instead of an event, so focusOut can call it too.
    // That position is in the same coordinates as the raw placement, hence the subtraction before
    // edgeAt.
    int cursor = -1;
    if (isEditing())
        cursor = CURSOR_IBAR;
    else if (mySelected)
        cursor = cursorFor(edgeAt(myLastX - getRawPlacedX(), myLastY - getRawPlacedY()));
    WS_FeelHelp::showCursor(*this, myCursor, cursor);
}

MSG_Message *
WS_Underlay::handleMessage(MSG_Message *msg)
{
    // The action table sees the message first; the lambda is the way on to the text editor.
    return theHandlers.handle(*this, msg, [&] { return UI_TextEdit::handleMessage(msg); });
}

// While the note is edited, delete and the rest belong to the text: they
// go on to the text editor.
bool
WS_Underlay::takesActions() const
{
    return !isEditing() && myNetwork;
}

bool
WS_Underlay::onDelete(const UI_Action &)
{
    if (!takesActions())
        return false;
    // The cursor is put back before the removal, and no member is used after it.
    WS_FeelHelp::showCursor(*this, myCursor, -1);
    myNetwork->removeUnderlay(myAddress);
    return true;
}

bool
WS_Underlay::onLower(const UI_Action &)
{
    if (!takesActions())
        return false;
    myNetwork->lowerUnderlay(myAddress);
    return true;
}

bool
WS_Underlay::onRaise(const UI_Action &)
{
    if (!takesActions())
        return false;
    myNetwork->raiseUnderlay(myAddress);
    return true;
}

void
WS_Underlay::layout()
{
    const WS_Preferences::Sizes s;
    // Adding 0.5 and taking the floor rounds to the nearest pixel on both sides of zero. With
    // nodeW 100, an x of -0.026 gives floor(-2.1) = -3, where a plain cast of -2.6 would give -2.
    const int x = int(std::floor(float(s.nodeW) * myX + 0.5f));
    const int y = int(std::floor(float(s.nodeH) * myY + 0.5f));
    const int w = int(std::floor(myWidth * float(s.nodeW) + 0.5f));
    const int h = int(std::floor(myHeight * float(s.nodeH) + 0.5f));
    // The geometry is set before the base layout, which then works with the new size.
    setGeometry(x, y, w, h);
    UI_TextEdit::layout();
    // Publishes the pixel rectangle under the item's address; the destructor removes it.
    if (myNetwork && myNetwork->getState())
        myNetwork->getState()->underlayLocations().setLocation(
            myAddress, {float(x), float(y), float(w), float(h)});
}

void
WS_Underlay::enter(RE_Event &event)
{
    UI_TextEdit::enter(event);
    myLastX = event.getX();
    myLastY = event.getY();
    updateCursor();
}

void
WS_Underlay::mouseMove(RE_Event &event)
{
    UI_TextEdit::mouseMove(event);
    myLastX = event.getX();
    myLastY = event.getY();
    updateCursor();
}

void
WS_Underlay::leave(RE_Event &event)
{
    UI_TextEdit::leave(event);
    myLastX = event.getX();
    myLastY = event.getY();
    WS_FeelHelp::showCursor(*this, myCursor, -1);
}

void
WS_Underlay::leftPress(RE_Event &event)
{
    if (isEditing())
    {
        UI_TextEdit::leftPress(event);
        return;
    }
    // Calls UI_Feel and skips UI_TextEdit, so that a press on an underlay not being edited does
    // not go to the text at once. The text editor gets it further down, if the item is selected
    // and the press is in the text area.
    UI_Feel::leftPress(event);
    myLastX = event.getX();
    myLastY = event.getY();
    myMoving = false;
    updateCursor();
    // An unselected underlay waits: a release will select it, and a drag becomes a selection band.
    if (!mySelected || !myNetwork)
        return;
    // An edge code starts a resize on the canvas; 0 starts a move straight away. A press in the
    // text leaves myMoving false, so leftDrag can still turn it into a move.
    const int code = edgeAt(event.getX() - getRawPlacedX(), event.getY() - getRawPlacedY());
    if (code == EDGE_TEXT)
        UI_TextEdit::leftPress(event);
    else if (code != 0)
    {
        if (WS_ScrollInfinite *canvas = myNetwork->getCanvas())
            canvas->beginUnderlayDrag(event, myAddress, code);
    }
    else
    {
        myMoving = true;
        myNetwork->beginMoveDrag(event, myAddress);
    }
}

void
WS_Underlay::leftDrag(RE_Event &event)
{
    if (isEditing())
    {
        UI_TextEdit::leftDrag(event);
        return;
    }
    if (!myNetwork)
        return;
    if (mySelected)
    {
        // Reached when the press did not start a move itself. Small movements are ignored so that
        // a click into the text stays a click, and myMoving keeps the move from being started
        // twice.
        if (myMoving || !WS_FeelHelp::beyondSensitivity(myLastX, myLastY, event))
            return;
        WS_FeelHelp::release(*this, myGrabbed);
        // The move is started with a press made up at the remembered point, not the current one,
        // so the distance already covered while passing the threshold is not lost.
        RE_Event press(MSG_Address(), RE_Event::LEFT_PRESS, nullptr, event.getState(), myLastX,
                       myLastY);
        myMoving = true;
        myNetwork->beginMoveDrag(press, myAddress);
        return;
    }
    // Over an unselected underlay the canvas draws a selection band.
    if (WS_ScrollInfinite *canvas = myNetwork->getCanvas())
    {
        // The press went to this item and not to the canvas, so the canvas is given one at the
        // remembered point before the drag.
        RE_Event press(MSG_Address(), RE_Event::LEFT_PRESS, nullptr, event.getState(), myLastX,
                       myLastY);
        canvas->leftPress(press);
        canvas->leftDrag(event);
    }
    myLastX = event.getX();
    myLastY = event.getY();
}

void
WS_Underlay::clickSelect(const RE_Event &event)
{
    PJ_Project *project = myNetwork ? myNetwork->getProject() : nullptr;
    OP_Selection *selection = project ? project->getSelection() : nullptr;
    if (!selection)
        return;
    bool changed = false;
    // Ctrl is tested first, so Ctrl with Shift toggles. A plain click leaves this underlay as the
    // whole selection: with three items selected the other two are dropped, and if it is already
    // alone nothing changes and no notice is sent.
    if (event.isCtrlDown())
    {
        selection->toggle(myAddress);
        changed = true;
    }
    else if (event.isShiftDown())
        changed = selection->add(myAddress);
    else if (selection->getAddresses().size() != 1 || !selection->contains(myAddress))
    {
        selection->clear();
        selection->add(myAddress);
        changed = true;
    }
    if (changed)
        project->notifySelectionChanged();
}

void
WS_Underlay::leftRelease(RE_Event &event)
{
    if (isEditing())
    {
        UI_TextEdit::leftRelease(event);
        return;
    }
    UI_Feel::leftRelease(event);
    myMoving = false;
    clickSelect(event);
    myLastX = event.getX();
    myLastY = event.getY();
    updateCursor();
}

void
WS_Underlay::focusOut()
{
    // The typed text is read from the editor after the base class has handled the loss of focus.
    UI_TextEdit::focusOut();
    UT_CharString typed;
    UI_TextFeel::getText(typed);
    const char *now = typed.buffer() ? typed.buffer() : "";
    const OP_Underlay *record = myNetwork ? myNetwork->findUnderlay(myAddress) : nullptr;
    const char *stored = record && record->getText().buffer() ? record->getText().buffer() : "";
    // The network is written to when the text really differs, so clicking in and out of a note
    // changes nothing. Missing buffers were turned into "" above, which makes no text and empty
    // text equal.
    if (record && std::string(now) != stored)
        myNetwork->setUnderlay(myAddress, now, myX, myY, myWidth, myHeight, myColorIndex);
    updateCursor();
}

void
WS_Underlay::pickColor(int index)
{
    // Also stops the echo from rightPress, which sets the value to the current index before the
    // menu opens. The field is not set here; reload takes the new index from the record.
    if (index == myColorIndex || !myNetwork)
        return;
    myNetwork->setUnderlay(myAddress, getText(), myX, myY, myWidth, myHeight, index);
}

void
WS_Underlay::colorChosen(UI_Event *event)
{
    if (!event || event->getReason() != UI_VALUE_CHANGED || !myColorValue)
        return;
    pickColor(myColorValue->getInt());
}

WS_UnderlayLook *
WS_Underlay::underlayLook() const
{
    // Null for any other kind of look; the callers check for it and do without the palette colour
    // and the outline.
    return dynamic_cast<WS_UnderlayLook *>(getLook());
}

void
WS_Underlay::prepareLook()
{
    WS_UnderlayLook *look = underlayLook();
    if (!look)
        return;
    // Set again before each draw because the look comes from WS_Looks and is not this item's own.
    // If the palette has no colour for the index, the look keeps its present one.
    look->setColor(paletteColor(myColorIndex, look->getColor()));
    look->setState(isEnabled(), isLocated(), mySelected, isPressed(), true, true);
}

// The text feel fills with its attributes' colour: the underlay look
// draws the palette fill, the handles and the bevel first, and the note
// goes over it without another fill.
void
WS_Underlay::drawUnderlay(RE_Render &r)
{
    WS_UnderlayLook *look = underlayLook();
    if (!look)
    {
        UI_TextEdit::draw(r);
        return;
    }
    int x = 0, y = 0;
    // In a window of its own the item draws from 0, 0; otherwise from its placed position.
    if (!getOwnWindow())
    {
        x = getPlacedX();
        y = getPlacedY();
    }
    look->draw(&r, x, y, getPlacedWidth(), getPlacedHeight(), nullptr);
    const unsigned kind = look->getKind();
    // Fill and bevel are switched off for the text pass and the old kind is restored after it.
    // prepareLook does not set the kind, so without the restore the next draw would have neither.
    look->setKindFlag(LO_Look::KIND_FILL | LO_Look::KIND_BEVEL, false);
    UI_TextEdit::draw(r);
    look->setKind(kind);
}

void
WS_Underlay::draw(RE_Render &r)
{
    prepareLook();
    // The lambda reads the geometry when it is called, so the second call further down follows the
    // shifted copy. Its two nested rectangles make a frame 2 pixels thick.
    auto outline = [&] {
        WS_UnderlayLook *look = underlayLook();
        if (!mySelected || !look)
            return;
        int ax, ay, aw, ah;
        getTextArea(getRawPlacedX(), getRawPlacedY(), getRawPlacedWidth(), getRawPlacedHeight(),
                    ax, ay, aw, ah);
        r.setColor(look->getTextColor());
        r.drawRectI(ax, ay, aw, ah);
        r.drawRectI(ax + 1, ay + 1, aw - 2, ah - 2);
    };
    drawUnderlay(r);
    outline();
    int dx = 0, dy = 0;
    WS_State *state = myNetwork ? myNetwork->getState() : nullptr;
    if (state && state->dragOffsetOf(myAddress, dx, dy) && (dx || dy))
    {
        // The copy that follows the pointer while the item is moved.
        const int x = getRawPlacedX(), y = getRawPlacedY();
        const int w = getRawPlacedWidth(), h = getRawPlacedHeight();
        // The drawing code takes its position from the item, so the item is shifted for the copy
        // and put back at once. Left shifted, it would make edgeAt measure from the wrong place.
        setGeometry(x + dx, y + dy, w, h);
        drawUnderlay(r);
        outline();
        setGeometry(x, y, w, h);
    }
}

SI_MenuStrip *
WS_Underlay::makeMenu()
{
    // Built once and kept, so a palette that appears later adds no colour entry to an existing
    // menu. Without a palette at that time myColorValue stays null, which is why its users test
    // it.
    if (myMenu)
        return myMenu;
    myMenu = new SI_MenuStrip(-1);
    if (SI_ColorPaletteCache *palette = getPalette())
    {
        if (!myColorValue)
        {
            myColorValue = new UI_Value(myColorIndex);
            myColorValue->addInterest(this,
                                      static_cast<UI_EventMethod>(&WS_Underlay::colorChosen));
        }
        auto *colors = new SI_ColorPaletteMenuStrip(palette);
        colors->setValue(myColorValue);
        SI_Looks *looks = SI_Looks::get();
        myMenu->appendItem(new UI_MenuButton(colors, UI_MenuPopper::RIGHT, UI_Button::PUSH,
                                             false, true,
                                             looks ? looks->createTextLook(14, "Color", 1)
                                                   : nullptr,
                                             0, 0));
    }
    CMD_Manager *commands = CMD_Manager::get();
    const struct
    {
        const char *label, *command;
    } items[] = {
        {"Raise underlay", "Raise"},
        {"Lower underlay", "Lower"},
        {"Delete underlay", "Delete"},
    };
    // Without a command manager the entries are still added, with a null command.
    for (const auto &item : items)
        myMenu->addItem(item.label, commands ? commands->findCommand("", item.command) : nullptr);
    return myMenu;
}

void
WS_Underlay::rightPress(RE_Event &event)
{
    if (!isEnabled())
        return;
    setPressed(true);
    makeMenu();
    // The menu outlives each opening, so the value is brought up to the present colour before it
    // is shown.
    if (myColorValue)
        myColorValue->setInt(myColorIndex);
    if (!myPopper)
        myPopper = new UI_MenuPopper(this, 6);
    if (!myPopper->isOpen())
        myPopper->popup(myMenu, event);
}

void
WS_Underlay::rightRelease(RE_Event &event)
{
    if (!isEnabled())
        return;
    setPressed(false);
    // The release goes to the popper while the menu is open; otherwise it just ends the pressed
    // state.
    if (myMenu && myPopper && myPopper->isOpen())
    {
        myPopper->release(event);
        refresh(UI_REFRESH_NOW);
    }
}

/*
 * Moves a clip's timing between its node and the mouse: copies the node's curve, turns presses
 * into edits of the copy and sends the result back. Two curves carry the state: edits rebuild
 * myEdited from myStored, sendCurve sends myEdited, and the node's change notice resets both
 * through updateFromNode. A left press completes an edit at once, prepares one for the canvas to
 * drag, or passes to the canvas. A right press records the segment that a later menu choice
 * changes. Thumbnails take a separate path, from the frame range of the node's image through the
 * generator to the areas computed for the current view.
 */
#include "TL_Strip.h"

#include "CMD_Manager.h"
#include "COPUI_Request.h"
#include "FC_Interp.h"
#include "LO_Attributes.h"
#include "MSG_Handlers.h"
#include "OP_Action.h"
#include "OP_ActionSetCurve.h"
#include "OP_Node.h"
#include "OP_Notify.h"
#include "OP_NotifyParm.h"
#include "PJ_Project.h"
#include "PRM_SampleRemap.h"
#include "RE_Event.h"
#include "RE_Font.h"
#include "RE_Render.h"
#include "RE_Rect.h"
#include "COPUI_ImgSource.h"
#include "IS_ImgSource.h"
#include "IS_ThumbnailGenerator.h"
#include "TL_StripLook.h"
#include "SI_MenuStrip.h"
#include "TL_AttributesList.h"
#include "TL_Geometry.h"
#include "TL_State.h"
#include "TL_StripPick.h"
#include "TL_Timeline.h"
#include "UI_Action.h"
#include "UI_ActionSelectMenu.h"
#include "UI_ActionToggleValue.h"
#include "UI_ValueName.h"
#include "UI_MenuPopper.h"
#include "UT_CharString.h"
#include "UT_FrameRange.h"
#include "UT_UserTime.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace {

typedef MSG_Handlers<TL_Strip> Handlers;

PRM_SampleRemap *
parmOf(OP_Node *node)
{
    return node ? node->getSampleRemap() : nullptr;
}

// Null when the node is gone or has no sample-remap parameter, so callers need only this one test.
const FC_SampleRemap *
curveOf(OP_Node *node)
{
    PRM_SampleRemap *parm = parmOf(node);
    return parm ? parm->getRemap() : nullptr;
}

// 0 without attributes or a font; getStripHeight then falls back on the cell height and the
// minimum.
int
fontHeight()
{
    LO_Attributes *set = TL_StripLook::stripAttributes();
    RE_Font *font = set ? set->getFont() : nullptr;
    return font ? font->getHeight() : 0;
}

// The interpolation menu: label, command, and the select-menu name its
// command sends.
struct MenuRow
{
    const char *label;
    const char *command;
};
const MenuRow theMenu[] = {
    {"Linear", "Change To Linear"},     {"Hold", "Change To Hold"},
    {"Ease", "Change To Ease"},         {"Ease in", "Change To Ease In"},
    {"Ease out", "Change To Ease Out"},
};

// The names a select-menu action may give; any other changes nothing.
} // namespace

const MSG_Handlers<TL_Strip> TL_Strip::theHandlers = {
    Handlers::onThenBase<&TL_Strip::onDeleted>(OP_Notify::getTable(), OP_NOTIFY_DELETED),
    Handlers::onThenBase<&TL_Strip::onNameChanged>(OP_Notify::getTable(),
                                                   OP_NOTIFY_NAME_CHANGED),
    Handlers::onThenBase<&TL_Strip::onOutOfDate>(OP_Notify::getTable(), OP_NOTIFY_OUT_OF_DATE),
    Handlers::onThenBase<&TL_Strip::onParmChanged>(OP_Notify::getTable(), OP_NOTIFY_CHANGED),
    Handlers::on<&TL_Strip::onSelectMenu>(UI_Action::getTable(), UI_Action::SELECT_MENU),
    Handlers::on<&TL_Strip::onToggle>(UI_Action::getTable(), UI_Action::TOGGLE_VALUE),
};

// The generator has to be set before rebuildThumbnails, which reads the frame range through it.
// With a null node the strip keeps an empty address and gets no generator, so it never shows
// thumbnails.
TL_Strip::TL_Strip(TL_Timeline *canvas, OP_Node *node)
    : SI_ThumbnailContainer(true, nullptr, nullptr), myCanvas(canvas), myLook(new TL_StripLook(this)),
      myNode(node ? node->getAddress() : MSG_Address())
{
    setPickRendered(true);
    setThumbLook(myLook);
    if (node)
    {
        node->addListener(getAddress());
        auto *generator = new IS_ThumbnailGenerator();
        generator->setChangeMask(29);
        generator->setSource(new COPUI_ImgSource(node));
        setGenerator(generator);
    }
    // Mode 2 is the look without thumbnails, in which updateAreas does nothing. It lasts until
    // takeThumbnailSettings finds the size and switch fit for mode 0.
    myLook->setDisplayMode(2);
    updateFromNode();
    rebuildThumbnails();
    setSize(1, getStripHeight());
}

TL_Strip::~TL_Strip()
{
    // The node may have gone before the strip; the lookup then gives null and there is no listener
    // to remove.
    if (OP_Node *node = getNode())
        node->removeListener(getAddress());
    // Both are built on first use and may still be null here, which delete accepts.
    delete myPopper;
    delete myMenu;
}

MSG_Message *
TL_Strip::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg,
                              [&] { return SI_ThumbnailContainer::handleMessage(msg); });
}

void
TL_Strip::onDeleted(const OP_Notify &note)
{
    if (note.getSender() == myNode)
        refresh(UI_REFRESH_POSTED);
}

void
TL_Strip::onNameChanged(const OP_Notify &note)
{
    if (note.getSender() == myNode)
        refresh(UI_REFRESH_POSTED);
}

void
TL_Strip::onOutOfDate(const OP_Notify &note)
{
    if (note.getSender() != myNode)
        return;
    rebuildThumbnails();
    refresh(UI_REFRESH_POSTED);
}

// The stored timing came back from the node (or changed there): the
// edited copy starts from it again.
void
TL_Strip::onParmChanged(const OP_NotifyParm &note)
{
    if (note.getSender() != myNode)
        return;
    PRM_SampleRemap *parm = parmOf(getNode());
    // Changes of the node's other parameters must not reset an edit in progress. When the
    // parameter itself can't be found the test is passed over, and updateFromNode drops the edit.
    if (parm && note.getParmId() != parm->getId())
        return;
    updateFromNode();
    refresh(UI_REFRESH_POSTED);
}

const MSG_Handlers<TL_Strip> TL_Strip::theSegmentKinds = {
    Handlers::on<&TL_Strip::onSegmentKind<FC_INTERP_LINEAR>>(UI_ValueName::getTable(),
                                                             UI_ValueName::SEGMENT_LINEAR),
    Handlers::on<&TL_Strip::onSegmentKind<FC_INTERP_CONSTANT>>(UI_ValueName::getTable(),
                                                               UI_ValueName::SEGMENT_CONSTANT),
    Handlers::on<&TL_Strip::onSegmentKind<FC_INTERP_EASE>>(UI_ValueName::getTable(),
                                                           UI_ValueName::SEGMENT_EASE),
    Handlers::on<&TL_Strip::onSegmentKind<FC_INTERP_EASEIN>>(UI_ValueName::getTable(),
                                                             UI_ValueName::SEGMENT_EASEIN),
    Handlers::on<&TL_Strip::onSegmentKind<FC_INTERP_EASEOUT>>(UI_ValueName::getTable(),
                                                              UI_ValueName::SEGMENT_EASEOUT),
};

void
TL_Strip::onSelectMenu(const UI_ActionSelectMenu &action)
{
    UI_ValueName::handle(theSegmentKinds, *this, action);
}

// Changes the segment recorded by the last right press. The result reaches myStored only when the
// node's change notice comes back through onParmChanged.
void
TL_Strip::setMenuSegmentInterp(int kind)
{
    FC_Interp *interp = FC_Interp::create(kind);
    if (!interp)
        return;
    // Starting from the stored curve keeps an unfinished drag out of what is sent.
    myEdited = myStored;
    // The curve takes over the interpolation only on success; on failure it is still owned here
    // and has to be deleted.
    if (!myEdited.setSpanInterp(myMenuSegment, interp))
    {
        delete interp;
        return;
    }
    sendCurve();
    refresh(UI_REFRESH_POSTED);
}

const MSG_Handlers<TL_Strip> TL_Strip::theValues = {
    Handlers::on<&TL_Strip::onThumbnailDisplay>(UI_ValueName::getTable(),
                                                UI_ValueName::THUMBNAIL_DISPLAY),
    Handlers::on<&TL_Strip::onFrameNumDisplay>(UI_ValueName::getTable(),
                                               UI_ValueName::FRAME_NUM_DISPLAY),
};

bool
TL_Strip::onToggle(const UI_ActionToggleValue &action)
{
    return UI_ValueName::handle(theValues, *this, action);
}

void
TL_Strip::onThumbnailDisplay(const UI_ActionToggleValue &action)
{
    if (!action.applyToggle(myThumbnailSwitch))
        return;
    // Passing the generator's present size back means only the switch changes. Without a generator
    // the size stays 0 by 0, which never counts as full size, so no thumbnails show.
    int w = 0, h = 0;
    if (IS_ThumbnailGenerator *generator = getGenerator())
        generator->getThumbnailSize(w, h);
    takeThumbnailSettings(w, h, myThumbnailSwitch);
    myLook->setShowLabels(myFrameNumbers);
    refresh(UI_REFRESH_POSTED);
}

void
TL_Strip::onFrameNumDisplay(const UI_ActionToggleValue &action)
{
    if (!action.applyToggle(myFrameNumbers))
        return;
    myLook->setShowLabels(myFrameNumbers);
    refresh(UI_REFRESH_POSTED);
}

// Looked up anew on each call, so no pointer outlives the node; callers have to expect null.
OP_Node *
TL_Strip::getNode() const
{
    return OP_Node::lookup(myNode);
}

TL_State *
TL_Strip::getState() const
{
    return myCanvas ? myCanvas->getState() : nullptr;
}

int
TL_Strip::getStripHeight() const
{
    int w = 0, h = 0;
    if (TL_State *state = getState())
        state->getCellSize(w, h);
    const int f = fontHeight();
    // One font line stands above a cell that is at least a font line plus 2 high. With a font of
    // 12 and cells of 45 this gives 12 + 45 = 57; without a state, 12 + 14 = 26; without state or
    // font, the minimum of 24.
    return std::max(HEIGHT, f + std::max(h, f + 2));
}

void
TL_Strip::getNaturalSize(int &width, int &height)
{
    width = 1;
    height = getStripHeight();
}

// When the node has no curve to give, myStored keeps its last timing and only the edit is dropped.
void
TL_Strip::updateFromNode()
{
    if (const FC_SampleRemap *curve = curveOf(getNode()))
        myStored = *curve;
    myEdited = myStored;
}

// The delta counts from the press, not from the last step: calls with 2 and then 5 shift the edit
// by 5, not 7.
void
TL_Strip::applyEdit(float delta)
{
    TL_StripEdit::apply(myEdited, myStored, myEdit, delta);
}

// True says only that the request was sent. The action carries myEdited, so the edit has to be
// complete before the call.
bool
TL_Strip::sendCurve()
{
    OP_Node *node = getNode();
    PRM_SampleRemap *parm = parmOf(node);
    if (!parm)
        return false;
    OP_ActionSetCurve action(getAddress(), OP_ACTION_SET_PARM_CURVE, parm->getId(), myEdited,
                             true);
    COPUI_Request(getAddress()).send(action, myNode);
    return true;
}

SI_MenuStrip *
TL_Strip::getInterpolationMenu()
{
    if (!myMenu)
    {
        myMenu = new SI_MenuStrip(-1);
        CMD_Manager *commands = CMD_Manager::get();
        // Rows whose command isn't found are left out. The menu is kept once built, so the
        // commands have to be registered before the first call.
        for (const MenuRow &row : theMenu)
            if (CMD_Command *command =
                    commands ? commands->findCommand("Clip Editor", row.command) : nullptr)
                myMenu->addItem(row.label, command);
    }
    return myMenu;
}

void
TL_Strip::takeThumbnailSettings(int width, int height, bool display)
{
    bool full = false;
    if (TL_State *state = getState())
    {
        int tx = 0, ty = 0;
        // Both sides must reach the project's size: with a project size of 60 by 45, 60 by 45
        // counts as full and 59 by 45 does not. Without a state or project it stays false.
        full = state->getProjectThumbnailSize(tx, ty) && width >= tx && height >= ty &&
               width > 0 && height > 0;
    }
    myThumbnailSwitch = display;
    myThumbnails = display && full && getGenerator();
    if (IS_ThumbnailGenerator *generator = getGenerator())
    {
        int gw = 0, gh = 0;
        generator->getThumbnailSize(gw, gh);
        // The generator follows the size even while thumbnails are hidden; an unchanged or empty
        // size is not passed on.
        if ((gw != width || gh != height) && width > 0 && height > 0)
            generator->setThumbnailSize(width, height);
    }
    myLook->setDisplayMode(myThumbnails ? 0 : 2);
    invalidatePlacement();
}

void
TL_Strip::rebuildThumbnails()
{
    IS_ThumbnailGenerator *generator = getGenerator();
    IS_ImgSource *source = generator ? generator->getSource() : nullptr;
    UT_FrameRange range;
    // Leaving before clearFrames keeps the present thumbnails when the source can't give a range.
    if (!source || !source->getFrameRange(range, 0, 0))
        return;
    clearFrames();
    const int first = TL_Geometry::round(float(range.getStart()));
    // The end is exclusive: a start of 1 and a length of 10 give an end of 11 and thumbnails for
    // frames 1 to 10.
    const float end = float(range.getStart()) + range.getLength();
    for (int f = first; float(f) < end; ++f)
        addFrame(UT_Frame(float(f)));
    invalidatePlacement();
}

// The clip from x0 to x1 in canvas pixels; thumbnails are tw wide where a
// column is P, so canvas pixels scale by tw / P into the thumbnail row.
void
TL_Strip::updateAreas()
{
    TL_State *state = getState();
    IS_ThumbnailGenerator *generator = getGenerator();
    // The clip's length is the distance from first to last key, so it takes at least two keys.
    if (!state || !generator || myLook->getDisplayMode() == 2 || myEdited.getNumKeys() < 2)
        return;
    const float s = float(myEdited.getKey(0).getTime());
    const float L = float(myEdited.getKey(myEdited.getNumKeys() - 1).getTime()) - s;
    int tw = 0, th = 0;
    generator->getThumbnailSize(tw, th);
    const int P = std::max(1, state->getPitch());
    // Multiplying before dividing keeps the integer scaling exact to the pixel. With a pitch of
    // 64, thumbnails 60 wide, a clip from 2 to 12 and no view offset, x0 is 128 and x1 is 768; the
    // row starts at 128 * 60 / 64 = 120 and is 600 wide.
    const int x0 = P * TL_Geometry::round(s) - TL_Geometry::round(state->getViewOffsetX());
    const int x1 = x0 + int(L * float(P));
    const RE_Rect row{x0 * tw / P, getRawPlacedY(), int(L * float(tw)), th};
    RE_Rect visible;
    if (!getVisibleRect(visible))
        visible = RE_Rect{getRawPlacedX(), getRawPlacedY(), 0, 0};
    // Drawn without a window of its own (into another's back buffer), the
    // strip's own rectangle is what shows.
    if (visible.width <= 0 && isOpen())
        visible = RE_Rect{getRawPlacedX(), getRawPlacedY(), getRawPlacedWidth(),
                          getRawPlacedHeight()};
    // One thumbnail width of margin on each side includes cells that are only partly in view. The
    // shown area's left edge is then held at the row's start.
    const int a = std::max(x0, visible.x) - tw;
    const int b = std::min(x1, visible.x + visible.width) + tw;
    const RE_Rect shown{std::max(a * tw / P, row.x), visible.y, (b - a + 1) * tw / P,
                        visible.height > 0 ? th : 0};
    myLook->setAreas(row, shown);
}

bool
TL_Strip::getColumns(int &first, int &last) const
{
    // The outputs are left untouched here, so callers must test the result before using them.
    if (myEdited.getNumSpans() == 0)
        return false;
    // Half a column inward from each edge gives the centres of the outer columns: a curve from 0.5
    // to 10.5 covers columns 1 to 10. A curve too narrow to hold a centre, such as 0.6 to 0.9,
    // gives 1 and 0 and so returns false.
    first = TL_Geometry::round(float(myEdited.getSpanStartTime(0)) + 0.5f);
    last = TL_Geometry::round(float(myEdited.getSpanEndTime(myEdited.getLastSpan())) - 0.5f);
    return last >= first;
}

// ------------------------------------------------------------------- input

void
TL_Strip::leftPress(RE_Event &event)
{
    const TL_StripPick::Part part = TL_StripPick::decode(event.getData());
    if (part.kind == TL_StripPick::OUTSIDE && !event.isCtrlDown())
    {
        // A plain press beside the clip belongs to the canvas. The old edit is cleared so that it
        // can't be applied again.
        myEdit = TL_StripEdit::Edit();
        myPressed = false;
        if (myCanvas)
        {
            // The canvas reads positions in its own coordinates; working on a copy leaves the
            // caller's event in the strip's.
            RE_Event copy(event);
            int x = event.getX(), y = event.getY();
            toAncestor(myCanvas, x, y);
            copy.setX(x);
            copy.setY(y);
            myCanvas->leftPress(copy);
        }
        return;
    }
    SI_ThumbnailContainer::leftPress(event);
    UI_Feel *holder = getGrabFeel();
    // The base class's press may already have settled the grab. It is taken here only if neither
    // the strip nor a feel it descends from holds it.
    if (holder != this && !isDescendantOf(holder))
        setGrab(true);
    myPressed = true;
    myPressX = event.getX();
    myPressY = event.getY();

    // Needed only for a Ctrl press beside the clip, where no cell gives the column. The view
    // offset is added because the canvas position is scrolled; updateAreas subtracts it for the
    // opposite conversion.
    int column = 0;
    if (myCanvas && part.kind == TL_StripPick::OUTSIDE)
    {
        int x = event.getX(), y = event.getY();
        toAncestor(myCanvas, x, y);
        TL_State *state = getState();
        column = myCanvas->getFrameAt(
            x + (state ? TL_Geometry::round(state->getViewOffsetX()) : 0));
    }
    // True means the edit is already complete, such as a split or an inserted hold, and goes out
    // at once. Otherwise myEdit waits for applyEdit during a drag.
    if (TL_StripEdit::press(myEdited, myStored, part, event.isShiftDown(), event.isCtrlDown(),
                            column, myEdit))
    {
        sendCurve();
        // Delivered, the node's notice has made both copies the new
        // timing; held back, the drag goes on from the edited one.
        if (myEdited != myStored)
            myStored = myEdited;
        refresh(UI_REFRESH_POSTED);
    }
}

// Past the mouse sensitivity the press becomes the canvas's drag, which
// counts its columns from the press.
void
TL_Strip::leftDrag(RE_Event &event)
{
    if (!myPressed || !myCanvas)
        return SI_ThumbnailContainer::leftDrag(event);
    const int m = TL_Timeline::getMouseSensitivity();
    // Both axes must stay within the limit for the press to remain a press: with a limit of 4, a
    // move of 4 waits and a move of 5 either way starts the drag.
    if (std::abs(event.getX() - myPressX) <= m && std::abs(event.getY() - myPressY) <= m)
        return;
    // Cleared so that the handover happens once per press; the strip also gives up its own grab
    // before the canvas starts.
    myPressed = false;
    if (getGrabFeel() == this)
        setGrab(false);
    // The press is rebuilt at its original position, so the movement used up by the sensitivity
    // still counts: pressed at 100 and first passed on at 106, the canvas sees a drag of 6.
    RE_Event press(event);
    int px = myPressX, py = myPressY;
    toAncestor(myCanvas, px, py);
    press.setX(px);
    press.setY(py);
    press.setType(RE_Event::LEFT_PRESS);
    RE_Event now(event);
    int nx = event.getX(), ny = event.getY();
    toAncestor(myCanvas, nx, ny);
    now.setX(nx);
    now.setY(ny);
    TL_Timeline *canvas = myCanvas;
    canvas->beginStripDrag(press, myNode);
    canvas->leftDrag(now);
}

void
TL_Strip::leftRelease(RE_Event &event)
{
    myPressed = false;
    if (getGrabFeel() == this)
        setGrab(false);
    SI_ThumbnailContainer::leftRelease(event);
}

void
TL_Strip::rightPress(RE_Event &event)
{
    SI_ThumbnailContainer::rightPress(event);
    const TL_StripPick::Part part = TL_StripPick::decode(event.getData());
    // The index is taken from the stored curve because setMenuSegmentInterp applies it to a copy
    // of that same curve.
    myMenuSegment = TL_StripEdit::segmentAt(myStored, float(part.offset));
    // A boundary lies between two segments, so there is no single one to change and no menu opens.
    if (part.boundary || !isEnabled())
        return;
    if (!myPopper)
        myPopper = new UI_MenuPopper(this, UI_MenuPopper::CENTER_ON_POINTER);
    if (!myPopper->isOpen())
        myPopper->popup(getInterpolationMenu(), event);
}

void
TL_Strip::rightRelease(RE_Event &event)
{
    // No popper exists until a right press has first asked for the menu.
    if (myPopper)
        myPopper->release(event);
    SI_ThumbnailContainer::rightRelease(event);
}

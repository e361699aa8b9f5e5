/*
 * Keeps a map from node and parameter address to curve feel, and mirrors it in the container's
 * children and in the state's list. Adding, removing and filtering curves all go through the map,
 * and a replaced or filtered feel leaves through one shared helper that unlinks it before deleting
 * it. Edits to keys are passed on to each mapped curve. Drawing and picking first copy the placed
 * rectangle into the state's viewport, so that curves are mapped to the pixels in use.
 */
#include "CE_CurvesFeel.h"

#include "CE_AbsCurve.h"
#include "CE_CurveBounds.h"
#include "CE_CurveLook.h"
#include "CE_CurvesLook.h"
#include "CE_State.h"
#include "CE_TimeScooter.h"
#include "COPUI_Environment.h"
#include "COPUI_Notify.h"
#include "LO_AttrCache.h"
#include "OP_Node.h"
#include "OP_Selection.h"
#include "PRM_Id.h"
#include "RE_Render.h"
#include "PJ_Notify.h"
#include "PREF_Notify.h"
#include "SI_ColorPaletteCurve.h"
#include "SI_MenuStrip.h"
#include "SI_Notify.h"
#include "UI_Action.h"
#include "UI_MenuPopper.h"

#include <algorithm>
#include <cmath>

typedef MSG_Handlers<CE_CurvesFeel> Handlers;

// Maps each message table and id to its handler. Environment changes and sample changes share
// onRedraw, since both need nothing more than a fresh draw.
const MSG_Handlers<CE_CurvesFeel> CE_CurvesFeel::theHandlers = {
    Handlers::on<&CE_CurvesFeel::onRedraw>(COPUI_Notify::getTable(),
                                           COPUI_Notify::ENVIRONMENT_CHANGE),
    Handlers::on<&CE_CurvesFeel::onEnvironmentClose>(COPUI_Notify::getTable(),
                                                     COPUI_Notify::ENVIRONMENT_CLOSE),
    Handlers::on<&CE_CurvesFeel::onRedraw>(PJ_Notify::getTable(),
                                           PJ_Notify::CURRENT_SAMPLE_CHANGED),
    Handlers::on<&CE_CurvesFeel::onPaletteChange>(PREF_Notify::getTable(),
                                                  PREF_Notify::GROUP_CHANGE),
    Handlers::on<&CE_CurvesFeel::onStateNotify>(SI_Notify::getTable(),
                                                SI_Notify::STATE_DELETED),
    Handlers::on<&CE_CurvesFeel::onSaveAs>(UI_Action::getTable(), UI_Action::SAVE_AS),
    Handlers::on<&CE_CurvesFeel::onOpen>(UI_Action::getTable(), UI_Action::OPEN),
    Handlers::on<&CE_CurvesFeel::onDelete>(UI_Action::getTable(), UI_Action::DELETE),
};

CE_CurvesFeel::CE_CurvesFeel(COPUI_Environment *environment, CE_State *state)
    : CE_AbsCurves(nullptr, nullptr, 1, 1),
      myEnvironment(environment),
      myState(state),
      myLook(new CE_CurvesLook(environment, state))
{
    setLook(myLook);
    // The scooter is given the address of the state's own viewport, so it follows the same mapping
    // as the curves. In other modes myScooter stays null, and later code tests for that.
    if (myState && myState->isParmMode())
    {
        myScooter = new CE_TimeScooter(environment, &myState->getViewport());
        addChild(myScooter);
    }
    if (myEnvironment)
        myEnvironment->addListener(getAddress());
    if (myState)
        myState->addListener(getAddress());
    if (SI_ColorPaletteCurve *palette = SI_ColorPaletteCurve::get())
        palette->addListener(getAddress());
    if (LO_AttrCache *theme = LO_AttrCache::get())
        theme->addListener(getAddress());
}

CE_CurvesFeel::~CE_CurvesFeel()
{
    // Undoes the constructor's four registrations. The palette and theme are looked up again, as
    // either may be null by now.
    if (myEnvironment)
        myEnvironment->removeListener(getAddress());
    if (myState)
        myState->removeListener(getAddress());
    if (SI_ColorPaletteCurve *palette = SI_ColorPaletteCurve::get())
        palette->removeListener(getAddress());
    if (LO_AttrCache *theme = LO_AttrCache::get())
        theme->removeListener(getAddress());
    delete myPopper;
    myPopper = nullptr;
    delete myMenu;
    myMenu = nullptr;
    myMenuItems.clear();
    destroyTransfer();
    for (auto &entry : myCurves)
        if (entry.second)
        {
            // The feel is unlinked before it is deleted, so the container never holds a pointer to
            // a dead child.
            removeChild(entry.second);
            delete entry.second;
        }
    myCurves.clear();
    if (myScooter)
    {
        removeChild(myScooter);
        delete myScooter;
        myScooter = nullptr;
    }
}

MSG_Message *
CE_CurvesFeel::handleMessage(MSG_Message *msg)
{
    // The lambda is the fallback that passes a message on to the base class.
    return theHandlers.handle(*this, msg, [&] { return CE_AbsCurves::handleMessage(msg); });
}

void
CE_CurvesFeel::onRedraw(const MSG_Message &)
{
    refresh(UI_REFRESH_POSTED);
}

void
CE_CurvesFeel::onEnvironmentClose(const COPUI_Notify &)
{
    // Each feel leaves the map, the children and the state before it is
    // deleted, so nothing later can reach it.
    std::map<Key, CE_AbsCurve *> curves;
    // The swap empties the member map first, so a call that comes back into this object while the
    // feels are being deleted finds no curves.
    curves.swap(myCurves);
    for (auto &entry : curves)
        dropCurve(entry.second);
    if (myEnvironment)
        myEnvironment->removeListener(getAddress());
    // Cleared after the listener is removed; the destructor tests this pointer and so doesn't
    // unregister a second time.
    myEnvironment = nullptr;
    setLayoutValid(false);
    refresh(UI_REFRESH_POSTED);
}

// The curve palette's changes and the theme's (the canvas, grid, axis and
// scooter colours) redraw; a group change from elsewhere is taken and
// ignored. The theme's attribute sets are read again before the posted
// redraw draws with them.
void
CE_CurvesFeel::onPaletteChange(const PREF_Notify &notify)
{
    SI_ColorPaletteCurve *palette = SI_ColorPaletteCurve::get();
    LO_AttrCache *theme = LO_AttrCache::get();
    if ((palette && notify.getSender() == palette->getAddress()) ||
        (theme && notify.getSender() == theme->getAddress()))
        refreshContainer();
}

void
CE_CurvesFeel::onStateNotify(const SI_Notify &)
{
    // Later uses of the state test this pointer, so the canvas goes on without one once the state
    // is deleted.
    myState = nullptr;
}

void
CE_CurvesFeel::onDelete(const UI_Action &)
{
    for (auto &entry : myCurves)
        if (entry.second)
            entry.second->deleteSelected();
    // Sent under the state's own address, so listeners see the change as coming from the state and
    // not from this canvas.
    if (myState)
        myState->sendNotify(myState->getAddress(), SI_Notify::STATE_CHANGED);
    refresh(UI_REFRESH_POSTED);
}

void
CE_CurvesFeel::changed()
{
    // The layout is marked invalid before layout() runs, and the redraw is posted last so that it
    // shows the new arrangement.
    setLayoutValid(false);
    layout();
    refresh(UI_REFRESH_POSTED);
}

void
CE_CurvesFeel::moveSelectedKeys(float dtime, float dvalue)
{
    for (auto &entry : myCurves)
        if (entry.second)
            entry.second->moveSelected(dtime, dvalue);
}

void
CE_CurvesFeel::deselectAllKeys()
{
    for (auto &entry : myCurves)
        if (entry.second)
            entry.second->clearSelection();
}

void
CE_CurvesFeel::beginKeyDrag()
{
    for (auto &entry : myCurves)
        if (entry.second)
            entry.second->saveDragCopy();
}

void
CE_CurvesFeel::commitKeyDrag()
{
    // Every shown curve is asked; whether it has anything to commit is decided in its own
    // commitIfSelected.
    for (auto &entry : myCurves)
        if (entry.second)
            entry.second->commitIfSelected();
}

int
CE_CurvesFeel::boundsWidth() const
{
    // A viewport width of 1 or less counts as not yet sized. The requested width is used then,
    // raised to at least 1 so the sampling has a column to work with.
    if (myState && myState->getViewport().getPixelWidth() > 1)
        return myState->getViewport().getPixelWidth();
    return std::max(1, getRequestedWidth());
}

void
CE_CurvesFeel::getBounds(float &tmin, float &vmin, float &tmax, float &vmax)
{
    // Both ranges start inverted (minimum 1, maximum 0), and with no curves they are returned that
    // way, which lets a caller recognise an empty result.
    tmin = 1.0f;
    vmin = 1.0f;
    tmax = 0.0f;
    vmax = 0.0f;
    bool anyValue = false;
    bool anyTime = false;
    for (auto &entry : myCurves)
    {
        CE_AbsCurve *curve = entry.second;
        if (!curve)
            continue;
        float first = 0.0f, last = 0.0f, v;
        const int n = curve->getNumKeys();
        // Takes the first and last key as the time range, which relies on keys being in time
        // order. A curve without keys counts as time 0 to 0.
        if (n > 0)
        {
            curve->getKey(0, first, v);
            curve->getKey(n - 1, last, v);
        }
        // The first curve sets the range whatever the starting values are. With keys from 5 to 20,
        // comparing against the initial 1 alone would leave tmin at 1. A second curve from 10 to
        // 40 then gives 5 to 40.
        if (!anyTime || first < tmin)
            tmin = first;
        if (!anyTime || last > tmax)
            tmax = last;
        anyTime = true;
        // anyValue is carried from curve to curve, so the value range grows over all of them.
        CEcurveValueBounds(*curve, boundsWidth(), anyValue, vmin, vmax);
    }
}

void
CE_CurvesFeel::addCurve(CE_AbsCurve *curve, OP_Node *node, const MSG_Address &parm)
{
    if (!curve)
        return;
    const Key key(node ? node->getAddress() : MSG_Address(), parm);
    // A reference into the map: a new key creates a null slot, and the assignment below fills it
    // in place. Adding the same feel again under its key doesn't delete it.
    CE_AbsCurve *&slot = myCurves[key];
    if (slot && slot != curve)
        dropCurve(slot);
    slot = curve;
    // With three curves and the scooter last there are 4 children, so the new curve goes in at
    // index 3 and the scooter moves to 4.
    if (!hasChild(curve))
    {
        // The scooter stays on top.
        if (myScooter)
            insertChild(std::max(0, getNumChildren() - 1), curve);
        else
            addChild(curve);
    }
    changed();
}

// Leaves myCurves alone: the caller must erase or overwrite the entry, or the map keeps a pointer
// to a deleted feel.
void
CE_CurvesFeel::dropCurve(CE_AbsCurve *curve)
{
    if (!curve)
        return;
    removeChild(curve);
    if (myState)
        myState->removeCurve(curve);
    delete curve;
}

void
CE_CurvesFeel::removeCurve(OP_Node *node, const MSG_Address &parm)
{
    auto it = myCurves.find(Key(node ? node->getAddress() : MSG_Address(), parm));
    if (it == myCurves.end())
        return;
    CE_AbsCurve *curve = it->second;
    // The pointer is saved and the entry erased before the feel is deleted, so a lookup made
    // during the deletion can't return it.
    myCurves.erase(it);
    // Out of the state's list too, so that nothing that lists the shown
    // curves (the keypoint viewer) meets the deleted feel.
    dropCurve(curve);
    changed();
}

CE_AbsCurve *
CE_CurvesFeel::findCurve(OP_Node *node, const MSG_Address &parm) const
{
    auto it = myCurves.find(Key(node ? node->getAddress() : MSG_Address(), parm));
    return it == myCurves.end() ? nullptr : it->second;
}

bool
CE_CurvesFeel::hasCurve(OP_Node *node, const MSG_Address &parm) const
{
    return findCurve(node, parm) != nullptr;
}

template <class Drop>
void
CE_CurvesFeel::dropCurvesWhere(Drop drop)
{
    for (auto it = myCurves.begin(); it != myCurves.end();)
    {
        if (drop(it->first))
        {
            dropCurve(it->second);
            // erase returns the entry after the removed one, so the loop goes on without using an
            // invalid iterator.
            it = myCurves.erase(it);
        }
        else
            ++it;
    }
}

void
CE_CurvesFeel::removeNodeCurves(OP_Node *node)
{
    if (!node)
        return;
    const MSG_Address address = node->getAddress();
    dropCurvesWhere([&](const Key &key) { return key.first == address; });
    if (myState)
        myState->sendNotify(myState->getAddress(), SI_Notify::STATE_CHANGED);
    changed();
}

void
CE_CurvesFeel::removeStaleCurves(OP_Node *node)
{
    if (!node)
        return;
    const MSG_Address address = node->getAddress();
    // Turns the second half of the key back into a parameter id and drops the curve when the node
    // no longer has that parameter.
    dropCurvesWhere([&](const Key &key) {
        return key.first == address && !node->findParm(PRM_Id(key.second.getValue()));
    });
}

void
CE_CurvesFeel::keepSelectedNodes(const OP_Selection &selection)
{
    dropCurvesWhere([&](const Key &key) { return !selection.contains(key.first); });
    if (myState)
        myState->sendNotify(myState->getAddress(), SI_Notify::STATE_CHANGED);
    changed();
}

void
CE_CurvesFeel::clearCurves()
{
    // The scooter is taken out before the children are cleared and put back after, so it outlives
    // the curves.
    if (myScooter)
        removeChild(myScooter);
    removeAllChildren();
    if (myScooter)
        addChild(myScooter);
    myCurves.clear();
    if (myState)
    {
        myState->clearCurves();
        myState->sendNotify(myState->getAddress(), SI_Notify::STATE_CHANGED);
    }
    changed();
}

void
CE_CurvesFeel::setPreferredSize(int width, int height)
{
    myNaturalWidth = width;
    myNaturalHeight = height;
}

void
CE_CurvesFeel::getNaturalSize(int &width, int &height)
{
    width = myNaturalWidth;
    height = myNaturalHeight;
}

bool
CE_CurvesFeel::setGeometry(int x, int y, int width, int height)
{
    // This local hides the changed() method. The viewport gets the rectangle even when the base
    // class reports no change.
    const bool changed = CE_AbsCurves::setGeometry(x, y, width, height);
    if (myState)
        myState->getViewport().setPixelRect(x, y, width, height);
    return changed;
}

void
CE_CurvesFeel::updatePixelRect()
{
    if (!myState)
        return;
    // Placement runs first because the raw placed values are read just below. In a window of its
    // own the canvas starts at 0, 0; otherwise its placed position is the offset.
    place(true);
    const int x = getOwnWindow() ? 0 : getRawPlacedX();
    const int y = getOwnWindow() ? 0 : getRawPlacedY();
    myState->getViewport().setPixelRect(x, y, getRawPlacedWidth(), getRawPlacedHeight());
}

void
CE_CurvesFeel::draw(RE_Render &r)
{
    if (!isOpen())
        return;
    // The viewport must be current before the children draw through it. The band is drawn last and
    // so lies over the curves.
    updatePixelRect();
    CE_AbsCurves::draw(r);
    drawBand(r);
}

void
CE_CurvesFeel::pickDraw(RE_Render &r)
{
    updatePixelRect();
    CE_AbsCurves::pickDraw(r);
    // The time line lies over the curves, so that it is picked where it
    // crosses a curve; a key under it is picked all the same: the key
    // boxes go on top. A key just set at the current frame is the usual
    // case.
    if (!myScooter)
        return;
    // Without a scooter nothing covers the keys, so this second pass is skipped. Closed children
    // and those left out of picking are passed over, as are children whose look isn't a curve
    // look.
    for (int i = 0, n = getNumChildren(); i < n; ++i)
    {
        UI_Feel *child = getChild(i);
        if (!child || child == myScooter || !child->isOpen() || !child->isPickRendered())
            continue;
        if (auto *look = dynamic_cast<CE_CurveLook *>(child->getLook()))
            look->pickKeys(&r);
    }
}

/*
 * Stacks clip strips as children of a scrolling canvas and keeps them in step with a TL_State. A
 * state change runs updateStrips, which drops strips whose node no longer qualifies and makes new
 * ones through TL_StripFactory, and then updateThumbnails, which hands on the thumbnail settings
 * and lays the strips out again. The canvas does not own the state or the environment: it listens
 * to both and clears its pointer when either announces its end, so the code tests them for null
 * before use.
 */
#include "TL_Timeline.h"

#include "COPUI_Environment.h"
#include "COPUI_Notify.h"
#include "MSG_Handlers.h"
#include "OP_Node.h"
#include "PJ_Notify.h"
#include "PJ_Project.h"
#include "RE_Event.h"
#include "SI_Notify.h"
#include "SI_ScrollFinite.h"
#include "TL_Geometry.h"
#include "TL_State.h"
#include "TL_Strip.h"
#include "TL_StripFactory.h"
#include "TL_TimelineLook.h"
#include "UI_Value.h"
#include "UT_Matrix3.h"

const MSG_Handlers<TL_Timeline> TL_Timeline::theHandlers = {
    MSG_Handlers<TL_Timeline>::on<&TL_Timeline::onCurrentSample>(
        PJ_Notify::getTable(), PJ_Notify::CURRENT_SAMPLE_CHANGED),
        MSG_Handlers<TL_Timeline>::on<&TL_Timeline::onStateChanged>(
        SI_Notify::getTable(), SI_Notify::STATE_CHANGED),
    MSG_Handlers<TL_Timeline>::on<&TL_Timeline::onStateDeleted>(
        SI_Notify::getTable(), SI_Notify::STATE_DELETED),
    MSG_Handlers<TL_Timeline>::onThenBase<&TL_Timeline::onEnvironmentClose>(
        COPUI_Notify::getTable(), COPUI_Notify::ENVIRONMENT_CLOSE),
};

TL_Timeline::TL_Timeline(COPUI_Environment *environment, TL_State *state)
    : UI_ScrollFinite(nullptr, new TL_TimelineLook(environment, state, false), 0, 0),
      myEnvironment(environment),
      myState(state)
{
    if (myEnvironment)
        myEnvironment->addListener(getAddress());
    if (myState)
        myState->addListener(getAddress());
    updateStrips();
}

TL_Timeline::~TL_Timeline()
{
    if (myEnvironment)
        myEnvironment->removeListener(getAddress());
    if (myState)
        myState->removeListener(getAddress());
    // Cleared before the children go, so that a strip calling back into the canvas while it is
    // destroyed finds no state or environment.
    myEnvironment = nullptr;
    myState = nullptr;
    removeAllChildren();
}

MSG_Message *
TL_Timeline::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [&] { return UI_ScrollFinite::handleMessage(msg); });
}

void
TL_Timeline::onCurrentSample(const PJ_Notify &)
{
    refresh(UI_REFRESH_POSTED);
    // The parent is refreshed as well, so that a ruler beside the canvas can follow the current
    // frame.
    if (UI_Feel *parent = getParent())
        parent->refresh(UI_REFRESH_POSTED);
}

void
TL_Timeline::onStateChanged(const SI_Notify &note)
{
    // Only a notice sent by the canvas's own state counts; one from another state is ignored.
    if (!myState || note.getSender() != myState->getAddress())
        return;
    // The strips come first, so that ones just made also receive the thumbnail settings.
    updateStrips();
    updateThumbnails();
}

void
TL_Timeline::onStateDeleted(const SI_Notify &note)
{
    if (!myState || note.getSender() != myState->getAddress())
        return;
    // With the pointer cleared, the destructor does not try to remove its listener from a state
    // that is gone. The looks hold the state too and must drop it at the same time.
    myState = nullptr;
    for (TL_TimelineLook *look : looks())
        look->setState(nullptr);
}

// A closed environment may go before the canvas: the canvas and the looks
// drawn from it forget it, as they forget a state that went.
void
TL_Timeline::onEnvironmentClose(const COPUI_Notify &)
{
    if (myEnvironment)
        myEnvironment->removeListener(getAddress());
    myEnvironment = nullptr;
    for (TL_TimelineLook *look : looks())
        look->setEnvironment(nullptr);
    refresh(UI_REFRESH_POSTED);
}

// The canvas's own look and the ruler's, when the canvas sits in a work
// area.
std::vector<TL_TimelineLook *>
TL_Timeline::looks() const
{
    std::vector<TL_TimelineLook *> out;
    if (auto *own = dynamic_cast<TL_TimelineLook *>(getLook()))
        out.push_back(own);
    // Each cast may fail, so a canvas outside a work area, or one without a ruler, yields just its
    // own look.
    if (auto *area = dynamic_cast<SI_ScrollFinite *>(getParent()))
        if (UI_Feel *ruler = area->getHorizontalBar())
            if (auto *look = dynamic_cast<TL_TimelineLook *>(ruler->getLook()))
                out.push_back(look);
    return out;
}

// ---------------------------------------------------------------- geometry

int
TL_Timeline::pitch() const
{
    // Without a state a frame counts as one pixel wide, so the frame conversions still get a
    // nonzero pitch.
    return myState ? myState->getPitch() : 1;
}

int
TL_Timeline::offsetX() const
{
    return TL_Geometry::round(myState ? myState->getViewOffsetX() : 0.0f);
}

int
TL_Timeline::getFrameAt(int contentX) const
{
    return TL_Geometry::frameAt(contentX, pitch());
}

float
TL_Timeline::getFrameDelta(int pointerX) const
{
    return TL_Geometry::frameDelta(pointerX, myPressX, pitch(),
                                   myState ? myState->getViewOffsetX() : 0.0f);
}

int
TL_Timeline::currentColumn() const
{
    PJ_Project *project = myEnvironment ? myEnvironment->getProject() : nullptr;
    return project ? TL_Geometry::round(float(project->getCurrentSample())) : 0;
}

bool
TL_Timeline::buildTransform(UT_Matrix3 &m, bool withAncestors, bool withOwnOffset)
{
    bool applied = false;
    if (withAncestors && getParent())
        applied = getParent()->buildTransform(m, true, false) || applied;
    if (withOwnOffset)
    {
        // Only the vertical scroll enters the transform. Strips subtract the horizontal view
        // offset themselves when they place their frames, so adding it here would count it twice.
        UI_Value *y = getScrollY();
        m.translate(0.0f, -(y ? y->getFloat() : 0.0f));
        applied = true;
    }
    return applied;
}

void
TL_Timeline::layout()
{
    // A call that arrives while a layout is running returns at once instead of starting a nested
    // one.
    if (isInLayout())
        return;
    const bool was = beginLayout();
    const int width = getRequestedWidth();
    int y = 0;
    for (int i = 0; i < getNumChildren(); ++i)
    {
        auto *strip = dynamic_cast<TL_Strip *>(getChild(i));
        // Placing stops at the first child that is not a strip, so strips have to come before any
        // other children.
        if (!strip)
            break;
        const int h = strip->getStripHeight();
        strip->setGeometry(0, y, width, h);
        y += h + STRIP_GAP;
    }
    endLayout(was);
    setLayoutValid(true);
    updateScrollRanges();
}

// ------------------------------------------------------------------ strips

TL_Strip *
TL_Timeline::getStrip(int index) const
{
    return index >= 0 && index < getNumChildren() ? dynamic_cast<TL_Strip *>(getChild(index))
                                                  : nullptr;
}

TL_Strip *
TL_Timeline::findStrip(const MSG_Address &node) const
{
    for (int i = 0; i < getNumChildren(); ++i)
    {
        TL_Strip *strip = getStrip(i);
        // A strip whose node is gone is passed over, so its address cannot match.
        if (strip && strip->getNode() && strip->getNodeAddress() == node)
            return strip;
    }
    return nullptr;
}

void
TL_Timeline::updateStrips()
{
    // The index advances only past a strip that stays; after a removal the next child has moved
    // into place i. Without a state no strip qualifies, so all children are removed.
    for (int i = 0; i < getNumChildren();)
    {
        TL_Strip *strip = getStrip(i);
        OP_Node *node = strip ? strip->getNode() : nullptr;
        if (node && node->isTimeline() && myState && myState->isClipNode(node))
        {
            ++i;
            continue;
        }
        UI_Feel *child = getChild(i);
        // The child leaves the list before it is deleted, so the canvas never holds a pointer to a
        // dead strip.
        removeChild(child);
        delete child;
    }
    if (!myState)
        return;
    int j = 0;
    // j counts only the timeline nodes and so is a child index, not an entry index: for a timeline
    // node, another kind of node and a second timeline node, the strips compared are 0 and 1.
    for (const TL_State::Entry &entry : myState->getNodeEntries())
    {
        if (!entry.node->isTimeline())
            continue;
        if (j < getNumChildren())
        {
            TL_Strip *strip = getStrip(j);
            if (!strip || strip->getNodeAddress() != entry.address)
                insertChild(j, TL_StripFactory::create(this, entry.node));
        }
        else
            addChild(TL_StripFactory::create(this, entry.node));
        ++j;
    }
}

void
TL_Timeline::updateThumbnails()
{
    if (myState)
    {
        int w = 0, h = 0;
        myState->getThumbnailSize(w, h);
        const bool display = myState->getThumbnailDisplay();
        for (int i = 0; i < getNumChildren(); ++i)
            if (TL_Strip *strip = getStrip(i))
                strip->takeThumbnailSettings(w, h, display);
    }
    // The layout is marked invalid and run at once, because the strips' heights may have changed
    // with the settings. This happens even without a state.
    setLayoutPosted(false);
    setLayoutValid(false);
    layout();
    refresh(UI_REFRESH_POSTED);
}

// -------------------------------------------------------------------- draw

void
TL_Timeline::draw(RE_Render &r)
{
    // Placing comes first because the coordinates read below depend on it.
    place(true);
    if (LO_Look *look = getLook())
    {
        look->setState(isEnabled(), isLocated(), isSelected(), isPressed(), isLocateSensitive(),
                       isPressSensitive());
        // The look receives a pointer to this local, valid only during the draw call. While
        // scrubbing it holds the dragged frame, otherwise the project's current column; with
        // neither, the pointer stays null and no frame is passed.
        int marked = 0;
        const int *data = nullptr;
        if (myDragMode == DRAG_SCRUB)
            marked = myDragFrame, data = &marked;
        else if (myEnvironment && myEnvironment->getProject())
            marked = currentColumn(), data = &marked;
        // With a window of its own the canvas draws from that window's origin; otherwise it draws
        // at its placed position.
        const int x = getOwnWindow() ? 0 : getRawPlacedX();
        const int y = getOwnWindow() ? 0 : getRawPlacedY();
        look->draw(&r, x, y, getRawPlacedWidth(), getRawPlacedHeight(),
                   const_cast<int *>(data));
    }
    drawChildren(r);
}

void
TL_Timeline::goCenter()
{
    if (!myEnvironment || !myEnvironment->getProject() || !myState)
        return;
    const int P = pitch();
    // The middle of the current column is brought to the middle of the view: column 10 at a pitch
    // of 20 gives x = 210, and a width of 400 then gives an offset of 10.
    const int x = currentColumn() * P + P / 2;
    if (UI_Value *ox = myState->getViewOffsetXValue())
    {
        ox->setFloat(float(x - getRequestedWidth() / 2));
        ox->changed(nullptr, UI_VALUE_CHANGED);
    }
    refresh(UI_REFRESH_POSTED);
}

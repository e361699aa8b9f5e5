#include "CE_KeyTimeFeel.h"

#include "CE_AbsCurves.h"
#include "CE_CurveFeelKeys.h"
#include "CE_CurveLook.h"
#include "CE_State.h"
#include "CMD_Manager.h"
#include "FC_BaseStatic.h"
#include "FC_Bezier.h"
#include "FC_Cubic.h"
#include "FC_Interp.h"
#include "FC_Quintic.h"
#include "OP_Node.h"
#include "OP_Notify.h"
#include "PRM_Base.h"
#include "RE_Event.h"
#include "SI_Button.h"
#include "SI_MenuStrip.h"
#include "SI_Notify.h"
#include "UI_Action.h"
#include "UI_ActionSelectMenu.h"
#include "UI_MenuPopper.h"
#include "UT_Color.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

typedef MSG_Handlers<CE_KeyTimeFeel> Handlers;

const MSG_Handlers<CE_KeyTimeFeel> CE_KeyTimeFeel::theHandlers = {
    Handlers::on<&CE_KeyTimeFeel::onSelectMenu>(UI_Action::getTable(), UI_Action::SELECT_MENU),
    Handlers::on<&CE_KeyTimeFeel::onTaken>(UI_Action::getTable(), UI_Action::CUT,
                                           UI_Action::PASTE),
    Handlers::on<&CE_KeyTimeFeel::onNodeChanged>(OP_Notify::getTable(), OP_NOTIFY_CHANGED),
    Handlers::on<&CE_KeyTimeFeel::onNodeDeleted>(OP_Notify::getTable(), OP_NOTIFY_DELETED),
    Handlers::on<&CE_KeyTimeFeel::onNodeRenamed>(OP_Notify::getTable(),
                                                 OP_NOTIFY_LIST_ITEM_RENAMED),
    Handlers::on<&CE_KeyTimeFeel::onNodeRenamed>(OP_Notify::getTable(), OP_NOTIFY_EXTRA_RENAMED),
};

const CE_KeyTimeFeel::MenuRow CE_KeyTimeFeel::theMenu[] = {
    {"Copy", "Copy", 0},
    {"Paste", "Paste", 0},
    {nullptr, nullptr, 0},
    {"Bezier", "Convert Segment to Bezier", 8},
    {"Constant", "Convert Segment to Constant", 1},
    {"Cubic", "Convert Segment to Cubic", 7},
    {"Ease", "Convert Segment to Ease", 4},
    {"Ease in", "Convert Segment to Ease In", 5},
    {"Ease out", "Convert Segment to Ease Out", 6},
    {"Linear", "Convert Segment to Linear", 2},
    {"Quintic", "Convert Segment to Quintic", 9},
};
const int CE_KeyTimeFeel::theMenuSize = int(sizeof(theMenu) / sizeof(theMenu[0]));

bool
CE_KeyTimeFeel::isMenuRowEnabled(int row, int numKeys, bool hasCopied)
{
    if (row < 0 || row >= theMenuSize || !theMenu[row].label)
        return false;
    if (theMenu[row].kind != 0)
        return numKeys > 1;
    if (std::strcmp(theMenu[row].label, "Paste") == 0)
        return hasCopied;
    return true;
}

CE_KeyTimeFeel::CE_KeyTimeFeel(CE_State *state, int colorIndex) : myState(state)
{
    setPickRendered(true);
    if (myState)
        setLook(new CE_CurveLook(this, &myState->getViewport(), UT_Color(), colorIndex));
}

CE_KeyTimeFeel::~CE_KeyTimeFeel()
{
    if (myListening)
        if (OP_Node *node = getNode())
            node->removeListener(getAddress());
    destroySegmentMenu();
}

OP_Node *
CE_KeyTimeFeel::getNode() const
{
    return myNode.isNull() ? nullptr : OP_Node::lookup(myNode);
}

void
CE_KeyTimeFeel::notifyState()
{
    if (myState)
        myState->sendNotify(myState->getAddress(), SI_Notify::STATE_CHANGED);
}

void
CE_KeyTimeFeel::readName()
{
    myName = "";
    OP_Node *node = getNode();
    if (PRM_Base *parm = node ? node->findParm(PRM_Id(myParm)) : nullptr)
        parm->getPath(myName, nullptr);
}

void
CE_KeyTimeFeel::setParm(OP_Node *node, uint32_t parm)
{
    if (myListening)
        if (OP_Node *old = getNode())
            old->removeListener(getAddress());
    myListening = false;
    myParm = parm;
    myNode = node ? node->getAddress() : MSG_Address();
    readName();
    reloadFromNode();
    if (node)
    {
        node->addListener(getAddress());
        myListening = true;
    }
}

void
CE_KeyTimeFeel::resizeSelection()
{
    mySelected.resize(keyCount(), 0);
}

void
CE_KeyTimeFeel::reloadFromNode()
{
    OP_Node *node = getNode();
    if (!node)
        return;
    loadCurve(node);
    const size_t before = mySelected.size();
    resizeSelection();
    if (mySelected.size() != before)
        clearSelection();
    copyToDrag();
    refresh(2);
}

void
CE_KeyTimeFeel::moveSelected(float dtime, float)
{
    restoreTimes();
    const unsigned count = std::min<unsigned>(keyCount(), unsigned(mySelected.size()));
    auto step = [&](unsigned i) {
        if (mySelected[i])
            moveKeyTime(i, std::floor(keyTime(i) + dtime + 0.5f));
    };
    // Keys moving together make room for each other.
    if (dtime >= 0.0f)
        for (unsigned i = count; i-- > 0;)
            step(i);
    else
        for (unsigned i = 0; i < count; ++i)
            step(i);
}

void
CE_KeyTimeFeel::deleteSelected()
{
    bool removed = false;
    for (size_t i = mySelected.size(); i-- > 0;)
    {
        if (!mySelected[i] || i >= keyCount())
            continue;
        removeKeyIndex(unsigned(i));
        mySelected.erase(mySelected.begin() + long(i));
        removed = true;
    }
    resizeSelection();
    if (removed)
        commitChange();
}

void
CE_KeyTimeFeel::clearSelection()
{
    mySelected.assign(mySelected.size(), 0);
}

void
CE_KeyTimeFeel::selectInBox(int xa, int ya, int xb, int yb)
{
    if (!myState)
        return;
    float fa, va, fb, vb;
    myState->getViewport().fromPixel(xa, ya, fa, va);
    myState->getViewport().fromPixel(xb, yb, fb, vb);
    if (fa > fb)
        std::swap(fa, fb);
    if (va > vb)
        std::swap(va, vb);
    mySelected.assign(keyCount(), 0);
    for (unsigned i = 0; i < keyCount(); ++i)
    {
        const float t = keyTime(i);
        mySelected[i] = fa <= t && t <= fb && va <= t && t <= vb;
    }
}

void
CE_KeyTimeFeel::saveDragCopy()
{
    beginChange();
    copyToDrag();
}

void
CE_KeyTimeFeel::commitIfSelected()
{
    // Whatever is selected: a release of this kind always sends.
    commitChange();
    copyToDrag();
}

bool
CE_KeyTimeFeel::isKeySelected(int index) const
{
    return index >= 0 && size_t(index) < mySelected.size() && mySelected[size_t(index)];
}

void
CE_KeyTimeFeel::toggleKeySelection(int index)
{
    if (index >= 0 && size_t(index) < mySelected.size())
        mySelected[size_t(index)] = !mySelected[size_t(index)];
}

void
CE_KeyTimeFeel::selectKey(int index, bool on)
{
    if (index >= 0 && size_t(index) < mySelected.size())
        mySelected[size_t(index)] = on;
}

int
CE_KeyTimeFeel::getNumKeys() const
{
    return int(keyCount());
}

void
CE_KeyTimeFeel::getKey(int index, float &time, float &value) const
{
    time = value = 0.0f;
    const unsigned n = keyCount();
    if (n == 0 || index < 0)
        return;
    time = value = keyTime(std::min(unsigned(index), n - 1));
}

void
CE_KeyTimeFeel::setKey(int index, float time, float)
{
    const int n = getNumKeys();
    if (index < 0 || index >= n)
        return;
    if (index > 0)
        time = std::max(time, keyTime(unsigned(index - 1)));
    if (index + 1 < n)
        time = std::min(time, keyTime(unsigned(index + 1)));
    moveKeyTime(unsigned(index), time);
    commitChange();
    notifyState();
    refresh(2);
}

void
CE_KeyTimeFeel::deleteKey(int index)
{
    beginChange();
    if (index >= 0 && unsigned(index) < keyCount())
    {
        removeKeyIndex(unsigned(index));
        if (size_t(index) < mySelected.size())
            mySelected.erase(mySelected.begin() + index);
        resizeSelection();
    }
    commitChange();
    notifyState();
}

const FC_Interp *
CE_KeyTimeFeel::getSegmentInterp(int index) const
{
    const FC_BaseStatic &segments = getSegments();
    if (index < 0 || unsigned(index) >= segments.getNumSegments())
        return nullptr;
    return segments.getSegment(unsigned(index));
}

bool
CE_KeyTimeFeel::evaluate(float time, float &value) const
{
    const unsigned n = keyCount();
    value = n == 0 ? 0.0f : std::min(std::max(time, keyTime(0)), keyTime(n - 1));
    return true;
}

int
CE_KeyTimeFeel::insertKeyAt(float frame)
{
    const unsigned count = keyCount();
    const unsigned index = insertKeyTime(std::floor(frame + 0.5f));
    if (myState && myState->getCanvas())
        myState->getCanvas()->deselectAllKeys();
    else
        clearSelection();
    notifyState();
    if (keyCount() > count)
        mySelected.insert(mySelected.begin() + std::min<size_t>(index, mySelected.size()), 0);
    resizeSelection();
    selectKey(int(index), true);
    return int(index);
}

void
CE_KeyTimeFeel::setSegmentInterp(int index, int kind)
{
    FC_BaseStatic &segments = getSegments();
    if (index < 0 || unsigned(index) >= segments.getNumSegments())
        return;
    if (FC_Interp *segment = FC_Interp::create(kind))
        if (!segments.setSegment(unsigned(index), segment))
            delete segment;
}

MSG_Message *
CE_KeyTimeFeel::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [&] { return CE_AbsCurve::handleMessage(msg); });
}

bool
CE_KeyTimeFeel::onSelectMenu(const UI_ActionSelectMenu &action)
{
    const int kind = CEsegmentKindOf(action.getName());
    if (kind == 0 || kind == FC_INTERP_EXPRESSION)
        return false;
    beginChange();
    setSegmentInterp(myMenuSegment, kind);
    commitChange();
    refresh(2);
    return true;
}

void
CE_KeyTimeFeel::onTaken(const UI_Action &)
{
}

void
CE_KeyTimeFeel::onNodeChanged(const OP_Notify &)
{
    reloadFromNode();
    refresh(2);
    notifyState();
}

void
CE_KeyTimeFeel::onNodeDeleted(const OP_Notify &)
{
    // The node goes with its listener list.
    myListening = false;
}

void
CE_KeyTimeFeel::onNodeRenamed(const OP_Notify &)
{
    readName();
    refresh(2);
}

// --- Pointer and menu ---------------------------------------------------

void
CE_KeyTimeFeel::toCurve(RE_Event &event, float &frame, float &value) const
{
    frame = value = 0.0f;
    if (myState)
        myState->getViewport().fromPixel(event.getX(), event.getY(), frame, value);
}

bool
CE_KeyTimeFeel::holdsGrab() const
{
    return getGrabFeel() == this;
}

void
CE_KeyTimeFeel::leftPress(RE_Event &event)
{
    toCurve(event, myPressFrame, myPressValue);
    CE_AbsCurves *canvas = myState ? myState->getCanvas() : nullptr;
    const int kind = (event.getData() >> 24) & 0xFF;
    const int index = event.getData() & 0xFFFFFF;
    myMoved = false;
    if (event.isCtrlDown())
    {
        beginChange();
        myPicked = insertKeyAt(myPressFrame);
        commitChange();
        myDragMode = DRAG_KEY;
    }
    else if (kind == CE_CurveLook::PICK_KEY)
    {
        myPicked = index;
        if (event.isShiftDown())
            toggleKeySelection(index);
        else if (!isKeySelected(index))
        {
            if (canvas)
                canvas->deselectAllKeys();
            else
                clearSelection();
            selectKey(index, true);
        }
        myDragMode = DRAG_KEY;
    }
    else if (kind == CE_CurveLook::PICK_OUT_HANDLE || kind == CE_CurveLook::PICK_IN_HANDLE)
    {
        myPicked = index;
        myDragMode = kind == CE_CurveLook::PICK_OUT_HANDLE ? DRAG_HANDLE1 : DRAG_HANDLE2;
        const bool first = myDragMode == DRAG_HANDLE1;
        const FC_Interp *interp = getSegmentInterp(first ? index : index - 1);
        myHandleStart1 = myHandleStart2 = 0.0f;
        if (const auto *b = dynamic_cast<const FC_Bezier *>(interp))
        {
            myHandleStart1 = first ? b->getHandle1X() : b->getHandle2X();
            myHandleStart2 = first ? b->getHandle1Y() : b->getHandle2Y();
        }
        else if (const auto *q = dynamic_cast<const FC_Quintic *>(interp))
        {
            myHandleStart1 = first ? q->getStartCurvature() : q->getEndCurvature();
            myHandleStart2 = first ? q->getStartSlope() : q->getEndSlope();
        }
        else if (const auto *c = dynamic_cast<const FC_Cubic *>(interp))
            myHandleStart2 = first ? c->getStartSlope() : c->getEndSlope();
    }
    else
    {
        beginChange();
        myPicked = 0;
        myDragMode = DRAG_LINE;
        if (canvas)
            canvas->deselectAllKeys();
        mySelected.assign(mySelected.size(), 1);
    }
    setGrab(true);
    refresh(2);
}

void
CE_KeyTimeFeel::dragHandle(float df, float dv)
{
    const bool first = myDragMode == DRAG_HANDLE1;
    const int segment = first ? myPicked : myPicked - 1;
    FC_BaseStatic &segments = getSegments();
    if (segment < 0 || unsigned(segment) >= segments.getNumSegments())
        return;
    float f0, f1, v;
    getKey(segment, f0, v);
    getKey(segment + 1, f1, v);
    const float span = f1 - f0;
    const float fraction = myHandleStart1 + (span != 0.0f ? df / span : 0.0f);
    FC_Interp *interp = segments.getSegment(unsigned(segment));
    if (auto *b = dynamic_cast<FC_Bezier *>(interp))
    {
        const float x = std::min(std::max(fraction, 0.0f), 1.0f);
        if (first)
            b->setHandle1(x, myHandleStart2 + dv);
        else
            b->setHandle2(x, myHandleStart2 + dv);
    }
    else if (auto *q = dynamic_cast<FC_Quintic *>(interp))
    {
        if (first)
        {
            q->setStartCurvature(fraction);
            q->setStartSlope(myHandleStart2 + dv);
        }
        else
        {
            q->setEndCurvature(fraction);
            q->setEndSlope(myHandleStart2 + dv);
        }
    }
    else if (auto *c = dynamic_cast<FC_Cubic *>(interp))
    {
        if (first)
            c->setStartSlope(myHandleStart2 + 0.2f * dv);
        else
            c->setEndSlope(myHandleStart2 + 0.2f * dv);
    }
}

void
CE_KeyTimeFeel::leftDrag(RE_Event &event)
{
    if (!holdsGrab())
        return;
    float frame, value;
    toCurve(event, frame, value);
    const float df = frame - myPressFrame, dv = value - myPressValue;
    CE_AbsCurves *canvas = myState ? myState->getCanvas() : nullptr;
    switch (myDragMode)
    {
    case DRAG_KEY:
        if (!myMoved)
        {
            if (canvas)
                canvas->beginKeyDrag();
            else
                saveDragCopy();
            myMoved = true;
        }
        if (canvas)
            canvas->moveSelectedKeys(df, dv);
        else
            moveSelected(df, dv);
        break;
    case DRAG_HANDLE1:
    case DRAG_HANDLE2:
        dragHandle(df, dv);
        break;
    default:
        // A drag of the line moves nothing: key values cannot change.
        return;
    }
    refresh(2);
}

void
CE_KeyTimeFeel::leftRelease(RE_Event &)
{
    if (!holdsGrab())
        return;
    // Moved or not, the release sends: every key-time feel commits at the
    // canvas's commit.
    CE_AbsCurves *canvas = myState ? myState->getCanvas() : nullptr;
    if (canvas)
        canvas->commitKeyDrag();
    else
        commitIfSelected();
    setGrab(false);
    notifyState();
    refresh(2);
}

void
CE_KeyTimeFeel::rightPress(RE_Event &event)
{
    openSegmentMenu(event);
}

void
CE_KeyTimeFeel::rightRelease(RE_Event &event)
{
    if (myPopper)
        myPopper->release(event);
    myDragMode = DRAG_NONE;
}

void
CE_KeyTimeFeel::openSegmentMenu(RE_Event &event)
{
    float frame, value;
    toCurve(event, frame, value);
    const int n = getNumKeys();
    int k = 0;
    while (k < n && keyTime(unsigned(k)) <= frame + 0.00001f)
        ++k;
    if (!(n == 1 || (k >= 1 && k < n)))
        return;
    if (!myMenu)
    {
        myMenu = new SI_MenuStrip(-1);
        CMD_Manager *commands = CMD_Manager::get();
        myItems.assign(size_t(theMenuSize), nullptr);
        for (int i = 0; i < theMenuSize; ++i)
        {
            const MenuRow &row = theMenu[i];
            if (!row.label)
                myMenu->addSeparator();
            else if (CMD_Command *command =
                         commands ? commands->findCommand(nullptr, row.command) : nullptr)
                myItems[size_t(i)] = myMenu->addItem(row.label, command);
        }
    }
    const bool copied = myState && myState->getCopiedCurve();
    for (int i = 0; i < theMenuSize; ++i)
        if (SI_Button *item = myItems[size_t(i)])
            item->setEnabled(isMenuRowEnabled(i, n, copied));
    myMenuSegment = k - 1;
    if (!myPopper)
        myPopper = new UI_MenuPopper(this, UI_MenuPopper::AT_POINTER);
    if (!myPopper->isOpen())
    {
        myDragMode = DRAG_MENU;
        myPopper->popup(myMenu, event);
    }
}

bool
CE_KeyTimeFeel::isMenuEntryEnabled(const char *label) const
{
    for (int i = 0; i < theMenuSize && size_t(i) < myItems.size(); ++i)
        if (theMenu[i].label && std::strcmp(theMenu[i].label, label) == 0)
            return myItems[size_t(i)] && myItems[size_t(i)]->isEnabled();
    return false;
}

void
CE_KeyTimeFeel::destroySegmentMenu()
{
    delete myPopper;
    myPopper = nullptr;
    delete myMenu;
    myMenu = nullptr;
    myItems.clear();
}

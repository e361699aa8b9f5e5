/*
 * Shows the curves of a parameter list in one embedded curve editor and keys them together.
 * createFeels makes the curve state once and, on each call, a work area bound to it with one
 * toggle per list member; the state stays across builds, while the work area belongs to the feel
 * tree. The key queries read the members through memberCurves, and the key edits post actions
 * between beginChange and endChange instead of altering the curves in place. refresh carries the
 * panel's auto-key mode into the curve state.
 */
#include "NP_ParmCurveEditor.h"

#include "CE_CurveToggle.h"
#include "CE_CurvesFeel.h"
#include "CE_State.h"
#include "CE_WorkArea.h"
#include "FC_AnimCurve.h"
#include "NP_AlignedContainer.h"
#include "NP_Hierarchy.h"
#include "NP_State.h"
#include "OP_Action.h"
#include "OP_ActionParmSample.h"
#include "OP_ActionSetAnimCurve.h"
#include "OP_Node.h"
#include "OS_Printf.h"
#include "PRM_AnimCurve.h"
#include "PRM_StaticList.h"
#include "SI_Container.h"
#include "SI_Expandable.h"
#include "UI_LayoutHorizontal.h"
#include "UI_LayoutVertical.h"
#include "UI_Value.h"

NP_ParmCurveEditor::NP_ParmCurveEditor(OP_Node *node, PRM_Base *parm, NP_State *state)
    : NP_List(node, parm, state)
{
}

NP_ParmCurveEditor::~NP_ParmCurveEditor()
{
    // The work area goes with the feels, which the base deletes; the curve
    // state outlives them.
    if (UI_Feel *top = getTopFeel())
    {
        // Cleared before the delete, so that the base destructor is not left with a pointer to a
        // deleted tree.
        setTopFeel(nullptr);
        delete top;
    }
    // The work area was a child in that tree, so the pointer is only dropped; a delete here would
    // free it twice.
    myWorkArea = nullptr;
    delete myCurveState;
    myCurveState = nullptr;
}

void
NP_ParmCurveEditor::initialize()
{
}

// Members of another type are skipped, and a parameter that is no PRM_List gives an empty vector,
// so callers loop without a null check. The list is walked anew on every call; nothing is cached.
std::vector<PRM_AnimCurve *>
NP_ParmCurveEditor::memberCurves() const
{
    std::vector<PRM_AnimCurve *> out;
    if (auto *list = dynamic_cast<PRM_List *>(getParm()))
        for (unsigned i = 0; i < list->getNumParms(); ++i)
            if (auto *curve = dynamic_cast<PRM_AnimCurve *>(list->getParm(i)))
                out.push_back(curve);
    return out;
}

UI_Feel *
NP_ParmCurveEditor::createFeels(int, NP_Base *, bool, bool)
{
    // A PRM_StaticList is demanded here, while memberCurves takes any PRM_List; another parameter
    // yields an error line and no feels.
    auto *list = dynamic_cast<PRM_StaticList *>(getParm());
    if (!list)
    {
        OSerrorPrintf("File %s, line %d should not have been reached:\n\t%s\n",
                      OSreportPath(__FILE__), __LINE__, "Something is masquerading as a parm list");
        return nullptr;
    }
    NP_State *state = getState();
    COPUI_Environment *environment = state ? state->getEnvironment() : nullptr;
    auto *level = new NP_Hierarchy(this);
    auto *expandable = new SI_Expandable();
    if (!myCurveState)
        myCurveState = new CE_State(environment);
    // Both modes are set on every build, also when the state is kept from an earlier one. Without
    // a panel state auto-key is off.
    myCurveState->setParmMode(false);
    myCurveState->setAutoKey(state && state->getAutoKey());

    auto *area = new SI_Container(true, 5, new UI_LayoutHorizontal(2, 2, 0, 0, false));
    myWorkArea = new CE_WorkArea(false, environment, myCurveState);
    // The curve state outlives a single work area, so each build has to point it at the new
    // canvas.
    myCurveState->setCanvas(myWorkArea->getCanvas());
    area->addChild(myWorkArea);

    auto *toggles = new SI_Container(true, 1, new UI_LayoutHorizontal(5, 0, 0, 0, false));
    if (UI_Feel *header = buildHeader(nullptr, false, 2))
        toggles->addChild(header);
    // The index counts every member, curve-valued or not, so a toggle's number is its position in
    // the list.
    for (unsigned i = 0; i < list->getNumParms(); ++i)
        toggles->addChild(new CE_CurveToggle(environment, myWorkArea->getCanvas(), getNode(),
                                             list->getParm(i), int(i)));

    // The unit square with a margin of 0.1 on every side.
    myCurveState->getViewport().setValueRange(1.1f, -0.1f);
    // The two calls take their ends in opposite order: values from 1.1 down to -0.1, times from
    // -0.1 up to 1.1.
    myCurveState->getViewport().setTimeRange(-0.1f, 1.1f);

    auto *column = new SI_Container(true, 0, new UI_LayoutVertical(0, 0, 0, 0, false));
    column->addChild(toggles);
    column->addChild(area);
    myWorkArea->getCanvas()->setPreferredSize(1, 200);
    auto *row = new SI_Container(true, 0, new UI_LayoutHorizontal(0, 0, 0, 0, false));
    row->addChild(column);
    auto *aligned = new NP_AlignedContainer(state ? state->getAlignValue() : nullptr);
    addAnimateControls(aligned, false);
    row->addChild(aligned);
    expandable->addChild(row);

    level->addChild(expandable);
    attachHierarchy(level, toggles);
    // A set flag opens the level; a clear one leaves the expanded value as it is rather than
    // closing it.
    if (getParm()->hasFlag(PRM_Base::FLAG_EXPANDED) && getExpandedValue())
        getExpandedValue()->setInt(1);
    setTopFeel(level);
    level->setEnabled(getParm()->hasFlag(PRM_Base::FLAG_ENABLED));
    return level;
}

void
NP_ParmCurveEditor::refresh()
{
    NP_List::refresh();
    NP_State *state = getState();
    // Compared first, so the curve state is touched only when the mode really differs.
    if (myCurveState && state && myCurveState->isAutoKey() != state->getAutoKey())
        myCurveState->setAutoKey(state->getAutoKey());
}

// One animated member is enough; a list without curves is not animated.
bool
NP_ParmCurveEditor::isAnimated() const
{
    for (PRM_AnimCurve *curve : memberCurves())
        if (curve->isAnimated())
            return true;
    return false;
}

// One animated member with a key at the current frame is enough, so true does not mean that all
// have one: of three curves with a key on just the first, the answer is true and addKey still has
// two to consider.
bool
NP_ParmCurveEditor::isKeyAtCurrentTime() const
{
    const UT_Frame now = currentTime();
    for (PRM_AnimCurve *curve : memberCurves())
        if (curve->isAnimated() && curve->isKeyAt(now))
            return true;
    return false;
}

// Every member must be at its default; a list without curves counts as being there.
bool
NP_ParmCurveEditor::isAtDefault() const
{
    for (PRM_AnimCurve *curve : memberCurves())
        if (!curve->isAtDefault())
            return false;
    return true;
}

// Each new key goes into a copy of the member's curve, and the copy is posted as the curve to set;
// the live curve is not changed here.
void
NP_ParmCurveEditor::addKey()
{
    const UT_Frame now = currentTime();
    // The block is recorded even when no member needs a key.
    beginChange("Add key");
    for (PRM_AnimCurve *curve : memberCurves())
    {
        // A key already at this frame is left alone, and a member without a curve has nothing to
        // copy.
        if (curve->isKeyAt(now) || !curve->getCurve())
            continue;
        FC_AnimCurve copy(*curve->getCurve());
        copy.insertKey(now, 0);
        // The copy lives for this pass of the loop only, so its address is good no longer than
        // that.
        post(new OP_ActionSetAnimCurve(getAddress(), OP_ACTION_SET_PARM_ANIM_CURVE,
                                       curve->getId(), &copy, true));
    }
    endChange();
}

// Only members with a key at the current frame get an action. As in addKey, the block is opened
// and closed even when none has.
void
NP_ParmCurveEditor::deleteKey()
{
    const UT_Frame now = currentTime();
    beginChange("Delete key");
    for (PRM_AnimCurve *curve : memberCurves())
        if (curve->getCurve() && curve->isKeyAt(now))
            post(new OP_ActionParmSample(getAddress(), OP_ACTION_DELETE_KEY, curve->getId(),
                                         now));
    endChange();
}

// Being animated is the test here: the current frame goes along with the action but does not
// select the members.
void
NP_ParmCurveEditor::deleteAllKeys()
{
    const UT_Frame now = currentTime();
    beginChange("Delete all keys");
    for (PRM_AnimCurve *curve : memberCurves())
        if (curve->isAnimated())
            post(new OP_ActionParmSample(getAddress(), OP_ACTION_DELETE_ALL_KEYS,
                                         curve->getId(), now));
    endChange();
}

void
NP_ParmCurveEditor::setEnabled(bool on)
{
    UI_Feel *top = getTopFeel();
    if (!top)
        return;
    // The work area is set after the top so that its narrower answer comes last: with the top
    // enabled and shouldWriteKey false, it ends up disabled.
    top->setEnabled(on);
    // The curves take edits only where an edit would be written.
    if (on && myWorkArea)
        myWorkArea->setEnabled(shouldWriteKey());
}

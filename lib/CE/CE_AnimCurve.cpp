/*
 * Keeps two curves in step: the animated curve, which is what gets sent to the node, and the shown
 * curve, built from it at the project's current frame. Edits change the shown curve, are packed
 * back into the animated curve at that frame, and go out as one action when the change depth falls
 * to zero. A node change reloads both curves, while a frame change only rebuilds the shown one.
 * The drag copy is refreshed after each of these, because moving keys starts from it.
 */
#include "CE_AnimCurve.h"

#include "CE_AbsCurves.h"
#include "CE_CurveFeelKeys.h"
#include "CE_CurveLineReader.h"
#include "CE_CurveLook.h"
#include "CE_State.h"
#include "COPUI_Environment.h"
#include "COPUI_Notify.h"
#include "COPUI_Request.h"
#include "FC_Interp.h"
#include "FC_CurveTree.h"
#include "OP_Action.h"
#include "OP_ActionSetAnimCurve.h"
#include "OP_Node.h"
#include "OP_Notify.h"
#include "PJ_Notify.h"
#include "PJ_Project.h"
#include "PRM_AnimCurve.h"
#include "SI_Notify.h"
#include "UI_Action.h"
#include "UI_ActionSelectMenu.h"
#include "UI_ValueName.h"
#include "UT_Color.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"
#include "UT_StrStream.h"
#include "UT_Value.h"

#include <algorithm>
#include <memory>

typedef MSG_Handlers<CE_AnimCurve> Handlers;

const MSG_Handlers<CE_AnimCurve> CE_AnimCurve::theHandlers = {
    Handlers::on<&CE_AnimCurve::onSelectMenu>(UI_Action::getTable(), UI_Action::SELECT_MENU),
    Handlers::on<&CE_AnimCurve::onNodeChanged>(OP_Notify::getTable(), OP_NOTIFY_CHANGED),
    Handlers::on<&CE_AnimCurve::onCurrentSample>(PJ_Notify::getTable(),
                                                 PJ_Notify::CURRENT_SAMPLE_CHANGED),
    Handlers::onThenBase<&CE_AnimCurve::onEnvironmentClose>(COPUI_Notify::getTable(),
                                                            COPUI_Notify::ENVIRONMENT_CLOSE),
};

CE_AnimCurve::CE_AnimCurve(COPUI_Environment *environment, CE_State *state, int colorIndex)
    : CE_PointCurveFeel(state, colorIndex), myEnvironment(environment), myAnimCurve(1)
{
    if (myEnvironment)
        myEnvironment->addListener(getAddress());
}

CE_AnimCurve::~CE_AnimCurve()
{
    if (myEnvironment)
        myEnvironment->removeListener(getAddress());
}

PJ_Project *
CE_AnimCurve::getProject() const
{
    return myEnvironment ? myEnvironment->getProject() : nullptr;
}

void
CE_AnimCurve::reloadFromNode()
{
    OP_Node *node = getNode();
    if (!node)
        return;
    // Without a matching parameter or a curve in it, the animated curve held so far stays and is
    // what the shown curve is rebuilt from.
    auto *parm = dynamic_cast<PRM_AnimCurve *>(node->findParm(PRM_Id(getParmAddress())));
    if (parm && parm->getCurve())
        myAnimCurve = *parm->getCurve();
    // The rebuild resizes the selection flags to the new curve. If their number changes, say from
    // 4 to 5, the old indices may mean other points, so the selection is cleared; with 4 before
    // and after, it is kept.
    const size_t before = mySelected.size();
    rebuildShownCurve();
    if (mySelected.size() != before)
        clearSelection();
    myDragCopy = myCurve;
    refresh(UI_REFRESH_POSTED);
}

// Each early return comes before the assignment, so the last shown curve, its selection and the
// build count stay as they were when there is no project, no value at the frame or no curve to
// build.
void
CE_AnimCurve::rebuildShownCurve()
{
    PJ_Project *project = getProject();
    if (!project)
        return;
    UT_Value value;
    if (!myAnimCurve.evaluate(value, project->getCurrentSample()))
        return;
    std::unique_ptr<FC_Curve> built(myAnimCurve.buildCurve(value));
    if (!built)
        return;
    myCurve = *built;
    ++myBuildCount;
    resizeSelection(true);
}

bool
CE_AnimCurve::setValueAtFrame(bool asKey)
{
    PJ_Project *project = getProject();
    UT_Value packed;
    // Packing comes first, so a failure returns before the animated curve is touched.
    if (!project || !myAnimCurve.packCurve(packed, &myCurve))
        return false;
    const UT_Frame frame = project->getCurrentSample();
    // An animated curve that has keys gets a key at the frame even when asKey is false; only one
    // with 0 keys and no forced key has its constant replaced.
    if (asKey || myAnimCurve.getNumKeys() > 0)
        myAnimCurve.setKey(packed, frame, FC_BaseStatic::SPLIT_REPLACE);
    else
        myAnimCurve.setValueAt(packed, frame);
    return true;
}

void
CE_AnimCurve::storeCurveAtTime()
{
    // A curve that no longer packs stores nothing; the unchanged animated
    // curve still goes out, and the node's answer restores the shown one.
    storeEdit();
    commitChange();
    myDragCopy = myCurve;
}

void
CE_AnimCurve::beginChange()
{
    ++myChangeDepth;
}

void
CE_AnimCurve::commitChange()
{
    // From depth 2 a commit goes to 1 and sends nothing; from 1 it reaches 0 and posts. A commit
    // without a beginChange stays at 0 and posts at once, which storeCurveAtTime relies on.
    myChangeDepth = std::max(0, myChangeDepth - 1);
    if (myChangeDepth != 0)
        return;
    const COPUI_Request request(getAddress());
    // The whole animated curve is sent, not just the edit, so the edit must be stored in it
    // beforehand.
    request.post(new OP_ActionSetAnimCurve(getAddress(), OP_ACTION_SET_PARM_ANIM_CURVE,
                                           PRM_Id(getParmAddress()), &myAnimCurve, true),
                 getNodeAddress());
}

void
CE_AnimCurve::moveSelected(float dtime, float dvalue)
{
    // The shown curve's input is no time: nothing is rounded, and a curve
    // without points moves its constant.
    CEmoveSelectedKeys(myCurve, myDragCopy, mySelected, true, dtime, dvalue, false);
}

void
CE_AnimCurve::commitIfSelected()
{
    storeCurveAtTime();
}

void
CE_AnimCurve::storeEdit()
{
    // Without a state this counts as auto-key off.
    setValueAtFrame(getState() && getState()->isAutoKey());
}

void
CE_AnimCurve::keyRemoved(unsigned index)
{
    myAnimCurve.removeKey(index);
}

bool
CE_AnimCurve::setFromText(const char *line)
{
    if (!getNode())
        return false;
    UT_ErrorList errors;
    // The list is pushed before reading and popped on the single path after it, so errors land in
    // this local list and vanish with it.
    UT_ErrorMgr::get()->pushErrorList(&errors);
    CE_CurveLineReader reader;
    std::unique_ptr<FC_Curve> curve;
    if (reader.readLine(line))
        if (const FRD_Value *value = reader.getSingleValue())
            curve.reset(FCcurveFromTree(*value, UT_Value::FLOAT));
    UT_ErrorMgr::get()->popErrorList();
    // Text that gives no single curve still returns true and leaves the curve alone; false means
    // only that there is no node.
    if (!curve)
        return true;
    takeCurve(*curve, false);
    return true;
}

int
CE_AnimCurve::insertKeyAt(float x)
{
    PJ_Project *project = getProject();
    if (!project)
        return -1;
    // Opened only after the project check, so the -1 return leaves the change depth balanced.
    beginChange();
    const UT_Frame frame = project->getCurrentSample();
    unsigned key = 0;
    // Auto-key makes a key at the frame to hold the point; otherwise the nearest existing key is
    // used, with a negative index raised to 0.
    if (getState() && getState()->isAutoKey())
        key = myAnimCurve.insertKey(frame, FC_BaseStatic::SPLIT_REPLACE);
    else
        key = unsigned(std::max(0, myAnimCurve.getNearestKeyIndex(frame)));
    myCurve.insertKey(UT_Frame(x), FC_BaseStatic::SPLIT_REPLACE);
    const unsigned point = myAnimCurve.insertKey(key, UT_Frame(x), FC_BaseStatic::SPLIT_REPLACE);
    // The flags must cover the new point before it can be selected, and the canvas deselects the
    // keys of all its curves so that it ends up alone.
    resizeSelection(true);
    if (getState() && getState()->getCanvas())
        getState()->getCanvas()->deselectAllKeys();
    else
        clearSelection();
    selectKey(int(point), true);
    commitChange();
    return int(point);
}

void
CE_AnimCurve::setSegmentKind(int index, int kind)
{
    if (!getProject() || index < 0 || unsigned(index) >= myCurve.getNumSegments())
        return;
    std::unique_ptr<FC_Interp> segment(FC_Interp::create(kind));
    if (!segment)
        return;
    beginChange();
    // The shown curve is stored first so that the rebuild below, which replaces it from the
    // animated curve, does not lose edits held only there.
    setValueAtFrame(false);
    myAnimCurve.setInterp(unsigned(index), *segment);
    rebuildShownCurve();
    commitChange();
}

MSG_Message *
CE_AnimCurve::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [&] { return CE_PointCurveFeel::handleMessage(msg); });
}

// The expression segment is not chosen from this curve's menu.
const MSG_Handlers<CE_AnimCurve> CE_AnimCurve::theSegmentKinds = {
    Handlers::on<&CE_AnimCurve::onSegmentKind<FC_INTERP_CONSTANT>>(UI_ValueName::getTable(),
                                                                   UI_ValueName::SEGMENT_CONSTANT),
    Handlers::on<&CE_AnimCurve::onSegmentKind<FC_INTERP_LINEAR>>(UI_ValueName::getTable(),
                                                                 UI_ValueName::SEGMENT_LINEAR),
    Handlers::on<&CE_AnimCurve::onSegmentKind<FC_INTERP_EASE>>(UI_ValueName::getTable(),
                                                               UI_ValueName::SEGMENT_EASE),
    Handlers::on<&CE_AnimCurve::onSegmentKind<FC_INTERP_EASEIN>>(UI_ValueName::getTable(),
                                                                 UI_ValueName::SEGMENT_EASEIN),
    Handlers::on<&CE_AnimCurve::onSegmentKind<FC_INTERP_EASEOUT>>(UI_ValueName::getTable(),
                                                                  UI_ValueName::SEGMENT_EASEOUT),
    Handlers::on<&CE_AnimCurve::onSegmentKind<FC_INTERP_CUBIC>>(UI_ValueName::getTable(),
                                                                UI_ValueName::SEGMENT_CUBIC),
    Handlers::on<&CE_AnimCurve::onSegmentKind<FC_INTERP_BEZIER>>(UI_ValueName::getTable(),
                                                                 UI_ValueName::SEGMENT_BEZIER),
    Handlers::on<&CE_AnimCurve::onSegmentKind<FC_INTERP_QUINTIC>>(UI_ValueName::getTable(),
                                                                  UI_ValueName::SEGMENT_QUINTIC),
};

bool
CE_AnimCurve::onSelectMenu(const UI_ActionSelectMenu &action)
{
    return UI_ValueName::handle(theSegmentKinds, *this, action);
}

void
CE_AnimCurve::setMenuSegmentKind(int kind)
{
    setSegmentKind(myMenuSegment, kind);
    refresh(UI_REFRESH_POSTED);
}

void
CE_AnimCurve::onNodeChanged(const OP_Notify &)
{
    reloadFromNode();
    refresh(UI_REFRESH_POSTED);
}

void
CE_AnimCurve::onCurrentSample(const PJ_Notify &)
{
    // The selection is not cleared here, unlike after a node change; the flags are only resized to
    // the curve at the new frame.
    rebuildShownCurve();
    myDragCopy = myCurve;
    refresh(UI_REFRESH_POSTED);
}

void
CE_AnimCurve::onEnvironmentClose(const COPUI_Notify &)
{
    if (myEnvironment)
        myEnvironment->removeListener(getAddress());
    // With the pointer null the destructor does not unregister again, and getProject gives null,
    // so later rebuilds and edits that need a project return early.
    myEnvironment = nullptr;
}

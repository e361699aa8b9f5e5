#include "CE_CurveFeel.h"

#include "CE_AbsCurves.h"
#include "CE_CurveFeelKeys.h"
#include "CE_CurveLook.h"
#include "CE_State.h"
#include "COPUI_Action.h"
#include "COPUI_Request.h"
#include "FC_Interp.h"
#include "OP_Action.h"
#include "OP_ActionSetCurve.h"
#include "OP_Node.h"
#include "OP_Notify.h"
#include "PRM_Id.h"
#include "PRM_Parm.h"
#include "SI_Notify.h"
#include "UI_Action.h"
#include "UI_ActionSelectMenu.h"
#include "UT_Color.h"
#include "UT_StrStream.h"
#include "UT_Value.h"

#include <cmath>

typedef MSG_Handlers<CE_CurveFeel> Handlers;

const MSG_Handlers<CE_CurveFeel> CE_CurveFeel::theHandlers = {
    Handlers::on<&CE_CurveFeel::onSelectMenu>(UI_Action::getTable(), UI_Action::SELECT_MENU),
    Handlers::on<&CE_CurveFeel::onCopy>(UI_Action::getTable(), UI_Action::COPY),
    Handlers::on<&CE_CurveFeel::onPaste>(UI_Action::getTable(), UI_Action::PASTE),
    Handlers::on<&CE_CurveFeel::onCut>(UI_Action::getTable(), UI_Action::CUT),
    Handlers::on<&CE_CurveFeel::onExprEdit>(COPUI_Action::getTable(), COPUI_Action::EXPREDIT),
    Handlers::on<&CE_CurveFeel::onNodeChanged>(OP_Notify::getTable(), OP_NOTIFY_CHANGED),
};

CE_CurveFeel::CE_CurveFeel(CE_State *state, int colorIndex)
    : CE_PointCurveFeel(state, colorIndex), myCurve(UT_Value::FLOAT), myDragCopy(UT_Value::FLOAT)
{
}

CE_CurveFeel::~CE_CurveFeel()
{
    myContext.reset();
    destroySegmentMenu();
}

PRM_Parm *
CE_CurveFeel::getParm() const
{
    OP_Node *node = getNode();
    return node ? node->getParm(PRM_Id(getParmAddress())) : nullptr;
}

void
CE_CurveFeel::nodeChanging()
{
    myContext.reset();
}

void
CE_CurveFeel::resizeSelection(bool keepFlags)
{
    const size_t n = myCurve.getNumKeys();
    if (!keepFlags)
        mySelected.assign(n, 0);
    else
        mySelected.resize(n, 0);
}

void
CE_CurveFeel::reloadFromNode()
{
    if (!getNode())
        return;
    if (PRM_Parm *parm = getParm())
        if (const FC_Curve *curve = parm->getCurve())
            myCurve = *curve;
    const size_t before = mySelected.size();
    resizeSelection(true);
    if (mySelected.size() != before)
        clearSelection();
    setLayoutValid(false);
    layout();
    refresh(UI_REFRESH_POSTED);
}

void
CE_CurveFeel::replaceCurve(const FC_Curve &curve)
{
    myCurve = curve;
    resizeSelection(true);
}

void
CE_CurveFeel::commitChange()
{
    const COPUI_Request request(getAddress());
    request.post(new OP_ActionSetCurve(getAddress(), OP_ACTION_SET_PARM_CURVE, PRM_Id(getParmAddress()),
                                       myCurve, true),
                 getNodeAddress());
}

void
CE_CurveFeel::moveSelected(float dtime, float dvalue)
{
    CEmoveSelectedKeys(myCurve, myDragCopy, mySelected, myWholeCurve, dtime, dvalue);
}

void
CE_CurveFeel::deleteSelected()
{
    if (myCurve.getNumKeys() == 0)
        return;
    bool removed = false;
    for (size_t i = mySelected.size(); i-- > 0;)
    {
        if (!mySelected[i] || i >= myCurve.getNumKeys())
            continue;
        if (!removed)
            beginChange();
        myCurve.removeKey(unsigned(i));
        mySelected.erase(mySelected.begin() + long(i));
        removed = true;
    }
    resizeSelection(true);
    if (removed)
        commitChange();
}

void
CE_CurveFeel::clearSelection()
{
    mySelected.assign(mySelected.size(), 0);
    myWholeCurve = false;
}

void
CE_CurveFeel::selectInBox(int xa, int ya, int xb, int yb)
{
    if (getState())
        CEselectKeysInBox(myCurve, getState()->getViewport(), xa, ya, xb, yb, mySelected);
}

void
CE_CurveFeel::saveDragCopy()
{
    beginChange();
    myDragCopy = myCurve;
}

void
CE_CurveFeel::commitIfSelected()
{
    for (char on : mySelected)
        if (on)
        {
            commitChange();
            break;
        }
    myDragCopy = myCurve;
}

int
CE_CurveFeel::getNumKeys() const
{
    return int(myCurve.getNumKeys());
}

void
CE_CurveFeel::getKey(int index, float &time, float &value) const
{
    CEgetCurveKey(myCurve, index, time, value);
}

void
CE_CurveFeel::setKey(int index, float time, float value)
{
    if (!CEsetCurveKey(myCurve, index, time, value))
        return;
    commitChange();
    notifyState();
    refresh(UI_REFRESH_POSTED);
}

void
CE_CurveFeel::deleteKey(int index)
{
    beginChange();
    if (index >= 0 && unsigned(index) < myCurve.getNumKeys())
    {
        myCurve.removeKey(unsigned(index));
        if (size_t(index) < mySelected.size())
            mySelected.erase(mySelected.begin() + index);
        resizeSelection(true);
    }
    commitChange();
    // The key rows follow, as after a key edit.
    notifyState();
}

const FC_Interp *
CE_CurveFeel::getSegmentInterp(int index) const
{
    if (index < 0 || unsigned(index) >= myCurve.getNumSegments())
        return nullptr;
    return myCurve.getSegment(unsigned(index));
}

float
CE_CurveFeel::getConstantValue() const
{
    return myCurve.getDefaultValue().getFloat();
}

bool
CE_CurveFeel::evaluate(float time, float &value) const
{
    pushEvalContext();
    UT_Value out;
    const bool ok = myCurve.evaluate(out, UT_Frame(time));
    popEvalContext();
    if (ok)
        value = out.getType() == UT_Value::INT ? float(out.getInt()) : out.getFloat();
    return ok;
}

bool
CE_CurveFeel::getCurveText(UT_CharString &out) const
{
    UT_StrStream stream;
    const bool ok = myCurve.write(stream);
    out = stream.getString() ? stream.getString() : "";
    return ok;
}

void
CE_CurveFeel::pushEvalContext() const
{
    myContext.push(getNode());
}

void
CE_CurveFeel::popEvalContext() const
{
    myContext.pop();
}

int
CE_CurveFeel::insertKeyAt(float frame)
{
    const float t = std::floor(frame + 0.5f);
    const unsigned count = myCurve.getNumKeys();
    const unsigned index = myCurve.insertKey(UT_Frame(t), 0);
    if (getState() && getState()->getCanvas())
        getState()->getCanvas()->deselectAllKeys();
    else
        clearSelection();
    notifyState();
    if (myCurve.getNumKeys() > count)
        mySelected.insert(mySelected.begin() + std::min<size_t>(index, mySelected.size()), 0);
    resizeSelection(true);
    selectKey(int(index), true);
    return int(index);
}

void
CE_CurveFeel::setSegmentInterp(int index, int kind)
{
    if (index < 0 || unsigned(index) >= myCurve.getNumSegments())
        return;
    if (FC_Interp *segment = FC_Interp::create(kind))
        myCurve.setSegment(unsigned(index), segment);
}

MSG_Message *
CE_CurveFeel::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [&] { return CE_ParmCurveFeel::handleMessage(msg); });
}

void
CE_CurveFeel::onCopy(const UI_Action &)
{
    if (getState())
        getState()->setCopiedCurve(&myCurve);
}

void
CE_CurveFeel::onPaste(const UI_Action &)
{
    const FC_Curve *copied = getState() ? getState()->getCopiedCurve() : nullptr;
    if (!copied)
        return;
    beginChange();
    replaceCurve(*copied);
    commitChange();
    refresh(UI_REFRESH_POSTED);
}

void
CE_CurveFeel::onCut(const UI_Action &)
{
}

void
CE_CurveFeel::onNodeChanged(const OP_Notify &)
{
    reloadFromNode();
    refresh(UI_REFRESH_POSTED);
    notifyState();
}

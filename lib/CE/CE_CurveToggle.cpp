/*
 * Turns a button's on/off state into a curve on the canvas and a flag on the node. Switching on
 * resolves the stored addresses to live objects, builds a feel suited to the parameter's type and
 * the state's mode, and hands it to the canvas first and the state second. Switching off undoes
 * this in reverse order. The flag change travels as a posted action and not as a direct write to
 * the node.
 */
#include "CE_CurveToggle.h"

#include "CE_AbsCurves.h"
#include "CE_AnimCurve.h"
#include "CE_AnimFeel.h"
#include "CE_CurveFeel.h"
#include "CE_ShapeFeel.h"
#include "CE_State.h"
#include "COPUI_Request.h"
#include "OP_Action.h"
#include "OP_ActionParmFlag.h"
#include "OP_Node.h"
#include "OP_ParmGroup.h"
#include "PRM_AnimCurve.h"
#include "PRM_Parm.h"
#include "PRM_Shape.h"
#include "UI_Value.h"
#include "UT_CharString.h"

CE_CurveToggle::CE_CurveToggle(COPUI_Environment *environment, CE_AbsCurves *canvas,
                               OP_Node *node, PRM_Base *parm, int colorIndex)
    : SI_Button("", UI_Button::TOGGLE, 9, 0, 0, 0, 2, 1), myEnvironment(environment),
      myColorIndex(colorIndex), myCanvas(canvas ? canvas->getAddress() : MSG_Address()),
      myNode(node ? node->getAddress() : MSG_Address()), myParm(parm ? parm->getId() : PRM_Id()),
      myState(canvas ? canvas->getState() : nullptr)
{
    // A null parameter gives the title "UNNAMED"; a parameter whose label lookup leaves no buffer
    // gives an empty title.
    UT_CharString label;
    if (node && parm && node->getParmGroup())
        node->getParmGroup()->getLabelOfId(parm->getId(), label);
    setText(parm ? (label.buffer() ? label.buffer() : "") : "UNNAMED");
    // The canvas is asked first, so a curve it already shows just turns the button on and no
    // second feel is built.
    if (canvas && node && canvas->hasCurve(node, MSG_Address(myParm.getValue())))
        setSelected(true);
    else if (parm && (parm->getFlags() & CURVES_FLAG))
        // The flag is already set on the node: only the curve is shown.
        setSelected(showCurve());
}

CE_CurveToggle::~CE_CurveToggle() = default;

OP_Node *
CE_CurveToggle::getNode() const
{
    return myNode.isNull() ? nullptr : OP_Node::lookup(myNode);
}

PRM_Base *
CE_CurveToggle::getParm() const
{
    OP_Node *node = getNode();
    // An id value of 0 means no parameter, so the node isn't searched for it.
    return node && myParm.getValue() ? node->findParm(myParm) : nullptr;
}

CE_AbsCurves *
CE_CurveToggle::getCanvas() const
{
    return myCanvas.isNull() ? nullptr : dynamic_cast<CE_AbsCurves *>(UI_Object::lookup(myCanvas));
}

CE_AbsCurve *
CE_CurveToggle::createCurveFeel()
{
    OP_Node *node = getNode();
    PRM_Base *parm = getParm();
    if (!node || !parm || !myState)
        return nullptr;
    const uint32_t id = myParm.getValue();
    const bool parmMode = myState->isParmMode();
    // Outside parameter mode this test and the next both fail, which leaves the animation curve as
    // the one kind that still gets a feel there.
    if (dynamic_cast<PRM_Parm *>(parm) && parmMode)
    {
        auto *feel = new CE_CurveFeel(myState, myColorIndex);
        feel->setParm(node, id);
        return feel;
    }
    if (dynamic_cast<PRM_Shape *>(parm) && parmMode)
    {
        auto *feel = new CE_ShapeFeel(myState, myColorIndex);
        feel->setParm(node, id);
        return feel;
    }
    if (dynamic_cast<PRM_AnimCurve *>(parm))
    {
        if (parmMode)
        {
            auto *feel = new CE_AnimFeel(myState, myColorIndex);
            feel->setParm(node, id);
            return feel;
        }
        auto *feel = new CE_AnimCurve(myEnvironment, myState, myColorIndex);
        feel->setParm(node, id);
        return feel;
    }
    return nullptr;
}

bool
CE_CurveToggle::showCurve()
{
    CE_AbsCurves *canvas = getCanvas();
    OP_Node *node = getNode();
    if (!canvas || !node)
        return false;
    CE_AbsCurve *feel = createCurveFeel();
    if (!feel)
        return false;
    // The canvas files the feel under the parameter id wrapped as a message address; hasCurve,
    // findCurve and removeCurve must be given the same form to find it.
    canvas->addCurve(feel, node, MSG_Address(myParm.getValue()));
    if (myState)
        myState->addCurve(feel);
    return true;
}

void
CE_CurveToggle::hideCurve()
{
    CE_AbsCurves *canvas = getCanvas();
    OP_Node *node = getNode();
    if (!canvas || !node)
        return;
    const MSG_Address parm(myParm.getValue());
    if (CE_AbsCurve *feel = canvas->findCurve(node, parm))
    {
        // The state lets go of the feel before the canvas removes it, because the canvas's removal
        // can delete it and the pointer would then dangle.
        if (myState)
            myState->removeCurve(feel);
        canvas->removeCurve(node, parm);
    }
}

void
CE_CurveToggle::postFlag(bool on)
{
    if (!getNode())
        return;
    const COPUI_Request request(getAddress());
    request.post(new OP_ActionParmFlag(getAddress(), OP_ACTION_SET_FLAG, myParm,
                                       int(CURVES_FLAG), on),
                 myNode);
}

void
CE_CurveToggle::setValueAndNotify(UI_Value &newValue, RE_Event *event, int reason)
{
    if (newValue.getInt() != 0)
    {
        // The flag is posted after a feel was really shown, so a failed attempt leaves the node's
        // flag as it was.
        if (showCurve())
            postFlag(true);
        else
            // Nothing could be shown: the toggle stays off.
            setSelected(false);
    }
    else if (getParm())
    {
        hideCurve();
        postFlag(false);
    }
    SI_Button::setValueAndNotify(newValue, event, reason);
}

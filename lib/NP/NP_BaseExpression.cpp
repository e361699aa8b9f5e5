// NP_Base: expressions typed into a value's field.

#include "NP_Base.h"

#include "FC_Curve.h"
#include "FC_EvalContext.h"
#include "FC_Expression.h"
#include "NP_State.h"
#include "OP_ActionSetCurve.h"
#include "OP_ExprContext.h"
#include "OP_Node.h"
#include "PJ_Project.h"
#include "PRM_Decl.h"
#include "PRM_Parm.h"
#include "UT_CharString.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"
#include "UT_Frame.h"
#include "XPR_EvalContext.h"
#include "XPR_ExprNode.h"
#include "XPR_Parse.h"

#include <string>

namespace {

const FC_Curve *
valueCurveOf(const PRM_Base *parm)
{
    auto *value = dynamic_cast<const PRM_Parm *>(parm);
    return value ? value->getCurve() : nullptr;
}

// The expression segment of the curve that holds the time, or none.
const FC_Expression *
expressionAt(const FC_Curve *curve, const UT_Frame &time)
{
    if (!curve || curve->getNumKeys() < 2)
        return nullptr;
    const unsigned k = curve->getKeyIndexAfter(time);
    if (k == 0 || k - 1 >= curve->getNumSegments())
        return nullptr;
    return dynamic_cast<const FC_Expression *>(curve->getSegment(k - 1));
}

} // namespace

const FC_Expression *
NP_Base::getCurrentExpression() const
{
    return expressionAt(valueCurveOf(myParm), currentTime());
}

bool
NP_Base::holdsTypedExpression() const
{
    const FC_Curve *curve = valueCurveOf(myParm);
    if (!curve || curve->getNumKeys() != 2 || curve->getNumSegments() != 1 ||
        !dynamic_cast<const FC_Expression *>(curve->getSegment(0)))
        return false;
    return float(curve->getKey(0).getTime()) == UT_Frame::MIN_FRAME &&
           float(curve->getKey(1).getTime()) == UT_Frame::MAX_FRAME;
}

std::string
NP_Base::evaluationError(const std::string &stored) const
{
    if (!myNode)
        return std::string();
    UT_ErrorList errors;
    UT_ErrorMgr *mgr = UT_ErrorMgr::get();
    if (mgr)
        mgr->pushErrorList(&errors);
    // As the node evaluates it: in the node's context at the current time.
    OP_ExprContext nodeContext(myNode);
    XPR_EvalContext::push(&nodeContext);
    const FC_Expression expression(stored.c_str());
    const UT_Frame now = currentTime();
    UT_Value value;
    const bool ok = expression.evaluate(value, now, now, value, now, value);
    XPR_EvalContext::pop();
    if (mgr)
        mgr->popErrorList();
    if (ok)
        return std::string();
    UT_CharString all;
    errors.getMessages(all);
    std::string text = all.buffer() && *all.buffer() ? all.buffer() : "no value";
    for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at))
        text.replace(at, 1, at + 1 < text.size() ? ", " : "");
    return text;
}

bool
NP_Base::setTypedExpression(const std::string &typed, const std::string &stored,
                            std::string &why)
{
    PJ_Project *project = myState ? myState->getProject() : nullptr;
    auto *parm = dynamic_cast<PRM_Parm *>(myParm);
    const FC_Curve *curve = valueCurveOf(myParm);
    if (!project || !myNode || !parm || !curve || !myDecl ||
        !(myDecl->getFlags() & PRM_FLAG_ANIMATE))
    {
        why = "\"" + typed + "\" is not a number: unchanged";
        return false;
    }
    // A text that does not parse would leave the node in error and the
    // old value lost: it is refused, with the parser's word.
    XPRsetInput(typed.c_str());
    XPR_ExprNode *tree = XPRparse();
    const std::string parseError = XPRgetErrorMessage() ? XPRgetErrorMessage() : "";
    XPRreleaseTokens();
    // A text read only in part (an error past a complete start) is refused
    // as much as one that does not begin with an expression.
    if (!tree || !parseError.empty())
    {
        delete tree;
        why = "\"" + typed + "\" is no number or expression (" +
              (parseError.empty() ? std::string("parse error") : parseError) + "): unchanged";
        return false;
    }
    delete tree;
    const UT_Frame now = currentTime();
    FC_Curve copy(*curve);
    if (!parm->isAnimated())
    {
        // One segment over every frame a curve can hold, so that the
        // expression is the value at each frame of the range, its last
        // included, and at the frames of any range set later; the keys at
        // the ends keep the value the parameter had.
        UT_Value value;
        if (!parm->getValue(value, now))
            value = curve->getDefaultValue();
        copy.setKey(value, UT_Frame(UT_Frame::MIN_FRAME), FC_BaseStatic::SPLIT_REPLACE);
        copy.setKey(value, UT_Frame(UT_Frame::MAX_FRAME), FC_BaseStatic::SPLIT_REPLACE);
        copy.setSegment(0, new FC_Expression(stored.c_str()));
    }
    else
    {
        const unsigned k = copy.getNumKeys() >= 2 ? copy.getKeyIndexAfter(now) : 0;
        auto *expression = k > 0 && k - 1 < copy.getNumSegments()
                               ? dynamic_cast<FC_Expression *>(copy.getSegment(k - 1))
                               : nullptr;
        if (!expression)
        {
            why = "animated, and the current segment is no expression: unchanged";
            return false;
        }
        expression->setText(stored.c_str());
    }
    post(new OP_ActionSetCurve(getAddress(), OP_ACTION_SET_PARM_CURVE, myParmId, copy, true));
    return true;
}

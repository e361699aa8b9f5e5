/*
 * Keeps an animation curve that belongs to this action alone: each way in copies the caller's
 * curve, and the destructor deletes the copy. The base class handles the parameter name in the
 * text, and the OP_CurveText helpers handle the curve after it. The flag travels with copies of
 * the action but is not part of the text.
 */
#include "OP_ActionSetAnimCurve.h"

#include "OP_CurveText.h"

static FC_AnimCurve *
copyCurve(const FC_AnimCurve *curve)
{
    return curve ? new FC_AnimCurve(*curve) : nullptr;
}

OP_ActionSetAnimCurve::OP_ActionSetAnimCurve(int code)
    : OP_ActionParm(code), myCurve(nullptr), myCurveFlag(false)
{
}

OP_ActionSetAnimCurve::OP_ActionSetAnimCurve(const MSG_Address &sender, int code)
    : OP_ActionParm(sender, code), myCurve(nullptr), myCurveFlag(false)
{
}

OP_ActionSetAnimCurve::OP_ActionSetAnimCurve(const MSG_Address &sender, int code, const PRM_Id &parm,
                                     const FC_AnimCurve *curve, bool flag)
    : OP_ActionParm(sender, code, parm), myCurve(copyCurve(curve)), myCurveFlag(flag)
{
}

OP_ActionSetAnimCurve::OP_ActionSetAnimCurve(const MSG_Address &sender, int code,
                                     const char *parmName, const FC_AnimCurve *curve, bool flag)
    : OP_ActionParm(sender, code, parmName), myCurve(copyCurve(curve)), myCurveFlag(flag)
{
}

OP_ActionSetAnimCurve::OP_ActionSetAnimCurve(const OP_ActionSetAnimCurve &other)
    : OP_ActionParm(other), myCurve(copyCurve(other.myCurve)), myCurveFlag(other.myCurveFlag)
{
}

OP_ActionSetAnimCurve &
OP_ActionSetAnimCurve::operator=(const OP_ActionSetAnimCurve &other)
{
    if (this != &other)
    {
        OP_ActionParm::operator=(other);
        // setCurve copies the other action's curve, so the two never share one and each can delete
        // its own.
        setCurve(other.myCurve);
        myCurveFlag = other.myCurveFlag;
    }
    return *this;
}

OP_ActionSetAnimCurve::~OP_ActionSetAnimCurve()
{
    delete myCurve;
}

void
OP_ActionSetAnimCurve::setCurve(const FC_AnimCurve *curve)
{
    // Handing back the held pointer, as in setCurve(getCurve()), must not delete the curve; two
    // nulls also end here.
    if (curve == myCurve)
        return;
    FC_AnimCurve *copy = copyCurve(curve);
    delete myCurve;
    myCurve = copy;
}

void
OP_ActionSetAnimCurve::saveToString(UT_CharString &out) const
{
    OP_ActionParm::saveToString(out);
    OPsaveCurveText(myCurve, out);
}

bool
OP_ActionSetAnimCurve::loadFromString(const MSG_WordList &words)
{
    // The base result is passed on instead of ending the load, since the helper also deals with a
    // text that has no usable curve.
    bool named = OP_ActionParm::loadFromString(words);
    return OPloadCurveText(myCurve, reader(words), named,
                           [] { return new FC_AnimCurve(1); });
}

/*
 * Owns a private copy of a curve and moves it to and from text behind the parameter name. A null
 * pointer stands for no curve in the constructors, the setter and the saved text. Copying and
 * assigning duplicate the curve, so actions can be destroyed in any order.
 */
#include "OP_ActionSetCurve.h"

#include "OP_CurveText.h"

static FC_Curve *
copyCurve(const FC_Curve *curve)
{
    return curve ? new FC_Curve(*curve) : nullptr;
}

OP_ActionSetCurve::OP_ActionSetCurve(int code)
    : OP_ActionParm(code), myCurve(nullptr), myCurveFlag(false)
{
}

OP_ActionSetCurve::OP_ActionSetCurve(const MSG_Address &sender, int code)
    : OP_ActionParm(sender, code), myCurve(nullptr), myCurveFlag(false)
{
}

// Taking a reference, this form ends up with a curve in every case; the pointer form below also
// accepts null.
OP_ActionSetCurve::OP_ActionSetCurve(const MSG_Address &sender, int code, const PRM_Id &parm,
                                     const FC_Curve &curve, bool flag)
    : OP_ActionParm(sender, code, parm), myCurve(copyCurve(&curve)), myCurveFlag(flag)
{
}

OP_ActionSetCurve::OP_ActionSetCurve(const MSG_Address &sender, int code, const PRM_Id &parm,
                                     const FC_Curve *curve, bool flag)
    : OP_ActionParm(sender, code, parm), myCurve(copyCurve(curve)), myCurveFlag(flag)
{
}

OP_ActionSetCurve::OP_ActionSetCurve(const MSG_Address &sender, int code,
                                     const char *parmName, const FC_Curve &curve, bool flag)
    : OP_ActionParm(sender, code, parmName), myCurve(copyCurve(&curve)), myCurveFlag(flag)
{
}

OP_ActionSetCurve::OP_ActionSetCurve(const MSG_Address &sender, int code,
                                     const char *parmName, const FC_Curve *curve, bool flag)
    : OP_ActionParm(sender, code, parmName), myCurve(copyCurve(curve)), myCurveFlag(flag)
{
}

// The curve is duplicated because a member by member copy would leave two actions deleting the
// same object.
OP_ActionSetCurve::OP_ActionSetCurve(const OP_ActionSetCurve &other)
    : OP_ActionParm(other), myCurve(copyCurve(other.myCurve)), myCurveFlag(other.myCurveFlag)
{
}

OP_ActionSetCurve &
OP_ActionSetCurve::operator=(const OP_ActionSetCurve &other)
{
    if (this != &other)
    {
        OP_ActionParm::operator=(other);
        setCurve(other.myCurve);
        myCurveFlag = other.myCurveFlag;
    }
    return *this;
}

OP_ActionSetCurve::~OP_ActionSetCurve()
{
    delete myCurve;
}

void
OP_ActionSetCurve::setCurve(const FC_Curve *curve)
{
    if (curve == myCurve)
        return;
    // The copy is made before the old curve is deleted, so if copying throws, the action still
    // holds its old curve.
    FC_Curve *copy = copyCurve(curve);
    delete myCurve;
    myCurve = copy;
}

void
OP_ActionSetCurve::saveToString(UT_CharString &out) const
{
    // The base part must come first, because the curve text is expected after the name.
    OP_ActionParm::saveToString(out);
    OPsaveCurveText(myCurve, out);
}

bool
OP_ActionSetCurve::loadFromString(const MSG_WordList &words)
{
    // The name is read before the curve, and its result tells the helper whether the action is
    // named. The lambda supplies the curve object, with an undefined type because none is known
    // here.
    bool named = OP_ActionParm::loadFromString(words);
    return OPloadCurveText(myCurve, reader(words), named,
                           [] { return new FC_Curve(UT_Value::UNDEFINED); });
}

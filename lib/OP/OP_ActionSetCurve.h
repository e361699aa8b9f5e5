#ifndef OP_ActionSetCurve_h
#define OP_ActionSetCurve_h

#include "FC_Curve.h"
#include "OP_ActionParm.h"

// "setparmcurve": replaces the animation curve of a parameter as a whole.
// The action owns a copy of the curve (or none), written after the
// parameter name in braces:
//     op_action setparmcurve {blur.size} {"float" "constant" {...} ...}
class OP_ActionSetCurve : public OP_ActionParm
{
public:
    // No curve, flag false.
    explicit OP_ActionSetCurve(int code);
    OP_ActionSetCurve(const MSG_Address &sender, int code);
    // The curve is copied when one is given.
    OP_ActionSetCurve(const MSG_Address &sender, int code, const PRM_Id &parm,
                      const FC_Curve &curve, bool flag);
    OP_ActionSetCurve(const MSG_Address &sender, int code, const PRM_Id &parm,
                      const FC_Curve *curve, bool flag);
    OP_ActionSetCurve(const MSG_Address &sender, int code, const char *parmName,
                      const FC_Curve &curve, bool flag);
    OP_ActionSetCurve(const MSG_Address &sender, int code, const char *parmName,
                      const FC_Curve *curve, bool flag);
    OP_ActionSetCurve(const OP_ActionSetCurve &other);
    OP_ActionSetCurve &operator=(const OP_ActionSetCurve &other);
    ~OP_ActionSetCurve() override;

    // Without a curve nothing follows the name.
    void saveToString(UT_CharString &out) const override;
    // Exactly the keyword, the name and the curve text. With another count
    // the count is reported and an action named by two words or more is
    // still made, without a curve.
    bool loadFromString(const MSG_WordList &words) override;

    // The held copy, or null.
    const FC_Curve *getCurve() const { return myCurve; }
    // Replaces the held copy by a copy of the curve (none for null).
    void setCurve(const FC_Curve *curve);
    bool getCurveFlag() const { return myCurveFlag; }
    void setCurveFlag(bool flag) { myCurveFlag = flag; }

private:
    FC_Curve *myCurve;
    bool myCurveFlag;
};

#endif

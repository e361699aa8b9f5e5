#ifndef OP_ActionSetAnimCurve_h
#define OP_ActionSetAnimCurve_h

#include "FC_AnimCurve.h"
#include "OP_ActionParm.h"

// "setparmanimcurve": replaces the animation curve of a parameter as a whole.
// The action owns a copy of the animation curve (or none), written after the
// parameter name in braces:
//     op_action setparmanimcurve {lut.curve} {...animation curve text...}
class OP_ActionSetAnimCurve : public OP_ActionParm
{
public:
    // No curve, flag false.
    explicit OP_ActionSetAnimCurve(int code);
    OP_ActionSetAnimCurve(const MSG_Address &sender, int code);
    // The animation curve is copied when one is given.
    OP_ActionSetAnimCurve(const MSG_Address &sender, int code, const PRM_Id &parm,
                      const FC_AnimCurve *curve, bool flag);
    OP_ActionSetAnimCurve(const MSG_Address &sender, int code, const char *parmName,
                      const FC_AnimCurve *curve, bool flag);
    OP_ActionSetAnimCurve(const OP_ActionSetAnimCurve &other);
    OP_ActionSetAnimCurve &operator=(const OP_ActionSetAnimCurve &other);
    ~OP_ActionSetAnimCurve() override;

    // Without a curve nothing follows the name.
    void saveToString(UT_CharString &out) const override;
    // Exactly the keyword, the name and the curve text. With another count
    // the count is reported and an action named by two words or more is
    // still made, without a curve.
    bool loadFromString(const MSG_WordList &words) override;

    // The held copy, or null.
    const FC_AnimCurve *getCurve() const { return myCurve; }
    // Replaces the held copy by a copy of the animation curve (none for null).
    void setCurve(const FC_AnimCurve *curve);
    bool getCurveFlag() const { return myCurveFlag; }
    void setCurveFlag(bool flag) { myCurveFlag = flag; }

private:
    FC_AnimCurve *myCurve;
    bool myCurveFlag;
};

#endif

#ifndef OP_ReturnCurve_h
#define OP_ReturnCurve_h

#include "OP_Return.h"
#include "PRM_Id.h"
#include "UT_CharString.h"

// "parm_curve": the id of a parameter and its curve in text form, braced:
//     op_return parm_curve 17 {...}
class OP_ReturnCurve : public OP_Return
{
public:
    // Id 0, no text.
    explicit OP_ReturnCurve(int code);
    OP_ReturnCurve(const MSG_Address &sender, int code);
    OP_ReturnCurve(const MSG_Address &sender, int code, const PRM_Id &parm,
                   const char *curveText);
    ~OP_ReturnCurve() override;

    void saveToString(UT_CharString &out) const override;
    // Exactly the keyword, the id and the curve text.
    bool loadFromString(const MSG_WordList &words) override;

    const PRM_Id &getParmId() const { return myParmId; }
    void setParmId(const PRM_Id &id) { myParmId = id; }
    const UT_CharString &getCurveText() const { return myCurveText; }
    void setCurveText(const char *text) { myCurveText = text; }

private:
    PRM_Id myParmId;
    UT_CharString myCurveText;
};

#endif

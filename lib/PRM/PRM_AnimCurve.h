#ifndef PRM_AnimCurve_h
#define PRM_AnimCurve_h

#include "PRM_CurveParm.h"

class FC_AnimCurve;
class FC_Curve;

// A parameter whose value is a whole curve that may itself be animated:
// the channel curves of a colour-curves group, the ramp of a gradient. The
// value is an animated curve whose dimension is the declaration's count;
// the curve that applies at a frame is buildCurve() of that frame. Changes
// are announced as CURVE_CHANGED; the parameter never counts as having an
// expression.
class PRM_AnimCurve : public PRM_CurveParm<FC_AnimCurve>
{
public:
    PRM_AnimCurve(PRM_OwnerList *owners, PRM_Base *parent, const PRM_Decl *decl);
    PRM_AnimCurve(PRM_OwnerList *owners, PRM_Base *parent, const PRM_AnimCurve &source);
    ~PRM_AnimCurve() override;

    // The curve of the time, owned by the caller; null without a curve or
    // where the animated curve has no value.
    FC_Curve *buildCurve(const UT_Frame &time) const;
    // Rebuilds the curve from its braced text form.
    bool setFromString(const char *text, bool notify);
    // Takes the contents of the curve (the caller keeps it). Opens no undo
    // block: callers open one around it.
    void setCurve(const FC_AnimCurve &curve, bool userSet, bool notify);
    // Removes the key at the time; false when there is none.
    bool removeKey(const UT_Frame &time);
    // Drops the animation and keeps the curve of the time.
    bool makeConstantAt(const UT_Frame &time);
    // Appends the braced text form.
    void getCurveText(UT_CharString &out) const { appendText(out); }

    bool isAtDefault() const override;
    bool hasExpression() const override;
    void revertToDefault() override;
    // The value line without flag words.
    bool save(int indent, OS_Stream &stream, const PRM_Base *root, bool force,
              const char *prefix) override;
    PRM_Base *clone(PRM_OwnerList *owners, PRM_Base *parent) const override;
    void saveForUndo() override;
    bool load(const FRD_Value &item, PRM_LoadFixups *fixups) override;

private:
    FC_AnimCurve *makeCurve() const override;
    int getDimension() const;
};

#endif

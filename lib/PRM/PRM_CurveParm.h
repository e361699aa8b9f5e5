#ifndef PRM_CurveParm_h
#define PRM_CurveParm_h

#include "PRM_Base.h"

class UT_Value;

// What a parameter whose value is one whole keyed curve object shares with
// the others of its kind, whatever the curve holds (an animated curve, a
// shape): the parameter owns the curve, which is null until the first
// revertToDefault(), and reads its keys, text and references from it.
// Curve is FC_AnimCurve or FC_Shape.
template <class Curve>
class PRM_CurveParm : public PRM_Base
{
public:
    Curve *getCurve() const { return myCurve; }
    bool isKeyAt(const UT_Frame &time) const;

    UT_Frame getPrevKeyTime(const UT_Frame &time) const override;
    UT_Frame getNextKeyTime(const UT_Frame &time) const override;
    void collectKeyTimes(PRM_KeyTimeSet &times) const override;
    bool isAnimated() const override;
    void collectReferences(PRM_NodeRefSet &refs, PRM_VarNameList &variables) override;

protected:
    PRM_CurveParm(PRM_OwnerList *owners, PRM_Base *parent, const PRM_Decl *decl);
    PRM_CurveParm(PRM_OwnerList *owners, PRM_Base *parent, const PRM_CurveParm &source);
    ~PRM_CurveParm() override;

    // A new empty curve of the parameter's kind.
    virtual Curve *makeCurve() const = 0;

    // Appends the braced text form.
    void appendText(UT_CharString &out) const;
    // Rebuilds the curve from its braced text form; with notify the change
    // is recorded for undo and announced as kind.
    bool loadText(const char *text, int kind, bool notify);
    // The curve made anew and, when initial is a string, loaded from it; a
    // curve replaced is recorded for undo and announced as kind.
    void resetCurve(int kind, const UT_Value &initial);
    // Takes the contents of a curve read from a file (deleting it): false
    // when none could be read. The parameter counts as set by the load.
    bool takeLoaded(Curve *loaded);

    Curve *myCurve;
};

#endif

#ifndef PRM_DeclRange_h
#define PRM_DeclRange_h

#include "UT_Value.h"

// The range of a declaration (and of a preference template): a minimum and
// a maximum, each of which may be a hard limit. A parameter raises a value
// below a hard minimum to it and lowers one above a hard maximum; the
// bounds also limit the panel's sliders.
class PRM_DeclRange
{
public:
    // Both bounds undefined, no clamping.
    PRM_DeclRange();
    PRM_DeclRange(const UT_Value &min, const UT_Value &max,
                  bool clampMin = false, bool clampMax = false);
    PRM_DeclRange(const PRM_DeclRange &other) = default;
    PRM_DeclRange &operator=(const PRM_DeclRange &other) = default;
    ~PRM_DeclRange() = default;

    const UT_Value &getMin() const { return myMin; }
    const UT_Value &getMax() const { return myMax; }
    bool getClampMin() const { return myClampMin; }
    bool getClampMax() const { return myClampMax; }

    // True when neither bound is undefined: only such a range is stored by
    // a declaration or a preference template.
    bool isDefined() const;

    // Equal bounds and equal clamp flags.
    bool operator==(const PRM_DeclRange &other) const;
    bool operator!=(const PRM_DeclRange &other) const { return !(*this == other); }

private:
    UT_Value myMin;
    UT_Value myMax;
    bool myClampMin;
    bool myClampMax;
};

#endif

#ifndef LO_TestSupport_h
#define LO_TestSupport_h

// What the look tests share: the X layer's fixture with the preference tree,
// the theme cache and the application's attribute list started.

#include "RE_TestSupport.h"

#include "UT_Color.h"

class LO_Fixture : public RE_Fixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The theme group; fails the test without one.
    static class PREF_Group *theme();
};

// Components within 0.0001 and the same colour space.
::testing::AssertionResult sameColor(const UT_Color &a, const UT_Color &b);

#endif

#ifndef LO_TestSupport_h
#define LO_TestSupport_h

// What the look tests share: the X layer's fixture with the preference tree,
// the theme cache and the application's attribute list started.

#include "RE_TestSupport.h"

#include "UT_Color.h"

#include <vector>

class LO_Fixture : public RE_Fixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The theme group; fails the test without one.
    static class PREF_Group *theme();
};

// With the render, the classic style current and a test window whose back
// buffer the drawing tests read.
class LO_DrawFixture : public LO_Fixture
{
protected:
    static constexpr int W = 48, H = 40;

    void SetUp() override;
    void TearDown() override;

    // Starts a pass on the whole window filled white.
    void beginWhite();
    // Ends the pass and reads the back buffer.
    std::vector<unsigned long> endAndRead();
    // The pixel of a colour on the window's visual.
    unsigned long pixelOf(const UT_Color &c);
    static unsigned long at(const std::vector<unsigned long> &pixels, int x, int y)
    {
        return pixels[size_t(y) * W + x];
    }

    TEST_Owner owner;
    class RE_Render *r = nullptr;
    TEST_TopWindow *window = nullptr;
    unsigned long white = 0;
};

// Components within 0.0001 and the same colour space.
::testing::AssertionResult sameColor(const UT_Color &a, const UT_Color &b);

#endif

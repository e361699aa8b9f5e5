#ifndef UI_FeelTestSupport_h
#define UI_FeelTestSupport_h

// What the tests of feels on X windows share: the X layer's fixture with the
// toolkit's message types and the render started, and a feel whose look
// paints in one colour.

#include "RE_TestSupport.h"

#include "LO_Look.h"
#include "UI_Feel.h"
#include "UT_Color.h"

class RE_Window;

class UI_XFixture : public RE_Fixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The pixel of a colour on the window's visual.
    static unsigned long pixelOf(RE_Window *window, const UT_Color &c);
};

// Fills its whole rectangle, or (when it does not fill) paints the left
// half and shows what is under the rest.
class PaintLook : public LO_Look
{
public:
    PaintLook(const UT_Color &color, bool fills)
        : LO_Look(nullptr, fills ? KIND_FILL : 0), myColor(color)
    {
    }
    void draw(RE_Render *r, int x, int y, int width, int height, void *data) override;

    UT_Color myColor;
};

class PaintFeel : public UI_Feel
{
public:
    PaintFeel(const UT_Color &color, bool fills, int width, int height)
        : UI_Feel(new PaintLook(color, fills), width, height)
    {
    }
    void setColor(const UT_Color &color) { static_cast<PaintLook *>(getLook())->myColor = color; }
};

#endif

/*
 * Brings up an X server, the error manager, the message types and the render for tests that paint,
 * and supplies a look that fills all or half of its rectangle.
 */
#include "UI_FeelTestSupport.h"

#include "RE_Render.h"
#include "RE_Window.h"
#include "UI_TestSupport.h"
#include "UT_ErrorMgr.h"

void
UI_XFixture::SetUp()
{
    RE_Fixture::SetUp();
    startServer();
    // A fatal failure inside startServer only leaves that function, so SetUp has to ask before
    // going on.
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(UT_ErrorMgr::start());
    ASSERT_TRUE(UIregisterTypes());
    ASSERT_TRUE(RE_Render::start());
}

void
UI_XFixture::TearDown()
{
    RE_Render::stop();
    UIunregisterTypes();
    RE_Fixture::TearDown();
}

unsigned long
UI_XFixture::pixelOf(RE_Window *window, const UT_Color &c)
{
    RE_Render *r = RE_Render::get();
    r->begin(window, RE_Rect(), false);
    unsigned long p = r->colorToPixel(c);
    r->end();
    return p;
}

void
PaintLook::draw(RE_Render *r, int x, int y, int width, int height, void *)
{
    r->setColor(myColor);
    r->fillRectI(x, y, hasKindFlag(KIND_FILL) ? width : width / 2, height);
}

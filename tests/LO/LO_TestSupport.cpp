/*
 * Starts and stops the services that look tests draw with, and helps them compare colours and
 * pixels. LO_Fixture adds preferences and look attributes to the render fixture; LO_DrawFixture
 * adds the renderer, a current style and an open window, and both tear down in reverse order. A
 * test calls beginWhite, draws through r, then gets the pixels from endAndRead.
 */
#include "LO_TestSupport.h"

#include "LO_AttrCache.h"
#include "LO_AttributesList.h"
#include "LO_ClassicStyle.h"
#include "PREF_Group.h"
#include "PREF_Manager.h"
#include "RE_Render.h"
#include "UT_CharString.h"

#include <cmath>

void
LO_Fixture::SetUp()
{
    RE_Fixture::SetUp();
    startServer();
    ASSERT_TRUE(PREF_Manager::start());
    ASSERT_TRUE(LO_AttrCache::start());
    ASSERT_TRUE(LO_AttributesList::start());
}

void
LO_Fixture::TearDown()
{
    LO_AttributesList::stop();
    LO_AttrCache::stop();
    PREF_Manager::stop();
    RE_Fixture::TearDown();
}

PREF_Group *
LO_Fixture::theme()
{
    return PREF_Manager::get()->findGroup(LO_AttrCache::getGroupName());
}

::testing::AssertionResult
sameColor(const UT_Color &a, const UT_Color &b)
{
    // Colours of different types never match; within one type each component may differ by less
    // than 0.0001, so 0.5 matches 0.50005 but not 0.5002.
    bool same = a.getType() == b.getType();
    for (int i = 0; same && i < 3; ++i)
        same = std::fabs(a[i] - b[i]) < 0.0001f;
    if (same)
        return ::testing::AssertionSuccess();
    UT_CharString ta, tb;
    a.toString(ta);
    b.toString(tb);
    return ::testing::AssertionFailure() << ta.buffer() << " is not " << tb.buffer();
}

void
LO_DrawFixture::SetUp()
{
    LO_Fixture::SetUp();
    // A fatal assertion returns only from the base SetUp, so this stops the renderer starting
    // after a failure there.
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(RE_Render::start());
    r = RE_Render::get();
    LO_RenderStyle::setCurrent(new LO_ClassicStyle());
    window = new TEST_TopWindow(owner.address(), 0, 0, W, H);
    window->open(nullptr);
    ASSERT_NE(window->getXWindow(), 0u);
    white = pixelOf(UT_Color(UT_Color::RGB, 1, 1, 1));
}

void
LO_DrawFixture::TearDown()
{
    delete window;
    LO_RenderStyle::deleteCurrent();
    RE_Render::stop();
    LO_Fixture::TearDown();
}

void
LO_DrawFixture::beginWhite()
{
    ASSERT_TRUE(r->begin(window, RE_Rect(), false));
    r->setColor(UT_Color(UT_Color::RGB, 1, 1, 1));
    r->fillRectI(0, 0, W, H);
}

std::vector<unsigned long>
LO_DrawFixture::endAndRead()
{
    r->end();
    return readBack(dpy(), window->getBackPixmap(), W, H);
}

// Runs its own begin and end, so call it outside a beginWhite and endAndRead pair.
unsigned long
LO_DrawFixture::pixelOf(const UT_Color &c)
{
    r->begin(window, RE_Rect(), false);
    unsigned long p = r->colorToPixel(c);
    r->end();
    return p;
}

/*
 * Runs viewer docks on a real X server and reads their drawn pixels back. Set-up connects to the
 * display and starts the renderer, then the attributes, icons and looks, and the dock module last.
 * A test opens a dock in a top window of its own and calls readCanvas, which waits for the image,
 * draws it and fetches the pixels. Tear-down first lets the test release its windows, then stops
 * the services in reverse.
 */
#include "IV_WindowTestSupport.h"

#include "ICON_DefaultIconMgr.h"
#include "IS_ImgGenerator.h"
#include "IV_Action.h"
#include "IV_Dock.h"
#include "IV_DockScrollArea.h"
#include "IV_DockWorkArea.h"
#include "IV_Notify.h"
#include "IV_State.h"
#include "LO_AttrCache.h"
#include "LO_AttributesList.h"
#include "LO_RenderStyle.h"
#include "RE_ImageOp.h"
#include "RE_ImageWindow.h"
#include "RE_Render.h"
#include "RE_Server.h"
#include "SI_Icons.h"
#include "SI_Looks.h"
#include "RE_TestSupport.h"
#include "UI_Container.h"
#include "UI_Event.h"
#include "UT_PopupHelpMgr.h"

#include <cstdlib>
#include <string>

testing::AssertionResult
IV_startRendering(const char *display)
{
    testing::internal::CaptureStdout();
    const bool started = RE_Server::start(display);
    const std::string out = testing::internal::GetCapturedStdout();
    if (!started)
        return testing::AssertionFailure() << "no X server on " << display << ": " << out;
    // On this failure the server stays up; IV_stopRendering, which asks only whether there is a
    // server, then takes everything down.
    if (!RE_ImageOp::start(2) || !RE_Render::start())
        return testing::AssertionFailure() << "the renderer did not start";
    return testing::AssertionSuccess();
}

void
IV_stopRendering()
{
    // Makes the call harmless when the server never started.
    if (!RE_Server::get())
        return;
    RE_Render::stop();
    RE_ImageOp::stop();
    RE_Server::stop();
}

bool
IV_buffersIdle(IV_State *state)
{
    for (int i = 0; i < 2; ++i)
        if (IS_ImgGenerator *g = state ? state->getImageGenerator(i) : nullptr)
            if (g->isBusy())
                return false;
    return true;
}

IV_Dock *
IV_WindowFixture::openDock(std::unique_ptr<UI_Container> &top, IV_State *state, int width,
                           int height)
{
    top = std::make_unique<UI_Container>(nullptr, nullptr, width, height);
    // The container gets its window before the dock is added, and the dock its geometry before the
    // layout, so that opening shows a dock already at its full size.
    top->setWindow(new TEST_TopWindow(top->getAddress(), 0, 0, width, height));
    auto *dock =
        new IV_Dock("imageviewer1", nullptr, state, new IV_DockWorkArea, nullptr, false, true);
    top->addChild(dock);
    dock->setGeometry(0, 0, width, height);
    top->layout();
    top->setOpen(true);
    return dock;
}

std::vector<unsigned long>
IV_WindowFixture::readCanvas(IV_DockScrollArea *canvas, IV_State *state)
{
    // Pumping inside the condition lets work that advances by messages move on. Being idle is not
    // enough, since that is also true before a request has begun, so the converted image is
    // awaited as well.
    EXPECT_TRUE(waitUntil([&] {
        pump();
        return IV_buffersIdle(state) && state->getConvertedImage(0);
    }));
    pump();
    canvas->fullUpdate();
    canvas->redraw(true, false);
    Display *d = RE_Server::get()->getDisplay();
    // Drawing requests are buffered; XSync waits until the server has carried them out, so the
    // read-back sees the new picture.
    XSync(d, False);
    RE_ImageWindow *window = canvas->getImageWindow();
    if (!window)
        return {};
    return readBack(d, window->getXWindow(), canvas->getRawPlacedWidth(),
                    canvas->getRawPlacedHeight());
}

void
IV_WindowFixture::SetUp()
{
    // Checked before anything is started, so a missing display is reported as such.
    const char *display = std::getenv("DISPLAY");
    ASSERT_NE(display, nullptr) << "these tests need an X server (scripts/test.sh)";
    IV_Fixture::SetUp();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(UI_Event::registerType());
    ASSERT_TRUE(IV_startRendering(display));
    // Remembers whether this fixture started the help manager, so that tear-down leaves one that
    // was already running alone.
    myOwnHelp = !UT_PopupHelpMgr::get();
    if (myOwnHelp)
    {
        ASSERT_TRUE(UT_PopupHelpMgr::start());
    }
    // The theme's attribute sets give the looks their fonts.
    ASSERT_TRUE(LO_AttrCache::start());
    ASSERT_TRUE(LO_AttributesList::start());
    ASSERT_TRUE(ICON_DefaultIconMgr::start());
    ASSERT_TRUE(SI_Icons::start());
    ASSERT_TRUE(SI_Looks::start());
    ASSERT_TRUE(IV_Dock::start());
}

void
IV_WindowFixture::TearDown()
{
    release();
    IV_Dock::stop();
    // The fixture takes back the message types it registered.
    IV_Action::registerType();
    IV_Notify::registerType();
    SI_Looks::stop();
    SI_Icons::stop();
    // The current style goes while the attribute lists and their cache are still up.
    LO_RenderStyle::deleteCurrent();
    LO_AttributesList::stop();
    LO_AttrCache::stop();
    if (myOwnHelp)
        UT_PopupHelpMgr::stop();
    IV_stopRendering();
    UI_Event::unregisterType();
    IV_Fixture::TearDown();
}

/*
 * Puts the dock into a real X window so that tests can read back its pixels. The start hooks bring
 * up message types, server, image operations, rendering, attribute caches and docking in turn, and
 * an assertion ends a hook at the first step that fails. openWindow then builds the dock inside a
 * top container, and shot settles events, messages and redraws before it reads. TearDown drops the
 * container before the base fixture takes down the rest.
 */
#include <gtest/gtest.h>
// Before the X headers, whose macros clash with its names.

#include "CIV_WindowSupport.h"

#include "CIV_Dock.h"
#include "DOCK_Dock.h"
#include "ICON_DefaultIconMgr.h"
#include "LO_AttrCache.h"
#include "LO_AttributesList.h"
#include "LO_ClassicStyle.h"
#include "LO_RenderStyle.h"
#include "RE_ImageOp.h"
#include "RE_Render.h"
#include "RE_Server.h"
#include "RE_TestSupport.h"
#include "UI_Event.h"

#include <cstdlib>
#include <string>

void
CIV_WindowFixture::startDisplay()
{
    const char *display = std::getenv("DISPLAY");
    ASSERT_NE(display, nullptr) << "these tests need an X server (scripts/test.sh)";
    ASSERT_TRUE(UI_Event::registerType());
    testing::internal::CaptureStdout();
    const bool started = RE_Server::start(display);
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(started) << out;
    ASSERT_TRUE(RE_ImageOp::start(2));
    ASSERT_TRUE(RE_Render::start());
    ASSERT_TRUE(LO_AttrCache::start());
    ASSERT_TRUE(LO_AttributesList::start());
    ASSERT_TRUE(ICON_DefaultIconMgr::start());
}

void
CIV_WindowFixture::startDocking()
{
    ASSERT_TRUE(DOCK_Dock::start());
    LO_RenderStyle::setCurrent(new LO_ClassicStyle());
}

void
CIV_WindowFixture::stopDocking()
{
    DOCK_Dock::stop();
}

void
CIV_WindowFixture::stopDisplay()
{
    LO_RenderStyle::deleteCurrent();
    LO_AttributesList::stop();
    LO_AttrCache::stop();
    // A start that failed before the connection was made leaves no server, and the parts that came
    // up after it are then skipped.
    if (RE_Server::get())
    {
        RE_Render::stop();
        RE_ImageOp::stop();
        RE_Server::stop();
    }
    UI_Event::unregisterType();
}

void
CIV_WindowFixture::TearDown()
{
    // The fixture's own pointer owns the dock, so it is taken out before the container is
    // destroyed.
    if (top && dock)
        top->removeChild(dock.get());
    top.reset();
    CIV_DockFixture::TearDown();
}

void
CIV_WindowFixture::openWindow()
{
    build(true);
    top = std::make_unique<UI_Container>(nullptr, nullptr, W, H);
    top->setWindow(new TEST_TopWindow(top->getAddress(), 0, 0, W, H));
    top->addChild(dock.get());
    dock->setGeometry(0, 0, W, H);
    top->layout();
    top->setOpen(true);
    dispatch();
}

std::vector<unsigned long>
CIV_WindowFixture::shot()
{
    Display *d = RE_Server::get()->getDisplay();
    // A redraw can itself cause events and messages, so several passes are made, and the steps
    // after the loop take in what the last one left.
    for (int i = 0; i < 3; ++i)
    {
        RE_Server::get()->processEvents();
        dispatch();
        XSync(d, False);
        refreshAll(top.get());
    }
    XSync(d, False);
    RE_Server::get()->processEvents();
    dispatch();
    return readBack(d, top->getOwnWindow()->getXWindow(), W, H);
}

void
CIV_WindowFixture::refreshAll(UI_Feel *feel)
{
    if (feel->getOwnWindow())
        feel->refresh(0);
    if (auto *container = dynamic_cast<UI_Container *>(feel))
        for (UI_Feel *child : container->getChildren())
            refreshAll(child);
}

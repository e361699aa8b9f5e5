#ifndef WS_DockFixture_h
#define WS_DockFixture_h

// A worksheet dock on a real X server: the server, looks, icons and
// toolkit types, the undo manager, the worksheet preferences and module
// started, and a dock over the top network of a fresh project. A fixture
// made with node-menu groups starts those too.

#include "COPUI_CustomGroups.h"
#include "COPUI_Environment.h"
#include "COPUI_NodeMenuGroup.h"
#include "COPUI_Request.h"
#include "COPUI_RequestRecorder.h"
#include "COPUI_TestSupport.h"
#include "COP_Network.h"
#include "LO_AttrCache.h"
#include "LO_AttributesList.h"
#include "LO_ClassicStyle.h"
#include "LO_RenderStyle.h"
#include "MSG_Undo.h"
#include "PJ_Project.h"
#include "RE_Render.h"
#include "RE_Server.h"
#include "SI_Icons.h"
#include "SI_Looks.h"
#include "SI_TestSupport.h"
#include "UI_TestSupport.h"
#include "UI_TopLevelWindow.h"
#include "WS_Dock.h"
#include "WS_Preferences.h"
#include "WS_State.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

class WS_DockFixture : public COPUI_Fixture
{
protected:
    explicit WS_DockFixture(bool withNodeMenuGroups = false) : myWantGroups(withNodeMenuGroups) {}
    void SetUp() override
    {
        COPUI_Fixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "these tests need an X server";
        testing::internal::CaptureStdout();
        const bool started = RE_Server::start(nullptr);
        testing::internal::GetCapturedStdout();
        ASSERT_TRUE(started);
        ASSERT_TRUE(LO_AttrCache::start());
        ASSERT_TRUE(LO_AttributesList::start());
        ASSERT_TRUE(RE_Render::start());
        LO_RenderStyle::setCurrent(new LO_ClassicStyle());
        ASSERT_TRUE(SI_Icons::start());
        ASSERT_TRUE(UIregisterTypes());
        ASSERT_TRUE(SI_Looks::start());
        ASSERT_TRUE(MSG_Undo::start(100));
        ASSERT_TRUE(WS_Preferences::start());
        ASSERT_TRUE(WS_Dock::start());
        env = std::make_unique<COPUI_Environment>(newProject().c_str());
        project = env->getProject();
        ASSERT_NE(project, nullptr);
        top = project->getNetwork();
        dock = std::make_unique<WS_Dock>(env.get(), "worksheet1", new WS_State(), true);
        if (myWantGroups)
            startNodeMenuGroups();
    }
    // The node-menu groups with their custom groups, active and read, as
    // the node menus and their strips show them; stopped by TearDown.
    void startNodeMenuGroups()
    {
        testing::internal::CaptureStdout();
        const bool custom = COPUI_CustomGroups::start();
        const bool groups = COPUI_NodeMenuGroup::start();
        if (groups)
        {
            COPUI_NodeMenuGroup::get()->setActive(true);
            COPUI_NodeMenuGroup::get()->prefChanged();
        }
        testing::internal::GetCapturedStdout();
        myGroups = true;
        ASSERT_TRUE(custom && groups);
    }
    // The dock as the contents of a window of that size, opened and laid
    // out as the user sees it; the window owns the dock from then on.
    void showInWindow(int width, int height)
    {
        window = new UI_TopLevelWindow("Worksheet", "Worksheet", nullptr, -1, nullptr, false);
        window->setGeometry(0, 0, width, height);
        shown = dock.release();
        window->addChild(shown);
        // The window has no layout of its own: the dock fills it.
        shown->setGeometry(0, 0, width, height);
        window->open();
        window->layout();
        shown->layout();
        if (UI_Feel *work = shown->getWorkArea())
            work->layout();
        SIdispatch();
    }
    void TearDown() override
    {
        delete window;
        window = nullptr;
        if (myGroups)
        {
            COPUI_NodeMenuGroup::stop();
            COPUI_CustomGroups::stop();
        }
        COPUI_Request::setRecorder(nullptr);
        dock.reset();
        env.reset();
        WS_Dock::stop();
        WS_Preferences::stop();
        MSG_Undo::stop();
        SI_Looks::stop();
        UIunregisterTypes();
        SI_Icons::stop();
        LO_RenderStyle::deleteCurrent();
        RE_Render::stop();
        LO_AttributesList::stop();
        LO_AttrCache::stop();
        RE_Server::stop();
        COPUI_Fixture::TearDown();
    }

    std::unique_ptr<COPUI_Environment> env;
    PJ_Project *project = nullptr;
    COP_Network *top = nullptr;
    std::unique_ptr<WS_Dock> dock;
    COPUI_RequestRecorder recorder;
    // After showInWindow: the window and the dock it shows.
    UI_TopLevelWindow *window = nullptr;
    WS_Dock *shown = nullptr;

private:
    bool myWantGroups;
    bool myGroups = false;
};

#endif

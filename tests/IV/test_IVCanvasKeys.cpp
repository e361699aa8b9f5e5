// Keys on the canvas: the input overlay first, then the parent, and last
// the hot keys of the overlay's contexts, run with the overlay as target.

#include "CMD_Command.h"
#include "CMD_Manager.h"
#include "IV_DockScrollArea.h"
#include "IV_Overlay.h"
#include "IV_OverlayCreator.h"
#include "IV_State.h"
#include "PREF_Group.h"
#include "PREF_Manager.h"
#include "RE_Event.h"
#include "RE_Keys.h"
#include "UI_Action.h"
#include "UI_HotKeyMgr.h"

#include "IV_TestSupport.h"

#include <memory>
#include <vector>

namespace {

// Takes the key "t" itself and logs the actions that reach it.
class KeyOverlay : public IV_Overlay
{
public:
    using IV_Overlay::IV_Overlay;
    bool handleKey(RE_Event *event) override
    {
        myKeys++;
        return event->getKey() == REgetKeyByName("t");
    }
    MSG_Message *handleMessage(MSG_Message *msg) override
    {
        if (auto *action = dynamic_cast<UI_Action *>(msg))
        {
            myActions.push_back(action->getType());
            return nullptr;
        }
        return IV_Overlay::handleMessage(msg);
    }
    int myKeys = 0;
    std::vector<int> myActions;
};

IV_Overlay *
noOverlay(UI_Object *, IV_State *, const char *)
{
    return nullptr;
}

RE_Event
press(const char *name)
{
    return RE_Event(MSG_Address(), RE_Event::KEY_PRESS, nullptr, 0, RE_Event::KeyForm(),
                    REgetKeyByName(name), 0, 0, 0, 0);
}

class IVCanvasKeys : public IV_StateFixture
{
protected:
    void TearDown() override
    {
        UI_HotKeyMgr::stop();
        canvas.reset();
        IV_StateFixture::TearDown();
    }
    std::unique_ptr<IV_DockScrollArea> canvas;
};

} // namespace

TEST_F(IVCanvasKeys, UnusedKeysRunTheOverlaysHotKeys)
{
    ASSERT_TRUE(CMD_Manager::get()->registerCommand("Copy Shape", "", "Image Viewer/Overlay",
                                                    CMD_Command::INTERP_MESSAGE,
                                                    "ui_action copy", false));
    ASSERT_TRUE(UI_HotKeyMgr::start());
    UI_HotKeyMgr *keys = UI_HotKeyMgr::get();
    keys->setEnabled(true);
    keys->prefChanged();
    PREF_Group *group = PREF_Manager::get()->findGroup(
        "User Interface/Hot Keys/Context Sensitive/Image Viewer/Overlay");
    ASSERT_NE(group, nullptr);
    ASSERT_TRUE(group->setString("Copy Shape", "-t"));
    keys->prefChanged();
    ASSERT_NE(keys->getContextTable("Image Viewer/Overlay"), nullptr);
    EXPECT_EQ(keys->getContextTable("Image Viewer/Overlay")->size(), 1u);

    canvas = std::make_unique<IV_DockScrollArea>(100, 80);
    canvas->setState(state.get());
    // Without an input overlay no hot key of the overlay context applies.
    RE_Event c = press("t");
    EXPECT_FALSE(canvas->handleKey(&c));

    IV_OverlayCreator passive("Passive", "passive", noOverlay);
    IV_OverlayCreator input("Input", "input", noOverlay, false, true);
    auto *other = new KeyOverlay(state.get(), &passive);
    auto *overlay = new KeyOverlay(state.get(), &input);
    canvas->addOverlay(overlay);
    canvas->addOverlay(other);

    // A key the overlay takes runs no hot key; one it leaves does.
    RE_Event t = press("t");
    EXPECT_TRUE(canvas->handleKey(&t));
    keys->prefChanged();
    EXPECT_TRUE(overlay->myActions.empty());
    group->setString("Copy Shape", "-c");
    keys->prefChanged();
    RE_Event copy = press("c");
    // (A message command's run answers false, as the command manager does.)
    canvas->handleKey(&copy);
    keys->prefChanged();
    EXPECT_EQ(overlay->myActions, std::vector<int>{UI_Action::COPY});
    EXPECT_EQ(overlay->myKeys, 2);
    EXPECT_EQ(other->myKeys, 0);
    EXPECT_TRUE(other->myActions.empty());

    // An unbound key is nobody's.
    RE_Event x = press("x");
    EXPECT_FALSE(canvas->handleKey(&x));
    pump();
    EXPECT_EQ(overlay->myActions.size(), 1u);
    canvas->setState(nullptr);
}

/*
 * Layers the fixtures for the widget tests, each SetUp calling its base first and each TearDown
 * calling it last. A fatal failure in a base SetUp returns only from that function, so each level
 * checks for it before starting more. The free functions deliver messages, register and look up
 * pictures, and read shown text.
 */
#include "SI_TestSupport.h"

#include "MSG_Queue.h"
#include "PREF_Group.h"
#include "PREF_Manager.h"
#include "RE_Icon.h"
#include "SI_DefaultIcons.h"
#include "SI_Icons.h"
#include "SI_Looks.h"
#include "UI_Action.h"
#include "UI_TestSupport.h"
#include "UI_TextSelection.h"
#include "UI_TextEdit.h"
#include "UT_ErrorMgr.h"

#include <vector>

void
SI_Fixture::SetUp()
{
    LO_Fixture::SetUp();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(SI_Icons::start());
}

void
SI_Fixture::TearDown()
{
    SI_Icons::stop();
    LO_Fixture::TearDown();
}

void
SIregisterPicture(const char *name, int width, int height, unsigned char r, unsigned char g,
                  unsigned char b)
{
    std::vector<unsigned char> rgb;
    for (int i = 0; i < width * height; ++i)
        rgb.insert(rgb.end(), {r, g, b});
    // The buffer holds three bytes a pixel, so a 2 x 1 picture passes 6. SIpicture must look it up
    // with this same key colour.
    ASSERT_TRUE(RE_Icon::registerIcon(name, UT_Color(UT_Color::RGB, 1, 0, 1), rgb.data(), width,
                                      height));
    ASSERT_NE(SIpicture(name), nullptr) << name;
}

RE_Icon *
SIpicture(const char *name)
{
    return RE_Icon::getIcon(name, UT_Color(UT_Color::RGB, 1, 0, 1));
}

PREF_Group *
SI_Fixture::iconRoot()
{
    PREF_Manager *mgr = PREF_Manager::get();
    return mgr ? mgr->findGroup(SI_DefaultIcons::getRootPath()) : nullptr;
}

void
SI_DrawFixture::SetUp()
{
    LO_DrawFixture::SetUp();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(SI_Icons::start());
}

void
SI_DrawFixture::TearDown()
{
    SI_Icons::stop();
    LO_DrawFixture::TearDown();
}

void
SI_WidgetFixture::SetUp()
{
    SI_DrawFixture::SetUp();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(UT_ErrorMgr::start());
    ASSERT_TRUE(UIregisterTypes());
    ASSERT_TRUE(SI_Looks::start());
}

void
SI_WidgetFixture::TearDown()
{
    SI_Looks::stop();
    UIunregisterTypes();
    SI_DrawFixture::TearDown();
}

MSG_Message *
SI_ActionRecorder::handleMessage(MSG_Message *msg)
{
    // An action ends here: its type is recorded and null is returned. Other messages take the
    // container's usual path.
    if (auto *action = dynamic_cast<UI_Action *>(msg))
    {
        actions.push_back(action->getType());
        return nullptr;
    }
    return UI_Container::handleMessage(msg);
}

void
SIdispatch()
{
    if (MSG_Queue *queue = MSG_Queue::get())
        queue->dispatch(0);
}

std::string
SIshownText(const UI_TextEdit *edit)
{
    const char *line = edit ? edit->getLine(0) : nullptr;
    return line ? line : "";
}

SI_ReasonRecorder::SI_ReasonRecorder(UI_Value *value) : UI_Feel(nullptr, 1, 1)
{
    // Attaching may itself report a change, so the list is emptied afterwards and starts with the
    // first later one.
    setValue(value);
    reasons.clear();
}

void
SI_TextFixture::SetUp()
{
    SI_WidgetFixture::SetUp();
    if (HasFatalFailure())
        return;
    UI_TextSelection::get().reset();
}

void
SI_TextFixture::TearDown()
{
    // Focus is given up while the message types and looks are still there, since the base TearDown
    // removes them.
    if (UI_Feel *focus = UI_Feel::getFocusFeel())
        focus->setFocus(false);
    UI_TextSelection::get().reset();
    SI_WidgetFixture::TearDown();
}

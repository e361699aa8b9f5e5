#include "DOCK_TestSupport.h"

#include "CMD_Manager.h"
#include "DOCK_Action.h"
#include "DOCK_ActionReplace.h"
#include "DOCK_ActionToggle.h"
#include "DOCK_AttributesList.h"
#include "DOCK_InternalActionXYEdge.h"
#include "DOCK_Looks.h"
#include "DOCK_MoverButton.h"
#include "UI_WindowAction.h"
#include "UI_WindowActionTarget.h"

DOCK_ChildId
DOCKtoggledChild(const MSG_Message &msg)
{
    if (auto *toggle = dynamic_cast<const DOCK_ActionToggle *>(&msg))
        return toggle->getChild();
    if (auto *replace = dynamic_cast<const DOCK_ActionReplace *>(&msg))
        return replace->getChild();
    return DOCK_ChildId(-1, -1, -1);
}

void
DOCK_Fixture::SetUp()
{
    UI_Fixture::SetUp();
    ASSERT_TRUE(CMD_Manager::start());
    ASSERT_TRUE(DOCK_Action::registerTypes());
}

void
DOCK_Fixture::TearDown()
{
    DOCK_Action::unregisterTypes();
    CMD_Manager::stop();
    UI_Fixture::TearDown();
}

DOCK_RecordingDock::~DOCK_RecordingDock()
{
    clear();
}

void
DOCK_RecordingDock::clear()
{
    for (MSG_Message *msg : kept)
        delete msg;
    kept.clear();
    texts.clear();
}

MSG_Message *
DOCK_RecordingDock::handleMessage(MSG_Message *msg)
{
    if (auto *action = dynamic_cast<DOCK_Action *>(msg))
    {
        texts.push_back(UImessageText(*action));
        kept.push_back(action->clone());
        return nullptr;
    }
    if (auto *internal = dynamic_cast<DOCK_InternalAction *>(msg))
    {
        texts.push_back(std::string("dock_internal_action ") + internal->getSubTypeKeyword());
        kept.push_back(internal->clone());
        return nullptr;
    }
    if (auto *window = dynamic_cast<UI_WindowAction *>(msg))
    {
        texts.push_back(std::string("ui_window_action ") + window->getTypeKeyword());
        kept.push_back(window->clone());
        return nullptr;
    }
    return DOCK_Dock::handleMessage(msg);
}

void
DOCK_ViewFixture::SetUp()
{
    SI_WidgetFixture::SetUp();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(CMD_Manager::start());
    ASSERT_TRUE(DOCK_Action::registerTypes());
    ASSERT_TRUE(DOCK_AttributesList::start());
    ASSERT_TRUE(DOCK_Looks::start());
}

void
DOCK_ViewFixture::TearDown()
{
    DOCK_MoverButton::stop();
    DOCK_Looks::stop();
    DOCK_AttributesList::stop();
    DOCK_Action::unregisterTypes();
    CMD_Manager::stop();
    SI_WidgetFixture::TearDown();
}

void
DOCK_RecordingDock::buildWindowMenu(SI_MenuStrip *, bool withDocked, bool withWorkAreaViews,
                                    DOCK_Child *replaceTarget)
{
    menus.push_back({withDocked, withWorkAreaViews, replaceTarget});
}

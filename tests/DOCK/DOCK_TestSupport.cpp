#include "DOCK_TestSupport.h"

#include "CMD_Manager.h"
#include "DOCK_Action.h"
#include "DOCK_ActionReplace.h"
#include "DOCK_ActionToggle.h"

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

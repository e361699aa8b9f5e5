/*
 * Starts undo, the notification type and the preferences before the environment on a new project,
 * and TearDown() undoes this in reverse. The node helpers build below the given network, or below
 * the top one when none is given.
 */
#include "TL_TestSupport.h"

#include "COPUI_Environment.h"
#include "COP_Network.h"
#include "MSG_Undo.h"
#include "OP_Node.h"
#include "PJ_Project.h"
#include "SI_Notify.h"
#include "TL_Preferences.h"

MSG_Message *
TEST_StateListener::handleMessage(MSG_Message *msg)
{
    if (auto *note = dynamic_cast<SI_Notify *>(msg))
    {
        if (note->getSubType() == SI_Notify::STATE_CHANGED)
            ++myChanged;
        else if (note->getSubType() == SI_Notify::STATE_DELETED)
            ++myDeleted;
        // Any SI_Notify ends here, whatever its subtype; only other messages reach the base class.
        return nullptr;
    }
    return UI_Object::handleMessage(msg);
}

void
TL_Fixture::SetUp()
{
    COPUI_Fixture::SetUp();
    // A failed ASSERT in the base only returns from the base's SetUp(), so it is checked again
    // here.
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(MSG_Undo::start(100));
    ASSERT_TRUE(SI_Notify::registerType());
    ASSERT_TRUE(TL_Preferences::start());
    env = std::make_unique<COPUI_Environment>(newProject().c_str());
    project = env->getProject();
    ASSERT_NE(project, nullptr);
    top = project->getNetwork();
}

void
TL_Fixture::TearDown()
{
    env.reset();
    TL_Preferences::stop();
    SI_Notify::unregisterType();
    MSG_Undo::stop();
    COPUI_Fixture::TearDown();
}

OP_Node *
TL_Fixture::clip(const char *name, OP_Node *in)
{
    return (in ? in : top)->createChild("color", name);
}

OP_Node *
TL_Fixture::plate(const char *name, OP_Node *in)
{
    return (in ? in : top)->createChild("plate", name);
}

OP_Node *
TL_Fixture::group(const char *name, OP_Node *in)
{
    return (in ? in : top)->createChild("group", name);
}

// The project environment: project switches, relayed notifications,
// sendAndSelect and reference counting through the manager.

#include "COPUI_ActionProject.h"
#include "COPUI_Environment.h"
#include "COPUI_Manager.h"
#include "COPUI_Notify.h"
#include "COPUI_TestSupport.h"
#include "COP_Network.h"
#include "MSG_OwnedInterface.h"
#include "MSG_Queue.h"
#include "OP_Return.h"
#include "OP_ReturnTarget.h"
#include "OP_Selection.h"
#include "PI_PluginMgr.h"
#include "PJ_Manager.h"
#include "PJ_Notify.h"
#include "PJ_Project.h"
#include "PREF_Manager.h"
#include "SI_ColorPaletteCurve.h"
#include "SI_ColorPaletteOverlayGadget.h"
#include "SI_Start.h"
#include "UT_CharString.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// Notes the text of what reaches it; answers queries with the reply set.
struct TEST_Listener
{
    TEST_Listener() : myInterface(this) {}
    // Detaches the interface before the members are destroyed, so that it no longer refers to a
    // listener that is going away.
    ~TEST_Listener() { myInterface.clearOwner(); }
    MSG_Message *handleMessage(MSG_Message *msg)
    {
        // Each entry is the type name, a space and the message's own text, for example
        // "copui_notify environment_change". The tests compare against this form.
        UT_CharString text(msg->getTypeName());
        text.append(' ');
        msg->saveToString(text);
        seen.push_back(text.buffer());
        // The reply is handed out once. Clearing the member first means a second message gets null
        // instead of the same object again, so a test sets a new reply before each send that needs
        // one.
        MSG_Message *r = reply;
        reply = nullptr;
        return r;
    }
    const MSG_Address &address() const { return myInterface.getAddress(); }
    std::vector<std::string> seen;
    MSG_Message *reply = nullptr;
    MSG_OwnedInterface<TEST_Listener> myInterface;
};

class COPUIEnvironment : public COPUI_Fixture
{
protected:
    void SetUp() override
    {
        COPUI_Fixture::SetUp();
        ASSERT_TRUE(COPUI_Manager::start());
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse: the manager goes while what the base fixture set up is still
        // there.
        COPUI_Manager::stop();
        COPUI_Fixture::TearDown();
    }
};

TEST_F(COPUIEnvironment, ProjectSwitches)
{
    const std::string first = newProject();
    const std::string second = newProject();
    COPUI_Environment *env = COPUI_Manager::get()->createEnvironment(first.c_str());
    ASSERT_TRUE(env);
    EXPECT_EQ(env->getProject(), project(first));
    EXPECT_STREQ(PI_PluginMgr::get()->getProjectName(), first.c_str());
    TEST_Listener listener;
    env->addListener(listener.address());
    // Delivers whatever creating the environment and adding the listener may have queued, then
    // forgets it, so that later checks see only what their own steps cause.
    dispatch();
    listener.seen.clear();

    // The current project again, and an unknown name: nothing changes and
    // nothing is posted; the unknown name is reported.
    env->setProject(first.c_str());
    testing::internal::CaptureStdout();
    env->setProject("no such project");
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find("no such project"), std::string::npos) << printed;
    dispatch();
    EXPECT_TRUE(listener.seen.empty());
    EXPECT_EQ(env->getProject(), project(first));

    // A set_project action switches and deletes the old project.
    COPUI_ActionProject action(env->getAddress(), COPUI_Action::SET_PROJECT, second.c_str());
    MSG_Queue::sendToTargets(&action);
    // The switch is complete when sendToTargets returns, since the project is checked before any
    // dispatch. The listeners' notice is checked only after one.
    EXPECT_EQ(env->getProject(), project(second));
    EXPECT_EQ(project(first), nullptr);
    dispatch();
    // Comparing the whole vector also proves that one switch makes exactly one notice.
    EXPECT_EQ(listener.seen, std::vector<std::string>{"copui_notify environment_change"});

    // The project's notifications reach the listeners at once.
    listener.seen.clear();
    env->getProject()->notifySelectionChanged();
    dispatch();
    EXPECT_EQ(listener.seen, std::vector<std::string>{"pj_notify selection_changed"});

    // The last reference closes it: the listeners hear it at once and the
    // project goes with it.
    listener.seen.clear();
    // This drops the only reference, so env must not be used after this call. The listener is
    // checked without a dispatch, which shows that the closing notice does not wait in the queue.
    COPUI_Manager::get()->unrefEnvironment(env);
    EXPECT_EQ(listener.seen, std::vector<std::string>{"copui_notify environment_close"});
    EXPECT_EQ(project(second), nullptr);
}

TEST_F(COPUIEnvironment, PalettesFollowTheProject)
{
    // The preferences are started before the environment is created, because creating it points
    // the palettes at groups named after the project.
    ASSERT_TRUE(SI_Start::startPrefs());
    const std::string first = newProject();
    const std::string second = newProject();
    COPUI_Environment *env = COPUI_Manager::get()->createEnvironment(first.c_str());
    ASSERT_TRUE(env);
    PREF_Manager *prefs = PREF_Manager::get();
    // The path is the project name followed by a fixed tail, so two projects never share a palette
    // group. After the switch below, the overlay palette has to carry the second project's name.
    EXPECT_STREQ(SI_ColorPaletteCurve::get()->getGroupPath(),
                 (first + "/Current Colors/Curve Color Palette").c_str());
    EXPECT_EQ(SI_ColorPaletteCurve::get()->getNumColors(), 12u);
    EXPECT_NE(prefs->findGroup((first + "/Current Colors/Overlay Gadget Color Palette").c_str()),
              nullptr);
    // No group of this name may remain once the palettes have been set up.
    EXPECT_EQ(prefs->findGroup("__tmpName"), nullptr);

    env->setProject(second.c_str());
    EXPECT_STREQ(SI_ColorPaletteOverlayGadget::get()->getPalettePath(),
                 (second + "/Current Colors/Overlay Gadget Color Palette").c_str());
    // The environment is released while the preferences still run, in the reverse order of their
    // start.
    COPUI_Manager::get()->unrefEnvironment(env);
    SI_Start::stopPrefs();
}

TEST_F(COPUIEnvironment, ReferencesDeleteOnlyAtZero)
{
    // An unknown project name yields no environment at all, and a null environment passes through
    // refEnvironment as null, so callers have to test the result.
    EXPECT_EQ(COPUI_Manager::get()->createEnvironment("not a project"), nullptr);
    EXPECT_EQ(COPUI_Manager::get()->refEnvironment(nullptr), nullptr);
    COPUI_Environment *env = COPUI_Manager::get()->createEnvironment(newProject().c_str());
    ASSERT_TRUE(env);
    TEST_Listener listener;
    env->addListener(listener.address());
    EXPECT_EQ(COPUI_Manager::get()->refEnvironment(env), env);
    EXPECT_EQ(env->getRefCount(), 2);
    // The count goes from 2 to 1 and back to 2, and the first unref below brings it to 1 again.
    // Only the second unref reaches 0 and deletes the environment.
    env->decrementRefCount();
    env->incrementRefCount();
    COPUI_Manager::get()->unrefEnvironment(env);
    // The closing notice arrives without a dispatch, so an empty list here means that the
    // environment is still alive.
    EXPECT_TRUE(listener.seen.empty());
    COPUI_Manager::get()->unrefEnvironment(env);
    EXPECT_EQ(listener.seen, std::vector<std::string>{"copui_notify environment_close"});
}

TEST_F(COPUIEnvironment, SendAndSelectSelectsWhatWasMade)
{
    // This environment lives on the stack and is not made by the manager, so it ends with the
    // scope and must not be passed to unrefEnvironment.
    COPUI_Environment env(newProject().c_str());
    PJ_Project *p = env.getProject();
    ASSERT_TRUE(p);
    OP_Node *a = p->getNetwork()->createChild("plate", "a");
    OP_Node *b = p->getNetwork()->createChild("plate", "b");
    // With a selected beforehand, a selection left alone can be told from one that was emptied.
    p->getSelection()->add(a->getAddress());
    TEST_Listener creator;

    // A reply that names no node leaves the selection alone.
    COPUI_Action action(COPUI_Action::ADD_KEY);
    creator.reply = new OP_Return(OP_RETURN_UNKNOWN);
    env.sendAndSelect(action, creator.address());
    EXPECT_TRUE(p->getSelection()->contains(a->getAddress()));

    creator.reply = new OP_ReturnTarget(0, b->getAddress());
    env.sendAndSelect(action, creator.address());
    // Equality with a set of b alone shows that the selection is replaced: a, selected until now,
    // is no longer in it.
    EXPECT_EQ(p->getSelection()->getAddresses(), std::set<MSG_Address>{b->getAddress()});
    EXPECT_EQ(creator.seen.size(), 2u);
    EXPECT_EQ(creator.seen[0], "copui_action add_key");

    // Without a project nothing is sent.
    COPUI_Environment none(nullptr);
    // The count of messages seen stays at 2, so the action never reaches the creator when the
    // environment has no project.
    none.sendAndSelect(action, creator.address());
    EXPECT_EQ(creator.seen.size(), 2u);
}

// The commands outlive a stop: a second start in the process fails at the
// first of them.
TEST_F(COPUIEnvironment, StartingAgainFailsAtTheFirstCommand)
{
    // SetUp has already started the manager, so this start is refused because one is running. The
    // start after the stop fails for another reason, the commands that are still registered.
    EXPECT_FALSE(COPUI_Manager::start());
    COPUI_Manager::stop();
    testing::internal::CaptureStdout();
    EXPECT_FALSE(COPUI_Manager::start());
    // The exact output holds a single message, so start gives up at the first refused command and
    // does not go on to try the others.
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "A command '/Toggle Follow Selection Mode' already exists...\n");
}

} // namespace

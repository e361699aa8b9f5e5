/*
 * Gives each test a project inside an environment, makes and selects nodes in it, and captures the
 * requests sent while the recorder is installed. The layers go up in order: base fixture, widget
 * creator, environment, then the panel state in the derived fixtures. They come down in reverse,
 * because the state is built on the environment. Both forms of requests read the same recorder,
 * the second filtering the first.
 */
#include "NP_TestSupport.h"

#include "COPUI_Environment.h"
#include "COP_Network.h"
#include "COPUI_Request.h"
#include "NP_ParmCreator.h"
#include "NP_State.h"
#include "OP_Node.h"
#include "PRM_Parm.h"
#include "OP_Selection.h"
#include "PJ_Project.h"
#include "UT_Value.h"
#include "PRM_Base.h"
#include "PRM_Decl.h"

namespace {

// A parameter that is nothing but its declaration.
class TEST_Parm : public PRM_Base
{
public:
    explicit TEST_Parm(const PRM_Decl *decl) : PRM_Base(nullptr, nullptr, decl) {}
    bool isAtDefault() const override { return true; }
    bool isAnimated() const override { return false; }
    bool hasExpression() const override { return false; }
    void revertToDefault() override {}
    PRM_Base *clone(PRM_OwnerList *, PRM_Base *) const override { return nullptr; }
    bool load(const FRD_Value &, PRM_LoadFixups *) override { return false; }
};

} // namespace

float
NPasFloat(const UT_Value &value)
{
    // An INT of 3 comes back as 3.0f; other types are asked for their float directly.
    return value.getType() == UT_Value::INT ? float(value.getInt()) : value.getFloat();
}

PRM_Base *
NPmakeParm(const PRM_Decl *decl)
{
    // The caller owns the new parameter.
    return new TEST_Parm(decl);
}

void
NP_Fixture::SetUp()
{
    COPUI_Fixture::SetUp();
    ASSERT_TRUE(NP_ParmCreator::startCreator());
    myEnv = std::make_unique<COPUI_Environment>(newProject().c_str());
    myProject = myEnv->getProject();
    ASSERT_NE(myProject, nullptr);
}

void
NP_Fixture::TearDown()
{
    // The recorder is a member of this fixture but installed through a static call, so it must be
    // taken out before the fixture dies.
    stopRecording();
    // Queued messages are delivered while the environment still exists; the second dispatch
    // handles what its destruction may have queued.
    dispatch();
    myEnv.reset();
    dispatch();
    NP_ParmCreator::stopCreator();
    COPUI_Fixture::TearDown();
}

void
NP_Fixture::startRecording()
{
    // Each recording starts empty. stopRecording leaves the entries alone, so they can still be
    // read afterwards.
    myRecorder.clear();
    COPUI_Request::setRecorder(&myRecorder);
    myRecording = true;
}

void
NP_Fixture::stopRecording()
{
    // The flag makes a second stop harmless, as when TearDown follows a test that has already
    // stopped.
    if (myRecording)
        COPUI_Request::setRecorder(nullptr);
    myRecording = false;
}

std::vector<std::string>
NP_Fixture::requests() const
{
    std::vector<std::string> out;
    for (const COPUI_RequestRecorder::Entry &entry : myRecorder.getEntries())
        out.push_back(entry.text);
    return out;
}

std::vector<std::string>
NP_Fixture::requests(const char *word) const
{
    std::vector<std::string> out;
    // This matches a prefix, not a whole word: "setparm" would also return the "setparmcurve"
    // requests.
    const std::string prefix = std::string("op_action ") + word;
    for (const std::string &text : requests())
        if (text.compare(0, prefix.size(), prefix) == 0)
            out.push_back(text);
    return out;
}

OP_Node *
NP_Fixture::makeNode(const char *type, const char *name)
{
    return myProject->getNetwork()->createChild(type, name);
}

void
NP_Fixture::select(const std::vector<OP_Node *> &nodes)
{
    OP_Selection *selection = myProject->getSelection();
    // An empty list just clears the selection, and the change is still announced.
    selection->clear();
    for (OP_Node *node : nodes)
        selection->add(node->getAddress());
    myProject->notifySelectionChanged();
    // Delivers what is queued, so a test can check the effects as soon as select returns.
    dispatch();
}

void
NP_StateFixture::SetUp()
{
    NP_Fixture::SetUp();
    // A fatal assertion in the base SetUp returns only from that function, so it is checked before
    // myEnv is used.
    if (HasFatalFailure())
        return;
    state = std::make_unique<NP_State>(myEnv.get());
}

void
NP_StateFixture::TearDown()
{
    state.reset();
    NP_Fixture::TearDown();
}

void
NP_PlateFixture::SetUp()
{
    NP_Fixture::SetUp();
    state = std::make_unique<NP_State>(myEnv.get());
    node = makeNode("plate", "a");
    ASSERT_NE(node, nullptr);
    size = node->getParm("size");
    ASSERT_NE(size, nullptr);
}

void
NP_PlateFixture::TearDown()
{
    state.reset();
    NP_Fixture::TearDown();
}

void
NP_PlateFixture::at(float frame)
{
    myProject->setCurrentSample(UT_Frame(frame));
}

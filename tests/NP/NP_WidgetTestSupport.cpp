/*
 * Gives each widget test an environment and panel state on top of the X fixture, then lets it
 * register a node type, make a node of it and get a widget for one of its parameters. Requests
 * sent while recording is on collect in myRecorder, where words picks out their type. TearDown
 * drops the state before the environment it was built on.
 */
#include "NP_WidgetTestSupport.h"

#include "COPUI_Environment.h"
#include "COPUI_Request.h"
#include "COP_Table.h"
#include "COP_TestNodes.h"
#include "SI_TestSupport.h"
#include "NP_ParmCreator.h"
#include "OP_Creator.h"
#include "OP_Operator.h"
#include "UI_Value.h"

#include <string>

void
NP_WidgetFixture::SetUp()
{
    COPUI_WidgetFixture::SetUp();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(NP_ParmCreator::startCreator());
    env = std::make_unique<COPUI_Environment>(nullptr);
    state = std::make_unique<NP_State>(env.get());
}

void
NP_WidgetFixture::TearDown()
{
    stopRecording();
    state.reset();
    env.reset();
    NP_ParmCreator::stopCreator();
    COPUI_WidgetFixture::TearDown();
}

COP_TestSource *
NP_WidgetFixture::makeTestNode(const PRM_DeclList &parms, const char *name)
{
    // The counter gives nptest0, nptest1 and so on, so one test can register several types.
    const std::string type = "nptest" + std::to_string(myTypes++);
    COP_Table::get()->add(new OP_Creator(
        &COPmakeTestNode<COP_TestSource>,
        new OP_Operator(type.c_str(), type.c_str(), &parms, nullptr, "", 0, 2, 1, 1, 0), nullptr));
    // Null if the node could not be made or is of another class.
    return dynamic_cast<COP_TestSource *>(makeNode(type.c_str(), name));
}

std::unique_ptr<NP_Base>
NP_WidgetFixture::widgetOf(OP_Node *node, const char *name)
{
    // The caller owns the widget and should drop it before TearDown resets the state it was given.
    return std::unique_ptr<NP_Base>(NP_ParmCreator::create(node, node->findParm(name), state.get()));
}

void
NP_WidgetFixture::startRecording()
{
    myRecorder.clear();
    COPUI_Request::setRecorder(&myRecorder);
    myRecording = true;
}

void
NP_WidgetFixture::stopRecording()
{
    if (myRecording)
        COPUI_Request::setRecorder(nullptr);
    myRecording = false;
}

std::vector<std::string>
NP_WidgetFixture::words() const
{
    std::vector<std::string> out;
    for (const COPUI_RequestRecorder::Entry &entry : myRecorder.getEntries())
    {
        const std::string &text = entry.text;
        // In "op_action setparm size" the word starts at 10 and the next space is at 17, giving
        // the 7 letters of "setparm". If no second space follows, the rest of the text is taken.
        const size_t start = text.find(' ') + 1;
        out.push_back(text.substr(start, text.find(' ', start) - start));
    }
    return out;
}

void
NP_WidgetFixture::announce(UI_Value *value, UI_Object *source, int reason)
{
    value->changed(source, reason);
    // Delivers the queued notice before returning, so the caller can check its effect at once.
    SIdispatch();
}

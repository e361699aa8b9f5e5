/*
 * Starts and stops the layers that image nodes need, and gives the test source a cook that adds a
 * single step and caches it. The fixture starts errors and messages before the node layer and
 * pushes its error list last; tear-down undoes this from the other end.
 */
#include "COP_TestNodes.h"

#include "CMD_Manager.h"
#include "EXEC_ProcessList.h"
#include "EXEC_ProcessNode.h"
#include "IM_Op.h"
#include "MSG_Name.h"
#include "MSG_Queue.h"
#include "OP_Start.h"
#include "PRM_Creator.h"
#include "UT_DependencyMgr.h"
#include "UT_ErrorMgr.h"
#include "UT_PopupHelpMgr.h"

namespace {

class MakeOp : public IM_Op
{
public:
    explicit MakeOp(const IM_ImgDesc &desc) : myDesc(desc) {}
    // Succeeds without touching an image, so tests can check steps and descriptors but not pixels.
    bool threadedExecute(int) override { return true; }
    bool execute(IM_Img *, const std::vector<IM_Img *> &) override { return true; }
    int getNumInputs() const override { return 0; }
    bool computeResultDesc(const std::vector<IM_ImgDesc> &, IM_ImgDesc &result) override
    {
        result = myDesc;
        return true;
    }

private:
    IM_ImgDesc myDesc;
};

} // namespace

EXEC_ProcessNode *
COP_TestSource::cook(const IM_Context &context, EXEC_ProcessList &list)
{
    EXEC_ProcessNode *step = addStep(list, new MakeOp(myDesc), {});
    cacheStep(step, context, true);
    return step;
}

void
COPstartNodeLayer()
{
    ASSERT_TRUE(CMD_Manager::start());
    ASSERT_TRUE(UT_PopupHelpMgr::start());
    ASSERT_TRUE(UT_DependencyMgr::start());
    ASSERT_TRUE(PRM_Creator::start());
    ASSERT_TRUE(OP_Start::start());
    ASSERT_TRUE(COP_Node::start());
}

void
COPstopNodeLayer()
{
    COP_Node::stop();
    OP_Start::stop();
    PRM_Creator::stop();
    UT_DependencyMgr::stop();
    UT_PopupHelpMgr::stop();
    CMD_Manager::stop();
}

void
COP_Fixture::SetUp()
{
    ASSERT_TRUE(UT_ErrorMgr::start());
    ASSERT_TRUE(MSG_Name::start());
    ASSERT_TRUE(MSG_Queue::start());
    COPstartNodeLayer();
    // A failed ASSERT in COPstartNodeLayer only leaves that function, so the failure is looked for
    // here before going on.
    if (HasFatalFailure())
        return;
    UT_ErrorMgr::get()->pushErrorList(&myErrors);
}

void
COP_Fixture::TearDown()
{
    UT_ErrorMgr::get()->popErrorList();
    COPstopNodeLayer();
    MSG_Queue::stop();
    MSG_Name::stop();
}

std::string
COP_Fixture::errors()
{
    UT_CharString text;
    myErrors.getMessages(text);
    myErrors.clear();
    // The buffer can be null, and a std::string must not be built from a null pointer.
    return text.buffer() ? text.buffer() : "";
}

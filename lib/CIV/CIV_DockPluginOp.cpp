/*
 * Lets an overlay plug-in build a list of image operations, run it and get the image back through
 * a callback. newList opens the list, addImageOp appends steps, startExecution adds a keep step
 * and submits it, and the end notices arrive through handleMessage. myList and myPluginOps belong
 * to the list being built; myKeep, myRunningOps and the callback belong to the one running, and a
 * second run is refused until release. The remaining methods answer questions about the viewer and
 * fall back to plain defaults without a state.
 */
#include "CIV_DockPluginOp.h"

#include "CIV_Plugin.h"
#include "CIV_State.h"
#include "CIV_DockPluginContext.h"
#include "EXEC_Executioner.h"
#include "EXEC_Notify.h"
#include "EXEC_ProcessList.h"
#include "EXEC_ProcessNode.h"
#include "IM_Context.h"
#include "IM_Img.h"
#include "IM_KeepImg.h"
#include "IM_MetaMap.h"
#include "IM_Plugin.h"
#include "OP_Node.h"
#include "PI_ContextScope.h"
#include "PI_HostFunctions.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"
#include "UT_FrameRange.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

namespace {

// While this is null, startExecution goes to the executioner instead.
CIV_DockPluginOp::Submitter theSubmitter = nullptr;

// Makes an empty error list current for the scope; what it collects is
// dropped.
class QuietErrors
{
public:
    QuietErrors() { UT_ErrorMgr::get()->pushErrorList(&myErrors); }
    ~QuietErrors() { UT_ErrorMgr::get()->popErrorList(); }
    // A copy would pop the error list a second time.
    QuietErrors(const QuietErrors &) = delete;
    QuietErrors &operator=(const QuietErrors &) = delete;

private:
    UT_ErrorList myErrors;
};

void
report(const std::string &text)
{
    fpiError(text.c_str());
}

} // namespace

void
CIV_DockPluginOp::setSubmitter(Submitter submitter)
{
    theSubmitter = submitter;
}

CIV_DockPluginOp::CIV_DockPluginOp(CIV_State *state) : myState(state), myInterface(this)
{
}

CIV_DockPluginOp::~CIV_DockPluginOp()
{
    myInterface.clearOwner();
    release();
    drop(myPluginOps);
    // Only a list still being built is deleted here; startExecution clears myList when it submits
    // one.
    delete myList;
    // Blocks no operation took are destroyed with the op, not leaked.
    if (IM_MetaMap *registry = IM_MetaMap::get())
        for (const auto &entry : myPrivateData)
            registry->destroyArgs(entry.second.buffer(), reinterpret_cast<void *>(entry.first));
}

// Gives back one reference for each entry and empties the vector, so a second call does nothing.
void
CIV_DockPluginOp::drop(std::vector<IM_Op *> &ops)
{
    for (IM_Op *op : ops)
        IM_Op::decRef(op);
    ops.clear();
}

// Ends a run. A null myKeep is what startExecution reads as idle, so each run has to come through
// here before the next can start.
void
CIV_DockPluginOp::release()
{
    drop(myRunningOps);
    IM_Op::decRef(myKeep);
    myKeep = nullptr;
    myCallback = nullptr;
    myUserData = nullptr;
}

// --- Lists -------------------------------------------------------------------

void *
CIV_DockPluginOp::newList(int input)
{
    if (myList)
    {
        fpiWarning("Only one ExecList can be active, removing old one");
        delete myList;
        drop(myPluginOps);
    }
    // The list is opened before the node is looked up: without a target node the call returns null
    // but leaves an empty list that addImageOp can fill.
    myList = new EXEC_ProcessList;
    OP_Node *node = CIV_Plugin::getTargetNode(myState);
    if (!node)
        return nullptr;
    IM_Context context(myState->getCurrentTime());
    context.setQuality(IM_Context::HIGH);
    QuietErrors quiet;
    // A negative input asks for the node's own output, any other for the operation feeding that
    // input.
    return input < 0 ? node->getOutputOp(context, *myList)
                     : node->getInputOp(unsigned(input), context, *myList);
}

// Time and quality come from newList, not from the unnamed arguments. A negative index is raised
// to 0, since newList would take it as a request for the output.
void *
CIV_DockPluginOp::getInputOp(int index, float, unsigned char, float, float)
{
    return newList(index < 0 ? 0 : index);
}

int
CIV_DockPluginOp::createNewExecList()
{
    return newList(-1) ? 1 : 0;
}

// The returned step is an opaque handle: the plug-in passes it back as an input of a later
// operation or as the end of the list in startExecution.
void *
CIV_DockPluginOp::addImageOp(const char *opName, void *privateData, void **inputs, int count)
{
    if (!myList)
    {
        report("Adding op failed because : No execlist has been created");
        return nullptr;
    }
    const std::string name = opName ? opName : "";
    if (privateData)
    {
        // A block is accepted only if createPrivateData made it, and only for the same operation
        // name.
        auto it = myPrivateData.find(reinterpret_cast<uintptr_t>(privateData));
        if (it == myPrivateData.end())
        {
            report("Couldn't add op '" + name + "' because private data was not properly created!");
            return nullptr;
        }
        const char *made = it->second.buffer() ? it->second.buffer() : "";
        if (name != made)
        {
            report("Couldn't add op '" + name + "' because private data passed  was created " +
                   "for op '" + made + "'");
            return nullptr;
        }
        // From here the block goes with the operation. Leaving the entry would let
        // destroyPrivateData or the destructor destroy it again.
        myPrivateData.erase(it);
    }
    IM_MetaMap *registry = IM_MetaMap::get();
    IM_Op *op = registry ? registry->createOp(name.c_str(), privateData) : nullptr;
    if (!op)
        return nullptr;
    auto *plugin = dynamic_cast<IM_Plugin *>(op);
    // Plug-in operations are also told the frame sizes and the viewer's scale, measured on the
    // node in buffer 0 at the viewer's time.
    if (plugin)
    {
        OP_Node *front = myState ? myState->getBufferNode(0) : nullptr;
        if (!front)
        {
            IM_Op::decRef(op);
            report("Adding op failed because : Couldn't get current node");
            return nullptr;
        }
        IM_Context context(myState->getCurrentTime());
        QuietErrors quiet;
        for (unsigned i = 0; i < unsigned(front->getNumInputs()); ++i)
        {
            int width = 0, height = 0;
            front->getInputFullSize(width, height, context, i);
            plugin->setInputFrameSize(int(i), width, height);
        }
        int width = 0, height = 0;
        front->getFullSize(width, height, context);
        plugin->setFrameSize(width, height);
        float x = 1.0f, y = 1.0f;
        myState->getScaleFactor(x, y);
        plugin->setScale(x, y);
        // The order of creation is kept, as it becomes the order of the handles given to the
        // callback.
        myPluginOps.push_back(op);
    }
    // Inputs are fitted to what the operation wants: if it wants two, one given step leaves the
    // second null, and a third given step is ignored.
    const int wanted = std::max(op->getNumInputs(), 0);
    std::vector<EXEC_ProcessNode *> steps(size_t(wanted), nullptr);
    for (int i = 0; i < wanted && i < count && inputs; ++i)
        steps[size_t(i)] = static_cast<EXEC_ProcessNode *>(inputs[i]);
    EXEC_ProcessNode *step = myList->addOp(op, steps);
    // The list holds its own reference; a plug-in operation keeps the
    // creation's for the completion.
    if (!plugin)
        IM_Op::decRef(op);
    return step;
}

// The name is stored with the block because addImageOp checks it and destroyArgs needs it.
void *
CIV_DockPluginOp::createPrivateData(const char *opName)
{
    IM_MetaMap *registry = IM_MetaMap::get();
    void *block = registry && opName ? registry->createArgs(opName) : nullptr;
    if (block)
        myPrivateData[reinterpret_cast<uintptr_t>(block)] = UT_CharString(opName);
    return block;
}

// A pointer not in the map is ignored, which covers blocks an operation has already taken.
int
CIV_DockPluginOp::destroyPrivateData(void *privateData)
{
    auto it = myPrivateData.find(reinterpret_cast<uintptr_t>(privateData));
    if (it != myPrivateData.end())
    {
        if (IM_MetaMap *registry = IM_MetaMap::get())
            registry->destroyArgs(it->second.buffer(), privateData);
        myPrivateData.erase(it);
    }
    return 0;
}

int
CIV_DockPluginOp::startExecution(CPI_ExecutionDoneFunc done, void *userData, void *op)
{
    if (myKeep)
    {
        // A list still running keeps its callback and user data.
        report("Unable to startExecution because the previous execution has not finished");
        return 0;
    }
    myUserData = userData;
    if (!myList)
    {
        report("Unable to startExecution because there is no valid ExecList");
        return 0;
    }
    // The keep step goes behind the plug-in's last step and holds the image that onAllDone reads.
    auto *keep = new IM_KeepImg;
    EXEC_ProcessNode *step = myList->addOp(keep, static_cast<EXEC_ProcessNode *>(op));
    if (!step || !step->computeDescs())
    {
        // The list keeps its own reference on the keep operation.
        IM_Op::decRef(keep);
        return 0;
    }
    // Set before the submission, so that a notice finds the run's data in place.
    myKeep = keep;
    myCallback = done;
    myList->setResultRegion(step->getResultDesc().getWindow());
    EXEC_ProcessList *list = myList;
    // The list is given up before it is submitted, so a later newList can't delete it.
    myList = nullptr;
    // myRunningOps is empty while no run is active, so the swap moves the references over and
    // leaves myPluginOps empty for the next list.
    myRunningOps.swap(myPluginOps);
    if (theSubmitter)
        theSubmitter(list, getAddress(), 10, 1);
    else if (EXEC_Executioner *exec = EXEC_Executioner::get())
        exec->submit(list, getAddress(), 10, 1);
    else
    {
        // Nobody took the list, so it is deleted here and the run is cleared; otherwise the next
        // start would be refused.
        delete list;
        release();
    }
    return 0;
}

// The executioner's end of the submitted list: done, failed or aborted.
const MSG_Handlers<CIV_DockPluginOp> CIV_DockPluginOp::theHandlers = {
    MSG_Handlers<CIV_DockPluginOp>::on<&CIV_DockPluginOp::onAllDone>(EXEC_Notify::getTable(),
                                                                    EXEC_Notify::ALLDONE),
    MSG_Handlers<CIV_DockPluginOp>::on<&CIV_DockPluginOp::onFailed>(
        EXEC_Notify::getTable(), EXEC_Notify::ERROR, EXEC_Notify::USERABORT),
};

MSG_Message *
CIV_DockPluginOp::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, []() -> MSG_Message * { return nullptr; });
}

// A failed or aborted run ends without the callback being called.
void
CIV_DockPluginOp::onFailed(const EXEC_Notify &)
{
    if (myKeep)
        release();
}

void
CIV_DockPluginOp::onAllDone(const EXEC_Notify &)
{
    if (!myKeep || !myCallback)
        return;
    std::unique_ptr<IM_Img> result(myKeep->getImage("result image"));
    std::vector<void *> handles;
    for (IM_Op *op : myRunningOps)
    {
        auto *plugin = dynamic_cast<IM_Plugin *>(op);
        // An operation without private data still gets a null entry, so the handles keep their
        // positions.
        handles.push_back(plugin ? plugin->getPrivateData() : nullptr);
    }
    CPI_Image record{};
    if (result)
        result->toPluginImage(&record);
    CPI_ExecutionDoneFunc callback = myCallback;
    void *userData = myUserData;
    const float frame = myState ? float(myState->getCurrentTime()) : 0.0f;
    {
        // The context is current only around the callback, so parameter calls made there reach the
        // viewer's target node.
        CIV_DockPluginContext context(myState);
        PI_ContextScope scope(&context);
        callback(result ? &record : nullptr, userData, handles.empty() ? nullptr : handles.data(),
                 int(handles.size()), frame);
    }
    // Comes after the callback: the running operations must outlive the handles passed to it, and
    // a startExecution made inside it is still refused.
    release();
}

// --- Viewer queries ------------------------------------------------------------

int
CIV_DockPluginOp::unnamedOperation()
{
    return myState ? myState->getViewerSourceIndex(0) : 0;
}

float
CIV_DockPluginOp::getCurrentXScale()
{
    float x = 1.0f, y = 1.0f;
    if (myState)
        myState->getScaleFactor(x, y);
    return x;
}

float
CIV_DockPluginOp::getCurrentYScale()
{
    float x = 1.0f, y = 1.0f;
    if (myState)
        myState->getScaleFactor(x, y);
    return y;
}

// Maps the plug-in's numbers to buffer indices: 0 becomes -1, 1 becomes 0, and with four buffers 4
// becomes 3 while 5 gives null.
IM_Img *
CIV_DockPluginOp::bufferImage(int number, bool converted) const
{
    if (!myState || number < 0 || number > myState->getNumBuffers())
        return nullptr;
    const int index = number == 0 ? -1 : number - 1;
    return converted ? myState->getConvertedImage(index) : myState->getSourceImage(index);
}

int
CIV_DockPluginOp::getSourceImage(int number, CPI_Image &image)
{
    IM_Img *img = bufferImage(number, false);
    return img && img->toPluginImage(&image) ? 1 : 0;
}

int
CIV_DockPluginOp::getConvertedImage(int number, CPI_Image &image)
{
    IM_Img *img = bufferImage(number, true);
    return img && img->toPluginImage(&image) ? 1 : 0;
}

int
CIV_DockPluginOp::setImageViewerTime(float time)
{
    if (!myState)
        return 0;
    // The time is clamped before it becomes a frame, so 2000000 is set as 1000000.
    myState->setCurrentTime(UT_Frame(std::max(-1000000.0f, std::min(1000000.0f, time))));
    return 1;
}

float
CIV_DockPluginOp::getImageViewerTime()
{
    return myState ? float(myState->getCurrentTime()) : 0.0f;
}

int
CIV_DockPluginOp::getFlipbookRange(float &start, float &end)
{
    if (!myState)
        return 0;
    const UT_FrameRange &range = myState->getPlayRange();
    start = float(range.getStart());
    // The end is the last frame itself: start 1 with length 10 gives 10. Without a state both
    // arguments are left untouched.
    end = float(range.getStart()) + range.getLength() - 1.0f;
    return 1;
}

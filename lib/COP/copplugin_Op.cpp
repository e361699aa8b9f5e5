/*
 * Answers the calls a node plug-in makes while its node builds processing steps. It hands out
 * input steps and adds new operations to the list and context given at construction, passing steps
 * to and fro as void pointers. myPrivateData records each data block with the name of the
 * operation it was created for: createPrivateData enters it, addImageOp and destroyPrivateData
 * take it out, and the destructor destroys what remains. Requests that a node plug-in may not make
 * report through fpiError and return zero.
 */
#include "copplugin_Op.h"

#include "COP_Plugin.h"
#include "EXEC_ProcessList.h"
#include "EXEC_ProcessNode.h"
#include "IM_MetaMap.h"
#include "IM_Op.h"
#include "IM_Plugin.h"
#include "PI_HostFunctions.h"

#include <algorithm>
#include <string>
#include <vector>

copplugin_Op::copplugin_Op(COP_Plugin *node, const IM_Context &context, EXEC_ProcessList &list)
    : myNode(node), myList(list), myContext(context)
{
}

copplugin_Op::~copplugin_Op()
{
    // What the plug-in made and never handed on would otherwise be lost.
    IM_MetaMap *registry = IM_MetaMap::get();
    for (auto &entry : myPrivateData)
        if (registry)
            registry->destroyArgs(entry.second.buffer(), entry.first);
}

void *
copplugin_Op::getInputOp(int index, float frame, unsigned char quality, float xScale,
                         float yScale)
{
    // Works on a copy, so the plug-in's frame, scale and quality do not leak into later calls that
    // use myContext.
    IM_Context context(myContext);
    context.setFrame(UT_Frame(frame));
    context.setScale(xScale, yScale);
    // A value above 2, such as 255, keeps the quality of the node's own context.
    if (quality <= 2)
        context.setQuality(quality);
    // The plug-in gets a process node as a plain pointer; addImageOp casts its inputs back to that
    // same type, so only such pointers may be passed there.
    return myNode->getInputOp(unsigned(index), context, myList);
}

void *
copplugin_Op::addImageOp(const char *opName, void *privateData, void **inputs, int count)
{
    const char *name = opName ? opName : "";
    if (privateData)
    {
        auto found = myPrivateData.find(privateData);
        if (found == myPrivateData.end())
        {
            std::string text = std::string("Couldn't add op") + name +
                               " because private data was not properly created!";
            fpiError(text.c_str());
            return nullptr;
        }
        // A block made for another operation is refused and stays recorded, so the destructor
        // still destroys it.
        if (found->second.compare(name) != 0)
        {
            std::string text = std::string("Couldn't add op '") + name +
                               "' because private data passed was created for op '" +
                               found->second.buffer() + "'!";
            fpiError(text.c_str());
            return nullptr;
        }
        // The operation takes the data over.
        myPrivateData.erase(found);
    }

    IM_MetaMap *registry = IM_MetaMap::get();
    IM_Op *op = registry ? registry->createOp(name, privateData) : nullptr;
    if (!op)
        return nullptr;

    // Only plug-in operations are told sizes. An input whose size cannot be found is reported as 0
    // by 0.
    if (auto *plugin = dynamic_cast<IM_Plugin *>(op))
    {
        for (unsigned i = 0; i < myNode->getNumInputs(); ++i)
        {
            int width = 0, height = 0;
            if (myNode->getInputFullSize(width, height, myContext, i))
                plugin->setInputFrameSize(int(i), width, height);
            else
                plugin->setInputFrameSize(int(i), 0, 0);
        }
        // The node's frame size is asked for at scale 1, while the scale really in use is passed
        // separately below.
        IM_Context full(myContext);
        full.setScale(1.0f, 1.0f);
        int width = 0, height = 0;
        if (myNode->getFullSize(width, height, full))
            plugin->setFrameSize(width, height);
        plugin->setScale(myContext.getScaleX(), myContext.getScaleY());
    }

    int n = std::max(op->getNumInputs(), 0);
    // Clamps the plug-in's count to what the operation takes. For three inputs, a count of 5 uses
    // the first three, and a count of 1 leaves the other two null.
    int given = inputs ? std::min(std::max(count, 0), n) : 0;
    std::vector<EXEC_ProcessNode *> steps(size_t(n), nullptr);
    for (int i = 0; i < given; ++i)
        steps[size_t(i)] = static_cast<EXEC_ProcessNode *>(inputs[i]);
    return myNode->addStep(myList, op, steps);
}

int
copplugin_Op::unnamedOperation()
{
    if (myContext.getReferenceIndex() == 0)
        return 0;
    // A reference index of 3 with two connected inputs gives 1; an index of 1 with two gives -1.
    return myContext.getReferenceIndex() - int(myNode->getNumConnectedInputs());
}

void *
copplugin_Op::createPrivateData(const char *opName)
{
    IM_MetaMap *registry = IM_MetaMap::get();
    if (!registry || !opName)
        return nullptr;
    void *data = registry->createArgs(opName);
    // The name is kept because destroyArgs needs it and addImageOp compares against it.
    if (data)
        myPrivateData[data] = UT_CharString(opName);
    return data;
}

int
copplugin_Op::destroyPrivateData(void *privateData)
{
    auto found = myPrivateData.find(privateData);
    // An unknown pointer is ignored, so destroying a block already handed to an operation does
    // nothing. The result is 0 either way.
    if (found == myPrivateData.end())
        return 0;
    if (IM_MetaMap *registry = IM_MetaMap::get())
        registry->destroyArgs(found->second.buffer(), privateData);
    myPrivateData.erase(found);
    return 0;
}

float
copplugin_Op::getCurrentXScale()
{
    return myContext.getScaleX();
}

float
copplugin_Op::getCurrentYScale()
{
    return myContext.getScaleY();
}

int
copplugin_Op::createNewExecList()
{
    fpiError("Node plugins cannot create new exec lists");
    return 0;
}

int
copplugin_Op::startExecution(CPI_ExecutionDoneFunc, void *, void *)
{
    fpiError("Node plugins cannot start executions");
    return 0;
}

int
copplugin_Op::getSourceImage(int, CPI_Image &)
{
    fpiError("Node plugins cannot get their source image");
    return 0;
}

int
copplugin_Op::getConvertedImage(int, CPI_Image &)
{
    fpiError("Node plugins cannot get their converted image");
    return 0;
}

int
copplugin_Op::setImageViewerTime(float)
{
    fpiError("Node plugins cannot change the current time, yet...");
    return 0;
}

float
copplugin_Op::getImageViewerTime()
{
    fpiError("Node plugins cannot get the current time, yet...");
    return 0.0f;
}

int
copplugin_Op::getFlipbookRange(float &, float &)
{
    // Neither end of the range is written, so the caller must go by the zero result.
    fpiError("Node plugins cannot get the flipbook range");
    return 0;
}

#ifndef copplugin_Op_h
#define copplugin_Op_h

#include "IM_Context.h"
#include "PI_EvalOp.h"
#include "UT_CharString.h"

#include <map>

class COP_Plugin;
class EXEC_ProcessList;

// The operation context of a node plug-in while it cooks: it answers the
// plug-in's host calls by fetching the node's input steps, making
// operations of the registry by name (with private data made for them)
// and adding them to the request's processing list. A node plug-in may not
// run executions, read images or touch the viewer: those calls are
// refused with a report and answer 0.
//
// Lives for one cook. Private data the plug-in made and never handed to an
// operation is destroyed through the registry when the context goes.
class copplugin_Op : public PI_EvalOp
{
public:
    copplugin_Op(COP_Plugin *node, const IM_Context &context, EXEC_ProcessList &list);
    ~copplugin_Op() override;

    // The node's input step in a copy of the context with the frame and
    // scales given and, for quality 0, 1 or 2, that quality.
    void *getInputOp(int index, float frame, unsigned char quality, float xScale,
                     float yScale) override;
    // A step of the named operation over the first inputs (null ones up to
    // the operation's input count); null when the private data was not
    // made for this operation here or the operation cannot be made.
    void *addImageOp(const char *opName, void *privateData, void **inputs, int count) override;
    // The context's reference index minus the connected inputs; 0 for
    // reference index 0.
    int unnamedOperation() override;
    void *createPrivateData(const char *opName) override;
    int destroyPrivateData(void *privateData) override;
    float getCurrentXScale() override;
    float getCurrentYScale() override;
    int createNewExecList() override;
    int startExecution(CPI_ExecutionDoneFunc done, void *userData, void *op) override;
    int getSourceImage(int number, CPI_Image &image) override;
    int getConvertedImage(int number, CPI_Image &image) override;
    int setImageViewerTime(float time) override;
    float getImageViewerTime() override;
    int getFlipbookRange(float &start, float &end) override;

    // The private data not yet handed to an operation.
    size_t getPrivateDataCount() const { return myPrivateData.size(); }

private:
    COP_Plugin *myNode;
    EXEC_ProcessList &myList;
    IM_Context myContext;
    // Private data -> the name of the operation it was made for.
    std::map<void *, UT_CharString> myPrivateData;
};

#endif

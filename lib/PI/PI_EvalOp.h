#ifndef PI_EvalOp_h
#define PI_EvalOp_h

#include "vonk_plugin.h"

// The image operation that a plug-in builds while the host calls it: its
// input operations, the operations it adds, their private data, the scales
// of the request, and (for viewer toolbars) execution lists, viewer images,
// viewer time and flipbook range. Callers push it on the calling thread's
// operation-context stack in the plug-in manager around the call.
class PI_EvalOp
{
public:
    PI_EvalOp() = default;
    virtual ~PI_EvalOp() = default;

    PI_EvalOp(const PI_EvalOp &) = delete;
    PI_EvalOp &operator=(const PI_EvalOp &) = delete;

    // quality: 0 low, 1 medium, 2 high.
    virtual void *getInputOp(int index, float frame, unsigned char quality, float xScale,
                             float yScale) = 0;
    virtual void *addImageOp(const char *opName, void *privateData, void **inputs,
                             int count) = 0;
    // A slot no host function reaches; kept so that the order of the
    // operations after it stays that of every implementation.
    virtual int unnamedOperation() = 0;
    virtual void *createPrivateData(const char *opName) = 0;
    virtual int destroyPrivateData(void *privateData) = 0;
    virtual float getCurrentXScale() = 0;
    virtual float getCurrentYScale() = 0;
    virtual int createNewExecList() = 0;
    virtual int startExecution(CPI_ExecutionDoneFunc done, void *userData, void *op) = 0;
    // Images are numbered from 1.
    virtual int getSourceImage(int number, CPI_Image &image) = 0;
    virtual int getConvertedImage(int number, CPI_Image &image) = 0;
    virtual int setImageViewerTime(float time) = 0;
    virtual float getImageViewerTime() = 0;
    virtual int getFlipbookRange(float &start, float &end) = 0;
};

#endif

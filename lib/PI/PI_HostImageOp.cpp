// Host functions of image-operation and region plug-ins: each reaches the
// calling thread's current image-operation or region context, and prints
// its message when there is none.

#include "OS_Printf.h"
#include "PI_EvalIm.h"
#include "PI_EvalOp.h"
#include "PI_HostFunctions.h"
#include "PI_PluginMgr.h"

namespace
{
// Finds the image-operation context for the functions up to fpiGetFlipbookRange. The message is
// printed here, so a caller only has to return its neutral value on null.
PI_EvalOp *
opContext(const char *message)
{
    PI_PluginMgr *mgr = PI_PluginMgr::get();
    PI_EvalOp *ctx = mgr ? mgr->getOpContext() : nullptr;
    // The message goes through a "%s" format, so a percent sign inside it would print as it stands
    // and not be read as a format.
    if (!ctx)
        OSprintf("%s", message);
    return ctx;
}

// The counterpart of opContext for the region functions from fpiCompute on. The two contexts are
// looked up separately, so having one current does not make the other group of calls work.
PI_EvalIm *
imContext(const char *message)
{
    PI_PluginMgr *mgr = PI_PluginMgr::get();
    PI_EvalIm *ctx = mgr ? mgr->getImContext() : nullptr;
    if (!ctx)
        OSprintf("%s", message);
    return ctx;
}
} // namespace

// Without a context the answer is 1.0, a scale that changes nothing when a plug-in multiplies by
// it, where 0 would collapse its sizes.
float
fpiGetCurrentXScale(void)
{
    PI_EvalOp *ctx = opContext("cpiGetCurrentXScale called when not able to call\n");
    if (!ctx)
        return 1.0f;
    return ctx->getCurrentXScale();
}

float
fpiGetCurrentYScale(void)
{
    PI_EvalOp *ctx = opContext("cpiGetCurrentYScale called when not able to call\n");
    if (!ctx)
        return 1.0f;
    return ctx->getCurrentYScale();
}

void *
fpiGetInputOp(int index, float frame, int quality, float xScale, float yScale)
{
    PI_EvalOp *ctx = opContext("cpiGetInputOp called when not able to call\n");
    if (!ctx)
        return nullptr;
    // The quality is narrowed to eight bits: 0 to 255 pass unchanged, while 256 arrives as 0 and
    // -1 as 255.
    return ctx->getInputOp(index, frame, (unsigned char)quality, xScale, yScale);
}

// The inputs array and its count are passed on unchecked, so the count has to match the array the
// plug-in built. Null is the answer when no context is current.
void *
fpiAddImageOp(const char *opName, void *privateData, void **inputs, int count)
{
    PI_EvalOp *ctx = opContext("cpiAddImageOp called when not able to call\n");
    if (!ctx)
        return nullptr;
    return ctx->addImageOp(opName, privateData, inputs, count);
}

void *
fpiCreatePrivateData(const char *opName)
{
    PI_EvalOp *ctx = opContext("cpiCreatePrivateData called when not able to call\n");
    if (!ctx)
        return nullptr;
    return ctx->createPrivateData(opName);
}

int
fpiDestroyPrivateData(void *privateData)
{
    PI_EvalOp *ctx = opContext("cpiDestroyPrivateData called when not able to call\n");
    if (!ctx)
        return 0;
    return ctx->destroyPrivateData(privateData);
}

int
fpiCreateNewExecList(void)
{
    PI_EvalOp *ctx = opContext("cpiCreateNewExecList called when not able to call\n");
    if (!ctx)
        return 0;
    return ctx->createNewExecList();
}

// Hands the callback and its userData pointer on without looking at either. When no context is
// current it returns 0 and done is not called from here.
int
fpiStartExecution(CPI_ExecutionDoneFunc done, void *userData, void *op)
{
    PI_EvalOp *ctx = opContext("cpiStartExecution called when not able to call\n");
    if (!ctx)
        return 0;
    return ctx->startExecution(done, userData, op);
}

// The context is looked up before the image pointer is tested, so a call at the wrong time prints
// its message even with a null image. A null image with a valid context fails silently.
int
fpiGetSourceImage(int number, CPI_Image *image)
{
    PI_EvalOp *ctx = opContext("cpiGetSourceImage called when not able to call\n");
    if (!ctx)
        return 0;
    // The context takes the image by reference, so a null pointer has to be turned away before it
    // is dereferenced.
    if (!image)
        return 0;
    return ctx->getSourceImage(number, *image);
}

int
fpiGetConvertedImage(int number, CPI_Image *image)
{
    PI_EvalOp *ctx = opContext("cpiGetConvertedImage called when not able to call\n");
    if (!ctx)
        return 0;
    if (!image)
        return 0;
    return ctx->getConvertedImage(number, *image);
}

int
fpiSetImageViewerTime(float time)
{
    PI_EvalOp *ctx = opContext("cpiSetCurrentTime called when not able to call\n");
    if (!ctx)
        return 0;
    return ctx->setImageViewerTime(time);
}

// The 0.0 returned without a context is also a possible time, so a plug-in cannot tell the two
// apart from the result; the printed message is the only sign.
float
fpiGetImageViewerTime(void)
{
    PI_EvalOp *ctx = opContext("cpiGetCurrentTime called when not able to call\n");
    if (!ctx)
        return 0.0f;
    return ctx->getImageViewerTime();
}

int
fpiGetFlipbookRange(float *start, float *end)
{
    PI_EvalOp *ctx = opContext("cpiGetFlipbookRange called when not able to call\n");
    if (!ctx)
        return 0;
    // Both ends are required: a plug-in that wants only one of them still has to pass two valid
    // pointers.
    if (!start || !end)
        return 0;
    return ctx->getFlipbookRange(*start, *end);
}

// The context's own int comes back unchanged here, while the region functions below reduce a yes
// or no to 1 or 0.
int
fpiCompute(int flag)
{
    PI_EvalIm *ctx = imContext("cpiCompute called when not able to call!\n");
    if (!ctx)
        return 0;
    return ctx->compute(flag);
}

// The two descriptions arrive by value, so result may point at the variable that a or b was copied
// from without disturbing the input.
int
fpiIntersectRegions(CPI_ImageDesc a, CPI_ImageDesc b, CPI_ImageDesc *result)
{
    PI_EvalIm *ctx = imContext("cpiIntersectRegions called when not able to call!\n");
    if (!ctx)
        return 0;
    if (!result)
        return 0;
    return ctx->intersectRegions(a, b, *result) ? 1 : 0;
}

int
fpiMergeRegions(CPI_ImageDesc a, CPI_ImageDesc b, CPI_ImageDesc *result)
{
    PI_EvalIm *ctx = imContext("cpiMergeRegions called when not able to call!\n");
    if (!ctx)
        return 0;
    if (!result)
        return 0;
    return ctx->mergeRegions(a, b, *result) ? 1 : 0;
}

// Only the image is tested for null, because it is dereferenced here. The region pointer is handed
// to the context as it came.
int
fpiCopyRegion(const int *region, CPI_Image *image)
{
    PI_EvalIm *ctx = imContext("cpiCopyRegion called when not able to call!\n");
    if (!ctx)
        return 0;
    if (!image)
        return 0;
    return ctx->copyRegion(region, *image) ? 1 : 0;
}

int
fpiCopyOutsideRegion(const int *region, CPI_Image *image)
{
    PI_EvalIm *ctx = imContext("cpiCopyOutsideRegion called when not able to call!\n");
    if (!ctx)
        return 0;
    if (!image)
        return 0;
    return ctx->copyOutsideRegion(region, *image) ? 1 : 0;
}

// Has no pointer to dereference here, so the context is the only thing checked: the region and the
// four colour numbers go on as given, without clamping.
int
fpiSetColorOutsideRegion(const int *region, float red, float green, float blue, float alpha)
{
    PI_EvalIm *ctx = imContext("cpiSetColorOutsideRegion called when not able to call!\n");
    if (!ctx)
        return 0;
    return ctx->setColorOutsideRegion(region, red, green, blue, alpha) ? 1 : 0;
}

int
fpiSetColorInsideRegion(const int *region, float red, float green, float blue, float alpha)
{
    PI_EvalIm *ctx = imContext("cpiSetColorInsideRegion called when not able to call!\n");
    if (!ctx)
        return 0;
    return ctx->setColorInsideRegion(region, red, green, blue, alpha) ? 1 : 0;
}

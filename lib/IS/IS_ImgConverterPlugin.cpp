/*
 * Converts images to 8 bits through a look-up-table plug-in, found by name and run with an
 * evaluation context that the converter owns and replaces through setLutContext.
 */
#include "IS_ImgConverterPlugin.h"

#include "EXEC_ProcessList.h"
#include "IM_ApplyLUT.h"
#include "IM_BitDepth.h"
#include "IM_FilterPlugin.h"
#include "IM_ImgDesc.h"
#include "PI_EvalContext.h"
#include "PI_LUT.h"

IS_ImgConverterPlugin::IS_ImgConverterPlugin(const char *lutName, PI_EvalContext *context)
    : myLutName(lutName), myLutContext(context)
{
}

IS_ImgConverterPlugin::~IS_ImgConverterPlugin()
{
    delete myLutContext;
}

bool
IS_ImgConverterPlugin::convertDesc(const IM_ImgDesc &source, IM_ImgDesc &converted)
{
    converted = source;
    converted.setBitDepth(IM_BitDepth::UINT8);
    return true;
}

EXEC_ProcessNode *
IS_ImgConverterPlugin::buildSteps(const IM_Context &, const IM_ImgDesc &source,
                                  EXEC_ProcessNode *input, EXEC_ProcessList *list)
{
    if (myLutName.isEmpty() || !myLutContext || !list)
        return nullptr;
    auto *lut = new IM_ApplyLUT;
    // The filter gets a clone, so replacing or deleting the converter's own context later leaves a
    // step already built intact.
    lut->addFilter(new IM_FilterPlugin(myLutName.buffer(), myLutContext->clone(), source));
    lut->setBitDepth(IM_BitDepth::UINT8);
    EXEC_ProcessNode *step = list->addOp(lut, input, nullptr);
    IM_Op::decRef(lut);
    return step;
}

void
IS_ImgConverterPlugin::setLutContext(PI_EvalContext *context)
{
    // Setting the context already held must not delete it, or the member would dangle.
    if (context != myLutContext)
        delete myLutContext;
    myLutContext = context;
}

bool
IS_ImgConverterPlugin::prepareLut(const CPI_ImageDesc &desc)
{
    PI_LUT lut(myLutName.buffer());
    if (!lut.getPlugin())
        return false;
    // The return above comes before open, so only an opened plug-in needs the close below.
    lut.open(desc);
    bool has = lut.process(myLutContext, desc);
    lut.close();
    return has;
}

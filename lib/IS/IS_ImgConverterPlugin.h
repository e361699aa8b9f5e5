#ifndef IS_ImgConverterPlugin_h
#define IS_ImgConverterPlugin_h

#include "IS_ImgConverter.h"
#include "UT_CharString.h"

class PI_EvalContext;
struct CPI_ImageDesc;

// Converts images for display through a look-up-table plug-in: the
// plug-in's filter with the converter's parameter values, the result
// always 8-bit unsigned.
class IS_ImgConverterPlugin : public IS_ImgConverter
{
public:
    // Takes the context over.
    IS_ImgConverterPlugin(const char *lutName, PI_EvalContext *context);
    ~IS_ImgConverterPlugin() override;

    // The source's description at 8-bit unsigned.
    bool convertDesc(const IM_ImgDesc &source, IM_ImgDesc &converted) override;
    // A look-up-table operation on the input step with the plug-in's
    // filter; null without a plug-in name or context.
    EXEC_ProcessNode *buildSteps(const IM_Context &context, const IM_ImgDesc &source,
                                 EXEC_ProcessNode *input, EXEC_ProcessList *list) override;

    const char *getLutName() const { return myLutName.buffer(); }
    PI_EvalContext *getLutContext() const { return myLutContext; }
    // Takes the context over and deletes the previous one; the owner then
    // calls notifyChanged.
    void setLutContext(PI_EvalContext *context);
    // Runs the plug-in's setup for the description under the converter's
    // context on an instance of its own; true when the plug-in has a setup.
    bool prepareLut(const CPI_ImageDesc &desc);

private:
    UT_CharString myLutName;
    PI_EvalContext *myLutContext;
};

#endif

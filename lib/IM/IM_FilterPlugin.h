#ifndef IM_FilterPlugin_h
#define IM_FilterPlugin_h

#include "IM_ApplyLUTFilter.h"
#include "IM_ImgDesc.h"
#include "PI_LUT.h"
#include "UT_CharString.h"

class PI_EvalContext;

// A look-up-table filter whose transfer function is a look-up-table
// plug-in's. The filter owns one instance of the plug-in for its whole
// life, opened for an image description under the filter's evaluation
// context, and every call into the plug-in (open, apply, close) runs with
// that context current on the calling thread. The workers of an operation
// call apply at the same time on different lines with the one instance,
// as the look-up-table plug-in interface asks its plug-ins to allow;
// opening and closing happen on the thread that builds or destroys the
// filter. Without the plug-in, without its apply function
// or without a context, values pass unchanged; the filter is still made,
// and says why on the caller's error list as a warning. The channel mask
// is not consulted: the plug-in gets every channel.
class IM_FilterPlugin : public IM_ApplyLUTFilter
{
public:
    // Takes over the context (which may be null) and copies the name and
    // the description.
    IM_FilterPlugin(const char *name, PI_EvalContext *context, const IM_ImgDesc &desc);
    // The same plug-in with an instance and a context of its own.
    IM_FilterPlugin(const IM_FilterPlugin &other);
    // Closes the instance under the context and deletes the context.
    ~IM_FilterPlugin() override;

    void apply(float *destination, const float *source, int count, int channels) const override;
    IM_ApplyLUTFilter *clone() const override;
    // False: every operation holding the filter gets an instance of its own.
    bool canShare() const override;

private:
    void openInstance();
    bool canApply() const;

    UT_CharString myName;
    mutable PI_LUT myLUT;
    PI_EvalContext *myContext;
    IM_ImgDesc myDesc;
};

#endif

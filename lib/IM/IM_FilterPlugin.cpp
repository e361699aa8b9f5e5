/*
 * Runs lines of samples through a look-up-table plug-in, or passes them on unchanged when it
 * cannot be applied. Both constructors end in openInstance, apply checks canApply on each call,
 * and the destructor closes the instance before its context goes.
 */
#include "IM_FilterPlugin.h"

#include "IM_Op.h"
#include "PI_ContextScope.h"
#include "PI_EvalContext.h"
#include "PI_PluginLUT.h"
#include "UT_ErrorMgr.h"

#include <cstring>
#include <string>

IM_FilterPlugin::IM_FilterPlugin(const char *name, PI_EvalContext *context,
                                 const IM_ImgDesc &desc)
    : myName(name ? name : ""), myLUT(name), myContext(context), myDesc(desc)
{
    // At most one warning is given: a missing plug-in hides a missing context.
    std::string text;
    if (!myLUT.getPlugin())
        text = std::string("LUT Plugin '") + (name ? name : "") + "' doesn't exist or is invalid";
    else if (!myContext)
        text = std::string("LUT Plugin '") + (name ? name : "") + "' has no evaluation context";
    if (!text.empty())
        UT_ErrorMgr::get()->addWarning("IM", IM_Op::ERR_TEXT, text.c_str());
    openInstance();
}

IM_FilterPlugin::IM_FilterPlugin(const IM_FilterPlugin &other)
    : IM_ApplyLUTFilter(other), myName(other.myName), myLUT(other.myLUT),
      myContext(other.myContext ? other.myContext->clone() : nullptr), myDesc(other.myDesc)
{
    // The copy opens its own instance under its cloned context, and adds no warning of its own.
    openInstance();
}

IM_FilterPlugin::~IM_FilterPlugin()
{
    if (myContext)
    {
        {
            // The inner block ends the scope before the context it refers to is deleted.
            PI_ContextScope scope(myContext);
            myLUT.close();
        }
        delete myContext;
        myContext = nullptr;
    }
}

void
IM_FilterPlugin::openInstance()
{
    CPI_ImageDesc desc;
    memset(&desc, 0, sizeof(desc));
    myDesc.toPluginDesc(&desc);
    if (!myContext)
        return;
    PI_ContextScope scope(myContext);
    myLUT.open(desc);
}

bool
IM_FilterPlugin::canApply() const
{
    return myContext && myLUT.getPlugin() && myLUT.getPlugin()->getInfo().apply;
}

void
IM_FilterPlugin::apply(float *destination, const float *source, int count, int channels) const
{
    if (count <= 0 || channels <= 0)
        return;
    if (!canApply())
    {
        // In-place calls need no copy, and memmove allows the two ranges to overlap.
        if (destination != source)
            memmove(destination, source, size_t(count) * size_t(channels) * sizeof(float));
        return;
    }
    // The workers call at once, each on its own lines, with the one
    // instance and the one context: a look-up-table plug-in's apply must
    // allow that, and the context is pushed on each calling thread's own
    // stack.
    PI_ContextScope scope(myContext);
    myLUT.apply(destination, source, count, channels);
}

IM_ApplyLUTFilter *
IM_FilterPlugin::clone() const
{
    // Goes through the naming constructor, so cloning a filter without its plug-in or context
    // warns again.
    return new IM_FilterPlugin(myName.buffer(), myContext ? myContext->clone() : nullptr, myDesc);
}

bool
IM_FilterPlugin::canShare() const
{
    return false;
}

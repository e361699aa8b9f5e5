#include "IM_ApplyLUT.h"

#include "IM_ApplyLUTFilter.h"
#include "IM_Img.h"
#include "IM_Paste.h"

IM_ApplyLUT::~IM_ApplyLUT()
{
    for (auto it = myFilters.rbegin(); it != myFilters.rend(); ++it)
        delete *it;
}

void
IM_ApplyLUT::addFilter(IM_ApplyLUTFilter *filter)
{
    if (!filter)
        return;
    if (!myFilters.empty())
    {
        IM_ApplyLUTFilter *last = myFilters.back();
        if (filter->cancels(last))
        {
            myFilters.pop_back();
            delete last;
            delete filter;
            return;
        }
        IM_ApplyLUTFilter *merged = filter->merge(last);
        if (!merged)
            merged = last->merge(filter);
        if (merged)
        {
            myFilters.back() = merged;
            delete last;
            delete filter;
            return;
        }
    }
    myFilters.push_back(filter);
}

bool
IM_ApplyLUT::execute(IM_Img *result, const std::vector<IM_Img *> &inputs)
{
    return execute(result, inputs.size() > 0 ? inputs[0] : nullptr,
                   inputs.size() > 1 ? inputs[1] : nullptr);
}

bool
IM_ApplyLUT::execute(IM_Img *result, IM_Img *source, IM_Img *)
{
    if (myFilters.empty())
    {
        IM_Paste *paste = new IM_Paste;
        bool ok = paste->execute(result, source);
        IM_Op::decRef(paste);
        return ok;
    }
    if (!checkNotNull("result", result))
        return false;
    if (!source)
        return false;
    if (!checkSameChannels("result", "source", result, source))
        return false;
    error(ERR_UNSUPPORTED, "IM_ApplyLUT", "apply filter chain");
    return false;
}

IM_MaskOpLine *
IM_ApplyLUT::createLine(int, int, int, int, int, int)
{
    return nullptr;
}

bool
IM_ApplyLUT::computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result)
{
    if (int(inputDescs.size()) != getNumInputs())
        return false;
    IM_ImgDesc desc = inputDescs[0];
    if (myBitDepth != IM_BitDepth::UNKNOWN)
        desc.setBitDepth(myBitDepth);
    if (myDataKind != IM_ImgDesc::UNKNOWN_KIND)
        desc.setDataKind(myDataKind);
    std::vector<float> color = inputDescs[0].getBackingColor();
    const int channels = desc.getChannels();
    color.resize(size_t(channels > 0 ? channels : 0), 0.0f);
    for (const IM_ApplyLUTFilter *filter : myFilters)
    {
        if (channels > 0)
            filter->apply(color.data(), color.data(), 1, channels);
        filter->updateImgDesc(desc);
    }
    IM_BitDepth::quantizeValues(desc.getBitDepth(), color);
    desc.setBackingColor(color);
    result = desc;
    return true;
}

int
IM_ApplyLUT::getNumInputs() const
{
    return 2;
}

bool
IM_ApplyLUT::isNoOp() const
{
    for (const IM_ApplyLUTFilter *filter : myFilters)
        if (!filter->isNoOp())
            return false;
    return true;
}

bool
IM_ApplyLUT::canRunInPlace(int) const
{
    return true;
}

#include "IM_ApplyLUTFilter.h"

IM_ApplyLUTFilter::~IM_ApplyLUTFilter() = default;

bool
IM_ApplyLUTFilter::isNoOp() const
{
    return myChannelMask == 0;
}

bool
IM_ApplyLUTFilter::cancels(const IM_ApplyLUTFilter *) const
{
    return false;
}

IM_ApplyLUTFilter *
IM_ApplyLUTFilter::merge(const IM_ApplyLUTFilter *) const
{
    return nullptr;
}

void
IM_ApplyLUTFilter::updateImgDesc(IM_ImgDesc &) const
{
}

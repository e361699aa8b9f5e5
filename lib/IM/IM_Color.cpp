#include "IM_Color.h"

IM_Color::~IM_Color() = default;

bool
IM_Color::computeResultDesc(const std::vector<IM_ImgDesc> &, IM_ImgDesc &result)
{
    result = myDesc;
    return true;
}

int
IM_Color::getNumInputs() const
{
    return 0;
}

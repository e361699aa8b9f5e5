/*
 * Supplies a constant fill with a stored result descriptor and no inputs, and tells whether its
 * alpha is stored as fully opaque.
 */
#include "IM_Color.h"

#include "IM_BitDepth.h"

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

bool
IM_Color::hasFullAlpha() const
{
    if (myDesc.getChannels() != 4 || !((getChannelMask() >> 3) & 1))
        return false;
    const std::vector<float> &values = getValues();
    // A non-empty list of fewer than four values counts as alpha 0. The second element, 1, is
    // quantized alongside as the reference.
    std::vector<float> alpha = {values.size() >= 4 ? values[3] : values.empty() ? getValue() : 0.0f, 1.0f};
    // Stored as the depth stores it: a float alpha must be exactly 1.
    IM_BitDepth::quantizeValues(myDesc.getBitDepth(), alpha);
    return alpha[0] == alpha[1];
}

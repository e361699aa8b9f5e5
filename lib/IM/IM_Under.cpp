/*
 * Hands over's code the inputs in swapped pairs, so that indices 0, 1, 2, 3 arrive as 1, 0, 3, 2.
 */
#include "IM_Under.h"

IM_Under::IM_Under() = default;

IM_Under::~IM_Under() = default;

bool
IM_Under::execute(IM_Img *result, const std::vector<IM_Img *> &inputs)
{
    // Checked before the list is built, because that reads up to inputs[3].
    if (inputs.size() != 4)
    {
        error(ERR_INVALID, "inputs");
        return false;
    }
    return IM_Over::execute(result, {inputs[1], inputs[0], inputs[3], inputs[2]});
}

bool
IM_Under::computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result)
{
    if (inputDescs.size() != 4)
        return false;
    return IM_Over::computeResultDesc({inputDescs[1], inputDescs[0], inputDescs[3], inputDescs[2]},
                                      result);
}

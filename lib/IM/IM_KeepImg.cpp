/*
 * Holds on to a clone of its single input: execute takes it, getImage hands out further clones,
 * and the destructor frees the held one. Descriptors and regions pass through unchanged.
 */
#include "IM_KeepImg.h"

#include "IM_Img.h"

IM_KeepImg::~IM_KeepImg()
{
    delete myKept;
}

bool
IM_KeepImg::threadedExecute(int)
{
    return false;
}

bool
IM_KeepImg::execute(IM_Img *, const std::vector<IM_Img *> &inputs)
{
    if (inputs.size() != 1 || !inputs[0])
        return false;
    IM_Img *kept = inputs[0]->clone("kept image");
    if (!kept)
        return false;
    // The old image is deleted only once the new clone exists, so a failed clone loses nothing.
    delete myKept;
    myKept = kept;
    return true;
}

bool
IM_KeepImg::computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result)
{
    if (inputDescs.size() != 1)
        return false;
    result = inputDescs[0];
    return true;
}

bool
IM_KeepImg::computeInputDescs(const IM_Region &wanted, std::vector<IM_Region> &needed)
{
    needed.push_back(wanted);
    return true;
}

int
IM_KeepImg::getNumInputs() const
{
    return 1;
}

bool
IM_KeepImg::canCache() const
{
    return false;
}

IM_Img *
IM_KeepImg::getImage(const char *label) const
{
    return myKept ? myKept->clone(label) : nullptr;
}

/*
 * Keeps two lists of images for one call: the inputs for lookup and the owned ones for deletion.
 * Only the owned list is ever deleted, so borrowed images outlive the run.
 */
#include "IM_OpRun.h"

#include "IM_Img.h"

#include <utility>

IM_OpRun::IM_OpRun(IM_Img *result, const std::vector<IM_Img *> &inputs)
    : myResult(result), myInputs(inputs)
{
}

IM_OpRun::~IM_OpRun()
{
    release();
}

IM_OpRun::IM_OpRun(IM_OpRun &&other) noexcept
    : myResult(other.myResult),
      myInputs(std::move(other.myInputs)),
      myOwned(std::move(other.myOwned)),
      myDone(other.myDone)
{
    other.myResult = nullptr;
    // Leaves the source nothing to delete, so no image is freed twice.
    other.myOwned.clear();
}

IM_OpRun &
IM_OpRun::operator=(IM_OpRun &&other) noexcept
{
    if (this != &other)
    {
        // Must come before myOwned is overwritten, or its images would leak.
        release();
        myResult = other.myResult;
        myInputs = std::move(other.myInputs);
        myOwned = std::move(other.myOwned);
        myDone = other.myDone;
        other.myResult = nullptr;
        other.myOwned.clear();
    }
    return *this;
}

void
IM_OpRun::release()
{
    for (IM_Img *image : myOwned)
        delete image;
    myOwned.clear();
}

IM_Img *
IM_OpRun::getInput(int i) const
{
    return i >= 0 && size_t(i) < myInputs.size() ? myInputs[size_t(i)] : nullptr;
}

void
IM_OpRun::replaceInput(int i, IM_Img *owned)
{
    if (i < 0)
    {
        // Ownership passes even when the index is refused.
        delete owned;
        return;
    }
    if (size_t(i) >= myInputs.size())
        myInputs.resize(size_t(i) + 1, nullptr);
    // An owned image replaced here stays alive until release.
    myInputs[size_t(i)] = owned;
    if (owned)
        myOwned.push_back(owned);
}

/*
 * Runs a one-input operation on whole images or on temporary sub-images, which are deleted once
 * the bands have finished, whether or not they succeeded.
 */
#include "IM_Unary.h"

#include "IM_Img.h"
#include "IM_Region.h"

#include <cstring>

IM_Unary::~IM_Unary() = default;

bool
IM_Unary::runBands(IM_Img *result, IM_Img *input)
{
    myResult = result;
    myInput = input;
    bool ok = runThreaded(this);
    myResult = nullptr;
    myInput = nullptr;
    return ok;
}

bool
IM_Unary::runOverResultWindow(IM_Img *result, IM_Img *source)
{
    IM_Img *sub = source->getSubImage(result->getWindow());
    if (!sub)
    {
        error(ERR_OUT_OF_MEMORY);
        return false;
    }
    bool ok = runBands(result, sub);
    delete sub;
    return ok;
}

bool
IM_Unary::runOverBox(IM_Img *result, IM_Img *source, const IM_Region &box)
{
    IM_Img *subResult = result->getSubImage(box);
    // The source part is requested only once the result part exists, so either failure adds a
    // single error.
    IM_Img *subSource = subResult ? source->getSubImage(box) : nullptr;
    bool ok = false;
    if (subResult && subSource)
        ok = runBands(subResult, subSource);
    else
        error(ERR_OUT_OF_MEMORY);
    delete subSource;
    delete subResult;
    return ok;
}

bool
IM_Unary::copyRows(int lastLine, int firstLine, int64_t rowBase, int rowStep)
{
    const size_t bytes = size_t(myResult->getBytesPerRow());
    // Tested before the pixel pointers, so an image with empty rows succeeds even without data.
    if (bytes == 0)
        return true;
    if (!myResult->getData() || !myInput->getData())
        return false;
    for (int y = lastLine; y >= firstLine; --y)
    {
        if (isAborted())
            return false;
        // With rowBase 9 and rowStep -1, result row 0 reads input row 9, a vertical flip.
        memcpy(myResult->getLineAddr(y), myInput->getLineAddr(int(rowBase + int64_t(rowStep) * y)),
               bytes);
    }
    return true;
}

#include "IM_CopyOutside.h"

#include "IM_Img.h"
#include "IM_UtilParts.h"

IM_CopyOutside::~IM_CopyOutside() = default;

void
IM_CopyOutside::setRegion(const IM_ImgDesc &inner)
{
    myInner = inner.getWindow();
}

bool
IM_CopyOutside::execute(IM_Img *result, const std::vector<IM_Img *> &inputs)
{
    return execute(result, inputs.empty() ? nullptr : inputs[0]);
}

bool
IM_CopyOutside::execute(IM_Img *result, IM_Img *source)
{
    if (sameData(result, source))
        return true;
    if (!result || !source)
        return false;
    Rules rules;
    getCopyRules(rules);
    if (myInner == source->getWindow())
    {
        // Nothing of the source lies outside the inner region, but a larger
        // result still shows the source's backing colour around it.
        std::vector<IM_Region> boxes;
        IM_Region::combineLists(IM_Region::DIFFERENCE, {result->getWindow()}, {myInner}, boxes, true);
        if (boxes.empty())
            return true;
        // The depths do not matter to the backing colour.
        rules.anyDepth = true;
        if (!runLines(result, source, rules, static_cast<const Line *>(nullptr)))
            return false;
        return IM_UtilParts::fill(result, boxes, source->getBackingColor());
    }
    // The checks of the whole images once, before any box is written.
    if (!runLines(result, source, rules, static_cast<const Line *>(nullptr)))
        return false;

    // The source's pixels over the overlap, outside the inner region.
    IM_Region overlap = result->getWindow();
    if (overlap.intersect(source->getWindow()))
    {
        std::vector<IM_Region> boxes;
        IM_Region::combineLists(IM_Region::DIFFERENCE, {overlap}, {myInner}, boxes, true);
        for (const IM_Region &box : boxes)
        {
            if (!copyBox(result, source, box, rules))
                return false;
        }
    }

    // The source's backing colour where it has no data.
    std::vector<IM_Region> boxes;
    IM_Region::combineLists(IM_Region::DIFFERENCE, {result->getWindow()},
                            {source->getWindow(), myInner}, boxes, true);
    return IM_UtilParts::fill(result, boxes, source->getBackingColor());
}

void
IM_CopyOutside::getCopyRules(Rules &rules) const
{
    rules.sourceRequired = true;
    rules.sourceCoversResult = false;
}

/*
 * Composites A over B, leaving the pixel work to IM_Composite. When B's alpha comes as a fourth
 * input, execute checks the images, joins B's colour and that alpha into a temporary four-channel
 * image and runs the base on it in B's place. Without that input the base runs on the inputs as
 * they are.
 */
#include "IM_Over.h"

#include "IM_BitDepth.h"
#include "IM_CompositeLine.h"
#include "IM_CompositeTransparency.h"
#include "IM_ConvertBitDepth.h"
#include "IM_Copy.h"
#include "IM_Img.h"
#include "IM_Set.h"

#include <memory>

namespace {

// B's colour and B's separate alpha as one four-channel image in B's depth,
// over both windows; outside each, its backing colour.
IM_Img *
joinAlpha(IM_Img *b, IM_Img *alphaB)
{
    // An empty window is left out of the union, so the joined window comes from the image that has
    // pixels.
    IM_Region window = b->getWindow();
    if (window.isEmpty())
        window = alphaB->getWindow();
    else if (!alphaB->getWindow().isEmpty())
        window.unionWith(alphaB->getWindow());
    std::vector<float> backing = b->getBackingColor();
    backing.resize(4, 0.0f);
    // The resize pads the colour to four values; the last is then the alpha image's backing value,
    // or 0 if it has none.
    backing[3] = alphaB->getBackingColor().empty() ? 0.0f : alphaB->getBackingColor()[0];
    IM_ImgDesc desc(*b);
    desc.setWindow(window);
    desc.setChannels(4);
    desc.setBackingColor(backing);
    std::unique_ptr<IM_Img> joined(IM_Img::create(desc, "B with its alpha"));
    if (!joined)
        return nullptr;
    // The whole image is filled first because the box around two windows can hold pixels that lie
    // in neither. With windows 0 to 9 and 20 to 29, columns 10 to 19 keep these backing values.
    IM_Set set;
    set.setValues(backing);
    if (!set.execute(joined.get()))
        return nullptr;
    if (!b->getWindow().isEmpty())
    {
        // The sub-image shows the joined image's own pixels, so the copy lands in its first three
        // channels at B's position.
        std::unique_ptr<IM_Img> part(joined->getSubImage(b->getWindow()));
        if (!part)
        {
            IM_Op::error(IM_Op::ERR_OUT_OF_MEMORY);
            return nullptr;
        }
        IM_Copy copy;
        copy.setChannels(3, 0, 0);
        if (!copy.execute(part.get(), b))
            return nullptr;
    }
    if (!alphaB->getWindow().isEmpty())
    {
        IM_ImgDesc alphaDesc(*alphaB);
        // The alpha is converted to B's depth in an image of its own first, then its single
        // channel is copied into channel 3 of the joined image.
        alphaDesc.setBitDepth(b->getBitDepth());
        alphaDesc.setBitsPerChannel(b->getBitsPerChannel());
        std::unique_ptr<IM_Img> alpha(IM_Img::create(alphaDesc, "alpha B"));
        if (!alpha)
            return nullptr;
        std::unique_ptr<IM_Img> part(joined->getSubImage(alphaB->getWindow()));
        if (!part)
        {
            IM_Op::error(IM_Op::ERR_OUT_OF_MEMORY);
            return nullptr;
        }
        IM_ConvertBitDepth convert;
        IM_Copy copy;
        copy.setChannels(1, 0, 3);
        if (!convert.execute(alpha.get(), alphaB) || !copy.execute(part.get(), alpha.get()))
            return nullptr;
    }
    return joined.release();
}

} // namespace

IM_Over::IM_Over()
{
    myUseAlphaB = false;
}

IM_Over::~IM_Over() = default;

bool
IM_Over::execute(IM_Img *result, const std::vector<IM_Img *> &inputs)
{
    // Separate images in slots 2 and 3 are not accepted together.
    if (inputs.size() > 3 && inputs[2] && inputs[3])
    {
        error(ERR_INVALID, "alphaB");
        return false;
    }
    IM_Img *alphaB = inputs.size() > 3 ? inputs[3] : nullptr;
    if (!alphaB)
        return IM_Composite::execute(result, inputs);
    // B's alpha from its own image: the workers read B's alpha from B's
    // fourth channel, so B is composited as B's colour joined with it.
    IM_Img *b = inputs[1];
    Rules colour = inputRules("sourceB");
    colour.sourceChannels = 3;
    Rules alpha = inputRules("alphaB");
    alpha.sourceChannels = 1;
    // These checks come before joinAlpha, which reads both images' windows and descriptions. B
    // passes its general rules and then the three-channel rule, as its fourth channel is to come
    // from the alpha image.
    if (!checkInput(result, inputs[0], inputRules("sourceA")) ||
        !checkInput(result, b, inputRules("sourceB")) || !checkInput(result, b, colour) ||
        !checkInput(result, alphaB, alpha))
        return false;
    std::unique_ptr<IM_Img> joined(joinAlpha(b, alphaB));
    if (!joined)
        return false;
    // The last slot is null because the alpha now travels inside the joined image, which has to
    // live until this call returns.
    return IM_Composite::execute(result, {inputs[0], joined.get(), inputs[2], nullptr});
}

bool
IM_Over::computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result)
{
    IM_ImgDesc desc;
    if (!IM_Composite::computeResultDesc(inputDescs, desc))
        return false;
    float a[4], b[4], r[4];
    // When this answers false, the base's backing colour stays. The negated test also catches NaN,
    // which a plain "<= 0" would miss; an alpha of -0.25 over 0.5 gives 0.25.
    if (compositeBacking(IM_CompositeLine::OVER, inputDescs, desc.getBitDepth(), a, b, r))
    {
        // A float alpha at or below 0 (or NaN) is added to B's alpha, as the
        // colours are.
        if (unclampedDepth(desc.getBitDepth()) && !(a[3] > 0.0f))
            r[3] = a[3] + b[3];
        desc.setBackingColor(std::vector<float>(r, r + 4));
    }
    // Assigned only at the end, so a failure in the base leaves the caller's description
    // untouched.
    result = desc;
    return true;
}

bool
IM_Over::createLine(int resultDepth, int depthA, int depthAlphaA, IM_CompositeLine *&line,
                    IM_CompositeTransparency *&transparency)
{
    return createRuleLine(IM_CompositeLine::OVER, __FILE__, __LINE__, resultDepth, depthA,
                          depthAlphaA, line, transparency);
}

/*
 * Moves pixels of one image to positions read from a second one. execute() parks the second input
 * in a field, lets the base class run the first through the band routine that fits the pixel
 * depth, and clears the field again. Both checkRun() and the band routine read that field, so it
 * must stay set for the whole of runLines().
 */
#include "IM_MeshWarp.h"

#include "IM_BitDepth.h"
#include "IM_DepthTable.h"
#include "IM_Img.h"
#include "IM_MeshWarpLines.h"

namespace {

// The warp of a band through the mesh of the run, the source read by the
// sampler over the pixel type.
template <template <typename> class Sampler>
struct Warped
{
    template <typename T>
    static bool band(const IM_UnaryLines &op, IM_UnaryLines::Band &band)
    {
        Sampler<T> sampler(band.getSource());
        return meshWarpLines<T>(sampler, band, static_cast<const IM_MeshWarp &>(op).getMesh());
    }
};

} // namespace

IM_MeshWarp::~IM_MeshWarp()
{
    myMesh = nullptr;
}

bool
IM_MeshWarp::execute(IM_Img *result, const std::vector<IM_Img *> &inputs)
{
    Rules rules;
    rules.sourceRequired = true;
    rules.sourceCoversResult = false;
    rules.channelsNamedSourceFirst = true;
    // A missing mesh becomes null here and is left for checkRun() to report.
    myMesh = inputs.size() > 1 ? inputs[1] : nullptr;
    const bool ok =
        runLines(result, inputs.empty() ? nullptr : inputs[0], rules,
                 myBilinear ? IM_DepthBands<Warped<IM_MeshAreaSample>>::theBands
                            : IM_DepthBands<Warped<IM_MeshPointSample>>::theBands);
    myMesh = nullptr;
    return ok;
}

bool
IM_MeshWarp::checkRun(const IM_Img &, const IM_Img &source)
{
    if (!checkImage("mesh", myMesh, 2, IM_BitDepth::FLOAT32))
        return false;
    // Mesh and source reads are clamped to the nearest pixel of the window, and an empty window
    // has no such pixel.
    if (source.getWidth() <= 0 || source.getHeight() <= 0 || myMesh->getWidth() <= 0 ||
        myMesh->getHeight() <= 0)
    {
        error(ERR_INVALID, "Region");
        return false;
    }
    return true;
}

bool
IM_MeshWarp::computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result)
{
    if (inputDescs.size() != 2)
        return false;
    result = inputDescs[0];
    return true;
}

bool
IM_MeshWarp::computeInputDescs(const IM_Region &wanted, std::vector<IM_Region> &needed)
{
    needed.push_back(wanted);
    // Each result pixel is smoothed over 3 x 3 mesh pixels, so its edge pixels need one neighbour
    // more.
    IM_Region grown = wanted;
    grown.expand(1, 1);
    needed.push_back(grown);
    return true;
}

int
IM_MeshWarp::getNumInputs() const
{
    return 2;
}

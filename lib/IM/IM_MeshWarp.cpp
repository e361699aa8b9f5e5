#include "IM_MeshWarp.h"

#include "IM_BitDepth.h"
#include "IM_Img.h"
#include "IM_MeshWarpLines.h"

#include <cstdint>

namespace {

template <typename T, template <typename> class Sampler>
bool
runBand(const IM_Img *source, IM_Img *result, const IM_Img *mesh, int top, int bottom)
{
    Sampler<T> sampler(source);
    return meshWarpLines<T>(sampler, result, mesh, top, bottom);
}

typedef bool (*BandFunction)(const IM_Img *, IM_Img *, const IM_Img *, int, int);

// Indexed by point (0) or bilinear (1) sampling, then bit depth code.
const BandFunction theBands[2][3] = {
    {runBand<uint8_t, IM_MeshPointSample>, runBand<uint16_t, IM_MeshPointSample>,
     runBand<float, IM_MeshPointSample>},
    {runBand<uint8_t, IM_MeshAreaSample>, runBand<uint16_t, IM_MeshAreaSample>,
     runBand<float, IM_MeshAreaSample>},
};

} // namespace

IM_MeshWarp::~IM_MeshWarp()
{
    myMesh = nullptr;
}

bool
IM_MeshWarp::execute(IM_Img *result, const std::vector<IM_Img *> &inputs)
{
    IM_Img *source = inputs.size() > 0 ? inputs[0] : nullptr;
    IM_Img *mesh = inputs.size() > 1 ? inputs[1] : nullptr;
    if (!checkNotNull("result", result) || !checkNotNull("source", source))
        return false;
    if (!checkSameBitDepth("result", "source", result, source) ||
        !checkSameChannels("source", "result", source, result))
        return false;
    if (!mesh || mesh->getChannels() != 2)
    {
        error(ERR_NEEDS_CHANNELS, "mesh", 2);
        return false;
    }
    if (mesh->getBitDepth() != IM_BitDepth::FLOAT32)
    {
        error(ERR_NEEDS_DEPTH, "mesh", "Float");
        return false;
    }
    if (source->getWidth() <= 0 || source->getHeight() <= 0 || mesh->getWidth() <= 0 ||
        mesh->getHeight() <= 0)
    {
        error(ERR_INVALID, "Region");
        return false;
    }
    const int depth = result->getBitDepth();
    if (depth < 0 || depth > 2)
    {
        error(ERR_INVALID, "Bit depth");
        return false;
    }
    myMesh = mesh;
    const bool ok = runBands(result, source);
    myMesh = nullptr;
    return ok;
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

bool
IM_MeshWarp::processLines(int lastLine, int firstLine)
{
    return theBands[myBilinear ? 1 : 0][myResult->getBitDepth()](myInput, myResult, myMesh, lastLine,
                                                                  firstLine);
}
